/*
 * Prints a list of yearbook photos, one job each, through the print-to-file printer. The photos go
 * into the handler's file list, the operator's confirmation and the canvas are checked, and only
 * then are the print settings changed and the jobs run by image number. These settings are shared
 * with the rest of the program, so the order of setting, printing and putting back matters.
 */
#include "school/YearbookPrinting.h"

#include "platform/files/FileSpecs.h"
#include "preferences/general/InputSettings.h"
#include "preferences/printers/PrintToFileNames.h"
#include "printing/request/GeneralPrintHandler.h"
#include "school/StudentDatabaseChecks.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr short kNormalMethod = 1;
constexpr short kFollowingPhotoMethod = 2;
constexpr short kFirstPhotoMethod = 3;

// Lists the photos whoever their student is: in school photography the handler would take only
// the current student's files.
void listPhotos(TVORNFileHandler& handler, const std::vector<std::filesystem::path>& photos) {
    // A reference into the live settings: the mode is really switched off while the files are
    // added, and has to be put back afterwards.
    SInt16& schoolMode = getMyInputPrefs()->schoolPhotographyMode;
    const SInt16 savedMode = schoolMode;
    schoolMode = 0;
    for (const std::filesystem::path& photo : photos) {
        FSSpec spec;
        if (myMakeFSSpecFromPath(photo, &spec) == noErr)
            (void)handler.AddFileToList(spec);
    }
    schoolMode = savedMode;
}

} // namespace

YearbookPrint printYearbookPhotos(TVORNFileHandler& handler, const std::vector<std::filesystem::path>& photos,
                                  const std::string& folderName, short canvasSlot) {
    handler.ClearFileList();
    listPhotos(handler, photos);
    // Counted from the handler, not from the photos given, because a photo without a file spec is
    // not added; image numbers run from 1 to this count.
    const long count = handler.GetNumberOfFiles();
    if (count == 0) {
        DisplayFailureMessage("No files in this folder were tagged as yearbook photo");
        return YearbookPrint::noPhotos;
    }
    if (!confirmDatabaseWindow()) {
        handler.ClearFileList();
        return YearbookPrint::notConfirmed;
    }
    tNewCanvasSizesVersion14 canvas;
    if (!getMyCanvas(kPrintToFilePrinterType, canvasSlot, &canvas) || !canvas.inUse) {
        DisplayFailureMessage("The yearbook canvas of the print-to-file printer is not set up…");
        handler.ClearFileList();
        return YearbookPrint::noCanvas;
    }
    // Works on a copy, so the fields not set here keep their values when it is stored.
    tSpecialPrintToFilePref special = *getMySpecialPrintToFilePref();
    special.predefinedStringsFlag = 1;
    special.yearbookFolderName = Str31::fromUtf8(folderName);
    special.yearbookWord = 1;
    setMySpecialPrintToFilePref(&special);

    const SInt16 printerType = getMyPrinterType();
    setMyPrinterType(kPrintToFilePrinterType);
    bool printed = true;
    {
        // The inner block ends the request's life before the method and printer type are put back.
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Canvas, false, false);
        for (long n = 1; n <= count && printed; ++n) {
            // Three photos print with the methods 3, 2, 2; the first failed job ends the loop.
            setMySpecialPrintToFileMethod(n == 1 ? kFirstPhotoMethod : kFollowingPhotoMethod);
            request.SetImageNumberToPrint(short(n));
            request.SetCanvasToPrint(&canvas, kPrintToFilePrinterType);
            printed = request.Print() == kPrintDone;
        }
    }
    setMySpecialPrintToFileMethod(kNormalMethod);
    setMyPrinterType(printerType);
    handler.ClearFileList();
    return printed ? YearbookPrint::printed : YearbookPrint::failed;
}
