#pragma once
// The object settings windows of the designer: one small floating window per object kind that
// has settings of its own, its identifier the kind's type code. The layout view opens the window
// of the object the operator clicks (or picks in the object list) and keeps at most one; the
// window copies the object's fields into its controls when attached. Apply ('appl') writes back
// exactly the fields the window shows, as one undoable command; closing without Apply leaves the
// object as it was. The layout view closes the window before the object can go (another object
// added, an object of the window's kind deleted, another layout, the view itself going), so a
// window never edits a freed object.

#include "platform/framework/Displays.h"
#include "windows/framework/AlignWindow.h"

#include <functional>
#include <optional>
#include <vector>

class TLayoutObject;
class TLayoutView;

class TSettingsWindow : public TAlignWindow {
public:
    // Opens at the top right of the front designer, left of its page's scroll bar, where the grey
    // beside the centred page is: it covers neither the tools nor the scroll bar, and the page
    // only where the grey is narrower than the window. With no designer shown, at the top right
    // of the display, 15 pixels below its top and left of the tool palette when that shows there.
    std::optional<tGlobalRect> AlignedFrame() const override;
    tFrameOffset GetOffset() const override;

    // Where the window's place (remembered or the default) covers the attached object: another
    // corner of the designer that leaves the object in sight, and when every corner covers some
    // of it, the page scrolled to bring it out from under the window where the scroll bars allow.
    // The operator edits an object while seeing it.
    void KeepObjectInSight();

    void SetOwnerView(TLayoutView* view);
    TLayoutView* GetOwnerView() const;
    // Attaches the object and shows its fields in the controls.
    void Attach(TLayoutObject& object);
    TLayoutObject* GetObject() const { return fObject; }
    // While set, Apply changes the object at once rather than as an undoable command of its own:
    // the object is still being placed, and undoing the placing takes it away, settings and all.
    void SetAppliesInPlace(bool inPlace) { fAppliesInPlace = inPlace; }

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

protected:
    // Shows the attached object's fields in the controls.
    virtual void FillControls() = 0;
    // Writes the controls into the object ('appl').
    virtual void Apply() = 0;
    // Puts back what the kind keeps from attach time ('rvrt'); the base keeps nothing.
    virtual void Revert() {}
    // Shows `item` in the pop-up and `on` in the check box, when the window has them.
    void ShowItem(OSType popup, short item);
    void ShowOn(OSType checkBox, bool on);
    // Changes the attached object as one undoable command of the owner view: `change` makes the
    // change, `restore` puts every field it touches back as they are now.
    void ChangeObject(std::function<void(TLayoutObject&)> change, std::function<void(TLayoutObject&)> restore);

private:
    // Places the window in the front designer's coverable area, clear of `object` where it can.
    void PlaceInDesigner(const std::optional<tGlobalRect>& object);
    // Where PlaceInDesigner puts it; nothing while no designer shows.
    std::optional<tGlobalRect> FrameInDesigner(const std::optional<tGlobalRect>& object) const;

    CHandlerRef fOwnerView;
    TLayoutObject* fObject = nullptr;
    bool fAppliesInPlace = false;
};

// Where a settings window whose frame (border included) is `width` by `height` goes in the
// designer's coverable area, `gap` inside its edges: the top right corner, else the bottom
// right, the top left or the bottom left, the first that leaves `object` (the selected object's
// rectangle on screen) uncovered; when every corner covers some of it, the one that covers least.
// Of corners covering as much of it, the one covering least of the page's other objects
// (`others`, their rectangles on screen): the slots the operator lays the page out with.
tGlobalRect settingsFrameClearOf(const tGlobalRect& area, SInt32 width, SInt32 height, SInt32 gap,
                                 const tGlobalRect& object, const std::vector<tGlobalRect>& others = {});

// The item of a rotation pop-up (0, 90, 180, 270 degrees) for a rotation; item 1 for any other.
short rotationItemOf(int degrees);

// The settings window of an object kind: the view resource it is made from.
void registerObjectSettingsWindow(OSType kind, short viewResourceID);
// The view resource of the kind's settings window; 0 for a kind without one.
short objectSettingsViewID(OSType kind);
