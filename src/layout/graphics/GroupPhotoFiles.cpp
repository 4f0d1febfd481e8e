#include "layout/graphics/GroupPhotoFiles.h"

#include "platform/files/Catalogue.h"
#include "utilities/text/PascalStrings.h"

#include <optional>
#include <string>

namespace {

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(upperMacRoman(static_cast<unsigned char>(c)));
    return result;
}

std::string_view withoutExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

bool IsExistingGroupPhotoFile(FSSpec* file, const FSSpec& folder) {
    if (!file || file->name.empty())
        return false;
    std::string_view wanted = file->name.text();
    if (wanted.size() > 13 && wanted[13] == ' ')
        wanted = wanted.substr(0, 13);
    // The designer stores the picture's whole name ("Group Photo 1.jpg"), older templates only
    // its base: the whole name wins, then the base names, so that a picture replaced by one of
    // another type is still the sitting's.
    const std::string whole = upperCase(wanted);
    const std::string base = upperCase(withoutExtension(wanted));
    UInt32 count = 0;
    if (getFolderItemCount(folder.vRefNum, folder.parID, &count) != noErr)
        return false;
    std::optional<FSSpec> byBase;
    for (SInt32 index = 1; index <= SInt32(count); ++index) {
        tCatalogEntry entry;
        const OSErr error = getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &entry);
        if (error != noErr || isFolderEntry(entry) || isInvisibleEntry(entry))
            continue;
        const std::string_view name = entry.longName.text();
        if (upperCase(name) == whole) {
            *file = FSSpec{entry.vRefNum, entry.parID, entry.name};
            return true;
        }
        if (!byBase && upperCase(withoutExtension(name)) == base)
            byBase = FSSpec{entry.vRefNum, entry.parID, entry.name};
    }
    if (!byBase)
        return false;
    *file = *byBase;
    return true;
}
