/*
 * Takes a changed layout from the designer to a file on disk. SaveChanges warns, asks, finds a
 * file when the layout has none and hands over to doSave, which builds the bytes in memory, puts
 * them with the Finder type and the pictures into a temporary file, and then commits that over the
 * target. The layout's file, version and untitled flag and the caller's changed flag are updated
 * after the commit, so an error return leaves them as they were. Windows are reached through
 * MLayoutSaveHost, so the same path runs with no designer open.
 */
#include "layout/files/TemplateSaving.h"

#include "layout/files/ChromaKeyTemplateNaming.h"
#include "layout/files/LayoutFileNames.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateThumbnails.h"
#include "layout/objects/StampObject.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/FileDialogs.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr OSType kImageObjectType = fourCC("imag");
constexpr OSType kNodeObjectType = fourCC("node");
constexpr OSType kStampObjectType = fourCC("stmp");

// A null host becomes one shared default object whose methods do nothing, so callers need no null
// checks.
MLayoutSaveHost& hostOr(MLayoutSaveHost* host) {
    static MLayoutSaveHost headless;
    return host ? *host : headless;
}

void warn(const char* opening, OSType layoutType) {
    Str255 words;
    GetLayoutNameErrorString(layoutType, words);
    const std::string text = std::string(opening) + std::string(words.text()) + "!";
    DisplayFailureMessage(text.c_str());
}

// The message promises an unchanged file, so this may be called only while the target has not been
// replaced.
void reportNotSaved(const fs::path& target, OSErr error, const char* step) {
    const std::string text = "The layout \"" + utf8ToMacRoman(target.filename().string()) + "\" could not be saved (" +
                             step + ": " + writeResultInWords(error) + "); the file on disk is unchanged.";
    DisplayFailureMessage(text.c_str());
}

// Renaming over a file does not need write permission on that file on POSIX systems, so a lock has
// to be looked for explicitly. A target that does not exist yet is no regular file and counts as
// unlocked.
bool isLocked(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    return !ec && fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// The inner block closes the stream before the file is synced by its path. A file that could not
// be opened also ends in ioErr, because the write then fails.
OSErr writeBytes(const fs::path& file, std::span<const unsigned char> bytes) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())) || !out.flush())
            return ioErr;
    }
    return vorn::syncItemToDisk(file);
}

// The layout's page drawn into the file's side file, reported on the progress indicator.
void addPictures(tTemplateLayout& layout, const fs::path& file, const fs::path& target, MLayoutSaveHost& host) {
    // Other types leave here before the settings window is closed or the progress indicator
    // appears.
    if (layout.layoutType != kTemplateFileType && layout.layoutType != kChromaKeyTemplateFileType)
        return;
    host.CloseObjectSettingsWindow();
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(-1, progress->WindowResourceID(), Str255("Creating Thumbnail\xC9"), 0);
    // The pictures go into the file still being prepared; target only supplies the name the
    // operator knows for the message.
    const OSErr error = storeLayoutPictures(layout, file);
    progress->Stop();
    // The template itself is sound without its picture, so the save goes on.
    if (error != noErr) {
        const std::string text = "The thumbnail of \"" + utf8ToMacRoman(target.filename().string()) +
                                 "\" could not be stored: " + writeResultInWords(error) + ".";
        DisplayFailureMessage(text.c_str());
    }
}

// Asks the Save dialog for a file for a new layout; false when cancelled.
bool chooseLayoutFile(const tTemplateLayout& layout, bool saveAs, FSSpec* chosen) {
    tSaveFileRequest request;
    request.title = saveAs ? "Save As" : "Save";
    const FSSpec folder = defaultLayoutFolder(layout.layoutType);
    (void)pathForFolder(folder.vRefNum, folder.parID, &request.startFolder); // else the dialog's own start
    request.proposedName = layout.file.name.empty() ? "Untitled" : layout.file.name.toUtf8();
    // Only a refused name brings the dialog back. Cancelling and an unusable folder both end the
    // loop with false, which SaveChanges reports as a cancelled save.
    for (;;) {
        const tFileDialogAnswer answer = chooseWhereToSave(request);
        if (!answer)
            return false;
        const std::string name = answer->filename().string();
        const std::optional<std::string> macName = layoutFileMacName(name);
        if (!macName) {
            refuseLayoutFileName(name);
            continue;
        }
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        FSSpec spec;
        OSErr error = directoryIdForPath(answer->parent_path(), &vRefNum, &dirID);
        if (error == noErr) {
            // For a new file fnfErr is the normal answer: the specification is filled in all the
            // same and can be used to create the file.
            error = FSMakeFSSpec(vRefNum, dirID, Str255(*macName), &spec);
            if (error == fnfErr)
                error = noErr;
        }
        if (error != noErr) {
            reportNotSaved(*answer, error, "the folder cannot be used");
            return false;
        }
        *chosen = spec;
        return true;
    }
}

} // namespace

void GetLayoutNameErrorString(OSType layoutType, Str255& result) {
    switch (layoutType) {
    case kTemplateFileType:
        result.assign("This Template");
        break;
    case kNodeFileType:
        result.assign("This Node");
        break;
    default:
        result.assign("This Layout");
        break;
    }
}

// The first file-name stamp decides and later ones are not looked at. Image then stamp gives
// false, stamp then image gives true, and a list without such a stamp gives false. Stamps of other
// kinds are passed over.
bool findUnrelatedStampObject(const tLayoutObjectList& objects) {
    bool imageBefore = false;
    for (const auto& object : objects) {
        if (!object)
            continue;
        if (object->GetTypeCode() == kImageObjectType)
            imageBefore = true;
        const auto* stamp =
            object->GetTypeCode() == kStampObjectType ? dynamic_cast<const TStampObject*>(object.get()) : nullptr;
        if (stamp && stamp->fKind == kFileNameStampKind)
            return !imageBefore;
    }
    return false;
}

FSSpec defaultLayoutFolder(OSType layoutType) {
    switch (layoutType) {
    case kTemplateFileType:
        return gTemplateFSSpec;
    case kChromaKeyTemplateFileType: {
        // Works on a copy, so the shared folder specification keeps its own directory and name.
        FSSpec folder = gTemplateFSSpec2;
        const Str63& inUse = getMyNewOneUpPrefs()->ckFolderName;
        // -1 stands both for no folder name in the settings and for a name that was not found;
        // either way the chroma-key templates folder itself is returned.
        const SInt32 found = inUse.empty() ? -1 : findFolder(gTemplateFSSpec2, inUse);
        if (found != -1) {
            folder.parID = found;
            // With the name empty, volume and directory id alone denote the folder, which is the
            // form chooseLayoutFile reads.
            folder.name.assign("");
        }
        return folder;
    }
    default:
        return gNodeFSSpec;
    }
}

short askSaveLayoutChanges(ConstStr255Param name) {
    static const tAlertTemplate question{
        kSaveChangesQuestionID,
        AlertIcon::caution,
        "",
        "Do you want to save the changes you made to the layout \"^0\"?",
        {{kSaveChangesSave, "Save"}, {kSaveChangesCancel, "Cancel"}, {kSaveChangesDontSave, "Don't Save"}},
        kSaveChangesSave,
        kSaveChangesCancel};
    tAlertRequest request;
    request.alertID = question.id;
    request.alertTemplate = &question;
    request.icon = question.icon;
    request.paramTexts[0] = Str255::fromPascal(name).toUtf8();
    MAlertPresenter* presenter = gAlertPresenter.get();
    // Without a presenter there is nobody to ask, and the default item, Save, is taken.
    const short answer = presenter ? presenter->PresentAlert(request) : question.defaultItem;
    // Any value other than Cancel or Don't Save counts as Save, so the caller has just three
    // answers to handle.
    return answer == kSaveChangesCancel || answer == kSaveChangesDontSave ? answer : short(kSaveChangesSave);
}

// The selection is dropped even when nothing changed. Both warnings come before the question, so
// the operator has read them when deciding. The saveAs flag affects only the title of the ordinary
// Save dialog: a layout that already has a file is written there whatever the flag says.
short SaveChanges(tTemplateLayout& layout, bool& changed, bool ask, bool saveAs, MLayoutSaveHost* host) {
    MLayoutSaveHost& window = hostOr(host);
    window.DeselectAll();
    if (!changed)
        return kLayoutUnchanged;
    // A placed node is enough to avoid the warning; its own contents are not examined here.
    const bool hasImageOrNode = std::any_of(layout.objects.begin(), layout.objects.end(), [](const auto& object) {
        return object && (object->GetTypeCode() == kImageObjectType || object->GetTypeCode() == kNodeObjectType);
    });
    if (!hasImageOrNode)
        warn("WARNING: There Is No Image Object On ", layout.layoutType);
    if (findUnrelatedStampObject(layout.objects))
        warn("WARNING: Unlinked File Name Stamp Object(s) Found On ", layout.layoutType);
    if (ask) {
        window.HideFloatingWindows();
        const short answer =
            askSaveLayoutChanges(layout.untitled ? Str255("Untitled") : Str255(layout.file.name.text()));
        // The floating windows come back before the answer is tested, so the early returns below
        // cannot leave them hidden.
        window.ShowFloatingWindows();
        if (answer == kSaveChangesCancel)
            return kLayoutSaveCancelled;
        if (answer == kSaveChangesDontSave)
            return kLayoutNotSaved;
    }
    // A failed write shares its result with a cancelled one; the changed flag is still set then,
    // so the save can be tried again.
    if (!layout.untitled)
        return doSave(layout, changed, layout.file, host) == noErr ? kLayoutSaved : kLayoutSaveCancelled;

    FSSpec chosen;
    // The chroma-key dialog may replace this type; the ordinary dialog leaves it as the layout's
    // own.
    OSType chosenType = layout.layoutType;
    const bool gotFile = layout.layoutType == kChromaKeyTemplateFileType ? SaveChromaKeyTemplate(&chosen, &chosenType)
                                                                         : chooseLayoutFile(layout, saveAs, &chosen);
    if (!gotFile)
        return kLayoutSaveCancelled;
    // The chosen type must be in the layout before doSave runs, which takes the Finder type and
    // the kind of pictures from it. If the save fails the old type is put back, so the layout does
    // not keep a type it was not saved with.
    const OSType typeBefore = layout.layoutType;
    layout.layoutType = chosenType;
    if (doSave(layout, changed, chosen, host) != noErr) {
        layout.layoutType = typeBefore;
        return kLayoutSaveCancelled;
    }
    return kLayoutSaved;
}

OSErr doSave(tTemplateLayout& layout, bool& changed, const FSSpec& file, MLayoutSaveHost* host) {
    MLayoutSaveHost& window = hostOr(host);
    fs::path target;
    OSErr error = pathFromFSSpec(&file, &target);
    // fnfErr only means that the file is new; the path is still used as the target.
    if (error != noErr && error != fnfErr) {
        reportNotSaved(fs::path(file.name.toUtf8()), error, "the file cannot be found");
        return error;
    }
    if (isLocked(target)) {
        reportNotSaved(target, fLckdErr, "the file is locked");
        return fLckdErr;
    }

    // There are 72 points to the inch, so a page of 612 x 792 points becomes 8.5 x 11. This has to
    // precede both the writing and the pictures, since the thumbnail page is sized from the inch
    // fields.
    layout.inchWidth = float(layout.pageWidth / 72.0);
    layout.inchHeight = float(layout.pageHeight / 72.0);
    // The whole layout is built in memory first, so one that cannot be written out fails before
    // any file is created.
    CBufferStream_AC stream;
    if ((error = writeTemplate(stream, layout)) != noErr) {
        reportNotSaved(target, error, "too many objects");
        return error;
    }
    // Created in the target's own folder so that the final rename stays on one volume.
    vorn::CTemporaryFile temporary;
    if ((error = temporary.create(target.parent_path())) != noErr) {
        reportNotSaved(target, error, "creating the file");
        return error;
    }
    if ((error = writeBytes(temporary.path(), stream.Bytes())) != noErr) {
        reportNotSaved(target, error, "writing the file");
        return error;
    }
    // The Finder information must be written before the pictures are added. For a chroma-key
    // template that step sets the custom-icon flag in the record on disk, and writing this fresh
    // record afterwards would wipe the flag out.
    tFinderInfo info;
    info.type = layout.layoutType;
    info.creator = kPhotoStationCreator;
    if ((error = writeFinderInfo(temporary.path(), info)) != noErr) {
        reportNotSaved(target, error, "writing the file's type");
        return error;
    }
    // Returns nothing on purpose of the flow: a picture failure is reported inside and the commit
    // still follows.
    addPictures(layout, temporary.path(), target, window);
    if ((error = temporary.commit(target, true)) != noErr) {
        reportNotSaved(target, error, "replacing the file");
        return error;
    }

    FSSpec saved = file;
    (void)myMakeFSSpecFromPath(target, &saved); // else the chosen specification, which names the same file
    const bool firstSave = layout.untitled;
    // An accepted version survives repeated saves; a first save or a version that is not accepted
    // gets the new one. Being set after the commit, it is unaffected by a failed save.
    layout.version = firstSave || !isAcceptedLayoutVersion(layout.version) ? kNewLayoutVersion : layout.version;
    if (firstSave && layout.layoutType == kTemplateFileType) {
        ParamText(nullptr, nullptr, nullptr, nullptr);
        // The file is already in place here, so neither answer can undo the save.
        if (Alert(kNewTemplateSavedAlert) == 1)
            window.OpenOutputCanvasesPanel();
    }
    // No failure can follow this point, so the layout and the caller's flag change together.
    layout.file = saved;
    layout.untitled = false;
    changed = false;
    return noErr;
}
