#pragma once
// The ColorSync settings: whether printed images are colour-matched, from which input profile
// to which output profile (one per printer type), whether print previews are matched the same
// way (soft proof), and whether profiles embedded in image files are applied. One global record
// with its factory values, repair, byte-order pair and stored order; every print job carries a
// copy of it (its big-endian form, recordBytes(record, ByteOrder::big), 47,550 bytes), so that
// the spooler matches with the settings in force when the job was written.

#include "imaging/ColorSyncMatching.h"
#include "platform/files/FileTypes.h"
#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/PascalString.h"

inline constexpr int kColorSyncPrinterEntries = 100; // printer types 0 to 44 used, the rest spare
inline constexpr SInt16 kColorSyncPrefResID = 5005;

// The output profile settings of one printer type.
struct tPrinterColorSyncPrefs {
    SInt16 usePrinterProfile = 0;
    SInt16 spare = 0;
    FSSpec printerProfile;
    UInt8 reserved[128] = {};
};

struct tColorSyncPrefs {
    SInt16 useColorSync = 0;
    FSSpec displayProfile; // chosen and shown only; no matching reads it
    FSSpec spareProfile;
    FSSpec inputProfile; // where every match starts
    tPrinterColorSyncPrefs printerProfiles[kColorSyncPrinterEntries];
    Str255 displayProfileDescription;
    Str255 inputProfileDescription;
    Str255 printerProfileDescriptions[kColorSyncPrinterEntries];
    SInt16 useEmbeddedProfiles = 0;
    SInt16 softProof = 0;
    UInt8 reserved[1022] = {};
};

template <> struct RecordDefinition<tPrinterColorSyncPrefs> {
    using R = tPrinterColorSyncPrefs;
    using Layout = RecordLayout<R, 202, Field<0, &R::usePrinterProfile>, Field<2, &R::spare>,
                                Field<4, &R::printerProfile>, Field<74, &R::reserved>>;
};

template <> struct RecordDefinition<tColorSyncPrefs> {
    using R = tColorSyncPrefs;
    using Layout =
        RecordLayout<R, 47550, Field<0, &R::useColorSync>, Field<2, &R::displayProfile>, Field<72, &R::spareProfile>,
                     Field<142, &R::inputProfile>, Field<212, &R::printerProfiles>,
                     Field<20412, &R::displayProfileDescription>, Field<20668, &R::inputProfileDescription>,
                     Field<20924, &R::printerProfileDescriptions>, Field<46524, &R::useEmbeddedProfiles>,
                     Field<46526, &R::softProof>, Field<46528, &R::reserved>>;
};

// The global record; never null.
tColorSyncPrefs* getMyColorSyncPrefs();
// Clears every byte (descriptions empty); false, doing nothing, for null.
bool setMyColorSyncPrefToFactoryDefaults(tColorSyncPrefs* record);
// useEmbeddedProfiles other than 0 or 1 becomes 0; nothing else is looked at.
void validateColorSyncPrefs(tColorSyncPrefs* record);

// Stored big-endian form <-> memory (reading converts on a little-endian host when the flag is
// set, writing whenever it is set): the flags, the volume and folder of each file location.
void swap_MyColorSyncPrefs(tColorSyncPrefs& record, bool flag);
void swapFromHost_MyColorSyncPrefs(tColorSyncPrefs& record, bool flag);
void swap_MyPrinterColorSyncPrefs(tPrinterColorSyncPrefs& record, bool flag);
void swapFromHost_MyPrinterColorSyncPrefs(tPrinterColorSyncPrefs& record, bool flag);

// The stream object of the key "colorsyncPrefs": the record in record order, numbers through the
// stream's (little-endian) number operations, names, descriptions and reserved blocks as raw
// bytes. Both work on the global record; a read that ends early throws, keeping what it read.
class TColorSyncPrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

// The matching rule: a printer type's prints (and, with soft proof, its previews) are matched
// only when useColorSync and that type's usePrinterProfile are 1, from inputProfile to the
// type's printerProfile. The imaging code asks through its choices source (gColorSyncChoicesSource).
tColorSyncChoices colorSyncChoicesOfPrinter(SInt16 printerType);

// Registers the record with the settings store (key "colorsyncPrefs") and the older settings
// file ('Pref' 5005 "ColorSync Prefs").
void registerColorSyncRecord();
