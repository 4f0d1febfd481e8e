/*
 * Turns the counts of one program into a tab-separated text file. createReport makes sure both
 * count records can be read, asks the operator for a place and passes it to writeReportFile, which
 * reads the records afresh, has printCountReportText build the lines and writes the file. The
 * spooler flag runs through all of it and decides whose counts are read, whether the canvas column
 * is filled and how the proposed name ends.
 */
#include "printing/log/PrintCountReport.h"

#include "platform/files/FileTypes.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "printing/counts/PrintCountFile.h"
#include "printing/log/PrintLog.h"
#include "settings/PrinterTypes.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/DateTimeTexts.h"

namespace {

constexpr const char* kCountReadFailedMessage = "An unexpected error occured in getPrintCount";

} // namespace

std::string printCountReportText(const tPrintQuantityInfo& cumulative, const tPrintQuantityInfo& today,
                                 ConstStr255Param dateText, bool spooler) {
    const std::string date = Str255::fromPascal(dateText).toUtf8();
    std::string text;
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        for (SInt16 slot = 1; slot < kPrintCountCanvasSlots; ++slot) {
            const UInt32 total = getPrinterCanvasCount(cumulative, type, slot);
            // The cumulative count alone decides whether a line appears, so a canvas with 12 in
            // all and none today is still listed, with 0 and 12.
            if (total == 0)
                continue;
            // For the spooler the canvas field is empty but keeps its tab, so the later columns
            // stay in place.
            text += date + '\t' + getStringFromPrinterType(type).toUtf8() + '\t' +
                    (spooler ? std::string() : getCanvasString(type, slot).toUtf8()) + '\t' +
                    std::to_string(getPrinterCanvasCount(today, type, slot)) + '\t' + std::to_string(total) + '\r';
        }
    }
    return text;
}

Str255 printCountReportDefaultName(bool spooler) {
    return Str255(std::string(getCurrentDateString(kDateShortLocal).text()) + (spooler ? " - Processor" : " - Vorn-X"));
}

OSErr writeReportFile(const std::filesystem::path& file, bool spooler) {
    tPrintQuantityInfo cumulative;
    tPrintQuantityInfo today;
    if (getPrintCount(&cumulative, spooler, false) != noErr || getPrintCount(&today, spooler, true) != noErr) {
        DisplayFailureMessage(kCountReadFailedMessage);
        return ioErr;
    }
    const std::string text = printCountReportText(cumulative, today, getCurrentDateString(kDateShortLocal), spooler);
    const OSErr written =
        writeFileAtomically(file, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    if (written != noErr)
        return written;
    tFinderInfo info;
    info.type = fourCC("TEXT");
    info.creator = fourCC("KUVz");
    (void)writeFinderInfo(file, info); // the report is written; its type only serves the Finder
    return noErr;
}

bool createReport(bool spooler) {
    tPrintQuantityInfo record;
    // Read before the dialog so that the operator is not asked for a place when the counts cannot
    // be read; the contents are dropped.
    if (getPrintCount(&record, spooler, false) != noErr || getPrintCount(&record, spooler, true) != noErr) {
        DisplayFailureMessage(kCountReadFailedMessage);
        return false;
    }
    tSaveFileRequest request;
    request.title = "Save";
    request.proposedName = printCountReportDefaultName(spooler).toUtf8();
    const tFileDialogAnswer place = chooseWhereToSave(request);
    if (!place)
        return false;
    return writeReportFile(*place, spooler) == noErr;
}
