#pragma once
// The picture the review window shows of an image: its file decoded only as large as the view
// needs, turned by the image's rotation. It touches nothing but the file and the new offscreen,
// so the window runs it off the event thread.

#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"

#include <filesystem>

// `room` is the view's size in device pixels (v height, h width); the picture keeps at least
// the size that fills it. Rotation in degrees (0, 90, 180, 270; others show unturned). Null when
// the file cannot be read.
vorn::tOwnedOffscreen loadReviewPicture(const FSSpec& file, float rotation, Point room);
vorn::tOwnedOffscreen loadReviewPicture(const std::filesystem::path& file, float rotation, Point room);
// The same picture passed through the fine adjustment its image keeps: what every view of the
// image shows. On the event thread, or in work of runOffEventThread.
vorn::tOwnedOffscreen loadAdjustedReviewPicture(const FSSpec& file, float rotation, Point room);
