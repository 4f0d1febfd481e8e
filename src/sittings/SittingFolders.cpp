/*
 * Prepares the folder a sitting writes to and clears the card afterwards. CreateCustomFolder picks
 * a route by the folder mode, and each successful route ends in SetSittingFSSpec, which keeps the
 * folder and passes it to the input handler. The card clean-up and the barcode copy later read
 * that kept folder, so they need it to be set first. Settings are read from the shared preference
 * structures at each call, which lets DoFinalStep steer CreateCustomFolder by changing the mode
 * for a moment.
 */
#include "sittings/SittingFolders.h"

#include "platform/files/Catalogue.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/CardCleanUp.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/SittingFolderList.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderCounting.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/DateTimeTexts.h"

#include <string>

namespace {

constexpr short kChooseSittingFolderPrompt = 25;
constexpr short kResumeSittingFolderPrompt = 12;

bool isFileInput() { return getMyInputPrefs()->sourceKind == kFileSourceKind; }

DateTimeRec currentMoment() {
    DateTimeRec now;
    GetTime(&now);
    return now;
}

// The operator types folder names: each must stay one name inside the main images folder.
Str255 safeFolderName(const Str255& name) { return Str255(safeFileNameComponent(name.text(), Str63::kCapacity)); }

// Whether the card folder holds anything to clean up.
bool cardHoldsImages(const FSSpec& card, bool subFolders) {
    // These two cases answer true without counting, so the delete question can also appear for a
    // card that holds nothing.
    if (subFolders || getMyInputPrefs()->usePCCard == 1)
        return true;
    return GetNumberOfFilesOnly(card.vRefNum, card.parID) > 0 || GetSpecialNumberOfFiles(card.vRefNum, card.parID) > 0;
}

bool cardSubFoldersToo() {
    // The subfolder setting counts only with file input; usePCCard 1 brings the subfolders in
    // whatever that setting says.
    return (getMyStartSittingPrefs()->includeSubFolders != 0 && isFileInput()) || getMyInputPrefs()->usePCCard == 1;
}

void unmountCardWhenAsked() {
    if (getMyStartSittingPrefs()->copyImages.unmountCard != 0 || getMyInputPrefs()->usePCCard != 0)
        unMountVolume();
}

} // namespace

FSSpec TSittingFolders::unsetSpec() { return unsetFolderSpec(); }

TSittingFolders& getSittingFolders() {
    static TSittingFolders folders;
    return folders;
}

// The handler is told only if one exists at this moment; the folder is kept here either way.
void TSittingFolders::SetSittingFSSpec(const FSSpec& folder) {
    fSittingFSSpec = folder;
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->SetStartSittingFSSpec(folder);
}

Str63 currentSittingFolderName() {
    const FSSpec& folder = getSittingFolders().GetSittingFSSpec();
    // Empty before the first sitting.
    return isUnsetFolderSpec(folder) ? Str63() : Str63(getFolderName(folder).text());
}

Str63 TSittingFolders::BuildDateTimeString() { return BuildDateTimeString(currentMoment()); }

Str63 TSittingFolders::BuildDateTimeString(const DateTimeRec& now) {
    ::GetDateString(&now, fDateString);
    ::GetTimeString(&now, fTimeString);
    // The name is formatted from the same moment as the two stored texts, so all three agree.
    return dateTimeSittingFolderName(getMyStartSittingPrefs()->sittingFolderMode, now);
}

void TSittingFolders::GetStartSittingFolderCreationStrings(Str32& date, Str32& time, Str255& folderInfo,
                                                           short dateFormat) {
    // Read once, so that the date and time texts cannot fall on either side of midnight.
    const DateTimeRec now = currentMoment();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (handler && handler->IsStartSitting()) {
        date = fDateString;
        time = fTimeString;
        // The stored texts are empty until BuildDateTimeString has run, which the named, chosen
        // and temporary modes do not do; the present moment then fills the gap.
        if (date.empty())
            ::GetDateString(&now, date);
        if (time.empty())
            ::GetTimeString(&now, time);
        folderInfo = getFolderName(fSittingFSSpec);
    } else {
        ::GetDateString(&now, date);
        ::GetTimeString(&now, time);
        Str63 volumeName;
        if (handler == nullptr || handler->GetFolderInfo(folderInfo, volumeName) != noErr)
            folderInfo = Str255();
    }
    // These styles are built from now and replace whichever date was set above; with any other
    // format that date stays.
    if (dateFormat == 1 || dateFormat == 2)
        date = Str32(getDateString(dateFormat, now).text());
}

tDiskSpace TSittingFolders::CheckForAvailableHardDiskSpace() {
    // Both start at 0: if the call leaves them untouched, the overload below sees a total of 0 and
    // answers enough, so an unknown size does not block a sitting.
    std::uint64_t freeBytes = 0, totalBytes = 0;
    XGetVInfo(mainImagesFolder().vRefNum, nullptr, nullptr, &freeBytes, &totalBytes);
    return CheckForAvailableHardDiskSpace(freeBytes, totalBytes);
}

tDiskSpace TSittingFolders::CheckForAvailableHardDiskSpace(std::uint64_t freeBytes, std::uint64_t totalBytes) {
    if (totalBytes == 0 || freeBytes >= kLowDiskSpaceBytes)
        return tDiskSpace::enough;
    // A full disk gets no warning that can be passed over: its sitting would lose every capture.
    if (freeBytes < kFullDiskBytes) {
        DisplayFailureMessage("The disk of the MAIN IMAGES FOLDER is full: the sitting cannot start. Delete old "
                             "sitting folders to make room.");
        return tDiskSpace::full;
    }
    // Decimal megabytes, rounded down: 45600000 free bytes show as 45.
    const Str255 megabytes(std::to_string(freeBytes / 1000000));
    ParamText(megabytes, nullptr, nullptr, nullptr);
    if (Alert(kLowDiskSpaceAlert) == 1)
        sittingStation().OpenDeleteSittingFolderWindow();
    // The answer is low whichever item was chosen; free space is not measured again after the
    // deletion window is opened.
    return tDiskSpace::low;
}

void TSittingFolders::DeleteOldSittingFoldersAtStart() {
    const tPreviewPrefStruct& preview = *getMyPreviewPrefs();
    if (preview.deleteOldSittingFolders == 0)
        return;
    // Folders of the default directory beside the program are the program's own; a directory
    // chosen elsewhere may hold the operator's folders, so each deletion is asked there.
    bool elsewhere = true;
    tCatalogEntry entry;
    const FSSpec directory = mainImagesFolder();
    // Volume and folder id must both match to drop the question. If the lookup fails or the entry
    // is a file, elsewhere stays true and each deletion is asked.
    if (getCatalogEntry(appvRefNum, appDirID, Str255(kMainImagesFolderName), &entry) == noErr && isFolderEntry(entry))
        elsewhere = !(directory.vRefNum == entry.vRefNum && directory.parID == entry.dirID);
    deleteOldSittingFolders(oldSittingFolderAgeInDays(preview.daysToDeleteSittingFolders), elsewhere);
}

OSErr TSittingFolders::chooseExistingFolder(short prompt) {
    // On cancel the current sitting folder and the handler's folder stay as they were.
    const std::optional<FSSpec> chosen = sittingQuestions().ChooseFolder(prompt, mainImagesFolder());
    if (!chosen)
        return kSittingCancelled;
    SetSittingFSSpec(*chosen);
    return noErr;
}

// The name of a named folder: asked for, or taken as proposed when the settings say so.
OSErr TSittingFolders::nameFolder(const DateTimeRec& now, Str255& name, bool& resumed) {
    // Returns noErr with resumed set when the operator wants an existing sitting; the caller must
    // then ignore name and let a folder be chosen.
    const tStartSittingPrefStruct& prefs = *getMyStartSittingPrefs();
    switch (prefs.folderNameMode) {
    case 0:
        name = Str255(prefs.fixedFolderName.text());
        break;
    case 1:
        name = Str255(getCustomFolderName(now).text());
        break;
    default:
        name = Str255(dateSittingFolderName(now).text());
        break;
    }
    // An empty proposal is still asked for, even with prompting off. Without the prompt the
    // existing-folder alert is skipped too, and findOrMakeInMainFolder reuses a folder of that
    // name.
    if (prefs.doNotPrompt != 0 && !name.empty()) {
        name = safeFolderName(name);
        return noErr;
    }
    const FSSpec main = mainImagesFolder();
    // Repeats until a name is accepted, the operator cancels or resumes, or the lookup fails.
    // After a refused existing name, the next question starts from the cleaned form of it.
    for (;;) {
        const tFolderNameAnswer answer = sittingQuestions().AskFolderName(name);
        if (answer == tFolderNameAnswer::cancel)
            return kSittingCancelled;
        if (answer == tFolderNameAnswer::resume) {
            resumed = true;
            return noErr;
        }
        if (name.empty()) {
            DisplayFailureMessage("Please enter a folder name\xE2\x80\xA6");
            continue;
        }
        // Cleaned before the lookup, so that the name checked here is the one later created.
        name = safeFolderName(name);
        tCatalogEntry entry;
        const OSErr lookup = getCatalogEntry(main.vRefNum, main.parID, name, &entry);
        if (lookup == fnfErr)
            return noErr;
        if (lookup == noErr) {
            ParamText(name, nullptr, nullptr, nullptr);
            // A file of that name gets here as well; accepting it passes this point, but
            // findOrMakeInMainFolder then refuses it with dupFNErr.
            if (Alert(kExistingFolderAlert) == 1)
                return noErr;
            continue;
        }
        DisplayNormalMessage("Bad error");
        // Any other lookup error ends the naming as a cancellation, so the caller does not see the
        // original code.
        return kSittingCancelled;
    }
}

OSErr TSittingFolders::findOrMakeInMainFolder(const Str255& name) {
    const FSSpec main = mainImagesFolder();
    tCatalogEntry entry;
    const OSErr lookup = getCatalogEntry(main.vRefNum, main.parID, name, &entry);
    if (lookup == noErr) {
        // A file cannot serve as the sitting folder, and the current folder is left unchanged.
        if (!isFolderEntry(entry)) {
            const std::string text =
                "The sitting folder \"" + name.toUtf8() + "\" cannot be made: a file has its name.";
            DisplayFailureMessage(text.c_str());
            return dupFNErr;
        }
        // An existing folder is taken as it is; the sitting-folder comment is written only on a
        // folder made below.
        SetSittingFSSpec(folderForm(main.vRefNum, entry.dirID));
        return noErr;
    }
    if (lookup != fnfErr) {
        DisplayFailureMessage("The MAIN IMAGES FOLDER could not be found: the sitting folder cannot be made.");
        return lookup;
    }
    FSSpec made;
    const OSErr creation = createNewFolder(name, main.vRefNum, main.parID, &made);
    if (creation != noErr)
        return creation; // createNewFolder has told the operator why
    // isSittingFolderEntry recognises a sitting folder by this comment. Without it, a folder with
    // a name the operator typed would not count as one when old folders are removed.
    SetFolderInfoString(main.vRefNum, main.parID, name, Str255(kSittingFolderComment));
    SetSittingFSSpec(made);
    return noErr;
}

OSErr TSittingFolders::CreateCustomFolder() { return CreateCustomFolder(currentMoment()); }

OSErr TSittingFolders::CreateCustomFolder(const DateTimeRec& now) {
    const SInt16 mode = getMyStartSittingPrefs()->sittingFolderMode;
    if (mode == kSittingFolderChosen)
        return chooseExistingFolder(kChooseSittingFolderPrompt);
    // This folder lies beside the program and not in the main images folder, so it does not pass
    // through findOrMakeInMainFolder.
    if (mode == kSittingFolderTemporary) {
        FSSpec temporary;
        if (OSErr err = findOrCreateTemporarySittingFolder(&temporary))
            return err;
        SetSittingFSSpec(temporary);
        return noErr;
    }
    Str255 name;
    if (mode == kSittingFolderNamed) {
        bool resumed = false;
        if (OSErr err = nameFolder(now, name, resumed))
            return err;
        // Resuming replaces naming altogether: the operator picks the folder and nothing is
        // created.
        if (resumed)
            return chooseExistingFolder(kResumeSittingFolderPrompt);
    } else {
        name = Str255(BuildDateTimeString(now).text());
    }
    return findOrMakeInMainFolder(name);
}

void TSittingFolders::CreateAllInFolders(FSSpec& folder) {
    const tCopyImagesPref& copy = getMyStartSittingPrefs()->copyImages;
    // A copy, because folder is overwritten in the loop: each in-folder must be made in the
    // sitting folder itself, not inside the one made before it.
    const FSSpec sitting = folder;
    // Counting down lets the lowest enabled one win: with entries 0 and 2 enabled, 2 is made first
    // and folder ends as 0. With none enabled or made, folder stays the sitting folder.
    for (int n = kCopyFolderCount - 1; n >= 0; --n) {
        if (copy.useCopyFolder[n] == 0)
            continue;
        const Str255 name = safeFolderName(Str255(copy.copyFolderNames[n].text()));
        FSSpec made;
        // A parent id of -1 comes back with noErr when a file has the name; such an in-folder is
        // passed over.
        if (createNewFolder(name, sitting.vRefNum, sitting.parID, &made) == noErr && made.parID != -1)
            folder = made;
    }
    SetSittingFSSpec(folder);
}

bool TSittingFolders::cleanCard(const FSSpec& cardFolder, bool subFolders) {
    // Works against fSittingFSSpec, so the sitting's folder must still be the current one when the
    // card is cleaned.
    const tCardCleanUpResult result = deleteCopiedCardImages(cardFolder, fSittingFSSpec, subFolders);
    reportCardCleanUp(result);
    // After a refused clean-up the card's folders are left alone, empty or not.
    if (!result.refused && getMyStartSittingPrefs()->deleteEmptyCardFolders != 0) {
        // Subfolders go first, since the card folder counts as empty only once they are gone.
        if (subFolders)
            DeleteEmptyFoldersInFolder(cardFolder);
        DeleteFolderIfEmpty(cardFolder);
    }
    // Reports on the images alone; whether the empty folders could be removed does not change the
    // answer.
    return result.complete();
}

void TSittingFolders::DeletePCCardAndUnmount() {
    // File input into the temporary folder is the barcode route, which has its own questions and
    // reports its outcome to the barcode application.
    if (isFileInput() && getMyStartSittingPrefs()->sittingFolderMode == kSittingFolderTemporary) {
        SpecialDeletePCCardAndUnmount();
        return;
    }
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (handler == nullptr)
        return;
    const FSSpec card = handler->GetHotFolderFSSpec();
    const bool subFolders = cardSubFoldersToo();
    // The alert comes last, so the operator is asked only when the setting is on and there may be
    // something to delete.
    if (getMyStartSittingPrefs()->deleteCardImages != 0 && cardHoldsImages(card, subFolders) &&
        Alert(kDeleteCardImagesAlert) == 1)
        cleanCard(card, subFolders);
    // Must follow the deletion, which needs the card mounted; it runs whether or not images were
    // deleted.
    unmountCardWhenAsked();
}

void TSittingFolders::SpecialDeletePCCardAndUnmount() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (handler == nullptr)
        return;
    // The item numbers are reversed between the two alerts: item 1 deletes in the first, item 2 in
    // the second. The setting selects the alert, but the operator's answer decides.
    const bool remove = getMyStartSittingPrefs()->deleteCardImages != 0 ? Alert(kBarcodeDeleteCardAlert) == 1
                                                                        : Alert(kBarcodeKeepCardAlert) == 2;
    if (!remove) {
        // Keeping the card sends 'quit' and a complete clean-up sends 'eras'; an incomplete one
        // sends no event and tells the operator instead.
        sittingStation().SendBarcodeAppEvent(fourCC("quit"));
    } else if (cleanCard(handler->GetHotFolderFSSpec(), cardSubFoldersToo())) {
        sittingStation().SendBarcodeAppEvent(fourCC("eras"));
    } else {
        DisplayNormalMessage("Problem with deleting pc-card\xE2\x80\xA6");
    }
    unmountCardWhenAsked();
}

OSErr TSittingFolders::DoFinalStep() {
    FSSpec temporary;
    if (OSErr err = findOrCreateTemporarySittingFolder(&temporary))
        return err;
    // A reference into the shared settings, so the assignment below is what CreateCustomFolder
    // reads.
    SInt16& mode = getMyStartSittingPrefs()->sittingFolderMode;
    const SInt16 saved = mode;
    mode = kSittingFolderNamed;
    const OSErr result = CreateCustomFolder();
    // Restored before the result is looked at, so a cancelled or failed creation does not leave
    // the settings in named mode.
    mode = saved;
    // Cleared so that a creation that fails here does not leave the previous run's copy looking
    // like this one's.
    fLastBarcodeCopy = {};
    if (result == noErr) {
        // CreateCustomFolder has just moved fSittingFSSpec to the named or resumed folder, which
        // makes it the destination.
        TCopyFilesCommand copy(temporary, fSittingFSSpec);
        fLastBarcodeCopy = copy.DoIt();
    }
    // An incomplete copy still returns noErr; callers must read GetLastBarcodeCopy before emptying
    // the temporary folder.
    return result;
}

OSErr findOrCreateTemporarySittingFolder(FSSpec* folder) {
    FSSpec made;
    const OSErr err = createNewFolder(Str255(kTemporarySittingFolderName), appvRefNum, appDirID, &made);
    if (err != noErr)
        return err;
    // createNewFolder can return noErr with a parent id of -1 when a file has the name, so the
    // code alone does not prove there is a folder. *folder is written only on success.
    if (made.parID == -1) {
        DisplayFailureMessage("The temporary sitting folder cannot be made: a file has its name.");
        return dupFNErr;
    }
    *folder = made;
    return noErr;
}
