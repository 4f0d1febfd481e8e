/*
 * Collects caption texts from the sitting folders, the image and the current input handler into an
 * array indexed by stamp kind. imageCaptions does the gathering, and CreateDisplayImageInfo joins
 * its result to a borrowed offscreen. Each text passes through SetCaption, which enforces the kind
 * range and the length limit.
 */
#include "review/DisplayCaptions.h"

#include "preferences/general/MonitorStamp.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SittingFolders.h"
#include "sittings/VORNFileHandler.h"

namespace {

// At most 255 bytes, never ending inside a character.
std::string_view cutCaption(std::string_view text) {
    if (text.size() <= kMaxCaptionLength)
        return text;
    std::size_t end = kMaxCaptionLength;
    // text[end] is the first byte dropped. If it continues a UTF-8 character the cut moves back to
    // that character's start: one that fills bytes 254 to 256 is dropped whole, leaving 254 bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

void TExternalWindowInfo::SetCaption(SInt16 kind, std::string_view text) {
    if (kind >= kStampDate && kind <= kStampPackageName)
        fCaptions[std::size_t(kind)] = std::string(cutCaption(text));
}

const std::string& TExternalWindowInfo::Caption(SInt16 kind) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string kNone;
    return kind >= kStampDate && kind <= kStampPackageName ? fCaptions[std::size_t(kind)] : kNone;
}

tOwnedWindowInfo CreateDisplayImageInfo(GWorldPtr offscreen, const TImageFileObject* image) {
    if (!offscreen)
        return nullptr;
    auto info = std::make_unique<TExternalWindowInfo>();
    info->fOffscreen = offscreen;
    const std::array<std::string, kCaptionKinds> captions = imageCaptions(image);
    for (SInt16 kind = kStampDate; kind <= kStampPackageName; ++kind)
        info->SetCaption(kind, captions[std::size_t(kind)]);
    return info;
}

std::array<std::string, kCaptionKinds> imageCaptions(const TImageFileObject* image) {
    TExternalWindowInfo info;
    Str32 date;
    Str32 time;
    Str255 folder;
    getSittingFolders().GetStartSittingFolderCreationStrings(date, time, folder, 0);
    info.SetCaption(kStampDate, date.toUtf8());
    info.SetCaption(kStampTime, time.toUtf8());
    info.SetCaption(kStampFolderName, folder.toUtf8());
    if (image) {
        info.SetCaption(kStampFileName, image->GetFileName().toUtf8());
        // Replaces the sitting's folder set above, since the image may lie in another one.
        info.SetCaption(kStampFolderName, image->GetFolderName().toUtf8());
    }
    // Without an input handler the package caption stays empty.
    if (const TVORNFileHandler* handler = getCurrentInputHandler()) {
        Str255 package;
        handler->GetPackageName(package);
        info.SetCaption(kStampPackageName, package.toUtf8());
    }
    return info.fCaptions;
}
