/*
 * Decides by name which hot-folder files are taken as images, and turns the kept folder path and a
 * folder's change date into values from the catalogue. The name tests never open the file. The
 * path lookup walks down one folder at a time from the top of the volume in gPCCardVRefNum, so
 * that global has to be set before the call.
 */
#include "capture/FileFilters.h"

#include "capture/HotFolderRefusals.h"
#include "platform/files/Catalogue.h"
#include "platform/files/DirectoryIds.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/InputSettings.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/UserMessages.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool beginsWithTempWord(const std::string& upper, std::string_view word) {
    // A word with nothing after it is no match, which also keeps the index below in range.
    // "TMP_01.JPG" matches through its "_", while "TEMPLE_01.JPG" fails at the "L".
    if (!upper.starts_with(word) || upper.size() == word.size())
        return false;
    const unsigned char next = static_cast<unsigned char>(upper[word.size()]);
    return std::isdigit(next) || next == '_' || next == '-' || next == '~' || next == '.';
}

std::vector<std::string> pathParts(std::string_view path) {
    // One colon anywhere makes ':' the only separator, and a '/' then stays inside its part.
    const char separator = path.find(':') != std::string_view::npos ? ':' : '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(separator, start), path.size());
        // Empty parts are dropped: "DCIM//100CANON/" gives just "DCIM" and "100CANON".
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

bool isValidFenlarkFile(const Str255& name) {
    const tInputPrefs& input = *getMyInputPrefs();
    if (input.sourceKind != kCameraSourceKind || input.inputType != kInputTypeCameraHotFolder)
        return true;
    // Case counts here, so "img_1.jpg" is refused.
    if (name.text().starts_with("IMG"))
        return true;
    DisplayNormalMessage(cameraHotFolderNameRefusal(name.toUtf8()).c_str());
    return false;
}

bool isCanonCameraTempFile(std::string_view name) {
    const std::string upper = upperCase(name);
    if (upper.starts_with("~") || upper.ends_with(".TMP") || upper.ends_with(".TEMP"))
        return true;
    return beginsWithTempWord(upper, "TMP") || beginsWithTempWord(upper, "TEMP");
}

SInt32 pathName2DirID(const Str255& path) {
    const std::string text(path.text());
    if (text.starts_with('/')) {
        // An absolute path, as the Start Sitting panel keeps the folder chosen: its id, when it
        // lies on the card volume.
        SInt16 volume = 0;
        SInt32 folder = 0;
        // FindCamera pairs the returned id with gPCCardVRefNum, so a folder on another volume has
        // to fail here.
        if (directoryIdForPath(std::filesystem::path(path.toUtf8()), &volume, &folder) != noErr ||
            volume != gPCCardVRefNum)
            return -1;
        return folder;
    }
    std::vector<std::string> parts = pathParts(text);
    // Only the older full path ("Card:DCIM:100CANON") begins with the volume's name; a path below
    // the volume's top ("DCIM/100CANON", "root/...") keeps its first folder even when that
    // folder shares the volume's name.
    Str255 volumeName;
    if (!parts.empty() && text.find(':') != std::string::npos && !text.starts_with(':') &&
        GetVolumeNameFromVRefNum(volumeName, gPCCardVRefNum) == noErr &&
        upperCase(parts.front()) == upperCase(volumeName.text()))
        parts.erase(parts.begin());
    // A path without parts skips the loop and yields the volume's top folder.
    SInt32 folder = fsRtDirID;
    for (const std::string& part : parts) {
        if (part == "." || part == ".." || part.size() > 255)
            return -1;
        // Each step must land on a folder, because its id is the parent for the next lookup.
        tCatalogEntry entry;
        if (getCatalogEntry(gPCCardVRefNum, folder, Str255(part), &entry) != noErr || !isFolderEntry(entry))
            return -1;
        folder = entry.dirID;
    }
    return folder;
}

// ProcessFunction8 ignores the result, so after a failure it goes on with the date it had.
OSErr GetFolderModificationDate(UInt32& date, const FSSpec* folder) {
    if (folder == nullptr)
        return paramErr;
    tCatalogEntry entry;
    const OSErr err = getCatalogEntry(folder->vRefNum, folder->parID, Str255(), &entry);
    if (err == noErr)
        date = entry.modifyDate;
    return err;
}
