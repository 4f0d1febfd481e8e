#pragma once
// The default keying settings: the parameter block and the four program-wide values that feed
// every new keying manager, kept in the user defaults under "chromaKeySettings".

#include "chromakey/ChromaKeySettings.h"

#include <string_view>

inline constexpr std::string_view kChromaKeySettingsKey = "chromaKeySettings";
inline constexpr short kStoreDefaultKeyAlertID = 1004; // item 1 declines

// Mirrors of the last stored defaults; event thread only.
extern tJunkMaskStructure gExclusionMaskRect;
extern SInt16 gDefocusValue;
extern SInt16 gInwardFlag;
extern float gShrinkValue;

// Stores the record as the default keying settings and synchronises the store at once.
void writeDefaultChromaKeySettings(const tChromaKeySettings* settings);
// Stores the block with the four program-wide values (selection masks empty), after asking with
// alert 1004 unless forced. False when the operator declined (nothing stored) or for null.
bool setDefaultChromaKeySettings(const fixcoef* block, bool forced);

// Loads the stored defaults into the block and the four program-wide values. Nothing stored:
// false, all left as they were. A stored value shorter than the record, or of another kind:
// false, all left as they were, and the operator is told once.
[[nodiscard]] bool readDefaultChromaKeySettings(fixcoef* block);
bool getDefaultChromaKeySettings(fixcoef* block);
