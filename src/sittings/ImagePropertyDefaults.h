#pragma once
// The records an image starts from when it has none of its own: the preview settings' framing.

struct tImageProperties;

// A property record of the preview settings' framing defaults with the rotation given.
void fillFromPreviewDefaults(tImageProperties* record, float rotation);
