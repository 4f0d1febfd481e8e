#pragma once
// The image adjustment panel (view resource 1283, TAdjustmentPanelWindow): ten sliders, each with
// its value beside it, over a reduced copy of the image shown adjusted as they move. The preview
// is made again only when a value changes. Neutral puts every value back to its neutral value,
// Load Defaults takes the stored defaults, Save as Default stores the values after asking
// (alert 1088). OK keeps the values, Cancel puts back those the panel found.

#include "imaging/AdjustmentPreview.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/framework/Views.h"

#include <memory>
#include <optional>

inline constexpr short kAdjustmentPanelViewID = 1283;
inline constexpr short kStoreAdjustmentDefaultsAlert = 1088;

class TAdjustmentPanelWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Shows the reduced copy adjusted by the process-wide values.
    void SetImage(std::shared_ptr<GWorld> reduced);
    const vorn::AdjustmentPreview* GetPreview() const { return fPreview.get(); }

private:
    void ShowValues();
    void ShowValueText(vorn::tAdjustment which);
    void TakeValues(const vorn::tImageAdjustments& values);

    std::unique_ptr<vorn::AdjustmentPreview> fPreview;
};

// Runs the panel modally on the reduced copy: the values edited when the operator pressed OK
// (the process-wide values hold them), none after Cancel (the process-wide values as they were).
std::optional<vorn::tImageAdjustments> runAdjustmentPanel(std::shared_ptr<GWorld> reduced);

// The panel for an image file: its reduced copy (a longer side of 400 to 799 pixels; smaller
// images as they are), the values of its own record when it has one. OK stores the values in
// the file's record. False when the file could not be read (told) or the panel was cancelled.
bool adjustImageFile(const FSSpec& file);

// A large picture (the full size) passed through the values a band of rows at a time, each band
// off the event thread, under the progress window ("Applying Adjustments\xC9" with Stop): the
// adjusted copy, a null copy when it could not be made, nothing when the operator stopped it.
// The picture itself is not changed.
inline constexpr int kAdjustmentBandRows = 128;
std::optional<vorn::tOwnedOffscreen> adjustWithProgress(GWorldPtr picture, const vorn::tImageAdjustments& values,
                                                        int bandRows = kAdjustmentBandRows);

void registerAdjustmentPanelViewClasses();
