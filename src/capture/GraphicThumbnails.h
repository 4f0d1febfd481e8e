#pragma once
// The previews of a graphics category, one graphic at a time, for the category's thumbnail lists.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/PascalString.h"

// The preview of the next graphic of the category at catalogue index `index` or later (start at
// 1), as a new offscreen the caller owns; `name` takes the graphic's name on disk and `index`
// moves past it. The file's preview picture is made and stored when it has none. Null, with an
// empty name, at the end of the category or for a category not there; null with the name when
// the graphic has no preview to show.
GWorldPtr getThumbnailFromFile(const Str31& category, short& index, Str255& name);
