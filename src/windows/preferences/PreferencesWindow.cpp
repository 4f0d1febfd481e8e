/*
 * Shows one preferences panel at a time beside a list of rows and acts on whichever panel is
 * there. When a row is chosen, the present panel is checked and stored, then the new one is built
 * in its place and its lock applied; a refusal stops this before anything is stored and puts a
 * message near the field. Building comes before locking, because the snapshot taken before a
 * locked panel is made is handed to that panel afterwards. The remembered row and the lock flags
 * are reached through the panel list and not kept in the window.
 */
#include "windows/preferences/PreferencesWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/Icons.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/PreferencePanelList.h"
#include "windows/preferences/PreferencesView.h"
#include "preferences/SettingsSnapshot.h"
#include "settings/SettingsPassword.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

constexpr OSType kListID = fourCC("cate");
constexpr OSType kAreaID = fourCC("view");
constexpr OSType kNameID = fourCC("text");
constexpr OSType kFactoryID = fourCC("fact");
constexpr OSType kRevertID = fourCC("rvrt");
constexpr OSType kLockID = fourCC("lock");

// A panel with no class of its own yet: its name and nothing to change.
std::unique_ptr<TPreferencesView> newPlaceholderPanel(const std::string& name) {
    auto panel = std::make_unique<TPreferencesView>();
    panel->SetIdentifier(kPanelIdentifier);
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    auto* label = new QLabel(QString::fromStdString(name + ": nothing to set here."));
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
    panel->SetWidgetObject(widget);
    return panel;
}

// A TControl is switched through its own SetEnabled, other views through their Qt widget; a view
// with neither is left as it is.
void enableView(TView& view, bool enable) {
    if (auto* control = dynamic_cast<TControl*>(&view))
        control->SetEnabled(enable);
    else if (QWidget* widget = widgetOf(view))
        widget->setEnabled(enable);
}

// The layout under `layout` (itself included) that holds `widget` directly, and that layout's
// own holder (null for `layout`).
struct tLayoutPlace {
    QLayout* holder = nullptr;
    QLayout* parent = nullptr;
};
// Searches depth first and stops at the first hit. A field in a row inside a column gives {row,
// column}; a widget held by the column itself gives {column, null}. A null holder means not found,
// which is what the recursion tests.
tLayoutPlace placeOf(QLayout& layout, const QWidget& widget, QLayout* parent = nullptr) {
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* entry = layout.itemAt(index);
        if (entry->widget() == &widget)
            return {&layout, parent};
        // Only nested layouts are entered, not the layout inside a child widget; placeUnderField
        // covers that case by climbing from host to host.
        if (QLayout* inner = entry->layout())
            if (const tLayoutPlace found = placeOf(*inner, widget, &layout); found.holder)
                return found;
    }
    return {};
}

bool isColumn(const QLayout* layout) {
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    return box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
}

// Puts `label` on a line of its own under the row of `item` in `host`'s layouts: under the item in
// a column or a form, under the whole row when the item sits in a row beside others. Nothing
// (nullopt) when the item's row is `host`'s own layout, whose place lies a level up; false when the
// layouts leave no place.
std::optional<bool> placeUnderRow(QWidget& host, QWidget& item, QLabel& label) {
    // A host without a layout also answers nullopt, so the caller tries again one level up.
    if (!host.layout())
        return std::nullopt;
    const tLayoutPlace place = placeOf(*host.layout(), item);
    QLayout* holder = place.holder;
    QLayout* row = nullptr; // the row beside others, when the item sits in one
    // Any other layout, such as a horizontal box or a grid, counts as one row: the label then goes
    // into the layout around it, below the whole of it.
    if (holder && !isColumn(holder) && !qobject_cast<QFormLayout*>(holder)) {
        row = holder;
        holder = place.parent;
        if (!holder)
            return std::nullopt;
    }
    if (auto* column = qobject_cast<QBoxLayout*>(holder); column && isColumn(column)) {
        // An item at index 2 gets the label at index 3, and whatever followed moves on by one.
        const int index = row ? column->indexOf(row) : column->indexOf(&item);
        if (index < 0)
            return false;
        column->insertWidget(index + 1, &label);
        return true;
    }
    if (auto* form = qobject_cast<QFormLayout*>(holder)) {
        // Both lookups write the form row into `at`, or -1 when the form does not hold the item.
        // The role is only there because the calls ask for it.
        int at = -1;
        QFormLayout::ItemRole role;
        if (row)
            form->getLayoutPosition(row, &at, &role);
        else
            form->getWidgetPosition(&item, &at, &role);
        if (at < 0)
            return false;
        // The empty caption leaves the label column free, so the message lines up with the fields.
        form->insertRow(at + 1, QString(), &label);
        return true;
    }
    // Reached when the item was not found, or when the layout around its row is itself neither a
    // column nor a form.
    return false;
}

// The same for a field, a level up at a time while its row fills a widget of its own (a field and
// its arrows in a box), never above `panel`.
bool placeUnderField(QWidget& field, const QWidget& panel, QLabel& label) {
    QWidget* item = &field;
    // Each step up makes the old host the new item. For a field and its arrows in a box, the first
    // pass finds only the box's own row and gives nullopt; the second looks for the box in its
    // parent and puts the label under it.
    for (QWidget* host = field.parentWidget(); host; item = host, host = host->parentWidget()) {
        // Any definite answer ends the climb, false included; only nullopt moves it up.
        if (const std::optional<bool> placed = placeUnderRow(*host, *item, label))
            return *placed;
        // Tested after the attempt, so the panel's own layout is still tried before the climb
        // stops.
        if (host == &panel)
            break;
    }
    return false;
}

} // namespace

// --- TPreferencesListView ---

void TPreferencesListView::DoPostCreate() {
    TTextListView::DoPostCreate();
    DelAllRows();
    InsRowLast(countPanelRows(), 20);
}

std::string TPreferencesListView::GetItemText(short item) const {
    return fPanels ? fPanels->RowText(item) : panelRowText(item);
}

void TPreferencesListView::ShowRows(const MPreferencePanelList& panels) {
    // Set before the rows are replaced, so that a text asked for during the insertion already
    // comes from the new list. The pointer is not owned and is read again for each text.
    fPanels = &panels;
    DelAllRows();
    InsRowLast(panels.CountRows(), 20);
}

// --- TPreferencesWindow ---

void TPreferencesWindow::Start(const tPanelAvailability& now) {
    // The window keeps this list itself, because the other Start stores no more than a pointer to
    // what it is given.
    fOwnedPanels = std::make_unique<CStationPanelList>(now);
    Start(*fOwnedPanels);
}

void TPreferencesWindow::Start(MPreferencePanelList& panels) {
    fPanels = &panels;
    auto* list = findSubViewAs<TPreferencesListView>(*this, kListID);
    if (list)
        list->ShowRows(panels);
    // A reference into the panel list: falling back to row 1 when the remembered row has no panel
    // also corrects what the list remembers.
    SInt16& row = panels.LastSelectedRow();
    if (panels.PanelOfRow(row) == 0)
        row = 1;
    ShowPanelOfRow(row);
    // The remembered row already equals this one, so a selection event raised here ends at the
    // first test in ChooseRow and does not build the panel twice.
    if (list)
        list->SelectItem(row);
    panels.WindowBuilt();
}

MPreferencePanelList& TPreferencesWindow::Panels() const {
    if (fPanels)
        return *fPanels;
    // Stands in until Start has run. Being static, it outlives the call, and windows that have not
    // started share it.
    static CStationPanelList station{tPanelAvailability{}};
    return station;
}

// The panel is looked up in the area on each call and not cached, so no pointer is left behind
// when PrepareView replaces it.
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

// Neither validates nor calls StoreSettings; a caller that wants the shown values kept calls
// LeaveCurrentPanel first.
void TPreferencesWindow::DiscardCurrentPanel() {
    ClearRefusal();
    if (TPreferencesView* panel = CurrentPanel())
        panel->GetSuperView()->RemoveSubView(panel);
}

void TPreferencesWindow::PrepareView(short index) {
    DiscardCurrentPanel();
    TView* area = FindSubView(kAreaID);
    if (!area)
        return;
    // A locked panel gives back the records as they were before it was made: what it refreshes
    // as it shows itself is not stored either.
    fRecordsBeforePanel = Panels().IsPanelLocked(index) ? std::make_unique<CSettingsSnapshot>() : nullptr;
    // Set before the view is made, because the panel's DoPostCreate can ask for its index while it
    // is being built; it goes back to 0 once the panel stands.
    sPanelIndexBeingMade = index;
    TPreferencesView* panel = nullptr;
    const short resourceID = Panels().PanelViewResource(index);
    if (resourceID != 0 && hasViewResource(resourceID)) {
        // After a throw `panel` is still null, so the code below falls through to the placeholder;
        // the handler first clears out a panel that was partly built.
        try {
            TView* made = NewTemplateView(resourceID, *area);
            panel = dynamic_cast<TPreferencesView*>(made);
            // A template that makes some other kind of view is taken out again, or it would share
            // the area with the placeholder.
            if (!panel)
                area->RemoveSubView(made);
        } catch (const TFailure&) {
            // Reported by the maker; the placeholder below stands in.
            DiscardCurrentPanel();
        }
    }
    if (!panel) {
        std::unique_ptr<TPreferencesView> made = newPlaceholderPanel(Panels().PanelName(index));
        if (QWidget* host = widgetOf(*area)) {
            if (!host->layout())
                new QVBoxLayout(host);
            // Done while `made` still holds the view, since the move into AddSubView empties it.
            host->layout()->addWidget(widgetOf(*made));
        }
        panel = static_cast<TPreferencesView*>(area->AddSubView(std::move(made)));
        // The placeholder comes from no template, so it gets its DoPostCreate here, while the
        // index being made is still set.
        panel->DoPostCreate();
    }
    sPanelIndexBeingMade = 0;
    // The factory button belongs to the window and outlives the panel, so it must be switched on
    // again after a panel for which DisableViews turned it off.
    if (Panels().IsAvailable(index)) {
        if (auto* factory = findSubViewAs<TControl>(*this, kFactoryID))
            factory->SetEnabled(true);
    } else {
        DisableViews(index);
    }
    if (auto* name = findSubViewAs<TStaticText>(*this, kNameID))
        name->SetText(Panels().PanelName(index));
}

short TPreferencesWindow::sPanelIndexBeingMade = 0;

// Turns off only the controls the list names for this panel; identifiers with no view in it are
// skipped.
void TPreferencesWindow::DisableViews(short index) {
    if (TPreferencesView* panel = CurrentPanel())
        for (OSType identifier : Panels().ControlsDisabledWhenUnavailable(index))
            if (TView* view = panel->FindSubView(identifier))
                enableView(*view, false);
    if (auto* factory = findSubViewAs<TControl>(*this, kFactoryID))
        factory->SetEnabled(false);
}

void TPreferencesWindow::ShowPanelOfRow(short row) {
    PrepareView(Panels().PanelOfRow(row));
    ApplyLock();
}

// Belongs after PrepareView, whose snapshot it moves into the panel; fRecordsBeforePanel is empty
// afterwards.
void TPreferencesWindow::ApplyLock() {
    TPreferencesView* panel = CurrentPanel();
    const bool locked = Panels().IsPanelLocked(CurrentPanelIndex());
    if (panel) {
        panel->Lock(locked, locked ? std::move(fRecordsBeforePanel) : nullptr);
        // Only the locking side is applied: ViewsEnable(true) here would switch on again what
        // DisableViews turned off.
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
    // The title names what a click would do, so a locked panel offers to unlock.
    lock->SetTitle(locked ? "Un&lock…" : "&Lock…");
    if (auto* button = widgetOf<QPushButton>(*lock); button && hasIconResource(fLockPicture)) {
        // Drawn at twice the size it is shown at.
        QPixmap picture = QPixmap::fromImage(iconResource(fLockPicture));
        picture.setDevicePixelRatio(2.0);
        button->setIcon(QIcon(picture));
        // As tall as the captions beside it, so the row of buttons stays even.
        button->setIconSize(QSize(20, 20));
    }
}

void TPreferencesWindow::ToggleLock() {
    // Read before the rebuild. The flag is changed before PrepareView as well, because PrepareView
    // looks at it to decide whether to take a snapshot.
    const short index = CurrentPanelIndex();
    if (getValidPassword())
        Panels().SetPanelLocked(index, !Panels().IsPanelLocked(index));
    // Built again whatever the answer, so it shows its lock state from scratch.
    if (LeaveCurrentPanel())
        PrepareView(index);
    ApplyLock();
}

void TPreferencesWindow::ChooseRow(short row) {
    SInt16& last = Panels().LastSelectedRow();
    if (row <= 0 || row == last)
        return;
    // On a refusal the list goes back to the row still shown. An event from that selection carries
    // row == last and is ignored above.
    if (!LeaveCurrentPanel()) {
        if (auto* list = findSubViewAs<TPreferencesListView>(*this, kListID))
            list->SelectItem(last);
        return;
    }
    // Writes through the reference, so the panel list remembers the row.
    last = SInt16(row);
    ShowPanelOfRow(row);
}

bool TPreferencesWindow::ShowPanelSoon(short index) {
    MPreferencePanelList& panels = Panels();
    short row = 1;
    // Without a match `row` ends at CountRows() + 1, which the test below takes as not found.
    while (row <= panels.CountRows() && panels.PanelOfRow(row) != index)
        ++row;
    QWidget* widget = widgetOf(*this);
    if (row > panels.CountRows() || !widget)
        return false;
    // Qt drops the timer if the widget dies first, and the reference is checked again because the
    // window may be gone by the time the call runs.
    QTimer::singleShot(0, widget, [ref = Reference(), row] {
        runAsEvent([&] {
            auto* window = static_cast<TPreferencesWindow*>(ref.get());
            if (!window)
                return;
            window->ChooseRow(row);
            // Selects the row that now counts, which is still the old one if the panel refused to
            // be left.
            if (auto* list = findSubViewAs<TPreferencesListView>(*window, kListID))
                list->SelectItem(window->Panels().LastSelectedRow());
        });
    });
    return true;
}

bool TPreferencesWindow::LeaveCurrentPanel() {
    TPreferencesView* panel = CurrentPanel();
    if (!panel)
        return true;
    // Validation comes before StoreSettings, so a refused value does not reach the records. With
    // no panel shown there is nothing to refuse, and leaving succeeds.
    if (const std::optional<tPanelRefusal> refusal = panel->Validate()) {
        ShowRefusal(*refusal);
        return false;
    }
    ClearRefusal();
    panel->StoreSettings();
    panel->HandOnChoices();
    return true;
}

bool TPreferencesWindow::CheckBeforeOK() { return LeaveCurrentPanel(); }

// Climbs from the source through its super views; a source that is null or not a view gives false.
bool TPreferencesWindow::IsInPanel(TEventHandler* source) const {
    const TPreferencesView* panel = CurrentPanel();
    for (auto* view = dynamic_cast<TView*>(source); view && panel; view = view->GetSuperView())
        if (view == panel)
            return true;
    return false;
}

void TPreferencesWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    TPreferencesView* panel = CurrentPanel();
    // With no panel shown, this button and Revert fall through to the base class.
    if (identifier == kFactoryID && panel) {
        panel->SetFactorySettings();
        panel->ShowFolders();
        panel->CheckIfChanged();
        return;
    }
    if (identifier == kRevertID && panel) {
        panel->DropChoices();
        panel->Revert();
        panel->ShowFolders();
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
    // Worked out before the event is handled, since handling it may replace the panel; the panel
    // is then fetched anew for the same reason.
    const bool fromPanel = IsInPanel(source);
    TWindow::DoEvent(eventNumber, source);
    if (fromPanel)
        if (TPreferencesView* shown = CurrentPanel())
            shown->CheckIfChanged();
}

// --- Refusals ---

std::string TPreferencesWindow::ShownRefusal() const {
    return fRefusal ? fRefusal->text().toStdString() : std::string();
}

// The QPointer turns null when the label is destroyed along with its panel, so this neither
// deletes twice nor minds being called with no refusal shown.
void TPreferencesWindow::ClearRefusal() { delete fRefusal.data(); }

void TPreferencesWindow::ShowRefusal(const tPanelRefusal& refusal) {
    ClearRefusal();
    TPreferencesView* panel = CurrentPanel();
    TView* field = panel ? panel->FindSubView(refusal.field) : nullptr;
    QWidget* fieldWidget = field ? widgetOf(*field) : nullptr;
    // Without a field widget that has a parent, the panel's own widget serves as host; with
    // neither, no message is shown.
    QWidget* host =
        fieldWidget && fieldWidget->parentWidget() ? fieldWidget->parentWidget() : (panel ? widgetOf(*panel) : nullptr);
    if (!host)
        return;
    auto* label = new QLabel(QString::fromStdString(refusal.message));
    label->setObjectName("refusal");
    label->setWordWrap(true);
    label->setStyleSheet("color: #b00000; font-weight: bold;");
    fRefusal = label;
    // Under its field's row where the layout allows it, else at the foot of the panel: never
    // between a field and the arrows or units beside it.
    const bool placed = fieldWidget && panel && widgetOf(*panel) && placeUnderField(*fieldWidget, *widgetOf(*panel), *label);
    // The label has no parent until a layout takes it, so here it is given the panel's widget
    // before being added at the end.
    if (!placed) {
        QWidget* panelWidget = panel ? widgetOf(*panel) : host;
        label->setParent(panelWidget);
        if (QLayout* layout = panelWidget->layout())
            layout->addWidget(label);
    }
    // Qt leaves a child added to an already visible parent hidden until it is shown explicitly.
    label->show();
    if (auto* text = dynamic_cast<TEditText*>(field))
        text->SelectAll();
    else if (fieldWidget)
        fieldWidget->setFocus();
}
