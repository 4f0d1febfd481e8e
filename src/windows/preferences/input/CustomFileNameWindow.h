#pragma once
// The custom file-name window (view resource 1264, TCustomFileNameWindow), from the copy
// settings' 'stbn': how copied images are named. 'clus' chooses the scheme ('rad1' … 'rad7',
// schemes 0 to 6) and shows its options ('vue1' … 'vue7'), 'cls2' the numbering, 'cls3' what
// happens to a name that exists, 'padz' and 'digi' the number's form with examples in 'smp1' and
// 'smp2', and 'eg.3' the Custom1 name as it is composed now. OK stores into the global
// start-sitting record and repairs it.
//
// TConfirmSaveView shows a newly captured image, fitted, in the save-confirmation window; it
// shows the offscreen it is given and never frees it.

#include "platform/framework/Views.h"
#include "windows/framework/OffscreenPicture.h"

inline constexpr short kCustomFileNameViewID = 1264;

class TCustomFileNameWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Shows the global record; stores the controls into it and repairs it.
    void SetSettings();
    void GetSettings();

    // The scheme's options and the enabling that goes with it.
    void SetViews();
    // The number examples, after bringing the digit count into 1 to 6.
    void SetViews3();
    void ShowCustom1Example();

private:
    void EnableMoreOptionsViews(OSType choice);
    void AdjustPromptView();
    void AdjustPadZeroView();
};

// Poses the window; true when confirmed (the record then holds its settings).
bool runCustomFileNameWindow();

class TConfirmSaveView : public TOffscreenPicture {
public:
    // Shows the camera handler's image; the handler keeps it and frees it after the window.
    void SetOffscreen(GWorldPtr offscreen) { ShowOffscreen(offscreen); }
};
