#pragma once
// What the keying dialogs (colour tuning, key files, defocus, masks) need of the key view that
// opens them. The key view implements it; tests give a small one of their own.

#include "platform/toolbox/MacTypes.h"

class TChromaKeyView;
class TKeyerMgr2;

class MKeyDialogTarget {
public:
    virtual ~MKeyDialogTarget() = default;
    // The key view's keying manager; it outlives every dialog the view opens.
    virtual TKeyerMgr2& KeyManager() = 0;
    virtual bool HasForeground() const = 0;
    virtual bool HasBackground() const = 0;
    // Display mode 0 shows the composite, others the matte.
    virtual void SwitchDisplayMode(SInt16 mode) = 0;
    // Keys again as the manager's key now is and shows it; `full` for the whole picture at once.
    virtual void Refresh(bool full) = 0;
    // Whether the view and its manager are still there (a window kept open may outlive them).
    virtual bool IsAlive() const { return true; }
    // Refresh once the current event is over, when the view is still there then (a window
    // closing as its view goes must not key into it).
    virtual void RefreshLater() { Refresh(false); }
    // The key view, for the undoable commands of the key's changes; null while it is gone, or
    // for a target that is no key view (the changes are made then without Undo).
    virtual TChromaKeyView* KeyView() { return nullptr; }
};
