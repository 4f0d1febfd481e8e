/*
 * Converts between the start-sitting settings and the values the folder-name dialog shows, and
 * builds the example name from those values. Texts stay at full length in the choice and are cut
 * only on their way into a record or a name.
 */
#include "sittings/CustomSittingFolderName.h"

#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/StartSittingSettings.h"

namespace {

// Shorter text passes through whole; longer text loses its end.
Str31 cut(const std::string& text) { return Str31(std::string_view(text).substr(0, Str31::kCapacity)); }

} // namespace

tCustomFolderNameChoice customFolderNameChoice(const tStartSittingPrefStruct& record) {
    tCustomFolderNameChoice choice;
    choice.fixedName = std::string(record.fixedFolderName.text());
    // Copied unchecked; the test for a known option comes on the way back, in
    // applyCustomFolderNameChoice.
    choice.option = record.folderNameMode;
    choice.useDate = record.folderNameUseDate != 0;
    choice.useLocation = record.folderNameUseLocation != 0;
    choice.usePrefix = record.folderNameUseText != 0;
    choice.prefix = std::string(record.folderNameText.text());
    return choice;
}

void applyCustomFolderNameChoice(const tCustomFolderNameChoice& choice, tStartSittingPrefStruct* record) {
    if (record == nullptr)
        return;
    record->fixedFolderName = cut(choice.fixedName);
    record->folderNameText = cut(choice.prefix);
    record->folderNameUseDate = choice.useDate ? 1 : 0;
    record->folderNameUseLocation = choice.useLocation ? 1 : 0;
    record->folderNameUseText = choice.usePrefix ? 1 : 0;
    // An unknown option keeps the stored mode, while the texts and check boxes above are still
    // taken over.
    if (choice.option == kFolderNameFixed || choice.option == kFolderNameCustom || choice.option == kFolderNameDate)
        record->folderNameMode = choice.option;
}

Str31 exampleCustomFolderName(const tCustomFolderNameChoice& choice) {
    DateTimeRec now;
    GetTime(&now);
    return exampleCustomFolderName(choice, now);
}

Str31 exampleCustomFolderName(const tCustomFolderNameChoice& choice, const DateTimeRec& now) {
    // The same composition as the folder name itself, so the example never promises another name.
    tBaseNameStruct parts;
    // The fixed name and the option play no part here, so the example always shows the composed
    // name.
    parts.custom1UseText = choice.usePrefix ? 1 : 0;
    parts.custom1Text = cut(choice.prefix);
    parts.custom1UseDate = choice.useDate ? 1 : 0;
    parts.custom1UseLocation = choice.useLocation ? 1 : 0;
    return formCustom1BaseNameType(&parts, now);
}
