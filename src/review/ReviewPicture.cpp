#include "review/ReviewPicture.h"

#include "imaging/OffscreenDecoding.h"
#include "imaging/Rotation.h"
#include "platform/files/FileSpecs.h"
#include "sittings/KeptImageAdjustments.h"

#include <algorithm>
#include <cmath>

namespace {

// The turn codes of the rotation routines: 2 clockwise by 90, 1 counter-clockwise.
constexpr short kTurnClockwise = 2, kTurnCounterClockwise = 1;

// The smallest size of the natural picture that still fills `room` once fitted into it.
Point fillingSize(int width, int height, int roomWidth, int roomHeight) {
    if (roomWidth < 1 || roomHeight < 1)
        return Point{SInt16(std::max(1, height)), SInt16(std::max(1, width))};
    const double scale = std::min(double(roomWidth) / std::max(1, width), double(roomHeight) / std::max(1, height));
    return Point{SInt16(std::clamp(int(std::ceil(height * scale)), 1, 32767)),
                 SInt16(std::clamp(int(std::ceil(width * scale)), 1, 32767))};
}

} // namespace

vorn::tOwnedOffscreen loadReviewPicture(const FSSpec& file, float rotation, Point room) {
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return nullptr;
    return loadReviewPicture(path, rotation, room);
}

vorn::tOwnedOffscreen loadAdjustedReviewPicture(const FSSpec& file, float rotation, Point room) {
    vorn::tOwnedOffscreen picture = loadReviewPicture(file, rotation, room);
    // A picture the adjustment could not be applied to is shown as read rather than not at all.
    (void)adjustAsImageKeeps(picture.get(), file);
    return picture;
}

vorn::tOwnedOffscreen loadReviewPicture(const std::filesystem::path& path, float rotation, Point room) {
    const int turn = (int(std::lround(rotation)) % 360 + 360) % 360;
    const bool sideways = turn == 90 || turn == 270;
    // The room as the picture stands before it is turned.
    const int roomWidth = sideways ? room.v : room.h, roomHeight = sideways ? room.h : room.v;
    vorn::tDecodedOffscreen decoded = vorn::decodeFileAtLeast(
        path, [&](int width, int height) { return fillingSize(width, height, roomWidth, roomHeight); });
    vorn::tOwnedOffscreen picture = std::move(decoded.world);
    if (!picture)
        return nullptr;
    if (turn == 180) {
        rotateImage180Degrees(picture.get());
    } else if (sideways) {
        if (GWorldPtr turned =
                rotateGWorld90DegreesDoNotDispose(turn == 90 ? kTurnClockwise : kTurnCounterClockwise, picture.get()))
            picture.reset(turned);
    }
    return picture;
}
