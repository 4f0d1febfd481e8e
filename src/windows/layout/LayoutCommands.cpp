/*
 * Carries out and takes back changes to the layout view's objects. DoIt and UndoIt find the view
 * through the command's context and pass it to DoWith and UndoWith, where each command does its
 * own work. Commands hold bare object pointers, so most of them ask the view whether it still
 * holds an object before using it. State needed for going back is recorded either when the command
 * is made or at the start of DoWith, and so before the view is changed. The stacking arithmetic
 * stands apart in reorderedObjects, which works on a plain list and touches no view.
 */
#include "windows/layout/LayoutCommands.h"

#include "windows/layout/LayoutView.h"

#include <algorithm>

void tObjectMove::Apply(TLayoutView& view, bool forward) const {
    // The point is built with v first, then h. An offset of v 10 and h -4 is undone with v -10 and
    // h 4.
    view.OffsetObjects(objects, forward ? offset : CLongPoint_AC{-offset.v, -offset.h});
}

TLayoutCommand::TLayoutCommand(CommandNumber number, TLayoutView& view) : TCommand(number, &view, true, true) {}

void TLayoutCommand::DoIt() {
    // The cast gives null when there is no context or it is no layout view, and the command then
    // does nothing.
    if (auto* view = dynamic_cast<TLayoutView*>(GetContext()))
        DoWith(*view);
}

void TLayoutCommand::UndoIt() {
    if (auto* view = dynamic_cast<TLayoutView*>(GetContext()))
        UndoWith(*view);
}

TOffsetObjectsCommand::TOffsetObjectsCommand(CommandNumber number, TLayoutView& view, tObjectMove move)
    : TLayoutCommand(number, view), fMove(std::move(move)) {}

TClearObjectsCommand::TClearObjectsCommand(TLayoutView& view, std::vector<TLayoutObject*> objects)
    : TLayoutCommand(cLayoutClear, view), fObjects(std::move(objects)) {}

void TClearObjectsCommand::DoWith(TLayoutView& view) {
    // The places are those before anything is taken out; put back from the first place on,
    // each object lands where it was.
    fCleared.clear();
    std::vector<std::pair<size_t, TLayoutObject*>> places;
    for (TLayoutObject* object : fObjects)
        if (view.HoldsObject(object))
            places.emplace_back(view.PlaceOf(object), object);
    // With A B C D and B and D cleared, the places are 1 and 3. Undo puts B back at 1, giving A B
    // C, and then D at 3. Taken the other way round, D would be put at place 3 of a list holding
    // only two.
    std::sort(places.begin(), places.end());
    for (const auto& [place, object] : places)
        fCleared.emplace_back(place, view.DelObject(object));
}

void TClearObjectsCommand::UndoWith(TLayoutView& view) {
    // Emptying the selection first leaves just the restored objects selected.
    view.SelectAll(false);
    for (auto& [place, object] : fCleared)
        view.SelectObject(view.InsertObject(place, std::move(object)), true);
    fCleared.clear();
}

// The old bounds and flag are read from the object here, so the command must be made before the
// object is changed.
TSetObjectBoundsCommand::TSetObjectBoundsCommand(CommandNumber number, TLayoutView& view, TLayoutObject& object,
                                                 const CLongRect_AC& bounds, bool proportional)
    : TLayoutCommand(number, view), fObject(&object), fBefore(object.Bounds()), fAfter(bounds),
      fProportionalBefore(object.IsProportional()), fProportionalAfter(proportional) {}

void TSetObjectBoundsCommand::DoWith(TLayoutView& view) {
    if (!view.HoldsObject(fObject))
        return;
    // The flag is set ahead of the resize in both directions, so ResizeObject meets the object
    // with the flag that belongs to the new bounds.
    fObject->SetProportional(fProportionalAfter);
    view.ResizeObject(fObject, fAfter);
}

void TSetObjectBoundsCommand::UndoWith(TLayoutView& view) {
    if (!view.HoldsObject(fObject))
        return;
    fObject->SetProportional(fProportionalBefore);
    view.ResizeObject(fObject, fBefore);
}

TChangeOrderCommand::TChangeOrderCommand(CommandNumber number, TLayoutView& view, std::vector<TLayoutObject*> objects)
    : TLayoutCommand(number, view), fObjects(std::move(objects)) {}

void TChangeOrderCommand::DoWith(TLayoutView& view) {
    // The order is read afresh each time the command is done, so undo returns to the order found
    // just before that doing.
    fOrderBefore = view.ObjectOrder();
    fOrderAfter = reorderedObjects(GetCommandNumber(), fOrderBefore, fObjects);
    view.SetObjectOrder(fOrderAfter);
}

void TChangeOrderCommand::UndoWith(TLayoutView& view) { view.SetObjectOrder(fOrderBefore); }

TSwapObjectsCommand::TSwapObjectsCommand(TLayoutView& view, TLayoutObject& dragged, TLayoutObject& other)
    : TLayoutCommand(cSwapObjects, view), fDragged(&dragged), fOther(&other) {}

void TSwapObjectsCommand::DoWith(TLayoutView& view) {
    // An object dropped on itself, or one the view no longer holds, changes nothing, so there is
    // nothing to offer for undo. PlaceOf below relies on both objects being held.
    if (fDragged == fOther || !view.HoldsObject(fDragged) || !view.HoldsObject(fOther)) {
        SetCanUndo(false);
        return;
    }
    fOrderBefore = view.ObjectOrder();
    fSelectionBefore = view.GetSelection();
    std::vector<TLayoutObject*> order = fOrderBefore;
    std::swap(order[view.PlaceOf(fDragged)], order[view.PlaceOf(fOther)]);
    view.SetObjectOrder(order);
    view.SelectAll(false);
    view.SelectObject(fDragged, true);
}

void TSwapObjectsCommand::UndoWith(TLayoutView& view) {
    // An empty order means DoWith never got as far as recording one.
    if (fOrderBefore.empty())
        return;
    view.SetObjectOrder(fOrderBefore);
    view.SelectAll(false);
    for (TLayoutObject* object : fSelectionBefore)
        view.SelectObject(object, true);
}

TObjectSettingsCommand::TObjectSettingsCommand(TLayoutView& view, TLayoutObject& object, tChange change,
                                               tChange restore)
    : TLayoutCommand(cApplyObjectSettings, view), fObject(&object), fChange(std::move(change)),
      fRestore(std::move(restore)) {}

void TObjectSettingsCommand::DoWith(TLayoutView& view) {
    // The pointer is only compared until the view confirms it holds the object; fChange and
    // fRestore then receive a live one.
    if (!view.HoldsObject(fObject)) {
        SetCanUndo(false);
        return;
    }
    fChange(*fObject);
    // The view is told after the fields are written, so it sees the new values; undo keeps the
    // same order.
    view.ObjectSettingsChanged(fObject);
}

void TObjectSettingsCommand::UndoWith(TLayoutView& view) {
    if (!view.HoldsObject(fObject))
        return;
    fRestore(*fObject);
    view.ObjectSettingsChanged(fObject);
}

// Index 0 is the back and the last index the front. The list is taken by value, so the caller's
// order stays as it was, and an unknown command returns it unchanged.
std::vector<TLayoutObject*> reorderedObjects(CommandNumber command, std::vector<TLayoutObject*> order,
                                             const std::vector<TLayoutObject*>& moved) {
    // Compares pointers only, so an entry of moved that is not in the order has no effect.
    const auto isMoved = [&](TLayoutObject* object) {
        return std::find(moved.begin(), moved.end(), object) != moved.end();
    };
    switch (command) {
    case 1101: // to the front: last drawn, in their order
        // With A B C D and A and B moved, the result is C D A B. The stable partition keeps the
        // order within both groups, whatever order moved lists them in.
        std::stable_partition(order.begin(), order.end(), [&](TLayoutObject* o) { return !isMoved(o); });
        break;
    case 1103: // to the back
        std::stable_partition(order.begin(), order.end(), isMoved);
        break;
    case 1100: // one step forward: each past the unmoved object above it, topmost first
        // Going down from the top keeps neighbours together: with A and B moved in A B C D, B
        // passes C first and then A does, giving C A B D. From the bottom, A would be blocked by B
        // and left behind. A moved object already at the front stays there.
        for (size_t index = order.size(); index-- > 1;)
            if (isMoved(order[index - 1]) && !isMoved(order[index]))
                std::swap(order[index - 1], order[index]);
        break;
    case 1102: // one step back
        // The mirror case runs upward: with C and D moved in A B C D, C passes B and then D does,
        // giving A C D B. Starting at 1 leaves an object already at the back where it is.
        for (size_t index = 1; index < order.size(); ++index)
            if (isMoved(order[index]) && !isMoved(order[index - 1]))
                std::swap(order[index - 1], order[index]);
        break;
    default:
        break;
    }
    return order;
}
