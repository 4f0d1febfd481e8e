#pragma once
// The caption block handed to the extra displays with an image: the image (borrowed, never
// freed through the block) and its caption texts by stamp kind (1 date, 2 time, 3 file name,
// 4 folder name, 5 package name; 0 is never filled), each up to 255 characters.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/MacTypes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

inline constexpr std::size_t kCaptionKinds = 6;
inline constexpr std::size_t kMaxCaptionLength = 255;

struct TExternalWindowInfo {
    GWorldPtr fOffscreen = nullptr;
    std::array<std::string, kCaptionKinds> fCaptions;

    // Cut to 255 characters; kinds outside 1 ... 5 are ignored.
    void SetCaption(SInt16 kind, std::string_view text);
    // Empty for kinds outside 1 ... 5.
    const std::string& Caption(SInt16 kind) const;
};

// The block has one owner at a time: whoever hands it on moves it.
using tOwnedWindowInfo = std::unique_ptr<TExternalWindowInfo>;

// The captions of an image of the current sitting: the sitting's date, time and folder (the
// current date, time and folder when none has been started), the file's name and folder when a
// file is given, and the input handler's package name. Null without an image.
class TImageFileObject;
tOwnedWindowInfo CreateDisplayImageInfo(GWorldPtr offscreen, const TImageFileObject* image);
// The same captions alone (the slide show's cells).
std::array<std::string, kCaptionKinds> imageCaptions(const TImageFileObject* image);
