#pragma once
// Pixels between 32-bit offscreens and packed buffers, rows one after another with no gap:
// - RGB: 3 bytes a pixel, red, green, blue;
// - ARGB: 4 bytes a pixel in the offscreen's own memory order, alpha, red, green, blue;
// - 48-bit RGB (camera decoder): 3 samples of 2 bytes a pixel, the significant byte first.
// Buffers belong to the caller, which sizes them for the offscreen's width * height pixels.
// A handle shorter than that is refused (4101/12) before anything is written.

#include "imaging/Offscreen.h"

// The pixels as ARGB into the handle. False after 4106/1 for a null offscreen or handle.
bool convertGWorldToDotSeqHandle4Channels(GWorldPtr world, Handle buffer);
// An ARGB buffer into the offscreen, width words a row. False after 4101/1 for a null buffer,
// 4101/2 for a null offscreen.
bool convertDotSeqBuffer4ChannelsToGworld(const UInt32* buffer, GWorldPtr world);

// The pixels as RGB (alpha dropped) into the handle. False after 4106/1 for null arguments.
bool convertGWorldToDotSeqHandle(GWorldPtr world, Handle buffer);
// The same into a plain buffer. False after 4101/1 for a null buffer, 4101/2 for a null
// offscreen.
bool convertGWorldToDKC(GWorldPtr world, unsigned char* buffer);
// Red, green and blue of every pixel from an RGB buffer, each pixel keeping its alpha. Messages
// as for convertGWorldToDKC. The other two names are the same operation, for colour adjustment
// and for sepia toning.
bool convertDKCtoGworld2(const unsigned char* buffer, GWorldPtr world);
bool convertDKCtoGworld3(const unsigned char* buffer, GWorldPtr world);
bool convertDKCtoGworld4Sepia(const unsigned char* buffer, GWorldPtr world);

// Narrows a 48-bit buffer in place to RGB (each sample's first byte) and writes it into a new
// protected 32-bit offscreen of (0, 0, height, width), handed to the caller in `world`. 0 on
// success; -1 when the buffer is null, a size is not within 1 ... 32767 or the offscreen cannot
// be made. `world` is set only on success; the buffer is narrowed only once the offscreen exists.
short myConvert16bitBufferToGWorld(GWorldPtr& world, unsigned char* buffer, long width, long height);
