// The copy of a hot-folder or card file into the current sitting folder: its name by the
// base-name settings, the rule for a name already taken, the operator's confirmation and the
// copy itself (or, for the custom name 3 scheme, a turned JPEG of it).

#include "capture/CameraHandler.h"
#include "capture/CaptureMessages.h"

#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/StartSittingHandler.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileExistence.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/DebugTimer.h"

#include <string>

namespace {

// Values of the numberingMode setting; they are compared with the setting's number, so they must
// keep their values.
enum : SInt16 { kNumberFromSourceName = 0, kNumberRestartable = 1, kNumberIDMode = 2, kNumberBaseAgain = 3 };
// Values of existingNameRule, which says what happens when the copy's name is already taken.
enum : SInt16 { kRuleMakeUnique = 0, kRuleOverwrite = 1, kRuleSkip = 2 };
constexpr short kSourceNumberDigits = 5;
constexpr short kJpegResolution = 72;

debugTimer& copyTimer() {
    static debugTimer timer;
    return timer;
}

std::string textOf(ConstStr255Param text) { return std::string(pascalText(text)); }

// A specification holds 63 characters: a longer source name keeps its extension and gives way
// in its base.
Str63 fitSpecName(const std::string& name) {
    if (name.size() <= Str63::kCapacity)
        return Str63(name);
    // The dot counts towards the extension's length. A 70-character name ending in ".jpg" keeps 59
    // characters of its base and the 4 of the extension, 63 in all. A tail longer than
    // kMaxExtensionLength is treated as part of the base and cut with it.
    const size_t dot = name.rfind('.');
    const std::string extension =
        dot != std::string::npos && name.size() - dot <= kMaxExtensionLength ? name.substr(dot) : std::string();
    return Str63(name.substr(0, Str63::kCapacity - extension.size()) + extension);
}

Str255 sittingBaseName(const tBaseNameStruct& naming, const TVORNFileHandler& input) {
    Str255 base = Str255::fromPascal(getBaseNameNew(&naming));
    // The cast gives null for any other start-sitting handler, and the settings' base name then
    // stays. The order matters: kNumberBaseAgain, tested next, overrides the hook's name with the
    // settings' one.
    if (const auto* hook = dynamic_cast<const TCustomServerCopyHandler*>(input.GetStartSittingHandler()))
        base = hook->GetBaseNameText();
    if (naming.numberingMode == kNumberBaseAgain)
        base = Str255::fromPascal(getBaseNameNew(&naming));
    return base;
}

// The name of the copy by the base-name scheme; false (already reported) when none can be made.
bool copyName(const Str255& sourceName, const Str255& student, long startValue, Str255& name) {
    const tBaseNameStruct& naming = *getBaseNamePrefPtr();
    const Str255 extension = getExtensionFromSourceFile(sourceName);
    if (IsSchoolPhotographyMode()) {
        // No number is put in here; SaveCopyInSittingFolder passes this name on to the
        // customer-mode unique-name step together with fCustomerStartValue.
        name.assign(textOf(student) + "_" + textOf(extension));
        return true;
    }
    if (naming.scheme == kBaseNameSchemeOriginalName) {
        name = sourceName;
        return true;
    }
    const TVORNFileHandler* input = getCurrentInputHandler();
    const Str255 base = input ? sittingBaseName(naming, *input) : Str255::fromPascal(getBaseNameNew(&naming));
    SInt32 number = SInt32(startValue);
    if (naming.scheme == kBaseNameSchemeDateCoded) {
        const tCopyImagesPref& copy = getMyStartSittingPrefs()->copyImages;
        // In the date-coded scheme the running start value is used only in ID mode with a
        // photographer ID or card number asked for. Otherwise the number comes from the source
        // name.
        const bool counted = naming.numberingMode == kNumberIDMode && (copy.askPhotographerID || copy.askCardNumber);
        if (!counted)
            number = getImageNumberFromFileName(sourceName, kSourceNumberDigits);
        Str255 withNumber = base;
        // Works on withNumber in place; a negative result means that no name could be formed.
        if (formBexaFileNameNoExt(withNumber, number) < 0) {
            DisplayNormalMessage("formBexaFileNameNoExt: Unable to create Name");
            return false;
        }
        name.assign(textOf(withNumber) + textOf(extension));
        return true;
    }
    // The modes not named here keep the caller's start value. Restartable numbering with gap
    // filling begins at 1 for each file and relies on the later unique-name step to move past
    // names already taken.
    if (naming.numberingMode == kNumberFromSourceName)
        number = getImageNumberFromFileName(sourceName, kSourceNumberDigits);
    else if (naming.numberingMode == kNumberRestartable && getMyStartSittingPrefs()->fillNumberGaps != 0)
        number = 1;
    // Catches a negative number from either origin, the source name or the start value.
    if (number < 0)
        number = 0;
    name = Str255::fromPascal(createNameNew(base, number, extension));
    return true;
}

// The source name up to its first "(" (all of it without one).
std::string nameBeforeParenthesis(const Str255& sourceName) {
    const std::string name = textOf(sourceName);
    // A space before the parenthesis stays: "IMG_12 (2).jpg" gives "IMG_12 ".
    return name.substr(0, name.find('('));
}

// The rotation of a copy: the input settings', or the file's own when the settings ask.
short copyRotation(const FSSpec& source) {
    short rotation = getMyInputPrefs()->defaultRotation;
    if (getMyInputPrefs()->rotateByMetadata != 0) {
        const short fromFile = getRotationFromMetaData(&source);
        // -1 means that the file states no rotation, so the default stays; a 0 from the file does
        // replace the default.
        if (fromFile != -1)
            rotation = fromFile;
    }
    return rotation;
}

tImageProperties zeroProperties() {
    tImageProperties record;
    record.cropMode = 0;
    record.cropRatio1 = 0;
    record.cropRatio2 = 0;
    record.cropPosition = 0;
    return record;
}

} // namespace

// Works out a target in the sitting folder, settles name conflicts, asks for confirmation and
// copies. Once the copy has succeeded, *file is switched to it, so the caller goes on with the
// copy and must keep the source's specification itself if it still needs it.
bool TCameraHandler::SaveCopyInSittingFolder(FSSpec* file) {
    const TVORNFileHandler* input = getCurrentInputHandler();
    if (!file || !input)
        return false;
    copyTimer().StartTimer();

    const FSSpec sitting = input->GetStartSittingFSSpec();
    FSSpec target;
    target.vRefNum = sitting.vRefNum;
    target.parID = sitting.parID;
    const Str255 sourceName = GetFullFileName(file);
    const tBaseNameStruct& naming = *getBaseNamePrefPtr();
    const bool school = IsSchoolPhotographyMode();

    // This scheme leaves before the existing-name rule, the confirmation and the start value's
    // increment; none of them applies to it.
    if (!school && naming.scheme == kBaseNameSchemeCustom3)
        return SaveCustomName3Copy(file, target, sourceName);

    Str255 name;
    if (!copyName(sourceName, fCurrentStudent, fStartValue, name))
        return false;
    target.name = fitSpecName(textOf(name));

    // Tested on the first name composed, before any renaming, because the existing-name rule is
    // about that name.
    const bool exists = IsExistingFile(&target);
    bool replace = false;
    if (exists && naming.existingNameRule == kRuleOverwrite)
        replace = true;
    else if (exists && naming.existingNameRule == kRuleSkip)
        return false;

    if (!replace) {
        OSErr err = noErr;
        // An original name is changed only when it is taken. Names of the other schemes go through
        // a unique-name step even when they are free.
        if (!school && naming.scheme == kBaseNameSchemeOriginalName) {
            if (exists && naming.existingNameRule == kRuleMakeUnique)
                err = getUniqueNameFromExisting(&target);
        } else if (school) {
            err = getUniqueNameFromExistingForCustomerMode(&target, fCustomerStartValue);
        } else {
            err = getUniqueNameFromExisting(&target);
        }
        // Without replacement the target must be free by now. The repeated test also stops an
        // original name that is taken under a rule value outside the three known ones.
        if (err != noErr || target.name.empty() || IsExistingFile(&target)) {
            DisplayNormalMessage("TCameraHandler::SaveCopyInSittingFolder: Cannot getUniqueNameFromExisting!");
            return false;
        }
    }

    // Asked once the name is final, so the confirmation concerns the real target.
    if (!ConfirmSaveForHotFolder(file, &target))
        return false;
    // The copy reports its own failure; the caller must not list or delete what was not copied.
    if (doCopyTheFile(file, &target, replace) != noErr)
        return false;
    *file = target;
    // Counts completed copies only: a skipped, declined or failed file uses up no number.
    ++fStartValue;
    copyTimer().StopTimer();
    copyTimer().AddToTotal();
    return true;
}

bool TCameraHandler::SaveCustomName3Copy(FSSpec* file, FSSpec target, const Str255& sourceName) {
    const tBaseNameStruct& naming = *getBaseNamePrefPtr();
    const Str255 base(nameBeforeParenthesis(sourceName));
    // The extension is fixed because the copy is written anew as a JPEG, whatever the source
    // format. Numbering starts at 1 and the unique-name step follows.
    target.name = createName(base, 1, Str255(".jpg"), naming.padZeros, naming.digitCount);
    if (getUniqueNameFromExisting(&target) != noErr || target.name.empty())
        return false;

    vorn::tOwnedOffscreen image(getGWorldFromFileSpec(*file));
    if (!image) {
        reportUnreadableImageFile(sourceName);
        return false;
    }
    // release() hands the world over to the rotation, and reset() takes ownership of the world
    // that comes back, so the image has one owner throughout.
    image.reset(rotateGWorld90Degrees(copyRotation(*file), image.release()));
    if (writeGWorldToImageFile(image.get(), &target, kFileTypeJPEG, kJpegResolution) != noErr)
        return false;
    image.reset();
    // The new file gets its own record with the four crop values at zero, saved only after the
    // JPEG was written.
    const tImageProperties properties = zeroProperties();
    savePropertiesToFile(target, &properties);
    *file = target;
    return true;
}
