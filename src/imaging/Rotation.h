#pragma once
// Turning offscreens by a quarter either way or upside down, and mirroring them, by the
// rotation codes (1 = 270 degrees, that is a quarter counter-clockwise; 2 = 90 degrees
// clockwise; 3 = none; 4 = 180 degrees).
//
// Ownership: `rotateGWorld90DegreesDoNotDispose` never touches the source; it answers a new
// offscreen that the caller owns, or null on failure (the caller still owns, and keeps using,
// its source). `rotateGWorld90Degrees` answers the offscreen the caller keeps from now on: the
// new one (the source is then disposed), or, on failure, the source itself, untouched. So
// `image = rotateGWorld90Degrees(code, image)` never loses or frees an image twice; a caller that
// must know whether the turn happened compares the answer with what it passed.

#include "imaging/Offscreen.h"

// Writes the source turned into the destination, whose width must be the source's height and
// whose height the source's width (else 4101/19, nothing written). Code 3 copies the whole
// source bounds into the whole destination bounds; code 1 turns counter-clockwise; every other
// code clockwise. A null source or destination beeps and shows 4101/17 or 4101/18; turning an
// offscreen into itself is refused with 4101/19. True on success.
bool rotateImage90Degrees(short code, GWorldPtr source, GWorldPtr destination);
// A new protected offscreen holding the source turned, its bounds the source's with height and
// width exchanged (kept as they are for code 3); null when it cannot be made or the turn fails.
GWorldPtr rotateGWorld90DegreesDoNotDispose(short code, GWorldPtr source);
GWorldPtr rotateGWorld90Degrees(short code, GWorldPtr source);

// In place; a null offscreen shows 4106/1. False when the pixels cannot be reached.
bool rotateImage180Degrees(GWorldPtr world);
bool doMirrorTheImageInGWorld(GWorldPtr world);
