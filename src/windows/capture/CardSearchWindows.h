#pragma once
// The card search windows on a display: the window that waits for a memory card (view resources
// 1158 and 1292) looks for it on a timer of its own, so the operator can insert the card, go on
// without one or cancel while the search waits; window 2151 offers one button per card found.

#include "capture/CardSearch.h"
#include "platform/framework/Views.h"

#include <functional>
#include <memory>

class QTimer;

// The waiting window: while it poses, every `interval` it looks for the card and, once found,
// closes with 'foun' (its hidden dismissing button). 'ok  ' goes on without a card, Cancel and
// Escape answer 'canc'.
class TCardSearchWindow : public TWindow {
public:
    TCardSearchWindow();
    ~TCardSearchWindow() override;
    void DoPostCreate() override;

    void SetLookForCard(std::function<bool()> lookForCard) { fLookForCard = std::move(lookForCard); }
    void SetLookInterval(int milliseconds);
    // Looks now (once the pose has begun) and then at every interval.
    void StartLooking();
    // One look, as the timer makes it; true when the card was found and the window closed.
    bool LookNow();
    bool IsLooking() const;

private:
    std::function<bool()> fLookForCard;
    std::unique_ptr<QTimer> fTimer;
};

class TCardSearchWindows : public MCardSearchWindows {
public:
    OSType PoseSearchWindow(short windowID, const std::function<bool()>& lookForCard) override;
    OSType ChooseCard(const std::vector<Str255>& volumeNames) override;

    // How often the waiting window looks (tests look more often).
    void SetLookInterval(int milliseconds) { fInterval = milliseconds; }

private:
    int fInterval = 500;
};
