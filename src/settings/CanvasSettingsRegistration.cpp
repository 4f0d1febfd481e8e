/*
 * Describes three settings records, each with a key and functions to make its value, take a stored
 * one and set factory values, and passes them to the settings registry. The canvas record works on
 * one printer type's table at a time, while the other two stream global values. The read and write
 * functions at the end build the same descriptions afresh for each call, so registered and direct
 * access follow the same rules.
 */
#include "settings/CanvasSettingsRegistration.h"

#include "platform/streams/CStream_AC.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasStream.h"
#include "settings/FactoryCanvases.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsRegistry.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kGeneralDefaultsKey = "generalDefaultsPref";
constexpr std::string_view kUsePrinterKey = "usePrinterDefaultsPref";

bool noReviewWindowOpen() { return false; }

std::string canvasArrayReason(const tCanvasArrayReadResult& result) {
    switch (result.problem) {
    case tCanvasArrayProblem::none:
        return {};
    case tCanvasArrayProblem::notAnArray:
        return "it is one value where a list of 40 canvases belongs";
    case tCanvasArrayProblem::wrongEntryCount:
        return "it holds " + std::to_string(result.entryCount) + " canvases instead of 40";
    case tCanvasArrayProblem::entryTooLong:
        return "canvas " + std::to_string(result.slot) + " is longer than a canvas";
    case tCanvasArrayProblem::entryUnreadable:
        return "canvas " + std::to_string(result.slot) + " is short or damaged";
    }
    // Reached only by a problem value that none of the cases names.
    return "it cannot be read";
}

tSettingsRecord canvasesRecord() {
    tSettingsRecord record;
    // The trailing space is part of the key; without it the record would go by a different key.
    record.key = "OutputCanvases ";
    record.makeValue = [](int type) -> tDefaultsValue { return makeStoredCanvasArray(canvasTableOf(SInt16(type))); };
    // All or nothing: a refused array leaves every slot as it was.
    record.takeValue = [](const tDefaultsValue& value, int type) {
        return canvasArrayReason(readStoredCanvasArray(value, canvasTableOf(SInt16(type))));
    };
    record.setFactory = [](int type) { resetCanvasesToStartupFactory(SInt16(type)); };
    return record;
}

tSettingsRecord usePrinterRecord() {
    return streamedSettingsRecord(
        kUsePrinterKey, [](CStream_AC& stream, int) { stream.WriteBytes(gUsePrinter, sizeof gUsePrinter); },
        [](CStream_AC& stream, int) {
            // The flags are read into a local array first, so gUsePrinter is overwritten only once
            // ReadBytes has returned.
            UInt8 flags[kUsePrinterFlagCount];
            stream.ReadBytes(flags, sizeof flags);
            std::copy(std::begin(flags), std::end(flags), gUsePrinter);
        },
        [](int) { setUsePrinterFactoryValues(); });
}

tSettingsRecord generalDefaultsRecord() {
    tSettingsRecord record = streamedSettingsRecord(
        kGeneralDefaultsKey,
        [](CStream_AC& stream, int) {
            stream.WriteInteger(getMyPrinterType());
            stream.WriteInteger(getCurrentCanvasNumber());
        },
        [](CStream_AC& stream, int) {
            // The order must match the writer above: printer type, then canvas number. Both are
            // read before the review check, so the stream is consumed either way.
            const SInt16 printerType = stream.ReadInteger();
            const SInt16 canvasNumber = stream.ReadInteger();
            // A running review keeps its printer and canvas.
            if (gReviewWindowOpenQuery.get()())
                return;
            setMyPrinterType(printerType);
            setCurrentCanvasNumber(canvasNumber);
        },
        [](int) {
            // Nor does the factory pass before a read take them from it.
            if (gReviewWindowOpenQuery.get()())
                return;
            setMyPrinterType(kNoPrinterChosen);
            setCurrentCanvasNumber(1);
        });
    // A printer type outside the tables would choose no table at all; refuse it.
    record.takeValue = [take = record.takeValue](const tDefaultsValue& value, int number) -> std::string {
        // The lambda's capture copies the streamed takeValue before the assignment replaces it, so
        // the call to take below reaches the old function and not this one.
        const tDefaultsData* data = std::get_if<tDefaultsData>(&value);
        if (data != nullptr && data->size() >= 2) {
            // The printer type is the first integer in the data, low byte first: bytes 5 and 0
            // give 5, bytes 0 and 1 give 256. Data under two bytes, or a value of another kind,
            // skips this check and goes straight to take.
            const SInt16 printerType = SInt16(UInt16((*data)[0]) | UInt16((*data)[1]) << 8);
            if (!isPrinterTypeNumber(printerType))
                return "printer type " + std::to_string(printerType) + " does not exist";
        }
        return take(value, number);
    };
    return record;
}

} // namespace

void registerCanvasSettings() {
    registerSettingsRecord(canvasesRecord());
    registerSettingsRecord(usePrinterRecord());
    registerSettingsRecord(generalDefaultsRecord());
}

// Until another query is installed, the answer is that no review is open, so reads and factory
// values take effect. constinit has it ready before any dynamic initialisation runs.
constinit vorn::Installed<tReviewWindowOpenQuery> gReviewWindowOpenQuery{noReviewWindowOpen};

void myWriteOutputCanvases(bool synchronize) { writeSettingsRecord(canvasesRecord(), synchronize); }
void myReadOutputCanvases() { readSettingsRecord(canvasesRecord()); }

void myReadOutputCanvasesForPrinter(short printerType) {
    // Type 0 is left out because it shares the table of type 1, so reading its record would
    // overwrite that printer's canvases.
    if (hasCanvasTable(printerType) && printerType != kNoPrinterChosen)
        readSettingsRecordNumber(canvasesRecord(), printerType);
}

void myWriteUsePrinterDefaultsPref(bool synchronize) { writeSettingsRecord(usePrinterRecord(), synchronize); }
void myReadUsePrinterDefaultsPref() { readSettingsRecord(usePrinterRecord()); }

void myWriteGeneralDefaultsPref(bool synchronize) { writeSettingsRecord(generalDefaultsRecord(), synchronize); }
void myReadGeneralDefaultsPref() { readSettingsRecord(generalDefaultsRecord()); }
