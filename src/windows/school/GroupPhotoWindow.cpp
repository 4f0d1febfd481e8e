/*
 * Shows a list of group photos one after another in a single window, reusing it with a new title
 * and picture for each. Cancelling at one photo ends the round at once and tells the caller to
 * stop.
 */
#include "windows/school/GroupPhotoWindow.h"

#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <algorithm>

namespace {

constexpr double kPictureSide = 900;

// The photo decoded no larger than the window shows it; none when it cannot be read.
vorn::tOwnedOffscreen readPhoto(const std::filesystem::path& file) {
    // A Point takes height first. A 3600 by 2400 photo gets scale 0.25 and becomes 600 high and
    // 900 wide; smaller photos are not enlarged. The 1 in the maximum prevents a division by zero.
    const vorn::tTargetSize fit = [](int width, int height) {
        const double scale = std::min(1.0, kPictureSide / double(std::max({width, height, 1})));
        return Point{SInt16(height * scale), SInt16(width * scale)};
    };
    short resolution = 0;
    Point size{};
    return vorn::tOwnedOffscreen(readPictureAtLeast(file, fit, resolution, size));
}

} // namespace

bool showGroupPhotosOnScreen(const std::vector<tGroupPhoto>& photos) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kGroupPhotoViewID);
    // Without the window nothing can be cancelled, so the caller goes on.
    if (!window)
        return true;
    for (const tGroupPhoto& photo : photos) {
        vorn::tOwnedOffscreen picture = readPhoto(photo.file);
        if (!picture)
            continue; // a photo that cannot be read is not shown
        if (auto* title = findSubViewAs<TStaticText>(*window, fourCC("file")))
            title->SetText(photo.title);
        if (auto* view = findSubViewAs<TOffscreenPicture>(*window, fourCC("pict")))
            view->SetOffscreen(std::move(picture));
        const OSType answer = PoseModally(*window);
        if (answer == fourCC("cncl") || answer == fourCC("canc"))
            return false;
    }
    // Also reached when the list is empty or no photo could be read.
    return true;
}
