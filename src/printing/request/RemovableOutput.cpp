// CD and removable-disk output around a print: the output folder is emptied of the pages of an
// earlier print before, and handed on after (to the disc-burning program, or copied to the
// removable volume).
#include "printing/request/GeneralPrintHandler.h"

#include "printing/host/PrintRequestHost.h"
#include "printing/output/DiscBurning.h"
#include "printing/output/FileOutput.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The visible plain files directly in the output folder: what earlier prints wrote there.
// Subfolders, links and hidden items (side files go with their file) are never touched.
std::vector<fs::path> outputFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] != '.' && entry.is_regular_file(error) && !entry.is_symlink(error))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

short emptyOutputFolder(const std::optional<fs::path>& folder) {
    std::error_code error;
    // A folder that is a link could lead anywhere: nothing is deleted through it.
    if (!folder || fs::is_symlink(*folder, error))
        return kPrintFailed;
    for (const fs::path& file : outputFiles(*folder)) {
        std::error_code error;
        fs::remove(file, error);
        fs::remove(file.parent_path() / ("._" + file.filename().string()), error);
    }
    return kPrintDone;
}

} // namespace

short TGeneralPrintHandler::Prepare4WriteCD() {
    const short result = emptyOutputFolder(getCDOutputFolder());
    setCDOffscreen(nullptr);
    return result;
}

short TGeneralPrintHandler::Prepare4WriteFloppy() { return emptyOutputFolder(getFloppyOutputFolder()); }

short TGeneralPrintHandler::FinishWriteCD() {
    const SInt16 slot = slotOfCanvasNumber(getMyPrinterType(), getCurrentCanvasNumber());
    return burnCDFolder(slot) == noErr ? kPrintDone : kPrintFailed;
}

short TGeneralPrintHandler::FinishWriteFloppy() {
    MPrintRequestHost& host = printRequestHost();
    fs::path volume;
    if (!host.FindRemovableVolume(volume))
        return kPrintCancelled;
    const std::optional<fs::path> folder = getFloppyOutputFolder();
    const std::vector<fs::path> files = folder ? outputFiles(*folder) : std::vector<fs::path>{};
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(-1, 9003, Str255("Saving Photo to Floppy Disk or Flash Drive\xC9"), 0);
    OSErr copied = noErr;
    for (const fs::path& file : files) {
        progress->Continue(0);
        const Str255 name = Str255::fromUtf8(file.filename().string());
        if (const OSErr error = vorn::copyFileIntoFolder(file, volume, name.text(), true, nullptr); error != noErr)
            copied = error;
    }
    if (files.empty())
        DisplayFailureMessage("Nothing to copy to the Floppy/PC-Card!");
    const bool ejected = host.EjectRemovableVolume(volume);
    progress->Stop();
    if (!ejected)
        DisplayFailureMessage("An Error Occured while trying to unmount the floppy volume");
    if (files.empty())
        return kPrintFailed;
    if (copied != noErr) {
        DisplayFailureMessage("An ERROR Occurred While Trying to Write to the Floppy Disk or Flash Drive!!!\r\r"
                             "Please Remove the Floppy Disk (or Flash Drive) And Try Again with New Media.");
        return kPrintFailed;
    }
    DisplayNormalMessage("The Photo Has Been Written SUCCESSFULLY to the Floppy Disk or Flash Drive!\r\r"
                         "It is Now Safe to Remove the Media.");
    return kPrintDone;
}
