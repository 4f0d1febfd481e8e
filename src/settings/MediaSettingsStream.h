#pragma once
// The media settings blocks of the printer types that keep per-canvas media choices, and their
// stream form in the user defaults: per entry the eight words in the stream's number order (the
// store wraps the stream in a little-endian filter) and the entry's other 118 bytes as they lie in
// memory, then the block's 256-byte tail. Event-thread state.

#include "platform/streams/MStreamable_AC.h"
#include "settings/MediaRecords.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

inline constexpr size_t kMediaPrefsStoredLength = 5750;

// The types with a media block, in type order. The generic Mitsubishi (23) keeps its media in the
// other form, tMitsubishiPref, which this stream does not carry.
inline constexpr std::array<SInt16, 20> kMediaPrefsPrinterTypes = {9,  11, 15, 16, 21, 24, 29, 30, 31, 32,
                                                                   33, 36, 37, 38, 39, 40, 41, 42, 43, 44};

// The global blocks; never null. They start zeroed: factory values are set elsewhere.
tDefaultMediaTypePref* getMyUPDR150Prefs();
tDefaultMediaTypePref* getMyMitsubishi9000MediaPrefs();
tDefaultMediaTypePref* getMyCHCS1245MediaPrefs();
tDefaultMediaTypePref* getMyCHCS9045MediaPrefs();
tDefaultMediaTypePref* getMyUPDR100Prefs();
tDefaultMediaTypePref* getMyKodak6800MediaPrefs();
tDefaultMediaTypePref* getMyKodak8500MediaPrefs();
tDefaultMediaTypePref* getMyNoritsuMediaPrefs();
tDefaultMediaTypePref* getMyMitsubishi9550MediaPrefs();
tDefaultMediaTypePref* getMyMitsubishi3020MediaPrefs();
tDefaultMediaTypePref* getMyKodak9810MediaPrefs();
tDefaultMediaTypePref* getMyMitsubishi3020DAUMediaPrefs();
tDefaultMediaTypePref* getMyUPCX1Prefs();
tDefaultMediaTypePref* getMyOlmecOP800MediaPrefs();
tDefaultMediaTypePref* getMyUPCR10LPrefs();
tDefaultMediaTypePref* getMyCHCS2145MediaPrefs();
tDefaultMediaTypePref* getMyUPGR700MediaPrefs();
tDefaultMediaTypePref* getMyUPDR200Prefs();
tDefaultMediaTypePref* getMyMitsubishi9800MediaPrefs();
tDefaultMediaTypePref* getMyMitsubishi3800MediaPrefs();

// The block of a type from kMediaPrefsPrinterTypes, null for any other type.
tDefaultMediaTypePref* getMediaPrefsOfPrinter(SInt16 printerType);

// The stream object of one media block (borrowed; copies share it).
class tMyMediaWriteClass : public MStreamable_AC {
public:
    tMyMediaWriteClass() = default;
    tMyMediaWriteClass(const tMyMediaWriteClass&) = default;
    tMyMediaWriteClass& operator=(const tMyMediaWriteClass&) = default;

    // Chooses the type's global block; any other type leaves no block and answers false.
    bool SetPrinter(short printerType);
    tDefaultMediaTypePref* GetBlock() const { return fBlock; }

    // Without a block both throw TFailure(paramErr). A stream that ends before the block is
    // complete throws TFailure(paramErr) and leaves the block as it was; what follows the block
    // is not read.
    void ReadFrom(CStream_AC* stream) override;
    // Overrides the base's writer (which writes nothing), so that a caller holding the base
    // writes the same block that ReadFrom reads.
    void WriteTo(CStream_AC* stream) const override;

    std::unique_ptr<tMyMediaWriteClass> Clone() const { return std::make_unique<tMyMediaWriteClass>(*this); }

private:
    tDefaultMediaTypePref* fBlock = nullptr;
};

// "mediaPrefs " and the type in decimal.
std::string mediaPrefsKey(SInt16 printerType);

// The stored value of the type's block (little-endian words); empty for a type without block.
std::vector<unsigned char> writeMediaPrefs(SInt16 printerType);
// Reads a stored value into the type's block, all or nothing: false, with the block unchanged,
// for a type without block or a value shorter than the block. Bytes past the block are ignored.
bool readMediaPrefs(SInt16 printerType, std::span<const unsigned char> value);
