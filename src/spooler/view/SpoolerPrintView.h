#pragma once
// The print view that renders one job of the spooler at a time, one step per call of the job
// loop: the page offscreen at printer resolution, the job's sub-job drawn first into its own
// offscreen (the image slots place it), then one layout object per step. It also brings a page
// to a printer's size and applies the printer type's colour settings. With the job's alpha switch
// the finished page's alpha is the mattes of its keyed slots, gathered from a clear start.
//
// The view owns its page and sub-job offscreens once; it cannot be copied.

#include "imaging/OwnedOffscreen.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/jobs/SpoolerLoopInterfaces.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The page of a job: resolution × inches each way, formed in single precision and truncated, in
// wide arithmetic. None, with the reason, for a size without area or beyond the largest
// offscreen side (32,767 pixels).
struct tPageSize {
    long width = 0;
    long height = 0;
};
std::optional<tPageSize> jobPageSize(short resolution, float inchWidth, float inchHeight, std::string* reason);

class TSpoolerPrintView : public TBGPrintView, public MSpoolerPageDrawer {
public:
    // How one object is drawn: the spooler's drawing by kind unless replaced (tests).
    using tObjectDrawing = std::function<bool(const tJobObject&, GWorldPtr page, short dpi, TBGPrintView&)>;

    // `imagesFolder`: where every job's image names resolve.
    explicit TSpoolerPrintView(std::filesystem::path imagesFolder);
    void SetObjectDrawing(tObjectDrawing drawing) { fDrawObject = std::move(drawing); }

    // --- The job loop's steps ---
    short CreatePage(const tSpoolerJob& job) override;
    short DrawSubJob(const tSpoolerJob& job) override;
    short DrawNextObject() override;
    GWorldPtr Page() override { return fPage.get(); }
    void ResetJob() override;
    void ReportProgressTo(MJobProgress* progress) override { SetJobProgress(progress); }

    // The page offscreen of the job set last: kJobStepOK or kPageNotCreated (the reason is
    // logged and kept in FailureReason).
    short CreateOffscreens();
    std::string FailureReason() const override { return fFailureReason; }
    std::vector<std::string> TakeLeftOut() override { return std::exchange(fLeftOut, {}); }
    short ObjectCount() const { return fObjectCount; }

    // Applies the colour record of the printer type to the page; false when that was refused.
    bool ApplyColorSettings(short printerType);

    // A new offscreen of `rect`'s size holding `source`: centred when it is no larger either
    // way, else (mode 2) fitted with its proportions kept or (mode 1) cropped to fill. On
    // success `source` is released; on failure (null answer) it is kept untouched.
    static vorn::tOwnedOffscreen CropGWorldToNewSize(vorn::tOwnedOffscreen& source, const Rect& rect, short mode);
    // A new offscreen exactly the size of `source` fitted into `rect` with its proportions
    // kept, holding it scaled. On success `source` is released; on failure it is kept.
    static vorn::tOwnedOffscreen ResizeToNewSize(vorn::tOwnedOffscreen& source, const Rect& rect);

private:
    bool fail(std::string reason);
    short allObjectsDrawn();
    // Draws one object of the page or the sub-job, keeping what it noted as left out.
    bool drawObject(const tJobObject& entry, GWorldPtr target, short dpi);

    std::filesystem::path fJobImagesFolder;
    tObjectDrawing fDrawObject;
    vorn::tOwnedOffscreen fPage;
    // With the alpha switch: the mattes of the page's keyed slots, gathered while it is drawn.
    vorn::tOwnedOffscreen fPageMattes;
    short fObjectCount = 0;
    short fNextObject = 0; // 1-based; 0 while no page exists
    std::string fFailureReason;
    std::vector<std::string> fLeftOut;
};
