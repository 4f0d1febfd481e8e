#pragma once
// The spooler's chroma keying: a keyed image slot keys with the settings its job carried
// after the slot's record, never with values shared by the whole program, so that several
// keyed slots of one job each key with their own defocus, inward flag, shrink and masks.

#include "chromakey/ChromaKeySettings.h"
#include "platform/graphics/QuickDraw.h"

class TImageObject;

// The slot's keying settings, read from the chroma-key block of its job record. False when
// the slot carries no block or the block cannot be read.
bool spoolerSlotKeyingSettings(const TImageObject& slot, tChromaKeySettings* settings);

// Keys the foreground over the background into `output` (all three of one size) with the
// settings' parameter block, defocus values and exclusion mask. The foreground and background
// are consumed: each one converted is disposed and set to null; what is left stays with the
// caller. `useExternalMask` restores the foreground inside the selection; `maskSource`,
// `rectA`, `rectB` and `angle` place the exclusion mask. With `matteToAlpha` the matte also
// goes into the output's alpha channel (the composite leaves it at 0). False, logged, when the
// keying's memory cannot be had; the output is then not to be used.
bool doNewChromaKeyingEx(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr output,
                         const tChromaKeySettings* settings, bool matteToAlpha, bool useExternalMask,
                         GWorldPtr maskSource, const Rect& rectA, const Rect& rectB, short angle);

// Every pixel's alpha byte to `value`; false when the pixels cannot be reached.
bool mySetGworldAlphaChannelToByteValue(GWorldPtr world, UInt8 value);
// ORs the alpha bytes of fromRect of `from` into the alpha bytes of intoRect of `into` (two
// rectangles of one size; the parts outside either offscreen are left out). False when either
// offscreen cannot be reached or the sizes differ.
bool orAlphaChannel(GWorldPtr from, const Rect& fromRect, GWorldPtr into, const Rect& intoRect);
