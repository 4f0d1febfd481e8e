/*
 * Shows one preference panel at a time beside a list of rows and moves the operator between them.
 * A row is turned into a panel index, PrepareView builds that panel from its view resource or a
 * placeholder, and ApplyLock then sets its lock state. Leaving goes through LeaveCurrentPanel,
 * which validates before it stores, so a refused value keeps the panel on screen with a message.
 * The row shown last is a global that outlives the window, and the panel itself is looked up in
 * the view tree whenever it is needed.
 */
#include "preferences/views/PreferencesWindow.h"

#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/Icons.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/views/PreferencesView.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsPassword.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr OSType kListID = fourCC("cate");
constexpr OSType kAreaID = fourCC("view");
constexpr OSType kNameID = fourCC("text");
constexpr OSType kFactoryID = fourCC("fact");
constexpr OSType kRevertID = fourCC("rvrt");
constexpr OSType kLockID = fourCC("lock");

// The name as the operator reads it: the blanks that indent a list entry are no part of it.
std::string shownName(std::string_view name) {
    const size_t first = name.find_first_not_of(' ');
    // A name of blanks alone has no first letter, and substr would throw on npos, so it becomes an
    // empty string. Two leading blanks give `first` = 2, and the name starts from there.
    return std::string(first == std::string_view::npos ? std::string_view() : name.substr(first));
}

// A panel with no class of its own yet: its name and nothing to change.
std::unique_ptr<TPreferencesView> newPlaceholderPanel(short index) {
    auto panel = std::make_unique<TPreferencesView>();
    panel->SetIdentifier(kPanelIdentifier);
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    auto* label = new QLabel(QString::fromStdString(shownName(panelInfo(index).name) + ": nothing to set here."));
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
    panel->SetWidgetObject(widget);
    return panel;
}

// A control is switched through its own SetEnabled so that its own state follows; other views are
// switched through their Qt widget, and a view with no widget is left alone.
void enableView(TView& view, bool enable) {
    if (auto* control = dynamic_cast<TControl*>(&view))
        control->SetEnabled(enable);
    else if (QWidget* widget = widgetOf(view))
        widget->setEnabled(enable);
}

} // namespace

// --- TPreferencesListView ---

void TPreferencesListView::DoPostCreate() {
    TTextListView::DoPostCreate();
    DelAllRows();
    InsRowLast(countPanelRows(), 20);
}

std::string TPreferencesListView::GetItemText(short item) const { return panelRowText(item); }

// --- TPreferencesWindow ---

void TPreferencesWindow::Start(const tPanelAvailability& now) {
    fAvailability = now;
    // A remembered row that leads to no panel falls back to row 1, before the row is used for both
    // the panel and the list.
    if (panelIndexOfRow(gLastSelectedPreference) == 0)
        gLastSelectedPreference = 1;
    ShowPanelOfRow(gLastSelectedPreference);
    if (auto* list = findSubViewAs<TPreferencesListView>(*this, kListID))
        list->SelectItem(gLastSelectedPreference);
    // Runs after the first panel is built, so a changed mark set during the building of it is
    // cleared too.
    for (SInt16 type = 1; type <= 44; ++type)
        setCanvasChanged(type, 0);
}

// Finds the panel as the first TPreferencesView directly under the area, or null. Since nothing is
// cached, a pointer from here must be fetched again after anything that may rebuild the panel. The
// cast only lets a const method call FindSubView.
TPreferencesView* TPreferencesWindow::CurrentPanel() const {
    TView* area = const_cast<TPreferencesWindow*>(this)->FindSubView(kAreaID);
    if (!area)
        return nullptr;
    for (TView* sub : area->GetSubViews())
        if (auto* panel = dynamic_cast<TPreferencesView*>(sub))
            return panel;
    return nullptr;
}

short TPreferencesWindow::CurrentPanelIndex() const {
    const TPreferencesView* panel = CurrentPanel();
    return panel ? panel->GetPanelIndex() : 0;
}

// Takes the panel out without validating or storing it; a caller that wants the values kept must
// run LeaveCurrentPanel first. The refusal label goes first because it sits among the panel's
// widgets.
void TPreferencesWindow::DiscardCurrentPanel() {
    ClearRefusal();
    if (TPreferencesView* panel = CurrentPanel())
        panel->GetSuperView()->RemoveSubView(panel);
}

// Replaces the panel by the one for the index. The resource is the base number plus the index, so
// index 5 uses kPanelViewResourceBase + 5. A missing resource, a view of the wrong class or a
// failure while making it all end in the placeholder, so the area does not stay empty.
void TPreferencesWindow::PrepareView(short index) {
    DiscardCurrentPanel();
    TView* area = FindSubView(kAreaID);
    if (!area)
        return;
    sPanelIndexBeingMade = index;
    TPreferencesView* panel = nullptr;
    const short resourceID = short(kPanelViewResourceBase + index);
    if (isPanelIndex(index) && hasViewResource(resourceID)) {
        try {
            TView* made = NewTemplateView(resourceID, *area);
            panel = dynamic_cast<TPreferencesView*>(made);
            // A view of another class was already added to the area and would stand beside the
            // placeholder if it were left there.
            if (!panel)
                area->RemoveSubView(made);
        } catch (const TFailure&) {
            // Reported by the maker; the placeholder below stands in.
            DiscardCurrentPanel();
        }
    }
    if (!panel) {
        std::unique_ptr<TPreferencesView> made = newPlaceholderPanel(index);
        if (QWidget* host = widgetOf(*area)) {
            // The area's layout is made once and used again by later placeholders; adding the
            // widget to it also gives the widget its Qt parent.
            if (!host->layout())
                new QVBoxLayout(host);
            host->layout()->addWidget(widgetOf(*made));
        }
        panel = static_cast<TPreferencesView*>(area->AddSubView(std::move(made)));
        panel->DoPostCreate();
    }
    sPanelIndexBeingMade = 0;
    // The factory button belongs to the window and outlives the panels, so it must be enabled
    // again after an unavailable panel switched it off.
    if (checkIfOptionAvailable(index, fAvailability)) {
        if (auto* factory = findSubViewAs<TControl>(*this, kFactoryID))
            factory->SetEnabled(true);
    } else {
        DisableViews(index);
    }
    if (auto* name = findSubViewAs<TStaticText>(*this, kNameID))
        name->SetText(shownName(panelInfo(index).name));
}

// Nonzero only while PrepareView is making a panel. It is shared by all windows, so it holds for
// one build at a time.
short TPreferencesWindow::sPanelIndexBeingMade = 0;

void TPreferencesWindow::DisableViews(short index) {
    if (TPreferencesView* panel = CurrentPanel())
        for (OSType identifier : controlsDisabledWhenUnavailable(index))
            if (TView* view = panel->FindSubView(identifier))
                enableView(*view, false);
    if (auto* factory = findSubViewAs<TControl>(*this, kFactoryID))
        factory->SetEnabled(false);
}

void TPreferencesWindow::ShowPanelOfRow(short row) {
    PrepareView(panelIndexOfRow(row));
    ApplyLock();
}

// Enabling is left out on purpose: for an unlocked panel, ViewsEnable(true) could switch on
// controls that DisableViews has just switched off. An unlocked panel gets its enabled controls
// from being built anew.
void TPreferencesWindow::ApplyLock() {
    TPreferencesView* panel = CurrentPanel();
    const bool locked = isPanelLocked(CurrentPanelIndex());
    if (panel) {
        panel->Lock(locked);
        if (locked)
            panel->ViewsEnable(false);
    }
    fLockPicture = locked ? kLockedPictureID : kOpenPictureID;
    ShowLockPicture();
}

void TPreferencesWindow::ShowLockPicture() {
    auto* lock = findSubViewAs<TButton>(*this, kLockID);
    if (!lock)
        return;
    const bool locked = fLockPicture == kLockedPictureID;
    lock->SetTitle(locked ? "Un&lock…" : "&Lock…");
    if (auto* button = widgetOf<QPushButton>(*lock); button && hasIconResource(fLockPicture))
        button->setIcon(QIcon(QPixmap::fromImage(iconResource(fLockPicture))));
}

void TPreferencesWindow::ToggleLock() {
    // Read before the rebuild, since PrepareView removes the panel the index comes from.
    const short index = CurrentPanelIndex();
    if (getValidPassword())
        setPanelLocked(index, !isPanelLocked(index));
    // Built again whatever the answer, so it shows its lock state from scratch.
    if (LeaveCurrentPanel())
        PrepareView(index);
    ApplyLock();
}

// A row of 0 or less means no selection, and the row already shown is ignored, so putting the list
// back after a refusal does not start another change. The global moves on only once the old panel
// has let go, which is why it still names the right row for that step back.
void TPreferencesWindow::ChooseRow(short row) {
    if (row <= 0 || row == gLastSelectedPreference)
        return;
    if (!LeaveCurrentPanel()) {
        if (auto* list = findSubViewAs<TPreferencesListView>(*this, kListID))
            list->SelectItem(gLastSelectedPreference);
        return;
    }
    gLastSelectedPreference = SInt16(row);
    ShowPanelOfRow(row);
}

// Stores the panel only when Validate has no objection; on a refusal no setting is written and the
// message stays up. The panel remains in place either way, and with none shown the answer is true.
bool TPreferencesWindow::LeaveCurrentPanel() {
    TPreferencesView* panel = CurrentPanel();
    if (!panel)
        return true;
    if (const std::optional<tPanelRefusal> refusal = panel->Validate()) {
        ShowRefusal(*refusal);
        return false;
    }
    ClearRefusal();
    panel->StoreSettings();
    return true;
}

bool TPreferencesWindow::CheckBeforeOK() { return LeaveCurrentPanel(); }

// Climbs from the source through its super views, so a check box inside a cluster inside the panel
// is found after two steps. A source that is no view gives false.
bool TPreferencesWindow::IsInPanel(TEventHandler* source) const {
    const TPreferencesView* panel = CurrentPanel();
    for (auto* view = dynamic_cast<TView*>(source); view && panel; view = view->GetSuperView())
        if (view == panel)
            return true;
    return false;
}

// The window's own buttons are handled first and return, so the base class does not see them.
// Events that come from inside the panel go to the base class and are then followed by a check for
// changes.
void TPreferencesWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    TPreferencesView* panel = CurrentPanel();
    if (identifier == kFactoryID && panel) {
        panel->SetFactorySettings();
        panel->CheckIfChanged();
        return;
    }
    if (identifier == kRevertID && panel) {
        panel->Revert();
        panel->CheckIfChanged();
        return;
    }
    if (identifier == kLockID) {
        ToggleLock();
        return;
    }
    if (identifier == kListID && eventNumber == mListSelection) {
        if (auto* list = dynamic_cast<TPreferencesListView*>(view))
            ChooseRow(list->GetSelectedItem());
        return;
    }
    // Decided before the event is passed on, because handling it may replace the panel or remove
    // the source. For the same reason the panel is looked up again afterwards.
    const bool fromPanel = IsInPanel(source);
    TWindow::DoEvent(eventNumber, source);
    if (fromPanel)
        if (TPreferencesView* shown = CurrentPanel())
            shown->CheckIfChanged();
}

void TPreferencesWindow::DoMenuCommand(CommandNumber command) {
    if (command != cShowLastSelectedPanel) {
        TWindow::DoMenuCommand(command);
        return;
    }
    if (!LeaveCurrentPanel())
        return;
    // Builds the panel directly, since ChooseRow would return at once for a row equal to
    // gLastSelectedPreference.
    ShowPanelOfRow(gLastSelectedPreference);
    if (auto* list = findSubViewAs<TPreferencesListView>(*this, kListID))
        list->SelectItem(gLastSelectedPreference);
}

// --- Refusals ---

std::string TPreferencesWindow::ShownRefusal() const {
    return fRefusal ? fRefusal->text().toStdString() : std::string();
}

// Deleting null does nothing, so this may run with no refusal shown. It relies on fRefusal
// becoming null when the label is destroyed, as it is not reset by hand.
void TPreferencesWindow::ClearRefusal() { delete fRefusal.data(); }

void TPreferencesWindow::ShowRefusal(const tPanelRefusal& refusal) {
    ClearRefusal();
    TPreferencesView* panel = CurrentPanel();
    TView* field = panel ? panel->FindSubView(refusal.field) : nullptr;
    QWidget* fieldWidget = field ? widgetOf(*field) : nullptr;
    // The label goes beside the field, in the field's parent widget; a refusal that names no field
    // in this panel goes to the panel's own widget. With neither there is nowhere to show it.
    QWidget* host =
        fieldWidget && fieldWidget->parentWidget() ? fieldWidget->parentWidget() : (panel ? widgetOf(*panel) : nullptr);
    if (!host)
        return;
    auto* label = new QLabel(QString::fromStdString(refusal.message));
    label->setObjectName("refusal");
    label->setWordWrap(true);
    label->setStyleSheet("color: #b00000; font-weight: bold;");
    fRefusal = label;
    // Under its field where the layout allows it, else at the foot of the panel.
    bool placed = false;
    if (fieldWidget) {
        // Only a field held directly by this layout counts, as indexOf answers -1 otherwise. A
        // field at index 3 gets its message at index 4.
        if (auto* box = qobject_cast<QBoxLayout*>(host->layout()); box && box->indexOf(fieldWidget) >= 0) {
            box->insertWidget(box->indexOf(fieldWidget) + 1, label);
            placed = true;
        } else if (auto* form = qobject_cast<QFormLayout*>(host->layout())) {
            int row = -1;
            QFormLayout::ItemRole role;
            // The row stays -1 when the form does not hold the field itself, and the label then
            // goes to the foot. A field in row 2 gets a new row 3 with an empty name.
            form->getWidgetPosition(fieldWidget, &row, &role);
            if (row >= 0) {
                form->insertRow(row + 1, QString(), label);
                placed = true;
            }
        }
    }
    if (!placed) {
        QWidget* panelWidget = panel ? widgetOf(*panel) : host;
        // The parent is set even when there is no layout, so the label has an owner and appears
        // inside the panel.
        label->setParent(panelWidget);
        if (QLayout* layout = panelWidget->layout())
            layout->addWidget(label);
    }
    // Qt keeps a child hidden when it is added to a parent already on screen, until it is shown
    // explicitly.
    label->show();
    // Selecting the whole text lets the operator type over the refused value; other fields just
    // take the focus.
    if (auto* text = dynamic_cast<TEditText*>(field))
        text->SelectAll();
    else if (fieldWidget)
        fieldWidget->setFocus();
}
