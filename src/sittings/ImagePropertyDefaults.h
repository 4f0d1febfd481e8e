#pragma once
// The records an image starts from when it has none of its own: the preview settings' framing.

struct tImageProperties;
struct tCKImageProperties;

// A property record of the preview settings' framing defaults with the rotation given.
void fillFromPreviewDefaults(tImageProperties* record, float rotation);
// A chroma-key record of those framing defaults and the default keying, nothing else.
void fillCKImageDefaults(tCKImageProperties* record, float rotation);
