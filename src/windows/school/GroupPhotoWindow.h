#pragma once
// The group photos shown before all orders print (view resource 1094): the photo's title in
// 'file', the photo in 'pict'; 'ok  ' goes on to the next photo and then to printing, 'cncl' (or
// Escape) prints nothing.

#include "school/GroupPhotos.h"

inline constexpr short kGroupPhotoViewID = 1094;

// Poses the window for each photo in turn; false when the operator cancelled.
bool showGroupPhotosOnScreen(const std::vector<tGroupPhoto>& photos);
