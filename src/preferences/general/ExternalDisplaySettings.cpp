/*
 * Keeps the settings of the extra displays in one global record and supplies their factory values
 * and stored form. The reset builds each caption stamp through one helper and leaves a few fields
 * untouched, so its result depends partly on what the record held before. The write and read
 * functions walk the record in the same order and leave the stamps to the stamp routines.
 */
#include "preferences/general/ExternalDisplaySettings.h"

#include "platform/streams/CStream_AC.h"

#include <algorithm>

namespace {

tExternalVideoPrefStruct gExternalVideoPref;

// The hide-extension flag (the second option) is left as it was.
void setStampFactory(tMonitorStamp& stamp, SInt16 captionKind) {
    stamp.useFlag = 0;
    stamp.firstOptionFlag = 1; // relative to the window
    // Starting from a fresh tTextInfo clears the style members that are not named below; the
    // chosen values must therefore come after it.
    stamp.textStyle = tTextInfo{};
    stamp.textStyle.red = stamp.textStyle.green = stamp.textStyle.blue = 0;
    stamp.textStyle.size = 12;
    stamp.textStyle.font = 3; // Geneva
    stamp.textStyle.face = 0;
    stamp.textStyle.justification = 0;
    stamp.kind = captionKind;
    stamp.position = 3;        // rotation code: not turned
    stamp.thirdOptionFlag = 0; // the band opposite the start side
    // The whole text field is cleared, so no remains of an earlier caption are stored with the
    // record.
    std::fill(std::begin(stamp.text), std::end(stamp.text), 0);
}

} // namespace

tExternalVideoPrefStruct* getMyExternalVideoPref() { return &gExternalVideoPref; }

bool setMyExternalVideoPrefToFactoryDefaults(tExternalVideoPrefStruct* record) {
    if (record == nullptr)
        return false;
    record->use = 1;
    record->matchOrientation = 1;
    record->orientationRotation = 2;
    record->shiftDirection = kNewestOnLastDisplay;
    // Stamp 2 shows the folder name; stamps 0, 1, 3 and 4 show the file name.
    for (int n = 0; n < kExternalStampCount; ++n)
        setStampFactory(record->stamps[n], n == 2 ? kStampFolderName : kStampFileName);
    static constexpr const char* kNames[] = {"Set MonitorA", "Set MonitorB", "Set MonitorC", "Set MonitorD",
                                             "Set MonitorE"};
    // Name n takes entry n - 1: display 1 becomes "Set MonitorA" and display 5 "Set MonitorE". The
    // table needs one entry fewer than kExternalDisplayNameCount, or the loop would read past its
    // end.
    for (int n = 1; n < kExternalDisplayNameCount; ++n)
        record->displayNames[n] = Str255(kNames[n - 1]);
    record->previewOnDisplays = 0;
    record->backgroundRed = record->backgroundGreen = record->backgroundBlue = 0;
    std::fill(std::begin(record->reserved), std::end(record->reserved), 0);
    return true;
}

void validateExternalVideoPref(tExternalVideoPrefStruct*) {}

void writeExternalVideoPref(CStream_AC& stream, const tExternalVideoPrefStruct& record) {
    stream.WriteInteger(record.use);
    stream.WriteInteger(record.matchOrientation);
    stream.WriteInteger(record.orientationRotation);
    stream.WriteInteger(record.shiftDirection);
    // The four words take 8 bytes and the five stamps 770, so the names start at 778; their 6 x
    // 256 bytes end at 2314, where the preview switch follows.
    for (const tMonitorStamp& stamp : record.stamps)
        writeMonitorStamp(stream, stamp);
    for (const Str255& name : record.displayNames)
        stream.WriteBytes(name.bytes, sizeof name.bytes);
    stream.WriteInteger(record.previewOnDisplays);
    // Colour parts use the unsigned operation because they run up to 65535, beyond what a signed
    // 16-bit word holds.
    stream.WriteUnsignedShort(record.backgroundRed);
    stream.WriteUnsignedShort(record.backgroundGreen);
    stream.WriteUnsignedShort(record.backgroundBlue);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readExternalVideoPref(CStream_AC& stream, tExternalVideoPrefStruct& record) {
    record.use = stream.ReadInteger();
    record.matchOrientation = stream.ReadInteger();
    record.orientationRotation = stream.ReadInteger();
    record.shiftDirection = stream.ReadInteger();
    // The stamp reader must take exactly the bytes its writer put out, or the names and everything
    // after them would be read from the wrong place.
    for (tMonitorStamp& stamp : record.stamps)
        readMonitorStamp(stream, stamp);
    for (Str255& name : record.displayNames)
        stream.ReadBytes(name.bytes, sizeof name.bytes);
    record.previewOnDisplays = stream.ReadInteger();
    record.backgroundRed = stream.ReadUnsignedShort();
    record.backgroundGreen = stream.ReadUnsignedShort();
    record.backgroundBlue = stream.ReadUnsignedShort();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}
