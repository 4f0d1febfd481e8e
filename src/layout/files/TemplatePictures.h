#pragma once
// Pictures kept in a file's resource fork: a 'PICT' resource of a given id (the thumbnail of a
// template), and the file preview that the Finder and our own lists show (a 'PICT' named by the
// preview record 'pnot' 0, as QuickTime's AddFilePreview stored it). A picture is stored as a
// version 2 picture of one 32-bit copy of its pixels, read back into a picture of its frame.

#include "platform/graphics/Pictures.h"
#include "platform/toolbox/FourCharCode.h"

#include <filesystem>
#include <vector>

inline constexpr ResType kPictureResType = fourCC("PICT");
inline constexpr ResType kFilePreviewResType = fourCC("pnot");
inline constexpr SInt16 kFilePreviewResID = 0;
// The preview record: modification date (32-bit), version (16-bit), preview type, preview id.
inline constexpr size_t kFilePreviewRecordSize = 12;

// The stored form of a picture; empty for a null picture or one that cannot be encoded.
std::vector<unsigned char> pictureResourceBytes(PicHandle picture);
// A new picture from its stored form; null when the bytes are not such a picture.
PicHandle pictureFromResourceBytes(const std::vector<unsigned char>& bytes);

// Puts the picture into the file's resource fork as 'PICT' `id` with that name (Mac OS Roman),
// replacing a resource of that id; the file's other resources stay. The file must exist; a
// file without a resource fork gets one. paramErr for a null picture, else the resource code.
OSErr storePictureResource(const std::filesystem::path& file, SInt16 id, std::string_view name, PicHandle picture);
// The 'PICT' `id` of the file, or null (no file, no fork, no such resource, not a picture).
PicHandle readPictureResource(const std::filesystem::path& file, SInt16 id);

// Stores the picture as the file's preview: a new 'PICT' of a free id and 'pnot' 0 naming it.
// A preview stored before is replaced, its picture removed with it. Codes as above.
OSErr addFilePreview(const std::filesystem::path& file, PicHandle preview);
// The file's preview picture, or null.
PicHandle readFilePreview(const std::filesystem::path& file);
