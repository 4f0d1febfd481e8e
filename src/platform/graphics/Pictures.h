#pragma once
// Recorded pictures: our own picture type is a 32-bit image with its frame. A picture is made
// from a world (or recorded by drawing between OpenPicture and ClosePicture) and drawn scaled
// into the current port. Decoding picture files belongs to the image-file layer.

#include "platform/graphics/QuickDraw.h"

struct Picture;
using PicPtr = Picture*;
using PicHandle = Picture**;

// A picture holding a copy of srcRect of the world (clipped to its bounds); its frame is that
// rectangle. Null for a null world or an empty rectangle, or when memory is short.
PicHandle NewPictureFromGWorld(GWorldPtr world, const Rect* srcRect);
// Starts recording: a white picture of the frame becomes the current port until ClosePicture,
// which restores the port that was current. Drawing uses the frame's coordinates.
PicHandle OpenPicture(const Rect* frame);
void ClosePicture();
void KillPicture(PicHandle pic);
// The frame (the picture's own rectangle); empty for null.
Rect* GetPictureFrame(PicHandle pic, Rect* frame);
// Draws the picture scaled to dstRect in the current port, clipped as the port's copies are.
void DrawPicture(PicHandle pic, const Rect* dstRect);
