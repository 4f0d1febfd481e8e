/*
 * Builds and compares file names as text alone; whether a name is free on disk is for the caller
 * to check. Two tables carry the work: one brings the spellings of an extension to a single kind,
 * the other gives the type number a kind is written with. For the save dialog, typedFileType reads
 * the type out of the typed name and savedAsName then fits the name to the type finally chosen.
 */
#include "sittings/ImageCopyNames.h"

#include "utilities/naming/FileTypeExtension.h"
#include "platform/files/MacNames.h"

#include <utility>

namespace {

struct tNameParts {
    std::string_view base;
    std::string_view extension; // from the last "." on; empty without one
};

// Both parts are views into `name`, whose text must outlive them. Only the last dot counts:
// "a.b.jpg" gives "a.b" and ".jpg".
tNameParts split(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

// Only A to Z change, so accented Mac OS Roman letters stay as they are and no locale has a say.
std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return result;
}

// The desktop's one spelling of an image extension (".jpeg" is ".jpg"); empty for a text that
// names no image type, so that "Mr. Smith" keeps its dot.
std::string imageExtensionKind(std::string_view extension) {
    // Wider than the table of written types: ".gif", ".bmp", ".cr2" and ".nef" are known as images
    // though the station does not write them.
    static constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
        {".jpg", ".jpg"},  {".jpeg", ".jpg"}, {".tif", ".tif"}, {".tiff", ".tif"}, {".png", ".png"},
        {".tga", ".tga"},  {".targa", ".tga"}, {".psd", ".psd"}, {".pct", ".pct"}, {".pict", ".pct"},
        {".raw", ".raw"},  {".gif", ".gif"},  {".bmp", ".bmp"}, {".cr2", ".cr2"}, {".nef", ".nef"},
    };
    const std::string key = lowered(extension);
    for (const auto& [spelling, kind] : kKinds)
        if (key == spelling)
            return std::string(kind);
    return {};
}

// The type the station writes pictures of the kind with; 0 for a kind it does not write.
short writtenTypeOfKind(std::string_view kind) {
    // Keyed by kind, not spelling: ".jpeg" must pass through imageExtensionKind first or it would
    // give 0.
    static constexpr std::pair<std::string_view, short> kWritten[] = {
        {".tif", 2}, {".jpg", 3}, {".pct", 4}, {".raw", 5}, {".tga", 7}, {".psd", 8}, {".png", 9},
    };
    for (const auto& [written, type] : kWritten)
        if (kind == written)
            return type;
    return 0;
}

// Type 1 has no extension of its own, so the source's name decides.
std::string kindOfType(short fileType, std::string_view sourceName) {
    return imageExtensionKind(fileType == 1 ? split(sourceName).extension : fileTypeExtension(fileType));
}

} // namespace

short typedFileType(std::string_view typed, short fileType, std::string_view sourceName) {
    const std::string kind = imageExtensionKind(split(typed).extension);
    // Comparing kinds keeps a plain copy plain: with type 1 and source "scan.tiff", a typed
    // "new.tif" stays 1 and is not converted.
    if (kind.empty() || kind == kindOfType(fileType, sourceName))
        return fileType;
    return writtenTypeOfKind(kind);
}

std::string pictureKindInWords(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {".jpg", "JPEG"},      {".tif", "TIFF"}, {".png", "PNG"},     {".tga", "Targa"},
        {".psd", "Photoshop"}, {".pct", "PICT"}, {".raw", "raw RGB"},
    };
    const std::string kind = imageExtensionKind(split(name).extension);
    for (const auto& [spelling, words] : kWords)
        if (kind == spelling)
            return std::string(words);
    // Reached by kinds without a word in the table. The dot is dropped and the rest put in
    // capitals, so ".cr2" gives "CR2".
    std::string upper = kind.empty() ? std::string() : kind.substr(1);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

std::string savedAsOtherKindMessage(std::string_view typed, std::string_view written) {
    const std::string said = "The image was saved as a " + pictureKindInWords(written) +
                             " picture, its name ending in \"" + std::string(split(written).extension) + "\"";
    // The kind that cannot be written is tested first, since only otherwise can the save options
    // be the reason.
    if (writtenTypeOfKind(imageExtensionKind(split(typed).extension)) == 0)
        return said + ": the station does not write " + pictureKindInWords(typed) + " pictures.";
    return said + ", the type chosen in the save options.";
}

std::string savedAsName(std::string_view typed, short fileType, std::string_view sourceName) {
    const std::string_view wanted = fileType == 1 ? split(sourceName).extension : fileTypeExtension(fileType);
    // Nothing to add when the source has no extension or the type has none.
    if (wanted.empty() || typed.empty())
        return std::string(typed);
    const auto [base, extension] = split(typed);
    const std::string kind = imageExtensionKind(extension);
    const std::string wantedKind = imageExtensionKind(wanted);
    if (!kind.empty() && (kind == wantedKind || lowered(extension) == lowered(wanted)))
        return std::string(typed);
    // Only an image extension is taken off. "Mr. Smith" as a JPEG keeps its whole text and becomes
    // "Mr. Smith.jpg".
    std::string_view kept = kind.empty() ? typed : base;
    // The base gives way, never the extension: 62 characters and ".jpg" are cut to 59 + 4 = 63.
    // The inner test keeps the unsigned subtraction from wrapping round.
    if (kept.size() + wanted.size() > kSpecNameLimit)
        kept = kept.substr(0, kSpecNameLimit > wanted.size() ? kSpecNameLimit - wanted.size() : 0);
    return std::string(kept) + std::string(wanted);
}

std::string convertedCopyName(std::string_view sourceName, short fileType) {
    // Copies named before (".TARGA", ".PICT", ".TIFF") are still read: the station reads a file
    // by its content, not its name.
    const std::string_view ext = fileTypeExtension(fileType);
    if (ext.empty())
        return std::string(sourceName);
    std::string_view base = split(sourceName).base;
    if (base.size() + ext.size() > kSpecNameLimit)
        base = base.substr(0, kSpecNameLimit - ext.size());
    return std::string(base) + std::string(ext);
}

std::string spoolCopyCandidate(std::string_view name, long n) {
    const auto [base, extension] = split(name);
    const std::string number = std::to_string(n);
    std::string_view cut = base;
    // The 2 is for "_t". With n = 12 and ".jpg" this is 8, so a base of 27 is cut to 23 and the
    // name is 31 long.
    const size_t fixed = number.size() + extension.size() + 2;
    if (cut.size() + fixed > kSpoolCopyNameLimit)
        cut = cut.substr(0, fixed < kSpoolCopyNameLimit ? kSpoolCopyNameLimit - fixed : 0);
    return std::string(cut) + "_t" + number + std::string(extension);
}

std::string longCopyCandidate(std::string_view name, long n) {
    const auto [base, extension] = split(name);
    // The number goes before the extension, so the copy still shows its type. No length limit is
    // applied here, unlike in spoolCopyCandidate.
    return std::string(base) + " copy " + std::to_string(n) + std::string(extension);
}
