#pragma once
// The current image cache: one prepared offscreen kept in a global slot with the key it was
// prepared under (image number or file, rotation, colour values, size code), so that repeated
// prints and redraws of one image skip reading, turning and colour-adjusting it again.
//
// The cache owns the offscreen it holds. An offscreen returned by a Get still belongs to the
// cache: callers draw from it and never dispose it; a Set hands a new one over. Any miss
// empties the slot completely (offscreen disposed, reference null, number -100, no file), so
// no later lookup of any kind can hand out an offscreen that was disposed. Event thread only.

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "settings/ColorAdjustRecords.h"

// The image number of an empty slot.
inline constexpr short kNoCurrentImage = -100;

extern GWorldPtr gCurrentGWorld;
extern short gCurrentImageNum;
extern float gCurrentRotation;
extern myImageColorAdjustInfo gColorSettings;
extern short gImageSize;
// The file the cached offscreen was read from; all zero unless it was stored by file.
extern FSSpec gCurrentImageFSSpec;

// Stores `world` under an image number; the offscreen held before is disposed unless it is
// `world` itself. Without colour values the stored colours are marked unknown, so that a
// colour-keyed lookup cannot take this offscreen for one made with particular colours.
void SetCurrentImageGWorldPtr(GWorldPtr world, short imageNumber, float rotation, short sizeCode);
void SetCurrentImageGWorldPtr(GWorldPtr world, short imageNumber, float rotation, myImageColorAdjustInfo colors,
                              short sizeCode);
// Stores `world` under the file it was read from; the image number becomes -100, so only the
// file-keyed lookup finds it.
void SetCurrentImageGWorldPtr(GWorldPtr world, const FSSpec& file, float rotation, myImageColorAdjustInfo colors,
                              short sizeCode);

// The cached offscreen when every part of the key matches (a NaN rotation never does); else
// null, the slot emptied. The number-keyed miss keeps the size code asked for.
GWorldPtr GetCurrentImageGWorldPtr(short imageNumber, float rotation, short sizeCode);
GWorldPtr GetCurrentImageGWorldPtr(short imageNumber, float rotation, myImageColorAdjustInfo colors, short sizeCode);
// Matches only an offscreen stored by file: name (case-sensitive), volume and folder.
GWorldPtr GetCurrentImageGWorldPtr(const FSSpec& file, float rotation, myImageColorAdjustInfo colors, short sizeCode);

void DisposeCurrentImageGWorldPtr();

// The size (height, width) of the whole picture the cached offscreen shows, turned as it is: the
// offscreen's own size, unless it was read reduced and the whole size was given after storing
// it. (0, 0) when the slot is empty.
Point GetCurrentImageNaturalSize();
void SetCurrentImageNaturalSize(Point size);
