#pragma once

#include "platform/graphics/QuickDraw.h"

#include <string_view>

// What the loop tells the operator while it works: the text of the phase it is in, the page as
// far as it is drawn and the image being drawn. The spooler's window shows it; headless nobody
// listens. Every call comes from the loop's one caller.
class MJobProgress {
public:
    virtual ~MJobProgress() = default;
    virtual void ProgressText(std::string_view text) { (void)text; }
    // The page as drawn so far (the drawer's, valid only during the call); null clears it.
    virtual void ProgressPicture(GWorldPtr page) { (void)page; }
    // The file name of the image being drawn; empty between jobs.
    virtual void PrintingImage(std::string_view name) { (void)name; }
};

// The texts of the loop's phases.
inline constexpr std::string_view kIdleProgressText = "Idle\xE2\x80\xA6";
inline constexpr std::string_view kApplyingColorProgressText = "Applying Color Settings\xE2\x80\xA6";
inline constexpr std::string_view kFinishingProgressText = "Finishing\xE2\x80\xA6";
inline constexpr std::string_view kLoadingGraphicsProgressText = "Loading Graphics";

// Nobody listening.
inline MJobProgress& noJobProgress() {
    static MJobProgress none;
    return none;
}
