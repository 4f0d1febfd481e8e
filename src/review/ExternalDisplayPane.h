#pragma once
// What one extra display's window shows: its own copy of the image, already scaled to fit the
// display and turned when its orientation differs from the display's, with the image's caption
// block. Redraws are one copy; the window that holds the pane draws it and the stamps.

#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Displays.h"
#include "review/DisplayCaptions.h"

#include <functional>

// The copy of `source` for a window of `extent`: the largest fit of its proportions, small
// images enlarged; turned by `rotationCode` when `turn` is set (the fit then takes the turned
// proportions). A turn that fails keeps the unturned copy. Null without a source or memory.
vorn::tOwnedOffscreen makeDisplayCopy(GWorldPtr source, const Rect& extent, bool turn, SInt16 rotationCode);

class TExternalDisplayPane {
public:
    explicit TExternalDisplayPane(const tGlobalRect& windowRect);

    // Frees the copy held; with a source, makes the window's own copy of it (makeDisplayCopy,
    // turned when matching is on, the code turns and the orientations differ).
    void SetDrawOffscreen(GWorldPtr source);
    // Takes a page made for the window as it is (the slide show's).
    void AdoptDrawOffscreen(vorn::tOwnedOffscreen page);
    // Forgets the copy without showing another.
    void ForgetDrawOffscreen();
    // Hands the copy over (a slide-show page moving on to the next display), showing none.
    vorn::tOwnedOffscreen TakeDrawOffscreen();
    GWorldPtr GetDrawOffscreen() const { return fDrawOffscreen.get(); }
    // Grows with every change of the copy: a window that converted it knows when to again.
    unsigned CopyGeneration() const { return fGeneration; }

    // Keeps the captions only: the block's image is the caller's and may go once the call ends.
    void SetDrawInfo(const TExternalWindowInfo& info) {
        fDrawInfo = info;
        fDrawInfo.fOffscreen = nullptr;
    }
    const TExternalWindowInfo& GetDrawInfo() const { return fDrawInfo; }

    void SetOrientation(bool matchOrientation, SInt16 rotationCode);
    bool GetDoMatchOrientation() const { return fDoMatchOrientation; }
    SInt16 GetOrientationRotation() const { return fOrientationRotation; }

    // The window draws only while it is set: an image reached it through the server.
    void SetShowImage(bool show) { fShowImage = show; }
    bool ShowsImage() const { return fShowImage && fDrawOffscreen; }

    const tGlobalRect& GetWindowRect() const { return fWindowRect; }
    // The window's extent at (0, 0).
    Rect Extent() const;
    // Where the copy is drawn: its largest fit in the extent, centred.
    Rect FittedRect() const;

    // Called after every change, so the window draws again.
    void SetChangedHandler(std::function<void()> changed) { fChanged = std::move(changed); }
    void Changed() const;

private:
    tGlobalRect fWindowRect;
    vorn::tOwnedOffscreen fDrawOffscreen;
    unsigned fGeneration = 0;
    TExternalWindowInfo fDrawInfo;
    bool fDoMatchOrientation = true;
    SInt16 fOrientationRotation = 2;
    bool fShowImage = false;
    std::function<void()> fChanged;
};
