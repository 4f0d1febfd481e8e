#pragma once
// The floating school photography window (view resource 1242, 'spho'; the review window's command
// 1228): the current student ('stID'), the image shown ('file', shortened in the middle when it
// is wider than its text), and that image's order as a compact list ('xxxx': every ordered
// package with its quantity, "< Empty Order >" or "< Select An Image >"). It shows the student's
// session, which the review window owns and keeps in step with the image shown. 'edit' asks the
// quantities in the package quantity window and saves them, 'clea' empties the order, 'prpa'
// prints it, 'summ' opens the order summary, 'rtrn' returns to the main window.

#include "windows/framework/AlignWindow.h"
#include "school/SchoolSession.h"

#include <functional>

inline constexpr short kSchoolPhotographyViewID = 1242;
inline constexpr OSType kSchoolPhotographyWindowID = 0x7370686F; // 'spho'

// What the window asks of the review window.
struct tSchoolWindowActions {
    std::function<void()> saveOrder;   // the order shown is written (and the image marked)
    std::function<void()> printOrder;  // the order shown is printed
    std::function<void()> openSummary; // the student's order summary
};

class TSchoolPhotographyWindow : public TAlignWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Below the thumbnail strip, or at the top when the thumbnails are inside the preview.
    tFrameOffset GetOffset() const override;

    // The session shown (borrowed: its owner outlives the window or takes it away first).
    void SetSession(TSchoolSession* session, tSchoolWindowActions actions);
    // Shows the session as it now stands.
    void Refresh();
    // The package quantity window for the image shown; on OK the order is taken and saved.
    bool EditOrder();
    void DoPostCreate() override;

private:
    TSchoolSession* fSession = nullptr;
    tSchoolWindowActions fActions;
};
