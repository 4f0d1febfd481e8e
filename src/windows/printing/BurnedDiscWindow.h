#pragma once
// The burned-disc window ('bcdw', view resource 1390): what the disc-burning program reported
// ('sta0'), the disc's first page ('view') and two groups of buttons moved as wholes: 'fail'
// (Try Again 'trya', Abort 'abrt') and 'succ' (Done 'done', Burn Another 'burn'). The group that
// answers the report comes first. Try Again and Burn Another close the window and burn the CD
// folder again; Abort and Done close it.

#include "windows/framework/AlignWindow.h"
#include "printing/output/DiscBurning.h"

#include <memory>

inline constexpr short kBurnedDiscViewID = 1390;

class TShowBurnedImageWindow : public TAlignWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Status, group order and a copy of the kept CD page.
    void ShowReport(const tBurnedCDReport& report);
};

// Made on the first report and kept; installed as the model's burned-disc window.
class TBurnedDiscWindowOnScreen : public MBurnedDiscWindow {
public:
    TBurnedDiscWindowOnScreen();
    ~TBurnedDiscWindowOnScreen() override;
    void ShowReport(const tBurnedCDReport& report) override;
    TShowBurnedImageWindow* Window() const { return fWindow.get(); }

private:
    std::unique_ptr<TShowBurnedImageWindow> fWindow;
};
