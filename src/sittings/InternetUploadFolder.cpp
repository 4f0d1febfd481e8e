/*
 * Saves the handler's images as JPEG files in subfolders of the internet upload folder.
 * SaveAllToInternetUploadFolder walks the list and calls SaveFileToInternetUploadFolder for each
 * position, which picks the subfolder and then either copies the file or has the full-size picture
 * cut and encoded. A false result ends the walk; an image that could not be saved is reported to
 * the operator and still gives true. The two share the progress window and the handler's overwrite
 * flag, which is set before the walk and can be cleared by the operator's answer at the first
 * image.
 */
#include "sittings/InternetUploadFolder.h"

#include "imaging/CropToSize.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/Catalogue.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/EventThread.h"
#include "platform/toolbox/Joined.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <string>
#include <utility>

namespace {

constexpr short kMostSubfolderName = 31;

bool folderHoldsFiles(const FSSpec& folder) {
    // parID is the folder's own id here, and the null name asks for the entry of the folder
    // itself; its valence is the number of items to go through, counted from 1.
    tCatalogEntry self;
    if (getCatalogEntry(folder.vRefNum, folder.parID, nullptr, &self) != noErr)
        return false;
    for (SInt32 index = 1; index <= SInt32(self.valence); ++index) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &entry) == noErr && !isFolderEntry(entry) &&
            !isInvisibleEntry(entry))
            return true;
    }
    return false;
}

bool itemExists(const FSSpec& folder, const Str255& name) {
    tCatalogEntry entry;
    return getCatalogEntry(folder.vRefNum, folder.parID, name, &entry) == noErr;
}

// By content only: a file typed or named as JPEG that holds anything else is converted, never
// copied under a ".jpg" name.
bool isJPEGFile(const TImageFileObject& image) {
    FSSpec file = image.GetFileSpec();
    return CheckIfJPEGFile(&file);
}

// The image at full size: read on the event thread, as the handler is the event thread's.
vorn::tOwnedOffscreen fullSizeImage(TVORNFileHandler& handler, short position) {
    // GetFullSizeImage delivers the current image, so the position has to be set first. The
    // handler is left on that image afterwards.
    handler.SetCurrentImage(position);
    return vorn::tOwnedOffscreen(handler.GetFullSizeImage());
}

// Cut to the upload size when the settings ask and written as JPEG.
bool writeUploadImage(vorn::tOwnedOffscreen image, const Str255& target, FSSpec* written) {
    const tInternetUploadPrefs& prefs = *getMyInternetUploadPrefs();
    if (image && prefs.resizeForUpload != 0) {
        // A Point holds the vertical value first, hence height before width.
        const Point size{prefs.uploadHeight, prefs.uploadWidth};
        image = vorn::tOwnedOffscreen(cropGWorldToNewSize(image.get(), size, getMyResizePrefs()->reduceResampling));
    }
    // A null image, from a failed read or a failed cut, is reported as not written.
    return image && SaveAsJPEGFile(target, image.get(), written, true);
}

void tellNotSaved(const Str255& name) {
    const std::string text = joined("\"", name.toUtf8(), "\" could not be saved to the internet upload folder.");
    DisplayFailureMessage(text.c_str());
}

void tellNoUploadFolder() {
    DisplayFailureMessage("The internet upload folder cannot be found: nothing was saved for upload.");
}

} // namespace

bool findInternetUploadFolder(FSSpec& folder) {
    const tFolderFSSpec& upload = getMyInternetUploadPrefs()->uploadFolder;
    FSSpec ordinary;
    ordinary.vRefNum = upload.volume;
    ordinary.parID = upload.parent;
    ordinary.name = upload.name;
    // The settings name the folder by its parent; FolderInside gives the form whose parID is the
    // folder itself, which the caller needs to create subfolders in it. `folder` is written only
    // on success.
    const std::optional<FSSpec> inside = FolderInside(ordinary);
    if (upload.name.length() == 0 || !inside)
        return false;
    folder = *inside;
    return true;
}

bool SaveFileToInternetUploadFolder(TVORNFileHandler& handler, short position) {
    FSSpec upload;
    const TImageFileObject* image = handler.GetImage(position);
    // A position without an image is passed over, so the walk goes on.
    if (!image)
        return true;
    if (!findInternetUploadFolder(upload)) {
        tellNoUploadFolder();
        return false;
    }
    const Str255 fileName = image->GetFileName();
    const Str255 holder = image->GetFolderName();
    // The image's own folder name is used when it has 1 to 31 characters; an empty name or one of
    // 32 gives way to the custom folder name.
    const Str255 subfolderName =
        holder.length() >= 1 && holder.length() <= kMostSubfolderName ? holder : Str255(getCustomFolderName().text());
    FSSpec subfolder;
    if (createNewFolder(subfolderName, upload.vRefNum, upload.parID, &subfolder) != noErr || subfolder.parID == -1) {
        tellNotSaved(fileName);
        return true;
    }
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.SetText1(fileName);

    // Asked at the first image only, because later on the subfolder may hold files this very run
    // has saved. Answer 2 ends the run, 3 keeps files already there, and any other lets them be
    // replaced.
    if (position == 1 && folderHoldsFiles(subfolder)) {
        progress.StopIdling();
        ParamText(subfolderName, nullptr, nullptr, nullptr);
        const short answer = Alert(kUploadFolderHoldsFilesAlert);
        if (answer == 2)
            return false;
        if (answer == 3)
            handler.SetOverwriteUploads(false);
        progress.StartIdling();
    }
    const Str255 target(std::string(getBaseNameFromName(fileName).text()) + ".jpg");
    progress.SetText3(fileName);
    progress.SetText5(target);
    // Keeping an existing file is not a failure: the image is skipped without a message.
    if (!handler.GetOverwriteUploads() && itemExists(subfolder, target))
        return true;

    FSSpec written = subfolder;
    bool saved = false;
    // The copying, cutting and encoding run off the event thread, which keeps the progress
    // window's Stop answering.
    if (isJPEGFile(*image) && getMyInternetUploadPrefs()->resizeForUpload == 0) {
        const FSSpec source = image->GetFileSpec();
        written.parID = subfolder.parID;
        written.name = Str63(target.text());
        // Reached only when replacing is allowed or the name is free.
        vorn::runOffEventThread([&] { saved = doCopyTheFile(&source, &written, true) == noErr; });
    } else {
        // The picture is read here, before the work leaves the event thread, and its ownership
        // moves into the encoding step.
        vorn::tOwnedOffscreen full = fullSizeImage(handler, position);
        vorn::runOffEventThread([&] { saved = writeUploadImage(std::move(full), target, &written); });
    }
    if (!saved)
        tellNotSaved(fileName);
    return true;
}

void SaveAllToInternetUploadFolder(TVORNFileHandler& handler) {
    FSSpec upload;
    // Looked up before the window opens, so a missing folder gives one message and no progress.
    // Each image looks it up again, so a folder lost midway ends the walk.
    if (!findInternetUploadFolder(upload)) {
        tellNoUploadFolder();
        return;
    }
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    const long count = handler.GetNumberOfFiles();
    progress.Start(-1, kUploadProgressWindow, Str255("Saving files to the internet upload folder\xC9"), 0);
    progress.SetValue1(1);
    progress.SetValue2(count);
    // Set anew for each run, so that an earlier answer to keep existing files does not carry over.
    handler.SetOverwriteUploads(true);
    for (long position = 1; position <= count; ++position) {
        progress.SetValue1(position);
        if (!SaveFileToInternetUploadFolder(handler, short(position)))
            break;
        const bool stopAsked = progress.Continue(1);
        if (stopAsked || checkForCmdDot() || progress.WasPaused()) {
            progress.ResetPause();
            progress.StopIdling();
            // Only answer 1 ends the walk, and images already saved stay. Otherwise the stop
            // request has to be cleared, or the next image would bring up the same question.
            if (Alert(kStopUploadAlert) == 1)
                break;
            progress.ClearStopRequest();
            progress.StartIdling();
        }
    }
    // Each way out of the loop leads here, so the window also closes after a break.
    progress.Stop();
}
