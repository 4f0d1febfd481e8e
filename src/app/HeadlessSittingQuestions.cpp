/*
 * Answers a sitting start's questions without an operator: the folder name is accepted as it
 * stands, and a missing folder means waiting, not choosing another.
 */
#include "app/HeadlessSittingQuestions.h"

#include "platform/files/Catalogue.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/SittingFolders.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

tFolderNameAnswer THeadlessSittingQuestions::AskFolderName(Str255& name) {
    // The confirmation that a folder of that name exists follows at once: it is answered "use it".
    constexpr short kUseExistingFolder = 1;
    const FSSpec main = mainImagesFolder();
    // The lookup uses the name in its safe form, cut to what a Str63 holds, since that is the form
    // on disk. The answer is queued only when the entry exists, because only then does the
    // confirmation follow.
    const Str255 onDisk(safeFileNameComponent(name.text(), Str63::kCapacity));
    tCatalogEntry entry;
    if (!name.empty() && getCatalogEntry(main.vRefNum, main.parID, onDisk, &entry) == noErr)
        THeadlessAlerts::shared().queueAnswer(kExistingFolderAlert, kUseExistingFolder);
    return tFolderNameAnswer::ok;
}

std::optional<FSSpec> THeadlessSittingQuestions::ChooseInPlaceOfMissingFolder(const std::string& missing, short,
                                                                              const FSSpec&, bool* wait) {
    // The caller may pass null when it has no use for the flag; the result is empty either way.
    if (wait)
        *wait = true;
    DisplayFailureMessage(missing + " No sitting was started; it starts once the folder is there.");
    return std::nullopt;
}
