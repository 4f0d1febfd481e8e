#pragma once
// The floating windows (or all the windows) a screen-filling window hides while it is up (a print preview, the review
// window's narrow two-image view) and shows again when it goes. They are remembered by their
// identifiers and looked up again when shown: a window freed meanwhile is simply not there.

#include "platform/toolbox/MacTypes.h"

#include <initializer_list>
#include <vector>

class CHiddenFloatWindows {
public:
    CHiddenFloatWindows() = default;
    CHiddenFloatWindows(const CHiddenFloatWindows&) = delete;
    CHiddenFloatWindows& operator=(const CHiddenFloatWindows&) = delete;
    // Shows what it still holds.
    ~CHiddenFloatWindows();

    // Hides every shown floating window, front to back, except those with the identifiers of
    // `kept`; a window without an identifier could not be found again and stays.
    void Hide(std::initializer_list<OSType> kept = {});
    // Hides them under a window that fills the operator's display (a preview, a customer's
    // question): all but the extra displays' and the slide show's, which stand on other displays.
    void HideUnderAWholeDisplayWindow();
    // Hides every shown window of the program but the one of identifier `kept`, floating or not:
    // the window that owns the display while it stands (DisplayOwnership.h).
    void HideEveryWindowBut(OSType kept);
    // Shows the windows it hid that are still open and still hidden, then forgets them.
    void ShowAgain();
    // Forgets the windows it hid without showing them: they are closing.
    void Forget() { fHidden.clear(); }

    const std::vector<OSType>& Identifiers() const { return fHidden; }

private:
    // Hides the shown windows with an identifier of which `hides` says so, front to back.
    template <class Hides> void HideShown(Hides hides);

    std::vector<OSType> fHidden;
};
