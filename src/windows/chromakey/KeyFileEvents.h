#pragma once
// The key view's events that move a key out of or into it: 'wrky' saves the block file, 'wrk2'
// the text file for people, 'rdky' reads a block file back, 'dflt' stores the key as the default
// keying settings and 'test' sets the matte's defocus, inward flag and shrink (view resource
// 2148). The files are chosen starting in the chroma-key items folder the caller gives.

#include "chromakey/KeyParameterFiles.h"

#include <filesystem>
#include <optional>

class MKeyDialogTarget;

inline constexpr short kDefocusDialogViewID = 2148;
inline constexpr short kReadKeyPromptIndex = 30;

// Saves the key (its defocus values copied into the program-wide ones first) with the given
// exclusion mask, written through a temporary name; false when an image is missing, the operator
// cancelled or writing failed (each told).
bool saveKeyParameters(MKeyDialogTarget& view, bool asText, const std::filesystem::path& folder,
                       const tJunkMaskStructure& exclusionMask);
// Reads a block file chosen by the operator into the manager, with its defocus values when the
// file holds them; a file that is no sound block file is refused and told, the key kept. The
// view is refreshed unless cancelled. Nothing when an image is missing or the operator
// cancelled; else what was read (the caller passes defocus values and mask on to the page's
// tool windows).
std::optional<tKeyFileReadResult> readKeyParameters(MKeyDialogTarget& view, const std::filesystem::path& folder);
// Stores the key with its defocus values and exclusion mask as the default settings, after
// asking (alert 1004); false when declined.
bool storeKeyAsDefault(MKeyDialogTarget& view);
// The defocus dialog, starting from the program-wide values; OK gives its values to them and to
// the manager and refreshes the view. False when cancelled, everything left as it was.
bool runDefocusDialog(MKeyDialogTarget& view);

// The defaults the save dialog proposes (each ends in one blank, as stored keys are named).
inline constexpr const char* kKeyFileDefaultName = "keyParameter.txt ";
inline constexpr const char* kKeyTextFileDefaultName = "keyParameter.word ";
