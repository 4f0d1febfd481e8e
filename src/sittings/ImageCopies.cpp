// Copies of the sitting's image files: as they are into a folder, under a new name, converted
// to a file type (optionally cropped), and under a free name beside a print job. Every copy is
// written under a temporary name and renamed when complete (FileCopy.h, ImageFileWriting.h), so
// replacing never destroys the old file first; every failed copy is reported and answered as
// failed, never listed.

#include "settings/ReviewWindowModes.h"
#include "sittings/VORNFileHandler.h"

#include "imaging/CropToSize.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "sittings/BorrowedRotation.h"
#include "sittings/ImageCopyNames.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageHandlerQuestions.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/PerImageRecordFiles.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <string>

namespace {

constexpr short kProgressWindow = 9003;
constexpr short kSavePrompt = 40;
constexpr short kSaveFolderPrompt = 15;

// Read from the preferences at each call, so a changed setting holds from the next copy on.
bool replacesCopies() { return getMyPrintingPrefs()->overwriteSavedFiles != 0; }

// A caller can force replacing but cannot forbid it: any value other than `replace` leaves the
// choice to the printing preference.
bool replaces(TVORNFileHandler::tOnExistingFile existing) {
    return existing == TVORNFileHandler::tOnExistingFile::replace || replacesCopies();
}

// Starts the indicator when asked and there is one; stops it when it goes.
class TProgressRun {
public:
    // The pointer stays null when no progress is wanted or no indicator exists, and each later use
    // tests it. Callers can therefore step without asking whether anything is shown.
    TProgressRun(bool show, long maximum, const char* title) : fProgress(show ? gProgressIndicator : nullptr) {
        if (fProgress)
            fProgress->Start(maximum, kProgressWindow, Str255(title), 0);
    }
    // Stopping in the destructor covers the early returns and breaks of the save methods.
    ~TProgressRun() {
        if (fProgress)
            fProgress->Stop();
    }
    // Two objects holding the same indicator would stop it twice.
    TProgressRun(const TProgressRun&) = delete;
    TProgressRun& operator=(const TProgressRun&) = delete;
    // False once the operator asked to stop.
    bool step(long delta) { return !(fProgress && fProgress->Continue(delta)); }

private:
    TMyProgressIndicator* fProgress;
};

// Copies the file (data and side file) into the folder under the Mac name; `copy` names the
// file made. 0 or the copy's code (the copy routines show their failures).
OSErr copyFileAs(const FSSpec& source, short volume, long folder, std::string_view macName, bool replace,
                 FSSpec* copy) {
    // Both ends are turned into paths first, so an unusable source or folder returns its error
    // before anything is copied.
    std::filesystem::path sourcePath;
    std::filesystem::path folderPath;
    if (OSErr error = pathFromFSSpec(&source, &sourcePath); error != noErr)
        return error;
    if (OSErr error = pathForFolder(volume, SInt32(folder), &folderPath); error != noErr)
        return error;
    std::filesystem::path made;
    if (OSErr error = vorn::copyFileIntoFolder(sourcePath, folderPath, macName, replace, &made); error != noErr)
        return error;
    if (!copy)
        return noErr;
    // The specification is built from the path the copy routine reports, not from `macName`,
    // because the file made may bear another name.
    return myMakeFSSpecFromPath(made, copy);
}

// Only "file not found" counts as free. A found item and any other error both count as taken, so a
// name that could not be checked is not used.
bool isFree(short volume, long folder, std::string_view macName) {
    std::filesystem::path item;
    return pathForItem(volume, SInt32(folder), macName, &item) == fnfErr;
}

} // namespace

OSErr TVORNFileHandler::SaveToFolder(short volume, long folder, long position, bool showProgress) {
    TProgressRun progress(showProgress, -1, "Saving File\xC9");
    const TImageFileObject* image = GetImage(position);
    if (!image)
        return paramErr;
    // The specification is copied out before events are polled, so the copying below no longer
    // needs the image object.
    const FSSpec source = image->GetFileSpec();
    progress.step(0);
    myApplicationPollEvent();
    // No caller-given rule applies here: the preference alone decides about replacing, and the
    // null pointer says the name made is not wanted.
    return copyFileAs(source, volume, folder, GetFullFileName(&source).text(), replacesCopies(), nullptr);
}

OSErr TVORNFileHandler::SaveToFolderWithNewName(short volume, long folder, long position, bool showProgress,
                                                const Str255& name, tOnExistingFile existing) {
    TProgressRun progress(showProgress, -1, "Saving File\xC9");
    const TImageFileObject* image = GetImage(position);
    // An empty name is refused, not replaced by the source's name as in SaveAsCustomType.
    if (!image || name.empty())
        return paramErr;
    progress.step(0);
    myApplicationPollEvent();
    return copyFileAs(image->GetFileSpec(), volume, folder, name.text(), replaces(existing), nullptr);
}

void TVORNFileHandler::SaveAllToFolder(short volume, long folder, bool showProgress,
                                       std::vector<std::unique_ptr<CFileObject>>* copies) {
    if (GetNumberOfFiles() == 0)
        return;
    TProgressRun progress(showProgress, GetNumberOfFiles(), "Saving Files\xC9");
    // The count is read again on each pass, so a list that shrinks while events are polled does
    // not lead `position` past its end.
    for (long position = 1; position <= GetNumberOfFiles(); ++position) {
        const FSSpec source = GetImage(position)->GetFileSpec();
        FSSpec copy;
        // The file object names the copy as made, which may carry a copy name.
        if (copyFileAs(source, volume, folder, GetFullFileName(&source).text(), replacesCopies(), &copy) == noErr &&
            copies)
            copies->push_back(makeFileObject(copy));
        myApplicationPollEvent();
        if (!progress.step(1))
            break;
    }
}

void TVORNFileHandler::SaveMarkedToFolder(short volume, long folder, bool showProgress) {
    if (GetNumberOfFiles() == 0)
        return;
    // The maximum counts marked images only, to match the loop, which steps only after a marked
    // one. With 3 marked out of 10 the indicator takes 3 steps.
    TProgressRun progress(showProgress, GetNumberOfMarkedImages(), "Saving Marked Files\xC9");
    for (long position = 1; position <= GetNumberOfFiles(); ++position) {
        if (!GetImage(position)->IsImageMarked())
            continue;
        // Progress is off for the single copy because this method already runs the indicator. The
        // result is not looked at, so one failed copy does not end the run.
        SaveToFolder(volume, folder, position, false);
        if (!progress.step(1))
            break;
    }
}

bool TVORNFileHandler::SaveAs(short position) {
    // Making the image current first lets GetFileName below offer this image's name in the dialog.
    SetCurrentFile(position);
    // DoSaveAs reads this type back once the dialog has returned, so it must be set before the
    // dialog opens.
    setCurrentSaveAsType(getMyOutputPrefs()->saveAsType);
    const auto chosen = imageHandlerQuestions().ChooseSaveFile(kSavePrompt, mainImagesFolder(), GetFileName());
    return chosen && DoSaveAs(position, *chosen);
}

bool TVORNFileHandler::DoSaveAs(short position, const FSSpec& target) {
    const tOutputPrefStruct* output = getMyOutputPrefs();
    const TImageFileObject* image = GetImage(position);
    if (!image)
        return false;
    const std::string source(image->GetFileName().text());
    // A picture type the operator typed ("Portrait.png") is what is written where the station
    // writes that type; the save options, when asked, start from it.
    const std::string typed(target.name.text());
    const short typedType = typedFileType(typed, getCurrentSaveAsType(), source);
    // A result of 0 means the typed extension names a kind the station does not write, and the
    // current type stands. With current type 3, "Portrait.png" gives 9, while "Portrait.gif" gives
    // 0 and so stays 3.
    short type = typedType != 0 ? typedType : getCurrentSaveAsType();
    bool crop = output->cropToSize != 0;
    Point size = output->outputSize;
    // Type, size and crop go in as starting values and are used as they stand after the call.
    // False ends the save before anything is written.
    if (!getFileTypeAndCropSettings(type, size, crop))
        return false;
    inputHandlerShell().UpdateActiveWindow();
    // The image is fetched again because the options and the window update came in between, and
    // the earlier pointer may no longer be the list's.
    image = GetImage(position);
    if (!image)
        return false;
    // The name takes the extension of what is written; where that is not the type typed, the
    // operator is told once the file is there.
    const Str255 name(savedAsName(typed, type, source));
    // The dialog asked before it gave back a file that exists; a name changed since was not asked about.
    std::filesystem::path chosen;
    // Replacing is forced only when the final name is the one typed and that file exists.
    // "Portrait.gif" written as a JPEG becomes "Portrait.jpg", which the dialog never asked about,
    // so an existing file of that name falls under the preference.
    const tOnExistingFile existing = name.text() == typed && pathFromFSSpec(&target, &chosen) == noErr &&
                                             std::filesystem::exists(chosen)
                                         ? tOnExistingFile::replace
                                         : tOnExistingFile::bySettings;
    bool saved = false;
    // A plain copy keeps the file's bytes and runs its own indicator inside
    // SaveToFolderWithNewName. The other branch starts one here, since SaveAsCustomType shows
    // none.
    if (type == kSaveAsCopyOfFile) {
        saved = SaveToFolderWithNewName(target.vRefNum, target.parID, position, true, name, existing) == noErr;
    } else {
        TProgressRun progress(true, -1, "Reading Image");
        saved = SaveAsCustomType(target.vRefNum, target.parID, position, true, type, crop, size, name, existing);
    }
    // Asking again with the final type shows whether the wish was met. "Portrait.gif" written as
    // type 3 gives 0, which differs, so the operator is told; "Portrait" without an extension
    // gives 3 and no message.
    if (saved && typedFileType(typed, type, source) != type)
        DisplayNormalMessage(savedAsOtherKindMessage(typed, name.text()).c_str());
    return saved;
}

bool TVORNFileHandler::SaveAsCustomType(short volume, long folder, long position, bool, short fileType, bool crop,
                                        Point size, const Str255& name, tOnExistingFile existing) {
    // Reads the full-size image turned by its own rotation, crops it if asked, writes it in the
    // given type, then carries the source's properties record over to the copy. Each failing step
    // shows its own message and returns false. Progress is left to the callers, DoSaveAs and
    // SaveAllOrMarkedAs.
    TImageFileObject* image = GetImage(position);
    if (!image)
        return false;
    const FSSpec source = image->GetFileSpec();
    const std::string longName(image->GetFileName().text());
    FSSpec target;
    target.vRefNum = volume;
    target.parID = SInt32(folder);
    // An empty name, as SaveAllOrMarkedAs passes, means the source's name with the extension of
    // the type: "IMG_0001.CR2" and type 3 give "IMG_0001.jpg".
    target.name = Str63(name.empty() ? convertedCopyName(longName, fileType) : std::string(name.text()));
    myApplicationPollEvent();

    vorn::tOwnedOffscreen full;
    {
        // The block limits the borrowed rotation to the reading and ends it before messages are
        // shown or files written. Current file and rotation must both be set before
        // GetFullSizeImage, which takes neither as an argument.
        TRotationKeeper keeper(*this);
        SetCurrentFile(short(position));
        SetRotationFloat(image->GetRotation());
        full.reset(GetFullSizeImage());
    }
    if (!full) {
        DisplayNormalMessage(("Image file '" + longName + "' could not be read").c_str());
        return false;
    }
    vorn::tOwnedOffscreen cropped;
    // The cropped picture is a second offscreen, and `full` keeps its own until the method
    // returns. Without cropping, `full` itself is written.
    if (crop) {
        cropped.reset(cropGWorldToNewSize(full.get(), size, getMyResizePrefs()->reduceResampling));
        if (!cropped) {
            DisplayNormalMessage(("Image file '" + longName + "' could not be cropped").c_str());
            return false;
        }
    }
    if (!NewSaveOffscreenToFile(fileType, cropped ? cropped.get() : full.get(), target, replaces(existing))) {
        DisplayNormalMessage(("Image file '" + longName + "' could not be saved").c_str());
        return false;
    }
    // The copy is already turned: its record says so.
    if (tImageProperties record; loadPropertiesFromFile(source, &record)) {
        // The source's rotation kept here would turn the picture a second time. The other values
        // of the record go over unchanged, and the source's own record is not touched.
        record.rotation = 0;
        savePropertiesToFile(target, &record);
    }
    return true;
}

void TVORNFileHandler::SaveAllOrMarkedAs(long command, bool showProgress) {
    // The folder is asked for before the save options, and cancelling either one leaves without
    // writing.
    const auto chosen = imageHandlerQuestions().ChooseFolder(kSaveFolderPrompt, mainImagesFolder());
    if (!chosen || GetNumberOfFiles() == 0)
        return;
    inputHandlerShell().UpdateActiveWindow();
    const tOutputPrefStruct* output = getMyOutputPrefs();
    short type = output->saveMarkedType;
    bool crop = output->cropToSize != 0;
    Point size = output->outputSize;
    if (!getFileTypeAndCropSettings(type, size, crop))
        return;
    inputHandlerShell().UpdateActiveWindow();
    const bool all = command == cSaveAllImagesAs;
    // The maximum follows the command, because images passed over as unmarked take no step.
    TProgressRun progress(showProgress, all ? GetNumberOfFiles() : GetNumberOfMarkedImages(), "Saving Files\xC9");
    for (long position = 1; position <= GetNumberOfFiles(); ++position) {
        if (!all && !GetImage(position)->IsImageMarked())
            continue;
        // Type, crop and size were settled once before the loop and hold for the whole run. A
        // failed image does not stop the others.
        if (type == kSaveAsCopyOfFile)
            SaveToFolder(chosen->vRefNum, chosen->parID, position, false);
        else
            SaveAsCustomType(chosen->vRefNum, chosen->parID, position, false, type, crop, size, Str255());
        myApplicationPollEvent();
        if (!progress.step(1))
            break;
    }
}

OSErr TVORNFileHandler::SaveAndReturnSavedFSSpec(short volume, long folder, long position, FSSpec* saved,
                                                 const std::function<void(const FSSpec&)>& naming) {
    // Copies an image for a print in stages: under a free short name, then its adjustment records,
    // then a rename to the full name where that differs. `saved` is set only at the end, so on an
    // error return the caller's specification is unchanged.
    const TImageFileObject* image = GetImage(position);
    if (!image || !saved) {
        // A print job must never name a file that was not copied for it.
        writeToLogFile(("A print asked for image " + std::to_string(position) +
                        " of the sitting, which holds no such image; nothing was copied for it.")
                           .c_str());
        return paramErr;
    }
    const FSSpec source = image->GetFileSpec();
    const std::string sourceName(source.name.text());

    std::string name = sourceName;
    // The source's own name is tried first, and numbered candidates only when it is taken. For
    // "IMG_0001.jpg" the next is "IMG_0001_t1.jpg".
    if (!isFree(volume, folder, name)) {
        for (long n = 1; n <= kMaxSpoolCopyCandidates; ++n) {
            name = spoolCopyCandidate(sourceName, n);
            if (isFree(volume, folder, name))
                break;
        }
    }
    // `naming` may be empty, and calling an empty std::function would throw.
    const auto tell = [&](const std::string& copyName) {
        if (naming)
            naming(FSSpec{SInt16(volume), SInt32(folder), Str63(copyName)});
    };
    // The caller hears each name before a file bears it: here before the copy is made, and below
    // before the rename.
    tell(name);
    FSSpec target;
    // Replacing is off whatever the preference says, unlike in the folder saves, so this copy does
    // not ask to overwrite a file already there.
    if (const OSErr error = copyFileAs(source, volume, folder, name, false, &target); error != noErr) {
        DisplayNormalMessage(
            ("Image file '" + sourceName + "' could not be copied for the print: " + resultInWords(error) + ".").c_str());
        DisplayNormalMessage("You May Need to Send This Job Again\xC9 ");
        return error;
    }

    // Colour values are copied only while the one-up setting uses them and only when the source
    // has a record of its own.
    if (getMyNewOneUpPrefs()->useCoreImageColorAdjust != 0) {
        if (myCocoaImageColorAdjustInfo colors; loadColorAdjustFromFile(source, &colors))
            saveColorAdjustToFile(target, &colors);
    }
    MInputHandlerShell& shell = inputHandlerShell();
    if (getMyInputPrefs()->keepImageProperties != 0 && shell.GetAppMode() == kOneUpReviewMode) {
        if (tImageProperties record; loadPropertiesFromFile(source, &record)) {
            // With no preview size in the record, shift and zoom are multiplied by the window's
            // scaling factor, or by 2 when there is no review window. At factor 2 a shift of 10
            // becomes 20. Only the copy's record is changed.
            if (record.previewSize.v == 0 && record.previewSize.h == 0) {
                const short factor = shell.ReviewWindowExists() ? GetScalingFactor() : 2;
                record.shift.v = SInt16(record.shift.v * factor);
                record.shift.h = SInt16(record.shift.h * factor);
                record.zoom = SInt16(record.zoom * factor);
            }
            savePropertiesToFile(target, &record);
        }
    }

    // The copy takes the source's full name, or a " copy n" form of it when that is taken.
    const std::string fullName(GetFullFileName(&source).text());
    if (std::string(longFileName(target).text()) != fullName) {
        // Zero stands for the plain full name, so "scan.tif" is tried before "scan copy 1.tif".
        // When all the candidates are taken, the copy keeps its short name and still counts as
        // made.
        for (long n = 0; n <= kMaxLongCopyCandidates; ++n) {
            const std::string candidate = n == 0 ? fullName : longCopyCandidate(fullName, n);
            if (!isFree(volume, folder, candidate))
                continue;
            std::filesystem::path renamed;
            tell(candidate);
            // A refused rename is no failure of the print: `target` still names the copy under its
            // short name.
            if (FSpRename(&target, Str255(candidate)) == noErr &&
                pathForItem(volume, SInt32(folder), candidate, &renamed) == noErr) {
                // The copy now has the new name; a specification of the old one would name nothing.
                if (const OSErr error = myMakeFSSpecFromPath(renamed, &target); error != noErr)
                    return error;
            }
            // Only the first free name is tried; a failed rename does not move on to the next
            // number.
            break;
        }
    }
    *saved = target;
    return noErr;
}
