/*
 * Keeps one settings record for each Mitsubishi model and moves it to and from a stream. A printer
 * type is first turned into a model index, and that index chooses the record, the defaults key and
 * the factory values. Both lookups fall back to the 9000, so they give a usable record for any
 * number. Writing and reading go through the same fields in the same order, and a change to one
 * must be made in the other.
 */
#include "preferences/printers/MitsubishiSettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>

tMitsubishiSettings gMitsubishi9550Settings;
tMitsubishiSettings gMitsubishi3020DAUSettings;
tMitsubishiSettings gMitsubishi3020Settings;
tMitsubishiSettings gMitsubishi9000Settings;
tMitsubishiSettings gMitsubishiSettings;
tMitsubishiSettings gMitsubishi9800Settings;
tMitsubishiSettings gMitsubishi3800Settings;

namespace {

// Only the fields that differ between models are listed; the setter gives all models quantity 1
// and leaves the other fields zero.
struct tMitsubishiFactory {
    SInt16 density;
    SInt16 sharpness;
    SInt16 printMode;
    SInt16 laminate;
    SInt16 gamma;
    SInt16 printMode2;
};

// By model index 1 to 7.
constexpr tMitsubishiFactory kFactory[kMitsubishiModelCount] = {
    {2, 5, 1, 2, 0, 1}, // 9550
    {1, 1, 0, 2, 2, 0}, // 3020 DAU
    {1, 1, 0, 2, 2, 0}, // 3020
    {2, 5, 1, 2, 0, 0}, // 9000
    {1, 2, 1, 0, 0, 0}, // generic
    {2, 5, 1, 2, 0, 1}, // 9800
    {0, 1, 1, 0, 0, 0}, // 3800
};

} // namespace

tMitsubishiSettings* getMyMitsubishiPrinterPrefs(short index) {
    switch (index) {
    case 1:
        return &gMitsubishi9550Settings;
    case 2:
        return &gMitsubishi3020DAUSettings;
    case 3:
        return &gMitsubishi3020Settings;
    case 5:
        return &gMitsubishiSettings;
    case 6:
        return &gMitsubishi9800Settings;
    case 7:
        return &gMitsubishi3800Settings;
    // Index 4 has no case of its own and arrives here with the unlisted ones, so the result is
    // never null.
    default:
        return &gMitsubishi9000Settings;
    }
}

short mitsubishiModelOfPrinterType(short printerType) {
    switch (printerType) {
    case 31:
        return 1;
    case 36:
        return 2;
    case 32:
        return 3;
    case 23:
        return 5;
    case 43:
        return 6;
    case 44:
        return 7;
    // Type 11 belongs here too: it is the 9000, and unlisted types share its index.
    default:
        return 4;
    }
}

std::string_view mitsubishiPrinterPrefKey(short printerType) {
    static constexpr std::string_view kKeys[kMitsubishiModelCount] = {
        "Mitsu9550Prefs", "Mitsu3020DAUPrefs", "Mitsu3020Prefs", "Mitsu90009500Prefs",
        "Mitsu8000Prefs", "Mitsu9800Prefs",    "Mitsu3800Prefs"};
    // The model index is always 1 to 7, so the subscript stays in range. The keys stand in model
    // order, not in that of kMitsubishiPrinterTypes: type 23 is model 5 and takes kKeys[4],
    // "Mitsu8000Prefs".
    return kKeys[mitsubishiModelOfPrinterType(printerType) - 1];
}

bool setMyMitsubishiPrinterPrefToFactoryDefaults(tMitsubishiSettings* record, short index) {
    if (record == nullptr)
        return false;
    *record = tMitsubishiSettings{};
    // The range is tested after the clearing, so an unlisted index still succeeds but leaves
    // quantity 0, which printQuantityOf reads as 1.
    if (index < 1 || index > kMitsubishiModelCount)
        return true;
    const tMitsubishiFactory& factory = kFactory[index - 1];
    record->quantity = 1;
    record->densityChoice = factory.density;
    record->sharpnessChoice = factory.sharpness;
    record->printModeChoice = factory.printMode;
    record->laminateChoice = factory.laminate;
    record->gammaChoice = factory.gamma;
    record->printMode2Choice = factory.printMode2;
    return true;
}

// These lower bounds are not the factory values. A generic record fresh from the factory setter
// has laminate 0, second print mode 0 and colour mode 0; after this call they are 2, 1 and 1.
// Density, sharpness and gamma are not touched.
bool validateMyMitsubishiPrinterPrefs(tMitsubishiSettings* record) {
    if (record == nullptr)
        return false;
    if (record->quantity < 1)
        record->quantity = 1;
    if (record->laminateChoice < 1)
        record->laminateChoice = 2;
    if (record->printMode2Choice < 1)
        record->printMode2Choice = 1;
    if (record->colorModeChoice < 1)
        record->colorModeChoice = 1;
    return true;
}

SInt16 printQuantityOf(const tMitsubishiSettings& record) { return std::max<SInt16>(1, record.quantity); }

void TMitsubishiPrinterPrefObj::WriteRecord(CStream_AC* stream, const tMitsubishiSettings& record) const {
    if (stream == nullptr)
        Failure(paramErr, 0);
    // The order of this list is the stored format; moving a name changes what older stored data
    // means.
    for (SInt16 word : {record.quantity, record.densityChoice, record.sharpnessChoice, record.coefficientChoice,
                        record.offsetChoice, record.printModeChoice, record.spareWord})
        stream->WriteInteger(word);
    // Only the low 16 bits survive: 70000 is written as 4464, and 40000 comes back as -25536.
    for (SInt32 value : record.spareLongs)
        stream->WriteInteger(SInt16(value));
    stream->WriteInteger(record.spareWord2);
    stream->WriteInteger(record.laminateChoice);
    WriteToUpdColorAdjustInfo(stream, record.colorAdjust);
    stream->WriteInteger(record.printMode2Choice);
    stream->WriteInteger(record.mirror);
    stream->WriteInteger(record.colorModeChoice);
    stream->WriteInteger(record.gammaChoice);
    stream->WriteBytes(record.reserved, sizeof record.reserved);
}

void TMitsubishiPrinterPrefObj::ReadRecord(CStream_AC* stream, tMitsubishiSettings& record) {
    if (stream == nullptr)
        Failure(paramErr, 0);
    // The list holds pointers so that each word lands in the record at once; if the stream fails
    // midway, the fields before that point already have their new values.
    for (SInt16* word : {&record.quantity, &record.densityChoice, &record.sharpnessChoice, &record.coefficientChoice,
                         &record.offsetChoice, &record.printModeChoice, &record.spareWord})
        *word = stream->ReadInteger();
    for (SInt32& value : record.spareLongs)
        value = stream->ReadInteger();
    record.spareWord2 = stream->ReadInteger();
    record.laminateChoice = stream->ReadInteger();
    ReadFromUpdColorAdjustInfo(stream, record.colorAdjust);
    record.printMode2Choice = stream->ReadInteger();
    record.mirror = stream->ReadInteger();
    record.colorModeChoice = stream->ReadInteger();
    record.gammaChoice = stream->ReadInteger();
    stream->ReadBytes(record.reserved, sizeof record.reserved);
}

// A failure while writing reaches the caller, unlike one in ReadDataFrom.
void TMitsubishiPrinterPrefObj::WriteDataTo(CStream_AC* stream, short printerType) const {
    WriteRecord(stream, *getMyMitsubishiPrinterPrefs(mitsubishiModelOfPrinterType(printerType)));
}

// Reads straight into the global record and takes the values as stored; the repair in
// validateMyMitsubishiPrinterPrefs is a separate call. Exceptions other than TFailure pass
// through.
void TMitsubishiPrinterPrefObj::ReadDataFrom(CStream_AC* stream, short printerType) {
    try {
        ReadRecord(stream, *getMyMitsubishiPrinterPrefs(mitsubishiModelOfPrinterType(printerType)));
    } catch (const TFailure&) {
        // Stored data that ends early keeps what was read; the store is not told.
    }
}
