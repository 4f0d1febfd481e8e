#pragma once
// The whole-image operations in one include: turning and mirroring, grey, size changes and
// conversions between offscreens and packed pixel buffers.

#include "imaging/BufferConversions.h"
#include "imaging/CropToSize.h"
#include "imaging/Grey.h"
#include "imaging/Rotation.h"
