/*
 * Settles at the start of a sitting how its captures are named, names them during it and runs the
 * backups at its end. ProcessFunction1 makes the sitting folder and calls GetBaseName, which
 * combines settings, ID questions and the operator's input into a base name and start number. Both
 * are kept in the handler, and the start number is also passed to the camera side. GetFileName
 * later joins the kept base name with the number it is given. The ID windows share one function
 * that checks the range.
 */
#include "sittings/StartSittingHandler.h"

#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/BackupCommand.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderCounting.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/DateTimeTexts.h"

#include <string>

namespace {

constexpr SInt16 kNumberingAfterExistingFiles = 1;
constexpr SInt16 kNumberingByIDs = 2;

bool schemeKeepsSourceName(SInt16 scheme) {
    return scheme == kBaseNameSchemeOriginalName || scheme == kBaseNameSchemeCustom3;
}

void clearImageList() {
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->ClearFileList();
}

// Gives the first number with too many digits: 2 digits give 100. Zero or fewer digits give 1.
long powerOfTen(short digits) {
    long result = 1;
    while (digits-- > 0)
        result *= 10;
    return result;
}

} // namespace

TCustomServerCopyHandler::TCustomServerCopyHandler() {
    // This name stays in use when GetBaseName is skipped or returns before storing one; without a
    // camera side it is empty.
    if (MSittingStartHooks* camera = getSittingStartHooks())
        fBaseName = camera->GetBaseName();
}

bool TCustomServerCopyHandler::ProcessFunction1() {
    TSittingFolders& folders = getSittingFolders();
    // Comes first because GetBaseName may count the files in this folder and the in-folders are
    // created inside it.
    if (folders.CreateCustomFolder() != noErr)
        return false;
    const tStartSittingPrefStruct& prefs = *getMyStartSittingPrefs();
    OSType answer = kAnswerGoOn;
    // A base name is needed only when images are copied to the sitting folder under new names.
    if (!schemeKeepsSourceName(prefs.copyImages.baseName.scheme) && prefs.copyImages.copyToSittingFolder != 0)
        answer = GetBaseName();
    if (answer != kAnswerGoOn) {
        clearImageList();
        return false;
    }
    if (prefs.copyImages.createCopyFolders != 0) {
        FSSpec folder = folders.GetSittingFSSpec();
        folders.CreateAllInFolders(folder);
    }
    return true;
}

OSType TCustomServerCopyHandler::GetBaseName() {
    if (IsSchoolPhotographyMode())
        return kAnswerGoOn;
    const tStartSittingPrefStruct& prefs = *getMyStartSittingPrefs();
    const tBaseNameStruct& record = prefs.copyImages.baseName;
    long start = 1;
    const bool idMode = record.numberingMode == kNumberingByIDs;
    if (idMode) {
        short photographer = 0, card = 0;
        short photographerDigits = 1, cardDigits = 2;
        if (prefs.copyImages.askPhotographerID != 0 &&
            GetPhotographerIDWindow(photographer, photographerDigits) != kAnswerOkay)
            return kAnswerCancelled;
        if (prefs.copyImages.askCardNumber != 0 && GetPCCardNumberWindow(card, cardDigits) != kAnswerOkay)
            return kAnswerCancelled;
        // Gives each card a block of 100 numbers: photographer 3 with card 12 starts at 31200,
        // card 13 at 31300. An ID that is not asked for counts as 0. With one and two digits the
        // sum reaches 99900 at most, so it stays below the modulus.
        if (prefs.copyImages.askPhotographerID != 0 || prefs.copyImages.askCardNumber != 0)
            start = (long(photographer) * 10000 + long(card) * 100) % 100000;
    }
    if (schemeKeepsSourceName(record.scheme))
        return kAnswerGoOn;

    OSType answer = kAnswerGoOn;
    Str255 baseName(getBaseNameNew(&record).text());
    // An empty proposal is not accepted even when prompting is off; the branches below then find a
    // name.
    if (prefs.doNotPrompt != 0 && !baseName.empty()) {
        // Taken as proposed.
    } else if (record.scheme == kBaseNameSchemeDateTime) {
        // Year to second, so 31 January 2024, 14:25:30 gives 20240131142530. The operator is not
        // asked, and numbering begins at 1 even when IDs were entered.
        char text[kStdCDateTimeSize];
        getStdCDateTime(text, "%Y%m%d%H%M%S");
        baseName = Str255(text);
        start = 1;
    } else {
        if (!idMode && record.numberingMode == kNumberingAfterExistingFiles) {
            const FSSpec& sitting = getSittingFolders().GetSittingFSSpec();
            // With 12 files already in the folder the proposed start is 13.
            start = GetNumberOfFilesOnly(sitting.vRefNum, sitting.parID) + 1;
        }
        answer = sittingQuestions().AskBaseName(baseName, start) ? kAnswerGoOn : kAnswerCancelled;
        start = startingNumberInRange(SInt32(start));
        // The base name begins every capture's file name: it must stay one name.
        if (!baseName.empty())
            baseName = Str255(safeFileNameComponent(baseName.text(), Str63::kCapacity));
    }
    // Stored on a cancel too; only the returned answer tells the caller to stop.
    fBaseName = baseName;
    fStartNumber = start;
    if (MSittingStartHooks* camera = getSittingStartHooks())
        camera->SetStartValue(fStartNumber);
    return answer;
}

bool TCustomServerCopyHandler::GetFileName(long number, Str255& name) {
    MSittingStartHooks* camera = getSittingStartHooks();
    // Without a camera side the name is built with an empty extension.
    const Str31 extension = camera ? camera->GetExtension() : Str31();
    name = Str255(createName(fBaseName, SInt32(number), Str255(extension.text()), 1, 4).text());
    return true;
}

bool TCustomServerCopyHandler::ProcessFunction2() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    bool allDone = true;
    for (short n = 1; n <= kBackupDestinationCount; ++n) {
        if (!isBackupDestinationOn(n))
            continue;
        // The start-sitting settings keep no switch for a colour balance before backups, so
        // none is run: it would stop every sitting's end for a camera dialog.
        TBackupFilesCommand backup(getMyBackUpPrefs(n), handler ? handler->GetFileList() : nullptr, false, n);
        // DoIt stands on the left of && so that each enabled destination is tried: if the first
        // fails and the second succeeds, both have run and the result is false.
        allDone = backup.DoIt() && allDone;
    }
    return allDone;
}

std::unique_ptr<TStartSittingHandler> createStartSittingHandler() {
    return std::make_unique<TCustomServerCopyHandler>();
}

OSType GetStartSittingIDWindow(short& id, short& maxDigits, const Str255& prompt) {
    // Corrects the caller's variable as well, and before the note and the range check use it.
    if (maxDigits > 3 || maxDigits < 1)
        maxDigits = 1;
    const Str255 shown = prompt.empty() ? Str255("Please Enter Your ID Number") : prompt;
    const Str255 note("Note: Maximum of " + std::to_string(maxDigits) + " Digit(s).");
    short entered = 0;
    if (!sittingQuestions().AskID(shown, note, maxDigits, &entered))
        return kAnswerCancelled;
    // Two digits allow 0 to 99. On a refusal or a cancel `id` keeps its old value.
    if (entered < 0 || entered >= powerOfTen(maxDigits)) {
        DisplayFailureMessage("The ID has too many digits.");
        return kAnswerCancelled;
    }
    id = entered;
    return kAnswerOkay;
}

OSType GetPhotographerIDWindow(short& id, short& maxDigits) {
    return GetStartSittingIDWindow(id, maxDigits, Str255("Please Enter Your Photographer ID:"));
}

OSType GetPCCardNumberWindow(short& id, short& maxDigits) {
    return GetStartSittingIDWindow(id, maxDigits, Str255("Please Enter The PC-Card ID:"));
}
