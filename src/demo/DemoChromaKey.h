#pragma once
// The demo's default key: the key an operator makes by taking the backdrop of the green-screen
// sample with Select Background, so that the demo's chroma-key page shows the sample keyed from
// the start, as a station whose operator stored a default key does.

#include "chromakey/ChromaKeySettings.h"

// The key shaped from samples of the green-screen sample's backdrop (refinements and masks
// none). False without memory for the picture or the keying.
bool makeDemoGreenScreenKey(tChromaKeySettings* settings);
