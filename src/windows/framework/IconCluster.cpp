/*
 * Shows numbered icons that answer the mouse and the keyboard, and keeps a group of icon choices
 * down to one chosen. A press on a choice posts a tracker, which shows the pressed look while the
 * mouse is over the icon and sends the icon mIconChoiceHit at a release over it. The icon selects
 * itself and passes the hit on; its cluster then turns the others off, records the identifier and
 * sends that out as the event number. Arrow keys enter the same path by sending the hit to the
 * neighbouring icon.
 */
#include "windows/framework/IconCluster.h"

#include "platform/framework/Application.h"
#include "windows/framework/Icons.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/Widgets.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

constexpr int kSpace = 32;
constexpr int kLeftArrow = 28;
constexpr int kRightArrow = 29;
constexpr int kUpArrow = 30;
constexpr int kDownArrow = 31;

void drawFocusFrame(QWidget& widget, QPainter& painter, const QRect& around) {
    QStyleOptionFocusRect focus;
    focus.initFrom(&widget);
    focus.rect = around;
    widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &widget);
}

// Presses an icon choice: pressed while the mouse is over it, chosen at a release over it.
class TIconChoiceTracker : public TTracker {
public:
    TIconChoiceTracker(QPoint pressPoint, TIconSelect* icon)
        : TTracker(1100, nullptr, false, false, icon, pressPoint) {}

    // Leaving the icon takes the pressed look off and coming back puts it on again; a release
    // elsewhere chooses nothing. The look is cleared before the hit is sent, because SetState
    // returns early for an icon already chosen and would not clear it.
    TTracker* TrackMouse(TrackPhase phase, QPoint, QPoint, QPoint next, bool) override {
        auto* icon = dynamic_cast<TIconSelect*>(GetView());
        if (!icon)
            return nullptr;
        const bool over = icon->GetExtent().contains(next);
        icon->HiliteState(phase != trackRelease && over);
        if (phase == trackRelease && over)
            icon->DoEvent(mIconChoiceHit, icon);
        return this;
    }
};

} // namespace

// --- icon ---

void TIconView::DoPostCreate() {
    TDrawnView::DoPostCreate();
    if (const QWidget* widget = widgetOf(*this))
        if (const QVariant icon = widget->property("iconID"); icon.isValid())
            fIconID = short(icon.toInt());
}

void TIconView::Draw(QPainter& painter, const QRect&) {
    drawIconResource(painter, GetExtent(), fIconID);
    if (QWidget* widget = widgetOf(*this); widget && widget->hasFocus())
        drawFocusFrame(*widget, painter, GetExtent());
}

void TIconView::SetIconID(short iconID, bool redraw) {
    fIconID = iconID;
    if (redraw)
        Invalidate();
}

// --- folder ---

void TFolderIcon::DoPostCreate() {
    TIconView::DoPostCreate();
    // Only a folder whose resource gave no icon number starts as the closed one.
    if (GetIconID() < 0)
        SetIconID(kClosedFolderIcon, false);
    SetTakesKeys(true);
}

void TFolderIcon::DoMouseCommand(const tMouseDown&) { Toggle(); }

void TFolderIcon::DoKeyEvent(const tKeyEvent& event) {
    if (event.character == kSpace)
        Toggle();
    else
        TIconView::DoKeyEvent(event);
}

// 130 goes to 131, and 131 goes back to 131 - 1 = 130.
void TFolderIcon::Toggle() { SetIconID(GetIconID() == kClosedFolderIcon ? kOpenFolderIcon : short(GetIconID() - 1)); }

// --- icon choice ---

void TIconSelect::DoPostCreate() {
    TIconView::DoPostCreate();
    // Sets the field directly, so nothing is reported. The cluster's DoPostCreate reads it through
    // IsSelected, so this must have run by then for the resource's choice to count.
    if (const QWidget* widget = widgetOf(*this))
        fSelected = widget->property("selected").toBool();
    HiliteState(false);
}

void TIconSelect::Draw(QPainter& painter, const QRect& area) {
    const bool on = fSelected || fHilited;
    QWidget* widget = widgetOf(*this);
    if (on && widget)
        painter.fillRect(GetExtent(), widget->palette().color(QPalette::Highlight).lighter(170));
    // The chosen look is the next icon; without one the plain icon over the highlight.
    const short shown = on && hasIconResource(short(GetIconID() + 1)) ? short(GetIconID() + 1) : GetIconID();
    // The inset of 2 pixels leaves a rim of the highlight visible around the icon.
    drawIconResource(painter, GetExtent().adjusted(2, 2, -2, -2), shown);
    (void)area;
}

void TIconSelect::DoMouseCommand(const tMouseDown& mouse) {
    // The focus goes to the cluster, not to the icon, since the cluster is what handles the arrow
    // keys.
    if (auto* cluster = dynamic_cast<TNoBoxCluster*>(GetSuperView()))
        if (QWidget* widget = widgetOf(*cluster); widget && cluster->TakesKeys())
            widget->setFocus(Qt::MouseFocusReason);
    if (gApplication)
        gApplication->PostCommand(new TIconChoiceTracker(mouse.where, this));
}

void TIconSelect::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    switch (eventNumber) {
    case mTurnOn:
        SetState(true);
        return;
    case mTurnOff:
        SetState(false);
        return;
    // The hit is passed on even when the icon was already chosen, so clicking the chosen icon
    // reports it again. mTurnOn and mTurnOff stop here, which keeps the cluster's own switching
    // silent.
    case mIconChoiceHit:
        SetState(true);
        TIconView::DoEvent(eventNumber, source);
        return;
    default:
        TIconView::DoEvent(eventNumber, source);
    }
}

void TIconSelect::SetState(bool selected, bool redraw) {
    if (selected == fSelected)
        return;
    fSelected = selected;
    HiliteState(false, redraw);
    if (redraw)
        Invalidate();
}

void TIconSelect::HiliteState(bool on, bool redraw) {
    if (on == fHilited)
        return;
    fHilited = on;
    if (redraw)
        Invalidate();
}

// --- cluster ---

std::vector<TIconSelect*> TNoBoxCluster::GetChoices() const {
    std::vector<TIconSelect*> choices;
    for (TView* view : GetSubViews())
        if (auto* icon = dynamic_cast<TIconSelect*>(view))
            choices.push_back(icon);
    return choices;
}

void TNoBoxCluster::DoPostCreate() {
    TDrawnView::DoPostCreate();
    SetTakesKeys(true);
    // Exactly one on from the start: the first the resource chose, else the first.
    const std::vector<TIconSelect*> choices = GetChoices();
    // If the resource marks several, Choose turns off all but the first of them. A cluster without
    // choices keeps 0 as its current choice.
    const auto chosen =
        std::find_if(choices.begin(), choices.end(), [](TIconSelect* icon) { return icon->IsSelected(); });
    if (chosen != choices.end())
        Choose(**chosen);
    else if (!choices.empty())
        Choose(*choices.front());
}

void TNoBoxCluster::Draw(QPainter& painter, const QRect&) {
    QWidget* widget = widgetOf(*this);
    if (!widget || !widget->hasFocus())
        return;
    for (TIconSelect* icon : GetChoices())
        if (icon->GetIdentifier() == fCurrentChoice)
            if (QWidget* iconWidget = widgetOf(*icon))
                drawFocusFrame(
                    *widget, painter,
                    QRect(iconWidget->mapTo(widget, QPoint(0, 0)), iconWidget->size()).adjusted(-2, -2, 2, 2));
}

// Sends nothing to the window; callers that want a report send it themselves afterwards. The
// cluster is redrawn because its focus frame has to move to the new choice.
void TNoBoxCluster::Choose(TIconSelect& chosen) {
    for (TIconSelect* icon : GetChoices())
        if (icon != &chosen)
            icon->DoEvent(mTurnOff, this);
    chosen.SetState(true);
    fCurrentChoice = chosen.GetIdentifier();
    Invalidate();
}

void TNoBoxCluster::SetCurrentChoice(OSType identifier) {
    for (TIconSelect* icon : GetChoices())
        if (icon->GetIdentifier() == identifier) {
            Choose(*icon);
            return;
        }
}

void TNoBoxCluster::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* chosen = dynamic_cast<TIconSelect*>(source);
    // Only a hit from one of the cluster's own icons is turned into a choice. Choose comes before
    // the event, so a handler that asks GetCurrentChoice already gets the new identifier.
    if (eventNumber == mIconChoiceHit && chosen && chosen->GetSuperView() == this) {
        // The choice is what the window hears; the hit itself goes no further.
        Choose(*chosen);
        TDrawnView::DoEvent(EventNumber(fCurrentChoice), this);
        return;
    }
    TDrawnView::DoEvent(eventNumber, source);
}

void TNoBoxCluster::DoKeyEvent(const tKeyEvent& event) {
    const int step = (event.character == kLeftArrow || event.character == kUpArrow)      ? -1
                     : (event.character == kRightArrow || event.character == kDownArrow) ? 1
                                                                                         : 0;
    const std::vector<TIconSelect*> choices = GetChoices();
    if (step == 0 || choices.empty()) {
        TDrawnView::DoKeyEvent(event);
        return;
    }
    const auto current = std::find_if(choices.begin(), choices.end(),
                                      [this](TIconSelect* icon) { return icon->GetIdentifier() == fCurrentChoice; });
    const long at = current == choices.end() ? 0 : long(current - choices.begin());
    // The choice stops at both ends instead of wrapping: with three icons, right from index 1
    // gives 2, and right again stays at 2 and sends nothing. The list is not empty here, so the
    // upper bound is at least 0.
    const long next = std::clamp(at + step, 0L, long(choices.size()) - 1);
    // When no icon matches the current identifier, index 0 serves as the start, and the hit is
    // sent even if the step stays there.
    if (next != at || current == choices.end())
        choices[size_t(next)]->DoEvent(mIconChoiceHit, choices[size_t(next)]);
}
