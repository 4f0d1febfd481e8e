#include "layout/graphics/GroupPhotoFiles.h"

#include "platform/files/Catalogue.h"
#include "utilities/text/PascalStrings.h"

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
    const std::string key = upperCase(wanted);
    UInt32 count = 0;
    if (getFolderItemCount(folder.vRefNum, folder.parID, &count) != noErr)
        return false;
    for (SInt32 index = 1; index <= SInt32(count); ++index) {
        tCatalogEntry entry;
        const OSErr error = getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &entry);
        if (error != noErr || isFolderEntry(entry) || isInvisibleEntry(entry))
            continue;
        if (upperCase(withoutExtension(entry.longName.text())) == key) {
            *file = FSSpec{entry.vRefNum, entry.parID, entry.name};
            return true;
        }
    }
    return false;
}
