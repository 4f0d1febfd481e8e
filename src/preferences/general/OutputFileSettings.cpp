/*
 * Holds the global output-file record and the save-as type the dialogs share, and decides whether
 * a save must first ask the operator. Factory values and validation work on whichever record is
 * passed in, while streaming and the asking step use the global one. The question goes through an
 * installed object, which declines until a real window replaces it.
 */
#include "preferences/general/OutputFileSettings.h"

#include "settings/ByteOrder.h"
#include "settings/StoredFields.h"
#include "utilities/naming/FileTypeExtension.h"

#include <cctype>
#include <utility>

namespace {

tOutputPrefStruct gOutputPrefs;
short gCurrentSaveAsType = kSaveAsCopyOfFile;

// Stands in when no window is installed: with asking switched on, each save is then turned down
// rather than run with unconfirmed values.
class TDecliningSaveOptions : public MSaveOptionsQuestion {
public:
    bool AskSaveOptions(short&, Point&, bool&) override { return false; }
};
TDecliningSaveOptions gDeclining;

// The size is stored horizontal first.
template <typename R, typename F> void storedFields(R& p, F&& field) {
    field(p.spare0, p.siqdOption, p.jpegQuality, p.fileTypeChoice, p.outputSize.h, p.outputSize.v, p.cropToSize,
          p.askBeforeSaving, p.saveMarkedType, p.saveAsType, p.printToFileType, p.reserved);
}

// The lower bound varies with the kind of saving; the upper one is fixed at 10, the second JPEG
// code.
bool isSaveAsType(SInt16 type, SInt16 first) { return type >= first && type <= kSaveAsJPEG2; }

} // namespace

tOutputPrefStruct* getMyOutputPrefs() { return &gOutputPrefs; }

bool setMyOutputPrefToFactoryDefaults(tOutputPrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    tOutputPrefStruct& p = *prefs = tOutputPrefStruct{};
    p.spare0 = 5;
    p.siqdOption = 1;
    p.jpegQuality = 75;
    p.fileTypeChoice = 1;
    // Point takes the vertical value first, so this is 768 wide and 512 high.
    p.outputSize = Point{512, 768};
    p.saveMarkedType = p.saveAsType = kSaveAsCopyOfFile;
    p.printToFileType = kSaveAsJPEG;
    return true;
}

void validateOutputPrefs(tOutputPrefStruct* prefs) {
    if (prefs == nullptr)
        return;
    tOutputPrefStruct& p = *prefs;
    // A stored 0 or 11 falls back to 1 here, whereas for print to file even 1 is out of range and
    // becomes 3.
    if (!isSaveAsType(p.saveMarkedType, kSaveAsCopyOfFile))
        p.saveMarkedType = kSaveAsCopyOfFile;
    if (!isSaveAsType(p.saveAsType, kSaveAsCopyOfFile))
        p.saveAsType = kSaveAsCopyOfFile;
    // Print to file always converts: it has no plain copy.
    if (!isSaveAsType(p.printToFileType, kSaveAsTIFF))
        p.printToFileType = kSaveAsJPEG;
    if (p.jpegQuality < 1)
        p.jpegQuality = 75;
}

void swap_MyOutputPrefStruct(tOutputPrefStruct& prefs, bool flag) { swapRecordToHost(prefs, flag); }
void swapFromHost_MyOutputPrefStruct(tOutputPrefStruct& prefs, bool flag) { swapRecordFromHost(prefs, flag); }

void TOutputPrefObject::ReadFrom(CStream_AC* stream) { storedFields(gOutputPrefs, tStoredFieldReader(*stream)); }

void TOutputPrefObject::WriteTo(CStream_AC* stream) const {
    // as_const makes the shared field list see a const record, so writing cannot alter it.
    storedFields(std::as_const(gOutputPrefs), tStoredFieldWriter(*stream));
}

void setCurrentSaveAsType(short type) { gCurrentSaveAsType = type; }
short getCurrentSaveAsType() { return gCurrentSaveAsType; }

std::string getExtensionStringForSaveAsType(short type) {
    // The writer's second JPEG code is no save-as type of its own.
    std::string extension(type == kSaveAsJPEG2 ? std::string_view() : fileTypeExtension(type));
    // The cast matters because toupper is undefined for negative char values; the dot passes
    // through unchanged.
    for (char& c : extension)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

constinit vorn::Installed<MSaveOptionsQuestion*> gSaveOptionsQuestion{&gDeclining};

bool getFileTypeAndCropSettings(short& type, Point& size, bool& crop) {
    if (getMyOutputPrefs()->askBeforeSaving == 0)
        return true;
    // The question works on copies, so a declined one leaves the caller's type, size and crop as
    // they were.
    short askedType = type;
    Point askedSize = size;
    bool askedCrop = crop;
    if (!gSaveOptionsQuestion.get()->AskSaveOptions(askedType, askedSize, askedCrop))
        return false;
    type = askedType;
    size = askedSize;
    crop = askedCrop;
    return true;
}
