/*
 * Ties the framework's control classes to the Qt widgets behind them. Getters and setters look the
 * widget up by its Qt type at each call and do nothing, or return a neutral value, when there is
 * none of that type. DoPostCreate reads the event number and then calls ConnectWidget, where a
 * class hooks its widget's signals. An operator's action passes from the Qt signal through
 * runAsEvent to SendEvent or DoEvent, with the control reached through a reference that is tested
 * first, as the control may be gone. Popup items and list rows count from 1 here and from 0 in Qt,
 * with 0 standing for none.
 */
#include "windows/framework/Controls.h"

#include "windows/framework/Adorners.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/ChildObjects.h"
#include "windows/framework/DrawnView.h"
#include "windows/framework/Grids.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/PopupControls.h"
#include "windows/framework/SmallWindows.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

// Texts are UTF-8 on the framework's side: fromStdString decodes it here, and toStdString in the
// getters encodes it again.
QString qText(const std::string& text) { return QString::fromStdString(text); }

// Keeps a picture label's image fitted to the label as it resizes.
class CFitPicture : public QObject {
public:
    // The label is the parent and so owns this object; the filter is what lets it see the label's
    // resizes.
    CFitPicture(QLabel* label) : QObject(label), fLabel(label) { label->installEventFilter(this); }
    void setImage(const QImage& image) {
        fImage = image;
        refit();
    }
    bool hasImage() const { return !fImage.isNull(); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            refit();
        // False passes the event on, so the label still handles its own resize.
        return false;
    }

private:
    // Scales from the kept original each time, so repeated resizing does not wear the picture
    // down. A null image empties the label.
    void refit() {
        if (fImage.isNull()) {
            fLabel->clear();
            return;
        }
        // Scaled in device pixels, then marked with the ratio: a 100 by 80 label at ratio 2 gets a
        // picture fitted into 200 by 160 pixels, drawn at 100 by 80. Without the mark it would be
        // laid out at twice the size.
        const qreal ratio = fLabel->devicePixelRatioF();
        QPixmap pixmap =
            QPixmap::fromImage(fImage.scaled(fLabel->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        fLabel->setPixmap(pixmap);
    }

    QLabel* fLabel;
    QImage fImage;
};

} // namespace

// --- TControl ---

bool TControl::IsEnabled() const {
    // A control with no widget counts as enabled, though IsShown counts it as not shown.
    const QWidget* widget = widgetOf(*this);
    return !widget || widget->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
    if (QWidget* widget = widgetOf(*this))
        widget->setEnabled(enabled);
}

bool TControl::IsShown() const {
    const QWidget* widget = widgetOf(*this);
    // isHidden asks about the control itself, so a control that was not hidden counts as shown
    // even while its window is off the screen; isVisible would say no there.
    return widget && !widget->isHidden();
}

void TControl::Show(bool shown) {
    if (QWidget* widget = widgetOf(*this))
        widget->setVisible(shown);
}

void TControl::DoPostCreate() {
    if (const QWidget* widget = widgetOf(*this)) {
        // Without the property the control keeps the event number it already has.
        const QVariant number = widget->property("eventNumber");
        if (number.isValid())
            fEventNumber = number.toLongLong();
    }
    ConnectWidget();
}

// Sends the control's event as an operator's action. The inner function captures the local
// reference by address, so it relies on runAsEvent calling it before returning.
void TControl::ReportOperatorAction() {
    const CHandlerRef self = Reference();
    runAsEvent([&] {
        if (auto* control = static_cast<TControl*>(self.get()))
            control->SendEvent();
    });
}

// --- texts ---

std::string TStaticText::GetText() const {
    const auto* label = widgetOf<QLabel>(*this);
    return label ? label->text().toStdString() : std::string();
}

void TStaticText::SetText(const std::string& text) {
    if (auto* label = widgetOf<QLabel>(*this))
        label->setText(qText(text));
}

std::string TEditText::GetText() const {
    const auto* edit = widgetOf<QLineEdit>(*this);
    return edit ? edit->text().toStdString() : std::string();
}

void TEditText::SetText(const std::string& text) {
    if (auto* edit = widgetOf<QLineEdit>(*this))
        edit->setText(qText(text));
}

// Takes the keyboard focus as well, so that typing replaces the selected text.
void TEditText::SelectAll() {
    if (auto* edit = widgetOf<QLineEdit>(*this)) {
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
    }
}

// editingFinished comes on Return or when the field loses focus, not at each key, and SetText does
// not set it off. A field whose event number is 0 reports nothing; the number is read when the
// signal comes, so a later change counts.
void TEditText::ConnectWidget() {
    if (auto* edit = widgetOf<QLineEdit>(*this))
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [this] {
            if (GetEventNumber() != 0)
                ReportOperatorAction();
        });
}

// --- buttons ---

std::string TButton::GetTitle() const {
    const auto* button = widgetOf<QAbstractButton>(*this);
    return button ? button->text().toStdString() : std::string();
}

void TButton::SetTitle(const std::string& title) {
    if (auto* button = widgetOf<QAbstractButton>(*this))
        button->setText(qText(title));
}

// click() emits clicked as a mouse press does, so this takes the same path as the operator's; a
// disabled button ignores it.
void TButton::Press() {
    if (auto* button = widgetOf<QAbstractButton>(*this))
        button->click();
}

void TButton::ConnectWidget() {
    auto* button = widgetOf<QAbstractButton>(*this);
    if (!button)
        return;
    QObject::connect(button, &QAbstractButton::clicked, button, [self = Reference()] {
        runAsEvent([&] {
            auto* control = static_cast<TButton*>(self.get());
            // A button numbered 0 sends no event, but its press is still noted below.
            if (control && control->GetEventNumber() != 0)
                control->SendEvent();
            // The event may have closed the window; a dismissal needs the button still there.
            if ((control = static_cast<TButton*>(self.get())))
                noteButtonPress(*control);
        });
    });
}

bool TCheckBox::IsOn() const {
    const auto* button = widgetOf<QAbstractButton>(*this);
    return button && button->isChecked();
}

void TCheckBox::SetOn(bool on) {
    if (auto* button = widgetOf<QAbstractButton>(*this))
        button->setChecked(on);
}

bool TRadio::IsOn() const {
    const auto* button = widgetOf<QAbstractButton>(*this);
    return button && button->isChecked();
}

// --- cluster ---

OSType TCluster::GetChosen() const {
    // The first radio found on, in sub-view order, gives the answer; 0 means none is on.
    for (TView* view : GetSubViews())
        if (auto* radio = dynamic_cast<TRadio*>(view); radio && radio->IsOn())
            return radio->GetIdentifier();
    return 0;
}

// Sends nothing; an identifier that is no radio of the cluster (0) leaves none chosen.
void TCluster::SetChosen(OSType identifier) {
    // An exclusive group keeps its checked button on; choosing none lifts that for the moment.
    QButtonGroup* group = widgetOf(*this) ? widgetOf(*this)->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly)
                                                : nullptr;
    if (group)
        group->setExclusive(false);
    // setChecked emits toggled but not clicked, and ConnectWidget listens to clicked, which is why
    // no event goes out from here.
    for (TView* view : GetSubViews())
        if (auto* radio = dynamic_cast<TRadio*>(view))
            if (auto* button = widgetOf<QAbstractButton>(*radio))
                button->setChecked(radio->GetIdentifier() == identifier);
    if (group)
        group->setExclusive(true);
}

void TCluster::ConnectWidget() {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // The radios are exclusive within the cluster, whatever their widget parents are.
    auto* group = new QButtonGroup(widget);
    // Only the radios that are sub-views by now join the group and get connected, so they have to
    // exist before this runs. The group is a direct child of the cluster's widget, where SetChosen
    // looks for it.
    for (TView* view : GetSubViews())
        if (auto* radio = dynamic_cast<TRadio*>(view))
            if (auto* button = widgetOf<QAbstractButton>(*radio)) {
                group->addButton(button);
                // The identifier is copied at connection and becomes the event number the cluster
                // handles; the radio's own event number plays no part here.
                QObject::connect(button, &QAbstractButton::clicked, button,
                                 [self = Reference(), chosen = radio->GetIdentifier()] {
                                     runAsEvent([&] {
                                         if (auto* cluster = static_cast<TCluster*>(self.get()))
                                             cluster->DoEvent(EventNumber(chosen), cluster);
                                     });
                                 });
            }
}

// --- popup ---

short TPopup::CountItems() const { return short(GetItemTexts().size()); }

// A combo box holds its own items; for another widget they come from its menuItems property, the
// same list ConnectWidget builds the menu from, separators included.
std::vector<std::string> TPopup::GetItemTexts() const {
    std::vector<std::string> texts;
    if (const auto* combo = widgetOf<QComboBox>(*this)) {
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
    } else if (const QWidget* widget = widgetOf(*this)) {
        for (const QString& item : widget->property("menuItems").toStringList())
            texts.push_back(item.toStdString());
    }
    return texts;
}

void TPopup::SetItemEnabled(short item, bool enabled) {
    if (auto* combo = widgetOf<QComboBox>(*this)) {
        // item() returns null for a row outside the model, so a wrong number changes nothing; the
        // menu branch has to check the range itself.
        if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
            if (QStandardItem* entry = model->item(item - 1))
                entry->setEnabled(enabled);
    } else if (auto* button = widgetOf<QAbstractButton>(*this)) {
        if (auto* menu = button->findChild<QMenu*>())
            if (item >= 1 && item <= menu->actions().size())
                menu->actions().at(item - 1)->setEnabled(enabled);
    }
}

// Chooses from code as the operator would, event included; a number outside 1 to CountItems is
// ignored. SetChosenItem is the silent way.
void TPopup::Choose(short item) {
    if (item < 1 || item > CountItems())
        return;
    SetChosenItem(item);
    fChosenItem = item;
    SendEvent();
}

void TPopup::SetChosenItem(short item) {
    if (auto* combo = widgetOf<QComboBox>(*this)) {
        // The blocker keeps the combo's change signals from anyone listening while code sets it.
        // Item 0 becomes index -1, which leaves the combo with nothing chosen.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(item - 1);
    }
    fChosenItem = item;
}

void TPopup::ConnectWidget() {
    if (auto* combo = widgetOf<QComboBox>(*this)) {
        // An empty combo has index -1, which gives item 0.
        fChosenItem = short(combo->currentIndex() + 1);
        // activated comes only from the operator, and also when the item already chosen is picked
        // again, so that sends an event too.
        QObject::connect(combo, &QComboBox::activated, combo, [self = Reference()](int index) {
            runAsEvent([&] {
                if (auto* popup = static_cast<TPopup*>(self.get())) {
                    popup->fChosenItem = short(index + 1);
                    popup->SendEvent();
                }
            });
        });
        return;
    }
    auto* button = widgetOf<QAbstractButton>(*this);
    if (!button)
        return;
    auto* menu = new QMenu(button);
    short number = 0;
    for (const QString& text : button->property("menuItems").toStringList()) {
        // A separator uses up a number: with "Open", "-", "Close", Close is item 3, the action at
        // index 2 that SetItemEnabled reaches.
        const short item = ++number;
        QAction* action = text == "-" ? menu->addSeparator() : menu->addAction(text);
        QObject::connect(action, &QAction::triggered, menu, [self = Reference(), item] {
            runAsEvent([&] {
                if (auto* popup = static_cast<TPopup*>(self.get())) {
                    popup->fChosenItem = item;
                    popup->SendEvent();
                }
            });
        });
    }
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setMenu(menu);
    else if (auto* tool = qobject_cast<QToolButton*>(button)) {
        tool->setMenu(menu);
        // The menu opens at once on a press, without the button's own action being triggered.
        tool->setPopupMode(QToolButton::InstantPopup);
    }
}

// --- progress, picture, scroller, list ---

long TProgressBar::GetValue() const {
    const auto* bar = widgetOf<QProgressBar>(*this);
    return bar ? bar->value() : 0;
}

// QProgressBar ignores a value outside its range, so the maximum has to be raised first: at 0 to
// 100, a value of 150 leaves the bar as it was.
void TProgressBar::SetValue(long value) {
    if (auto* bar = widgetOf<QProgressBar>(*this))
        bar->setValue(int(value));
}

// Lowering the maximum below the present value resets the bar.
void TProgressBar::SetMaximum(long maximum) {
    if (auto* bar = widgetOf<QProgressBar>(*this))
        bar->setMaximum(int(maximum));
}

long TProgressBar::GetMaximum() const {
    const auto* bar = widgetOf<QProgressBar>(*this);
    return bar ? bar->maximum() : 0;
}

// The picture goes to the fitter ConnectWidget made, not to the label directly; before that it is
// dropped. A null picture clears the view.
void TPictureView::SetPicture(const QImage& picture) {
    if (auto* label = widgetOf<QLabel>(*this))
        if (auto* fit = findOwnChild<CFitPicture>(*label))
            fit->setImage(picture);
}

bool TPictureView::HasPicture() const {
    const auto* label = widgetOf<QLabel>(*this);
    const auto* fit = label ? findOwnChild<CFitPicture>(*label) : nullptr;
    return fit && fit->hasImage();
}

void TPictureView::ConnectWidget() {
    if (auto* label = widgetOf<QLabel>(*this)) {
        label->setAlignment(Qt::AlignCenter);
        // Not leaked: the label owns it, and findOwnChild finds it there later.
        new CFitPicture(label);
    }
}

void TScroller::ScrollTo(int x, int y) {
    if (auto* area = widgetOf<QScrollArea>(*this)) {
        // The scroll bars hold the values to their ranges, so a place past the end scrolls to the
        // end.
        area->horizontalScrollBar()->setValue(x);
        area->verticalScrollBar()->setValue(y);
    }
}

void TListView::SetItems(const std::vector<std::string>& items) {
    if (auto* list = widgetOf<QListWidget>(*this)) {
        // Clearing the list can change the current row, which ConnectWidget's connection would
        // report as an operator's action.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const std::string& item : items)
            list->addItem(qText(item));
    }
}

std::vector<std::string> TListView::GetItems() const {
    std::vector<std::string> items;
    if (const auto* list = widgetOf<QListWidget>(*this))
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->item(i)->text().toStdString());
    return items;
}

short TListView::GetSelectedRow() const {
    const auto* list = widgetOf<QListWidget>(*this);
    // Qt's -1 for no current row becomes 0.
    return list ? short(list->currentRow() + 1) : 0;
}

void TListView::SelectRow(short row) {
    // Row 0 becomes -1 and leaves no row current. Signals are not blocked here, so a change of row
    // is reported through ReportOperatorAction.
    if (auto* list = widgetOf<QListWidget>(*this))
        list->setCurrentRow(row - 1);
}

void TListView::ConnectWidget() {
    // Reports whenever the current row changes, by key or mouse; clicking the row already current
    // reports nothing.
    if (auto* list = widgetOf<QListWidget>(*this))
        QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int) { ReportOperatorAction(); });
}

// --- registry ---

void registerFrameworkViewClasses() {
    registerViewClass<TWindow>("TWindow");
    registerViewClass<TView>("TView");
    registerViewClass<TStaticText>("TStaticText");
    registerViewClass<TEditText>("TEditText");
    registerViewClass<TButton>("TButton");
    registerViewClass<TCheckBox>("TCheckBox");
    registerViewClass<TRadio>("TRadio");
    registerViewClass<TCluster>("TCluster");
    registerViewClass<TPopup>("TPopup");
    registerViewClass<TProgressBar>("TProgressBar");
    // The registered name differs from the class name here: TPictureView goes by TPicture.
    registerViewClass<TPictureView>("TPicture");
    registerViewClass<TScroller>("TScroller");
    registerViewClass<TListView>("TListView");
    registerViewClass<TDrawnView>("TDrawnView");
    registerViewClass<TGridView>("TGridView");
    registerViewClass<TTextGridView>("TTextGridView");
    registerViewClass<TTextListView>("TTextListView");
    registerViewClass<TTabbedView>("TTabbedView");
    registerViewClass<TChasingArrows>("TChasingArrows");
    registerAlignWindowClasses();
    registerValidatedFieldViewClasses();
    registerSmallWindowViewClasses();
    registerViewClass<TOffscreenPicture>("TOffscreenPicture");
    registerViewClass<TFramedOffscreenPicture>("TFramedOffscreenPicture");
    registerAdornerClass<TInFrameAdorner>("TInFrameAdorner");
    registerAdornerClass<T3DFrameAdorner>("T3DFrameAdorner");
    registerAdornerClass<T3DButtonAdorner>("T3DButtonAdorner");
    registerControlClasses();
}
