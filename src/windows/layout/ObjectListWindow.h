#pragma once
// The designer's object list (view resource 1120): a floating window whose list 'objl' shows one
// row per object of a layout view, the front-most in the top row, each with a picture of its kind
// and its name (layout/design/ObjectListNames.h). The list is a dependent of the layout view and
// follows every change it announces (added, deleted, reordered, changed, undone or redone);
// selecting rows selects their objects on the page, and the page's selection shows in the rows.
// A row dragged onto another (or moved one row with Alt and an arrow) exchanges the two objects'
// places in the stacking order, as one undoable command.

#include "platform/framework/Dependencies.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/ImportList.h"
#include "platform/toolbox/FourCharCode.h"

class TLayoutObject;
class TLayoutView;

inline constexpr short kObjectListViewID = 1120;
inline constexpr OSType kObjectListID = fourCC("objl");

// The list's window. Its place at the upper right is under the tool palette when the palette
// shows there, so that it covers neither the palette nor the page; it is as tall as its view
// resource makes it where there is room, and shorter (its rows scroll) where the info and layout
// size windows at the foot of the column would be covered, down to a few rows.
class TObjectListWindow : public TAlignWindow {
public:
    void DoPostCreate() override;
    std::optional<tGlobalRect> AlignedFrame() const override;

private:
    void FitAboveTheInfoWindows();
    // The frame's height cut where it would cover those windows, down to a few rows.
    tGlobalRect FittedAboveTheInfoWindows(tGlobalRect frame) const;

    SInt32 fRoomyHeight = 0;
};

class TLayoutObjectListView : public TBaseImportList, public MDependent_AC {
public:
    // The view whose objects are listed (null lists nothing); the list becomes its dependent.
    void SetLayoutView(TLayoutView* view);
    TLayoutView* GetLayoutView() const;

    int CountRows() const override;
    QImage GetPicture(int row) const override;
    std::string GetText(int row, int column) const override;
    // The object a row shows (rows from 1, the front-most first); null past the rows.
    TLayoutObject* ObjectInRow(int row) const;

    // Exchanges the stacking places of the objects of two rows (TSwapObjectsCommand, posted);
    // nothing for a row without an object or a row onto itself.
    void SwapObject(int fromRow, int toRow);

    void DoUpdate(long change, MDependable_AC* changed, void* object) override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

protected:
    void ConnectWidget() override;

private:
    // Selects exactly the rows of the view's selected objects.
    void ShowSelection();

    CHandlerRef fLayoutView;
    // Set while the rows' selection goes to the page or the page's comes to the rows, so
    // neither echoes the other.
    bool fInStep = false;
};

// A picture of the object kind for the list: its short name on the kind's colour.
QImage objectKindPicture(OSType kind);
