/*
 * Lets the operator edit colour adjustments on a reduced preview, and applies given values to a
 * large picture. adjustImageFile loads the file's record into vorn::gImageAdjustments and calls
 * runAdjustmentPanel, which poses the window; slider and button events reach DoEvent, which sends
 * new values through TakeValues to the preview and the process-wide values. SetImage starts the
 * preview from those shared values, so they must be set before the panel runs. adjustWithProgress
 * works apart from the panel, on the values passed to it.
 */
#include "windows/review/AdjustmentPanelWindow.h"

#include "imaging/CameraImageFiles.h"
#include "imaging/UprightCopy.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/EventThread.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/review/AdjustmentSlider.h"
#include "sittings/ImageAdjustmentDefaults.h"
#include "sittings/PerImageRecordFiles.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <array>
#include <cstdio>

using vorn::tAdjustment;

namespace {

// Ties a slider's view identifier to that of the text beside it and to the adjustment both of them
// show.
struct tSliderRow {
    OSType slider;
    OSType value;
    tAdjustment adjustment;
};

constexpr std::array<tSliderRow, vorn::kAdjustmentCount> kRows{{
    {fourCC("satu"), fourCC("satv"), tAdjustment::saturation},
    {fourCC("brig"), fourCC("brgv"), tAdjustment::brightness},
    {fourCC("cont"), fourCC("conv"), tAdjustment::contrast},
    {fourCC("redg"), fourCC("redv"), tAdjustment::red},
    {fourCC("grng"), fourCC("grnv"), tAdjustment::green},
    {fourCC("blug"), fourCC("bluv"), tAdjustment::blue},
    {fourCC("shrp"), fourCC("shpv"), tAdjustment::sharpness},
    {fourCC("gamm"), fourCC("gamv"), tAdjustment::gamma},
    {fourCC("expo"), fourCC("expv"), tAdjustment::exposure},
    {fourCC("hue "), fourCC("huev"), tAdjustment::hue},
}};

constexpr OSType kPicture = fourCC("pict");
constexpr OSType kNeutral = fourCC("dflt");
constexpr OSType kLoadDefaults = fourCC("ldef");
constexpr OSType kStoreDefaults = fourCC("sdef");
constexpr short kStoreDefaultsItem = 1;
constexpr const char* kSelectImageToEdit = "Please Select an Image to Edit\xC9";
constexpr short kAdjustingProgressWindow = 9003;

// Null for an identifier that belongs to no slider, such as the 0 DoEvent uses when the source is
// no view.
const tSliderRow* rowOf(OSType slider) {
    for (const tSliderRow& row : kRows)
        if (row.slider == slider)
            return &row;
    return nullptr;
}

} // namespace

void TAdjustmentPanelWindow::SetImage(std::shared_ptr<GWorld> reduced) {
    fPreview = std::make_unique<vorn::AdjustmentPreview>(std::move(reduced), vorn::gImageAdjustments);
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, kPicture)) {
        picture->ShowOffscreen(fPreview->preview());
        picture->Invalidate();
    }
    ShowValues();
}

void TAdjustmentPanelWindow::ShowValues() {
    if (!fPreview)
        return;
    for (const tSliderRow& row : kRows) {
        if (auto* slider = findSubViewAs<TAdjustmentSlider>(*this, row.slider)) {
            // The range goes in before the value, because SetValue limits the value to the range
            // the slider holds and places the thumb by it.
            const vorn::tAdjustmentRange range = vorn::adjustmentRange(row.adjustment);
            slider->SetRange(range.minimum, range.maximum);
            slider->SetValue(fPreview->values()[row.adjustment]);
        }
        ShowValueText(row.adjustment);
    }
}

void TAdjustmentPanelWindow::ShowValueText(tAdjustment which) {
    for (const tSliderRow& row : kRows)
        if (row.adjustment == which)
            if (auto* text = findSubViewAs<TStaticText>(*this, row.value)) {
                char shown[16];
                // Rounded for display only: 1.256 shows as 1.26 while the preview keeps 1.256.
                std::snprintf(shown, sizeof shown, "%.2f", fPreview->values()[which]);
                text->SetText(shown);
            }
}

// The process-wide values follow the panel's, and the picture shows the new preview.
void TAdjustmentPanelWindow::TakeValues(const vorn::tImageAdjustments& values) {
    // When setValues answers false, the process-wide values and the picture are left alone.
    if (!fPreview || !fPreview->setValues(values))
        return;
    vorn::gImageAdjustments = fPreview->values();
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, kPicture)) {
        picture->OffscreenChanged();
        picture->Invalidate();
    }
}

void TAdjustmentPanelWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    // Without a preview, a slider's event falls through to the switch and from there to TWindow.
    if (const tSliderRow* row = rowOf(identifier); row && fPreview) {
        if (const auto* slider = dynamic_cast<const TAdjustmentSlider*>(view)) {
            // Starts from a copy of the present values, so that moving one slider keeps the other
            // adjustments.
            vorn::tImageAdjustments values = fPreview->values();
            values[row->adjustment] = slider->GetValue();
            TakeValues(values);
            ShowValueText(row->adjustment);
        }
        return;
    }
    switch (identifier) {
    case kNeutral:
        // TakeValues does not move the sliders, so ShowValues must follow. It sets them without
        // events, so nothing comes back into DoEvent.
        TakeValues(vorn::tImageAdjustments{});
        ShowValues();
        return;
    case kLoadDefaults:
        TakeValues(adjustmentsOf(*getMyCocoaImageColorDefaults()));
        ShowValues();
        return;
    case kStoreDefaults:
        if (fPreview && Alert(kStoreAdjustmentDefaultsAlert) == kStoreDefaultsItem) {
            vorn::gImageAdjustments = fPreview->values();
            storeAdjustmentDefaults();
        }
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}

std::optional<vorn::tImageAdjustments> runAdjustmentPanel(std::shared_ptr<GWorld> reduced) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kAdjustmentPanelViewID);
    auto* window = dynamic_cast<TAdjustmentPanelWindow*>(made.get());
    if (!window)
        return std::nullopt;
    // Kept before the window opens, because each change in the panel is written to the
    // process-wide values at once, not on OK.
    const vorn::tImageAdjustments before = vorn::gImageAdjustments;
    window->SetImage(std::move(reduced));
    if (PoseModally(*window) != kOKIdentifier) {
        vorn::gImageAdjustments = before;
        return std::nullopt;
    }
    vorn::gImageAdjustments = window->GetPreview()->values();
    return vorn::gImageAdjustments;
}

bool adjustImageFile(const FSSpec& file) {
    FSRef ref;
    if (FSpMakeFSRef(&file, &ref) != noErr) {
        DisplayFailureMessage(kSelectImageToEdit);
        return false;
    }
    const CImageFile reduced(&ref, short(0), short(0));
    if (!reduced.GetCurrentCGImage()) {
        DisplayFailureMessage(kSelectImageToEdit);
        return false;
    }
    // A camera picture stored turned shows upright; a copy that cannot be made shows as stored.
    std::shared_ptr<GWorld> shown = reduced.GetCurrentCGImage();
    // Orientation 1 is already upright. The turned copy gets its own deleter, since a GWorld is
    // freed with myDisposeGWorld and not with delete.
    if (const short orientation = reduced.GetOrientation(); orientation > 1)
        if (GWorldPtr upright = vorn::newUprightCopy(shown.get(), orientation))
            shown = std::shared_ptr<GWorld>(upright, [](GWorldPtr world) { myDisposeGWorld(world); });
    // Cancel is undone in two stages. If the process-wide brightness is 0.1 and the file's record
    // says 0.3, runAdjustmentPanel puts back 0.3, the value it found, and this copy then puts back
    // 0.1.
    const vorn::tImageAdjustments before = vorn::gImageAdjustments;
    myCocoaImageColorAdjustInfo record;
    if (loadColorAdjustFromFile(file, &record))
        vorn::gImageAdjustments = adjustmentsOf(record);
    const std::optional<vorn::tImageAdjustments> values = runAdjustmentPanel(std::move(shown));
    if (!values) {
        vorn::gImageAdjustments = before;
        return false;
    }
    setRecordValues(record, *values);
    // A failed save is told to the operator, but the answer stays true: the panel was accepted and
    // the process-wide values hold the edit.
    if (saveColorAdjustToFile(file, &record) != noErr)
        DisplayFailureMessage("The adjustment could not be kept with the image.");
    return true;
}

std::optional<vorn::tOwnedOffscreen> adjustWithProgress(GWorldPtr picture, const vorn::tImageAdjustments& values,
                                                        int bandRows) {
    // A null copy inside the optional, which a caller can tell from the empty optional that means
    // the operator stopped.
    if (!picture)
        return vorn::tOwnedOffscreen();
    const vorn::AdjustmentChain chain(values);
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    const Rect bounds = portBounds(picture);
    progress.Start(bounds.bottom - bounds.top, kAdjustingProgressWindow, Str255("Applying Adjustments\xC9"), 0);
    bool stopped = false;
    int shownRows = 0;
    // Continue takes the rows added since the last call, not the total. For 300 rows in bands of
    // 128, totals of 128, 256 and 300 advance the bar by 128, 128 and 44.
    const auto keepGoing = [&](int rowsDone, int) {
        stopped = progress.Continue(rowsDone - shownRows);
        shownRows = rowsDone;
        return !stopped;
    };
    vorn::tOwnedOffscreen adjusted(vorn::newAdjustedCopyInBands(
        picture, chain, bandRows, keepGoing, [](const std::function<void()>& band) { vorn::runOffEventThread(band); }));
    // Ends the progress before either return, so it is taken down after a stop or a failed copy as
    // well.
    progress.Stop();
    if (stopped)
        return std::nullopt;
    return adjusted;
}

void registerAdjustmentPanelViewClasses() {
    registerViewClass<TAdjustmentPanelWindow>("TAdjustmentPanelWindow");
    registerViewClass<TAdjustmentSlider>("TAdjustmentSlider");
}
