#pragma once
// The four print-to-file sets (printer types 25 to 28): per set one entry for the printer
// default and one per canvas slot, saying which of the spooler's output folders receives the
// files and how. Four global records, one per set.

#include "platform/streams/MStreamable_AC.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/PrintToFileRecords.h"
#include "settings/PrinterTypes.h"

inline constexpr int kPrintToFileSetCount = 4;

// The set record of printer type 25 to 28; null for any other type.
tPrint2FileSetPref* getMyPrint2FileSetPref(short printerType);

// Zeroes the entry and gives it the set's own output folder (printer type minus 24). True.
bool setMyPrintToFileItemPrefToFactoryDefaults(tPrint2FileItem* item, short printerType);
// Zeroes the record and gives each entry its factory values. False for a null record.
bool setMyPrint2FileSetPrefToFactoryDefaults(tPrint2FileSetPref* record, short printerType);

// The first slot 1 to 40 whose canvas in the type's canvas table has exactly this name; 0 when
// none has it or the type is not a set.
short findCanvasNameInPrint2FileSetList(ConstStr255Param name, short printerType);

// The entry a job of the type and canvas slot carries: the slot's entry, or entry 0 for a slot
// outside 1 to 40. Null for a type that is not a set.
const tPrint2FileItem* print2FileItemForCanvas(short printerType, short slot);

// The two subfolder naming words of an older settings file hold 0 or 1; the older program
// left them in little-endian order, where a big-endian reading sees 256 for 1. Such a word is
// put back, so files of both orders read right.
void repairPrint2FileNamingWords(tPrint2FileSetPref& record);

// The stored order of "print2FileSetPrefs " and the set number: per entry the five words and
// its reserved bytes, then the record's reserved bytes.
class tPrintToFileWriteClass : public MStreamable_AC {
public:
    // Selects set 1 to 4; any other number selects nothing and answers false.
    bool SetPrinter(short set);
    tPrint2FileSetPref* record() const { return fRecord; }

    void WriteTo(CStream_AC* stream) const override;
    void ReadFrom(CStream_AC* stream) override;

private:
    tPrint2FileSetPref* fRecord = nullptr;
};
