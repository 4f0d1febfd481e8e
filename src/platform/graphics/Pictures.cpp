/*
 * Keeps each picture as a 32-bit world whose bounds are its frame, so recording is ordinary
 * drawing with that world as the current port. OpenPicture and ClosePicture swap the thread's port
 * and allow one recording at a time. Drawing copies the world's pixels into the current port, and
 * KillPicture frees the world, the record and the handle.
 */
#include "platform/graphics/Pictures.h"

#include "platform/graphics/GraphicsPort.h"
#include "platform/toolbox/ResultCodes.h"

#include <new>

struct Picture {
    Rect frame{};
    GWorldPtr image = nullptr; // bounds equal to the frame
    ~Picture() { DisposeGWorld(image); }
};

namespace {

// The picture being recorded on this thread and the port to give back when it ends.
thread_local PicHandle gRecording = nullptr;
thread_local CGrafPtr gPortBeforeRecording = nullptr;

PicHandle newPicture(const Rect& frame) {
    auto* pic = new (std::nothrow) Picture;
    if (!pic)
        return nullptr;
    pic->frame = frame;
    // A failed NewGWorld leaves the image null, so deleting the record here has no world to free.
    if (NewGWorld(&pic->image, 32, &frame, nullptr, nullptr, 0) != noErr) {
        delete pic;
        return nullptr;
    }
    auto* handle = new (std::nothrow) Picture*(pic);
    if (!handle)
        delete pic;
    return handle;
}

} // namespace

PicHandle NewPictureFromGWorld(GWorldPtr world, const Rect* srcRect) {
    if (!world || !srcRect)
        return nullptr;
    Rect frame;
    // Bounds 0 to 100 and a source of 50 to 150 give a frame of 50 to 100, used unscaled on both
    // sides of the copy.
    if (!SectRect(*srcRect, world->fPixMap.bounds, frame))
        return nullptr;
    PicHandle pic = newPicture(frame);
    if (pic)
        CopyBits(&world->fPixMap, &(*pic)->image->fPixMap, &frame, &frame, srcCopy, nullptr);
    return pic;
}

PicHandle OpenPicture(const Rect* frame) {
    if (!frame || gRecording)
        return nullptr;
    PicHandle pic = newPicture(*frame);
    if (!pic)
        return nullptr;
    gRecording = pic;
    GetGWorld(&gPortBeforeRecording, nullptr);
    SetGWorld((*pic)->image, nullptr);
    return pic;
}

void ClosePicture() {
    if (!gRecording)
        return;
    gRecording = nullptr;
    SetGWorld(gPortBeforeRecording, nullptr);
    gPortBeforeRecording = nullptr;
}

void KillPicture(PicHandle pic) {
    if (!pic)
        return;
    // Closing first moves the port off the image about to be freed and clears gRecording, which
    // would otherwise block later recordings.
    if (pic == gRecording)
        ClosePicture();
    delete *pic;
    delete pic;
}

Rect* GetPictureFrame(PicHandle pic, Rect* frame) {
    if (frame)
        *frame = pic && *pic ? (*pic)->frame : Rect{};
    return frame;
}

void DrawPicture(PicHandle pic, const Rect* dstRect) {
    GWorld* port = vorn::gfx::currentPort();
    if (!pic || !*pic || !dstRect || !port || port == (*pic)->image)
        return;
    CopyBits(&(*pic)->image->fPixMap, &port->fPixMap, &(*pic)->frame, dstRect, srcCopy, nullptr);
}
