#pragma once
// The outputs that make files instead of paper: the CD folder (printer type 22) that the
// disc-burning program burns, the removable-disk folder (type 4) and the print-to-file folder
// (type 17). Each either copies the sitting's image files as they are or saves the rendered
// page; the print handlers of these types call these operations from PrepareForPrint and
// DoPrint.
//
// Every file's name is claimed before the file is written (created empty and exclusively, then
// the finished file renamed onto it), so a writer beside this one in the folder — the spooler,
// the next page — never gets the same name and no file is written over. Counted names are
// "<name>_<n><extension>" from 1 up, passing over numbers the folder holds in any padding.
//
// Counting follows what really happened: a count is added for each copy or page that was
// written, never for one that failed; failures are reported through the message path, and an
// output that wrote nothing answers an error rather than success.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/PrinterTypes.h"

#include <filesystem>
#include <optional>

class TVORNFileHandler;
struct tNewCanvasSizesVersion14;
struct tSaveFilePref;

inline constexpr SInt16 kCopyImageFilesFileType = 1;
inline constexpr const char* kFloppyFolderName = "Floppy Folder \xC4"; // "ƒ" in Mac OS Roman
inline constexpr const char* kCanNotPreviewMessage = "Can not do a preview!";
inline constexpr const char* kSaveFailedMessage = "An error occured while trying to save the file!";
inline constexpr const char* kNoImageInSittingMessage = "There is NO image in the Thumbnail Window?????";
inline constexpr const char* kNothingToCopyMessage = "No image was chosen for this canvas: nothing was copied.";
inline constexpr const char* kOrderSentMessage = "Order has been sent!";

// What one print of these outputs works on.
struct tOutputRequest {
    TVORNFileHandler* sitting = nullptr;
    const tNewCanvasSizesVersion14* canvas = nullptr;
    SInt16 canvasSlot = 0;  // slot of the canvas in its printer type's table (counts)
    SInt16 imageNumber = 0; // the chosen image (fill mode 1 and the removable disk)
    SInt16 quantity = 1;    // print quantity, taken as at least 1
    bool preview = false;
};

// What an output did.
struct tOutputResult {
    long filesWritten = 0;
    long filesFailed = 0;
    OSErr error = noErr; // the first failure; noErr when every file was written
    // 0 when at least one file was written and none failed; -1 otherwise.
    short printResult() const { return filesWritten > 0 && filesFailed == 0 && error == noErr ? 0 : -1; }
};

// The output folders, created when missing: the CD folder (named by the CD-write settings) and
// "Floppy Folder ƒ" in the miscellaneous folder; the print-to-file folder of its settings.
// Nothing when the folder cannot be found or made.
std::optional<std::filesystem::path> getCDOutputFolder();
std::optional<std::filesystem::path> getFloppyOutputFolder();
std::optional<std::filesystem::path> getPrintToFileOutputFolder();

// Turns the page when the rotate switch is set and its orientation differs from the wanted one
// (1 landscape, 2 portrait); answers the page to go on with (the old one disposed when turned).
GWorldPtr rotatePageForOutput(GWorldPtr page, SInt16 rotate, SInt16 wantedOrientation, SInt16 direction);

// --- CD (printer type 22) ---
// Copying mode (the entry's file type 1): copies the images the canvas's fill mode chooses,
// each `quantity` times under free names, counting kind 7 per copy written. Fill mode 2 or 3
// without the repeat flag copies nothing and says so. A preview is refused.
tOutputResult copyImageFilesToCD(const tOutputRequest& request, const tSaveFilePref& entry);
// Saves the rendered page `quantity` times in the entry's file type, counting kind 7 per page
// written; a copy of the first page written for the current CD becomes the kept CD page. The
// page may be replaced by its turned form; the caller keeps (and disposes of) it.
tOutputResult savePageToCD(const tOutputRequest& request, const tSaveFilePref& entry, GWorldPtr& page);

// --- Removable disk (printer type 4); never counted ---
tOutputResult copyImageFileToFloppy(const tOutputRequest& request, const tSaveFilePref& entry);
tOutputResult savePageToFloppy(const tOutputRequest& request, const tSaveFilePref& entry, GWorldPtr& page);

// --- Print to file (printer type 17) ---
// Naming method 4: copies the chosen image once under the order name and counts kind 5 with
// the quantity when the copy was written; a failed copy is reported and not counted, and the
// caller must not report the order as sent.
tOutputResult sendOrderToPrintToFile(const tOutputRequest& request);
// Saves the rendered page `quantity` times into the print-to-file folder, counting kind 3 per
// page written. The page may be replaced by its turned form; the caller keeps it.
tOutputResult savePageToPrintToFile(const tOutputRequest& request, GWorldPtr& page);

// --- The kept CD page, shown when the disc's report arrives ---
// Without a page: dispose of the kept one. With a page while one is kept: dispose of the new
// one. Otherwise keep it.
void setCDOffscreen(GWorldPtr page);
GWorldPtr getCDOffscreen();
