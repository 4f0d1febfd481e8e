/*
 * Keeps the default keying settings in the user defaults and mirrors part of them in four globals.
 * Storing joins the caller's block with the globals into one record; loading splits the record
 * again. A caller must therefore set the globals before it stores a block.
 */
#include "chromakey/ChromaKeyDefaults.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Alerts.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/UserMessages.h"

#include <string>
#include <variant>

tJunkMaskStructure gExclusionMaskRect;
SInt16 gDefocusValue = 0;
SInt16 gInwardFlag = 0;
float gShrinkValue = 0;

void writeDefaultChromaKeySettings(const tChromaKeySettings* settings) {
    if (settings == nullptr)
        return;
    WriteToMyUserDefaults(chromaKeySettingsStoredBytes(*settings), kChromaKeySettingsKey, true);
}

bool setDefaultChromaKeySettings(const fixcoef* block, bool forced) {
    if (block == nullptr)
        return false;
    if (!forced && Alert(kStoreDefaultKeyAlertID) == 1)
        return false;
    // The selection masks are not filled in, since neither the block nor the globals carry them.
    tChromaKeySettings settings;
    settings.parameters = *block;
    settings.exclusionMask = gExclusionMaskRect;
    settings.defocusValue = gDefocusValue;
    settings.inwardFlag = gInwardFlag;
    settings.shrinkValue = gShrinkValue;
    writeDefaultChromaKeySettings(&settings);
    return true;
}

bool readDefaultChromaKeySettings(fixcoef* block) {
    const std::optional<tDefaultsValue> value = ReadFromMyUserDefaults(kChromaKeySettingsKey);
    if (!value)
        return false;
    const std::string problem =
        storedBlockProblem(*value, kChromaKeySettingsStoredSize, size_t(-1), kChromaKeySettingsStoredSize);
    if (!problem.empty()) {
        const std::string text = "The stored default chroma-key settings were not taken (" + problem +
                                 "); the current keying settings are kept.";
        DisplayNormalMessage(text.c_str());
        return false;
    }
    // Not null here: storedBlockProblem has already refused a value of another kind.
    const tDefaultsData* data = std::get_if<tDefaultsData>(&*value);
    tChromaKeySettings settings;
    readChromaKeySettingsStoredBytes(*data, settings);
    // Nothing was changed up to this point, so a refused value leaves the current settings whole.
    // With a null block the globals are still loaded.
    if (block != nullptr)
        *block = settings.parameters;
    gExclusionMaskRect = settings.exclusionMask;
    gDefocusValue = settings.defocusValue;
    gInwardFlag = settings.inwardFlag;
    gShrinkValue = settings.shrinkValue;
    return true;
}

bool getDefaultChromaKeySettings(fixcoef* block) { return readDefaultChromaKeySettings(block); }
