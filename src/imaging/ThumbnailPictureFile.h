#pragma once
// The file of small preview pictures that the image selection shows: picture resources 'PICT'
// 8000 + place in the resource fork of one file, each a version 2 direct-bits picture at 72 dpi.
// The fork is replaced whole by the storage's replace-at-once write (a temporary, then a rename),
// so a failed write leaves the pictures that were there. Reading checks every count, offset and
// length of the fork and of each picture; a picture that does not decode is no picture.

#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <vector>

inline constexpr ResType kThumbnailPictureType = fourCC("PICT");
inline constexpr SInt16 kThumbnailPictureBaseID = 8000;
// The last place whose id a 16-bit resource id holds (8000 + 24767 = 32767).
inline constexpr long kLastThumbnailPlace = 32767 - kThumbnailPictureBaseID;

// The resource id of place `place` (from 1); none outside 1 to kLastThumbnailPlace.
std::optional<SInt16> thumbnailPictureID(long place);

// The bytes of the picture resource of an offscreen at 72 dpi; empty for a null offscreen.
std::vector<UInt8> thumbnailPictureBytes(GWorldPtr world);

// Puts the pictures (by place) into the file's fork, replacing those of the same ids and keeping
// every other resource. noErr; paramErr for a place outside the ids (nothing written);
// mapReadErr when the fork there is damaged (left alone); else the storage's error.
OSErr writeThumbnailPictures(const std::filesystem::path& file, const std::map<long, std::vector<UInt8>>& pictures);

// The picture of a place, from a fork's bytes or from the file; null when there is none or it
// does not decode.
vorn::tOwnedOffscreen decodeThumbnailPicture(std::span<const UInt8> forkBytes, long place);
vorn::tOwnedOffscreen readThumbnailPicture(const std::filesystem::path& file, long place);
