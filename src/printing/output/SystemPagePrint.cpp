/*
 * Prints a rendered page on a system printer, turned, mirrored and scaled to the paper as the
 * station's preferences ask. The station call reads the stored settings, may run the dialog and
 * save its choices, then hands over to the general call, which prepares a private copy of the page
 * if needed, computes its place and prints. The settings live in a file in the preferences folder,
 * and a shared flag remembers that a print with the dialog has succeeded.
 */
#include "printing/output/SystemPagePrint.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "preferences/general/PreferenceFiles.h"
#include "preferences/printers/OSPrintingScript.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr short kQuarterTurn = 2;
constexpr short kOtherPrinterPictureResolution = 142;

Rect boundsOf(GWorldPtr world) {
    Rect r;
    GetPortBounds(world, &r);
    return r;
}

// A square is not portrait, so it compares as landscape when page and paper are matched.
bool isPortrait(const Rect& r) { return r.right - r.left < r.bottom - r.top; }

// Answers an empty path when there is no preferences folder; saving tests for this and gives up.
fs::path stationPrintRecordFile() {
    const fs::path folder = preferencesFolder();
    return folder.empty() ? fs::path() : folder / kChooserPrefFileName;
}

bool keepStoredSettings(tSystemPrintSettings&) { return true; }

} // namespace

constinit vorn::Installed<tSystemPrintDialog> gSystemPrintDialog{&keepStoredSettings};

Rect placeOnPrinterPage(const Rect& picture, const Rect& page, short pictureResolutionV, short pictureResolutionH,
                        short printerResolutionV, short printerResolutionH) {
    const long pictureWidth = picture.right - picture.left, pictureHeight = picture.bottom - picture.top;
    const long pageWidth = page.right - page.left, pageHeight = page.bottom - page.top;
    const auto wanted = [](long size, short resolution, short printerResolution) {
        // Keeps the physical size: 1200 pixels at 300 on a printer of 600 become 1200 / (300 /
        // 600) = 2400 printer dots. The fraction is cut off, not rounded.
        return static_cast<long>(float(size) / (float(resolution) / float(printerResolution)));
    };
    const long width = wanted(pictureWidth, pictureResolutionH, printerResolutionH);
    const long height = wanted(pictureHeight, pictureResolutionV, printerResolutionV);
    if (width <= pageWidth && height <= pageHeight) {
        const long left = pageWidth - width > 1 ? (pageWidth - width) / 2 : 0;
        const long top = pageHeight - height > 1 ? (pageHeight - height) / 2 : 0;
        // A picture that fits is centred and never enlarged: 2400 by 3600 on a page of 5100 by
        // 6600 gets left 1350 and top 1500. Positions are measured from the page's own corner.
        return Rect{short(top), short(left), short(top + height), short(left + width)};
    }
    // If either side is too large, the resolutions are dropped and the pixels are scaled to the
    // page, with the smaller ratio for both sides to keep the proportions. A picture of 2048 by
    // 1024 at 300 would need 8192 by 4096 dots at 1200. On a page of 4096 by 6144 the ratios are 2
    // and 6, so it becomes 4096 by 2048 with left 0 and top 2048.
    const double scale = std::min(double(pageWidth) / double(pictureWidth), double(pageHeight) / double(pictureHeight));
    const long fittedWidth = static_cast<long>(pictureWidth * scale);
    const long fittedHeight = static_cast<long>(pictureHeight * scale);
    const long left = static_cast<long>((pageWidth - fittedWidth) / 2.0);
    const long top = static_cast<long>((pageHeight - fittedHeight) / 2.0);
    return Rect{short(top), short(left), short(top + fittedHeight), short(left + fittedWidth)};
}

tSystemPrintResult printPageThroughSystem(GWorldPtr page, const tSystemPagePrint& print) {
    if (!page)
        return {kSystemPrintNotRendered, "There is no page to print", 0};
    tSystemPrintPage paper;
    if (tSystemPrintResult result = systemPrintPage(print.settings, paper); result.code != noErr)
        return result;
    const short pictureResolution = print.pictureResolution > 0 ? print.pictureResolution : 300;
    // Owns the turned or duplicated page and releases it on every return, while picture only
    // points at whichever page is to be printed.
    vorn::tOwnedOffscreen copy;
    GWorldPtr picture = page;
    if (print.mayTurn && isPortrait(boundsOf(page)) != isPortrait(paper.page)) {
        copy.reset(rotateGWorld90DegreesDoNotDispose(kQuarterTurn, page));
        if (!copy)
            return {kSystemPrintNotRendered, "The page could not be turned to the paper", 0};
        picture = copy.get();
    }
    if (print.mirror) {
        // Mirroring changes the pixels in place, so it must not touch the caller's page. A turned
        // copy is already private and is used as it is; otherwise a duplicate is made first.
        if (!copy) {
            copy.reset(myDuplicateGWorld(page));
            picture = copy.get();
        }
        if (!copy || !doMirrorTheImageInGWorld(picture))
            return {kSystemPrintNotRendered, "The page could not be mirrored", 0};
    }
    const Rect place = placeOnPrinterPage(boundsOf(picture), paper.page, pictureResolution, pictureResolution,
                                          paper.resolution, paper.resolution);
    return printOnSystemPrinter(print.settings, picture, place, print.waiting);
}

tSystemPrintSettings stationPrintSettings() {
    tSystemPrintSettings settings;
    std::ifstream in(stationPrintRecordFile(), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A stored record replaces all the defaults. Without one, only a positive resolution is taken
    // from the preferences and the other fields keep their defaults.
    if (const std::optional<tSystemPrintSettings> stored = decodePrintRecord(bytes))
        settings = *stored;
    else if (const short resolution = getMyChooserPrefs()->resolution; resolution > 0)
        settings.resolution = resolution;
    return settings;
}

bool saveStationPrintSettings(const tSystemPrintSettings& settings) {
    const fs::path file = stationPrintRecordFile();
    if (file.empty())
        return false;
    // Written beside the real file and renamed onto it, so a failed write leaves the previous
    // settings intact and a reader never meets a half-written record.
    const fs::path temporary = fs::path(file).concat(".new");
    const std::vector<unsigned char> bytes = encodePrintRecord(settings);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing here brings out errors such as a full disk, and also reports an earlier failed
        // open or write. The enclosing block then closes the file before it is renamed.
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    return !error;
}

bool printStationPageThroughSystem(GWorldPtr page, SystemPrintKind kind) {
    const tChooserPreferences& prefs = *getMyChooserPrefs();
    tSystemPagePrint print;
    print.settings = stationPrintSettings();
    const long command = systemPrintCommand(kind, prefs, gDidSelectedChooser);
    if (command == cSystemPrintWithDialog) {
        // Declining the dialog ends the call with false, without a message and with nothing saved.
        if (!gSystemPrintDialog.get()(print.settings))
            return false;
        // Saved before printing, so the choices survive even if the print itself fails. A failed
        // save is only logged, because the settings in memory are enough for this page.
        if (!saveStationPrintSettings(print.settings))
            writeToLogFile("The system print settings chosen could not be kept; they hold for this print only.");
    }
    print.settings.jobName = "Vorn-2000 Composite Page";
    print.mirror = prefs.mirror != 0;
    print.mayTurn = prefs.turnToPage != 0;
    // The canvas resolution counts only while the station prints through the system and the value
    // is positive. With any other printer type, a canvas of 300 is still placed as 142.
    const short canvasResolution = getChooserCanvas()->resolution;
    print.pictureResolution = getMyPrinterType() == kSystemPrintingPrinterType && canvasResolution > 0
                                  ? canvasResolution
                                  : kOtherPrinterPictureResolution;
    const tSystemPrintResult result = printPageThroughSystem(page, print);
    if (result.code != noErr) {
        writeToLogFile(result.reason.c_str());
        DisplayFailureMessage(("The page was not printed: " + result.reason + ".").c_str());
        return false;
    }
    // Set only after a successful print, so a declined dialog or a failed print leaves the flag as
    // it was for the next systemPrintCommand call.
    if (command == cSystemPrintWithDialog)
        gDidSelectedChooser = true;
    // Runs only from the installed program folder, never from a folder others may write to.
    (void)runPrinterScriptAfterSystemPrint();
    return true;
}
