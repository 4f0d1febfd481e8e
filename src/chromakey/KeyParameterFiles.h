#pragma once
// The key parameter files of a keying block: the block file (the stored block, then the
// inward flag, the defocus value, the shrink value and the exclusion mask, big-endian, 10,716
// bytes), which the keying editor reads back, and the text file written for people.

#include "chromakey/ChromaKeySettings.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <span>
#include <vector>

class CFileObject;

inline constexpr size_t kKeyFileDefocusOffset = kFixcoefStoredSize; // 10,696
inline constexpr size_t kKeyFileMaskOffset = kKeyFileDefocusOffset + 8;
inline constexpr size_t kKeyFileSize = kKeyFileMaskOffset + 12;

// Both writers open the file, write from its start, cut it to what was written and close it.
// The block is not changed. A file that is missing, does not open or cannot be written is
// shown through the message path and its code returned; noErr when the whole file was written.
// The block file carries the program-wide inward flag, defocus value, shrink value and
// exclusion mask.
[[nodiscard]] OSErr SaveKeyParameterToFile(CFileObject* file, const fixcoef* block);
[[nodiscard]] OSErr SaveKeyParameterToAsciiFile(CFileObject* file, const fixcoef* block);

// The text of the text file.
std::string keyParameterText(const fixcoef& block);

struct tKeyFileReadResult {
    OSErr result = noErr;
    bool defocusValuesRead = false; // the file held the inward flag, defocus and shrink values
    bool exclusionMaskRead = false; // ... and the exclusion mask
};

// Reads a block file into the block; from a longer file also the inward flag, defocus value and
// shrink value (the exclusion mask's rectangle then empties) and, from a whole one, the
// exclusion mask, into the program-wide values. Only the three lengths the block file has are
// taken, and only with every number sound (finite numbers, a defocus of 0 to 50, an inward flag
// of 0 or 1, a shrink of 0 to 1): a shorter file gives eofErr, any other paramErr, and change
// nothing. One that does not open gives its code. Nothing is shown: the keying editor decides
// what to tell.
tKeyFileReadResult ReadKeyParameterFromFile(CFileObject* file, fixcoef* block);
tKeyFileReadResult readKeyParameterBytes(std::span<const unsigned char> bytes, fixcoef* block);
tKeyFileReadResult readKeyParameterFile(const std::filesystem::path& source, fixcoef* block);

// The whole block file of the block with the program-wide values, as SaveKeyParameterToFile
// writes it.
std::vector<unsigned char> keyParameterFileBytes(const fixcoef& block);
// The same with the given exclusion mask in place of the program-wide one.
std::vector<unsigned char> keyParameterFileBytes(const fixcoef& block, const tJunkMaskStructure& exclusionMask);
// Writes the block file (or the text file) under a temporary name beside the target and renames
// it over the target, so that a failure leaves an old file whole. A failure is shown through the
// message path and its code returned. The block file carries the given exclusion mask.
[[nodiscard]] OSErr writeKeyParameterFile(const std::filesystem::path& target, const fixcoef& block, bool asText,
                                          const tJunkMaskStructure& exclusionMask);
