#pragma once
// The capture status window ('cams', view resource 1211): a small floating window that says what
// the input is doing. It follows the image list of the input handler current when it opens (the
// input may have changed in the preferences meanwhile), showing each change as
// captureStatusForChange says (text 'stat' in red or black, icon 'icn1'); for the tethered
// cameras its button 'grab' takes a picture.

#include "platform/framework/Dependencies.h"
#include "windows/framework/AlignWindow.h"

struct tCaptureStatus;

class TCameraStatusWindow : public TAlignWindow, public MDependent_AC {
public:
    void DoPostCreate() override;
    // Follows the current input handler (its image list, its buttons), refreshes the status and
    // shows the window in front.
    void Open();
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoUpdate(long change, MDependable_AC* changedObject, void* object) override;

    void ShowStatus(const tCaptureStatus& status);

private:
    void FollowCurrentInput();
};

// Command 1086: the window 'cams' when open, else one made from view resource 1211 (kept by
// `owner`), opened and brought to the front. Null when it cannot be made.
TCameraStatusWindow* showCameraStatusWindow(std::unique_ptr<TCameraStatusWindow>& owner);
