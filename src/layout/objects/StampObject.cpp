/*
 * Stores and restores stamp objects and works out the words a stamp shows from a file name.
 * Records pass through New and Set on the way in, and through Get and WriteToNew on the way out.
 * GetFileNameStampString strips the extension, then the image number, and then swaps the names,
 * each step relying on the one before. The free functions work on plain strings and keep no state.
 */
#include "layout/objects/StampObject.h"

#include "layout/records/ObjectEnvelope.h"

#include <cctype>

namespace {

// The cast matters because std::isdigit is undefined for negative values, which a plain char above
// 127 can have.
bool endsInDigit(std::string_view text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.back()));
}

// The text between the n-th '_' (0: the start) and the next one or the end; empty when the
// name has fewer than n of them.
std::string pieceAfterSeparator(std::string_view name, int n) {
    // For "Smith_Ann_0007", n = 1 moves start to 6 and the next '_' is at 9, giving "Ann"; n = 2
    // moves start to 10 and gives "0007". When '_' is the last character, start equals the length,
    // which substr accepts, and the piece is empty.
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t at = name.find('_', start);
        if (at == std::string_view::npos)
            return {};
        start = at + 1;
    }
    const size_t end = name.find('_', start);
    return std::string(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

} // namespace

std::string swapFirstLastName(std::string_view name) {
    // Only the first comma splits the name: "Smith, Ann, Jr" becomes "Ann, Jr Smith".
    const size_t comma = name.find(',');
    if (comma == std::string_view::npos)
        return std::string(name);
    std::string_view rest = name.substr(comma + 1);
    // Leading blanks are skipped, but the last character always stays.
    while (rest.size() > 1 && rest.front() == ' ')
        rest.remove_prefix(1);
    return std::string(rest) + " " + std::string(name.substr(0, comma));
}

// A name without '_' comes back whole for part 2 but empty for parts 3 and 4. The fallback text is
// used for an unknown part number, not for a missing piece.
std::string stampNamePart(std::string_view name, short part, std::string_view otherwise) {
    switch (part) {
    case 1:
        return std::string(name);
    case 2: {
        const size_t at = name.find('_');
        return std::string(at == std::string_view::npos ? name : name.substr(0, at));
    }
    case 3:
        return pieceAfterSeparator(name, 1);
    case 4:
        return pieceAfterSeparator(name, 2);
    default:
        return std::string(otherwise);
    }
}

std::unique_ptr<TStampObject> TStampObject::New(const CStampDesc* record) {
    auto object = std::make_unique<TStampObject>();
    object->IStampObject(boundsFromHead(record->head));
    object->Set(record);
    return object;
}

std::unique_ptr<TStampObject> TStampObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TStampObject>();
    object->IStampObject(bounds);
    return object;
}

void TStampObject::IStampObject(const CLongRect_AC& bounds) {
    initialise(bounds, fourCC("stmp"));
    fStampText = Str255();
}

void TStampObject::Set(const CStampDesc* record) {
    takeText(*record);
    fKind = record->kind;
    fHideExtension = record->hideExtension != 0;
    fHideNumber = record->hideNumber != 0;
    fDateStyle = record->dateStyle;
    fSwapNames = record->swapNames;
    fFolderPart = record->folderPart;
    fFilePart = record->filePart;
}

void TStampObject::Get(CStampDesc* record) const {
    *record = CStampDesc{};
    putText(*record);
    // putText has just stored the base text in this field, so the stamp text must be written after
    // it.
    record->text = fStampText;
    record->kind = fKind;
    record->hideExtension = fHideExtension ? 1 : 0;
    record->hideNumber = fHideNumber ? 1 : 0;
    record->dateStyle = fDateStyle;
    record->swapNames = fSwapNames;
    record->folderPart = fFolderPart;
    record->filePart = fFilePart;
}

void TStampObject::WriteToNew(CStream_AC* stream) {
    CStampDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1101, fourCC("stmp"), record);
}

Str255 TStampObject::GetFileNameStampString(const Str255& name) {
    // Extension and number have to go before a swap, or they would land in the middle: "Smith,
    // Ann_0007.jpg" would give "Ann_0007.jpg Smith". With both removed it gives "Ann Smith".
    if (fSwapNames)
        fHideExtension = fHideNumber = true;
    std::string text(name.text());
    // The extension goes first because the number test looks at the end of the text; with ".jpg"
    // still there, no trailing digit would be seen.
    if (fHideExtension) {
        const size_t dot = text.rfind('.');
        if (dot != std::string::npos)
            text.erase(dot);
    }
    if (fHideNumber && !text.empty()) {
        // The number test looks at the last five characters, or at the whole text when it is
        // shorter: a trailing digit is what makes "_0007" an image number and "_Jr" not.
        const size_t underscore = text.rfind('_');
        const std::string_view lastFive = std::string_view(text).substr(text.size() > 5 ? text.size() - 5 : 0);
        // The cut starts at the last '_' however far back it lies, so "IMG_1234567" becomes "IMG".
        // A '_' in first place is left alone, since cutting there would leave nothing.
        if (underscore != std::string::npos && underscore >= 1 && endsInDigit(lastFive))
            text.erase(underscore);
    }
    if (fSwapNames)
        text = swapFirstLastName(text);
    return Str255(text);
}

Str255 TStampObject::PreviewSample(short kind) {
    // Indexed directly by kind; the three empty entries at the front keep kind 3 at index 3.
    static constexpr const char* kSamples[] = {"",
                                               "",
                                               "",
                                               "Test Image File Name 0001.txt",
                                               "Test Folder Name",
                                               "Package Name",
                                               "Package Quantity",
                                               "Package - Total Items",
                                               "Total Number of Sheets",
                                               "Test Image File Name 0001"};
    if (kind < 3 || kind > 9)
        return Str255(); // dates and times come from the application; other kinds are empty
    return Str255(kSamples[kind]);
}
