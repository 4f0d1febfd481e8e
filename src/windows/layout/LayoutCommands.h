#pragma once
// The undoable commands of the layout view: moving objects (the nudge and the drag), clearing
// them and changing their stacking order. Each keeps what it needs to go back exactly: the move
// its offset in real units (so an undo after a zoom lands where the objects were), the clear the
// cleared objects with their places in the drawing order. Cleared objects belong to the command
// while it is done and to the view again once it is undone; the command frees those it holds.
// Objects the view no longer holds are passed over, so a command outliving its objects is safe.

#include "layout/objects/LayoutObject.h"
#include "platform/framework/Command.h"

#include <functional>
#include <vector>

class TLayoutView;

// Command numbers the view posts.
enum : CommandNumber {
    cLayoutClear = 106,
    cRubberBandSelect = 1300,
    cNudgeObjects = 1301,
    cObjectSize = 1106,
    cMoveObjects = 1302,
    cDrawObject = 1303,
    cResizeObject = 1304,
    cSwapObjects = 1400,
    cApplyObjectSettings = 1401,
    cDragGuide = 9999,
};

// Moves objects by a real offset, and back.
struct tObjectMove {
    std::vector<TLayoutObject*> objects;
    CLongPoint_AC offset;

    void Apply(TLayoutView& view, bool forward) const;
};

// An undoable change of the layout view it was made for; once the view is gone it does nothing.
class TLayoutCommand : public TCommand {
public:
    TLayoutCommand(CommandNumber number, TLayoutView& view);
    void DoIt() final;
    void UndoIt() final;

protected:
    virtual void DoWith(TLayoutView& view) = 0;
    virtual void UndoWith(TLayoutView& view) = 0;
};

class TOffsetObjectsCommand : public TLayoutCommand {
public:
    TOffsetObjectsCommand(CommandNumber number, TLayoutView& view, tObjectMove move);

private:
    void DoWith(TLayoutView& view) override { fMove.Apply(view, true); }
    void UndoWith(TLayoutView& view) override { fMove.Apply(view, false); }
    tObjectMove fMove;
};

class TClearObjectsCommand : public TLayoutCommand {
public:
    TClearObjectsCommand(TLayoutView& view, std::vector<TLayoutObject*> objects);

private:
    void DoWith(TLayoutView& view) override;
    void UndoWith(TLayoutView& view) override;
    std::vector<TLayoutObject*> fObjects;
    // While done: each cleared object with the place it had in the drawing order, first place first.
    std::vector<std::pair<size_t, std::unique_ptr<TLayoutObject>>> fCleared;
};

// Gives one object new bounds and keep-proportions flag (the object size dialog, Fill the Page),
// and back.
class TSetObjectBoundsCommand : public TLayoutCommand {
public:
    TSetObjectBoundsCommand(CommandNumber number, TLayoutView& view, TLayoutObject& object, const CLongRect_AC& bounds,
                            bool proportional);

private:
    void DoWith(TLayoutView& view) override;
    void UndoWith(TLayoutView& view) override;
    TLayoutObject* fObject;
    CLongRect_AC fBefore, fAfter;
    bool fProportionalBefore, fProportionalAfter;
};

// Stacking order: 1100 one step forward, 1101 to the front, 1102 one step back, 1103 to the back.
class TChangeOrderCommand : public TLayoutCommand {
public:
    TChangeOrderCommand(CommandNumber number, TLayoutView& view, std::vector<TLayoutObject*> objects);

private:
    void DoWith(TLayoutView& view) override;
    void UndoWith(TLayoutView& view) override;
    std::vector<TLayoutObject*> fObjects;
    std::vector<TLayoutObject*> fOrderBefore;
    std::vector<TLayoutObject*> fOrderAfter;
};

// Exchanges the places of two objects in the drawing order (a row of the object list dragged onto
// another); every other object keeps its place and the dragged one ends up selected alone. Undo
// puts back the order and the selection as they were.
class TSwapObjectsCommand : public TLayoutCommand {
public:
    TSwapObjectsCommand(TLayoutView& view, TLayoutObject& dragged, TLayoutObject& other);

private:
    void DoWith(TLayoutView& view) override;
    void UndoWith(TLayoutView& view) override;
    TLayoutObject* fDragged;
    TLayoutObject* fOther;
    std::vector<TLayoutObject*> fOrderBefore;
    std::vector<TLayoutObject*> fSelectionBefore;
};

// An object settings window's Apply (or Revert): the change writes the fields the window shows,
// the restore puts them back as they were before.
class TObjectSettingsCommand : public TLayoutCommand {
public:
    using tChange = std::function<void(TLayoutObject&)>;
    TObjectSettingsCommand(TLayoutView& view, TLayoutObject& object, tChange change, tChange restore);

private:
    void DoWith(TLayoutView& view) override;
    void UndoWith(TLayoutView& view) override;
    TLayoutObject* fObject;
    tChange fChange;
    tChange fRestore;
};

// The drawing order after the stacking command moved `moved` within `order`.
std::vector<TLayoutObject*> reorderedObjects(CommandNumber command, std::vector<TLayoutObject*> order,
                                             const std::vector<TLayoutObject*>& moved);
