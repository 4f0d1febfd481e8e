/*
 * Translates between a folder's ordinary form and its own id, and searches or lists a folder's
 * items through the catalogue. The searches take the folder form, so an ordinary specification has
 * to pass through FolderInside first, as selectedAValidFolder does. Item look-ups count the
 * folder's items and then read them by index from 1, while index -1 reads the folder itself.
 * Nothing is cached, so each call asks the catalogue again.
 */
#include "utilities/files/FolderLookup.h"

#include "utilities/files/Volumes.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Menus.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/MenuItems.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <string_view>

namespace {

// Differs from kNoFolderDirID (-9999): the searches by name and GetParIDFromDirID answer -1,
// GetFolderDirID answers -9999, and a caller must test for the right one.
constexpr SInt32 kNoItem = -1;

Str255 upperCased(ConstStr255Param text) {
    Str255 result = Str255::fromPascal(text);
    for (size_t i = 1; i <= result.length(); ++i)
        result.bytes[i] = upperMacRoman(result.bytes[i]);
    return result;
}

// The name is a single item name: it can never reach outside the folder it is looked up in.
bool isPlainItemName(std::string_view name) {
    // The zero byte is refused too, because a Pascal string can carry one in its middle while a C
    // string would end there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find(':') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace

SInt32 GetFolderDirID(const FSSpec* spec) {
    if (!spec)
        return kNoFolderDirID;
    tCatalogEntry entry;
    if (getCatalogEntry(spec->vRefNum, spec->parID, spec->name, &entry) != noErr || !isFolderEntry(entry))
        return kNoFolderDirID;
    return entry.dirID;
}

std::optional<FSSpec> FolderInside(const FSSpec& ordinary) {
    tCatalogEntry entry;
    if (getCatalogEntry(ordinary.vRefNum, ordinary.parID, ordinary.name, &entry) != noErr || !isFolderEntry(entry))
        return std::nullopt;
    FSSpec inside{};
    inside.vRefNum = entry.vRefNum;
    inside.parID = entry.dirID;
    return inside;
}

FSSpec folderInsideOrNone(const FSSpec& ordinary) {
    if (const std::optional<FSSpec> inside = FolderInside(ordinary))
        return *inside;
    // The volume stays that of the argument, so isUnsetFolderSpec does not detect this result;
    // test parID against kNoFolderDirID.
    FSSpec none{};
    none.vRefNum = ordinary.vRefNum;
    none.parID = kNoFolderDirID;
    return none;
}

SInt32 GetParIDFromDirID(FSSpec* spec) {
    if (!spec)
        return kNoItem;
    tCatalogEntry entry;
    if (getCatalogEntryAtIndex(spec->vRefNum, spec->parID, -1, &entry) != noErr)
        return kNoItem;
    // The directory field is left alone. A caller that wants the ordinary form must store the
    // returned parent id there itself.
    spec->name = entry.name;
    return entry.parID;
}

OSErr GetFolderFSSpec(SInt16 vRefNum, SInt32 dirID, FSSpec* spec) {
    constexpr OSErr kUnreadableFolder = -1;
    if (!spec)
        return kUnreadableFolder;
    tCatalogEntry entry;
    if (getCatalogEntryAtIndex(vRefNum, dirID, -1, &entry) != noErr)
        return kUnreadableFolder;
    return FSMakeFSSpec(entry.vRefNum, entry.parID, entry.name, spec);
}

Str255 getFolderName(const FSSpec& folder) {
    tCatalogEntry entry;
    if (getCatalogEntryAtIndex(folder.vRefNum, folder.parID, -1, &entry) != noErr)
        return Str255();
    // The long name is for showing and comparing; specifications are built from entry.name
    // instead, as in GetFolderFSSpec.
    return entry.longName;
}

void getFolderName(const FSSpec& folder, StringPtr name) {
    if (name)
        pstrcpy(name, getFolderName(folder));
}

OSErr getFolderName(SInt16 vRefNum, SInt32 dirID, Str255& folderName, Str63& volumeName) {
    FSSpec folder;
    folder.vRefNum = vRefNum;
    folder.parID = dirID;
    // Both names are filled in whatever the outcome. A volume error is returned ahead of an
    // unreadable folder, which shows up as an empty name and gives fnfErr.
    folderName = getFolderName(folder);
    Str255 volume;
    const OSErr err = GetVolumeNameFromVRefNum(volume.bytes, vRefNum);
    volumeName = Str63(err == noErr ? volume.text() : kUnreadableVolumeName);
    if (err != noErr)
        return err;
    return folderName.empty() ? OSErr(fnfErr) : OSErr(noErr);
}

tFolderChoiceLabels folderChoiceLabels(SInt16 vRefNum, SInt32 dirID, ConstStr255Param storedVolumeName) {
    tFolderChoiceLabels labels;
    // The labels start as the failure answer, so the early return needs no further work and the
    // stored volume name survives even when the volume itself could still be read.
    labels.volume = Str63::fromPascal(storedVolumeName);
    labels.folder = Str255(dirID == kNoFolderDirID ? "No directory selected" : "[Can not find directory]");
    Str255 name;
    Str63 volume;
    if (dirID == kNoFolderDirID || getFolderName(vRefNum, dirID, name, volume) != noErr)
        return labels;
    labels.found = true;
    labels.volume = volume;
    labels.folder = dirID == fsRtDirID || name.text() == volume.text() ? Str255("<Root>") : name;
    return labels;
}

std::optional<tCatalogEntry> findItemIgnoringCase(const FSSpec& folder, ConstStr255Param name, tItemKind kind) {
    const std::string_view wanted = pascalText(name);
    UInt32 count = 0;
    if (wanted.empty() || getFolderItemCount(folder.vRefNum, folder.parID, &count) != noErr)
        return std::nullopt;
    std::optional<tCatalogEntry> differentCase;
    for (UInt32 index = 1; index <= count; ++index) {
        tCatalogEntry entry;
        // An unreadable item is passed over like one of the wrong kind, so it does not end the
        // search.
        if (getCatalogEntryAtIndex(folder.vRefNum, folder.parID, SInt32(index), &entry) != noErr ||
            isFolderEntry(entry) != (kind == tItemKind::folder))
            continue;
        if (entry.longName.text() == wanted || entry.name.text() == wanted)
            return entry;
        // Keeps the first match that differs in case and searches on, since an exact one may
        // follow. With "Images" at index 1 and "IMAGES" at index 4, looking for "IMAGES" remembers
        // 1 and returns 4; without item 4 the loop runs out and 1 is the answer.
        if (!differentCase && (pstrcomp2(entry.longName, name) || pstrcomp2(entry.name, name)))
            differentCase = entry;
    }
    return differentCase;
}

SInt32 FindFolderParID(const FSSpec& folder, ConstStr255Param name) {
    const std::optional<tCatalogEntry> found = findItemIgnoringCase(folder, name, tItemKind::folder);
    return found ? found->dirID : kNoItem;
}

SInt32 findFolder(const FSSpec& folder, ConstStr255Param name) { return FindFolderParID(folder, name); }

bool selectedAValidFolder(const FSSpec& folder, ConstStr255Param name, bool warn) {
    if (isPlainItemName(pascalText(name))) {
        // The argument is in ordinary form but findFolder wants the folder form, hence the
        // conversion. A refused name, an unreadable folder and a missing subfolder all end in the
        // same warning.
        if (const std::optional<FSSpec> inside = FolderInside(folder); inside && findFolder(*inside, name) != kNoItem)
            return true;
    }
    if (warn)
        DisplayNormalMessage("Please Select a Folder Inside the MAIN IMAGES FOLDER!");
    return false;
}

std::vector<Str255> upperCasedSubfolderNames(const FSSpec& folder, OSErr* err) {
    std::vector<Str255> names = subfolderNames(folder, err);
    for (Str255& name : names)
        name = upperCased(name);
    return names;
}

std::vector<Str255> subfolderNames(const FSSpec& folder, OSErr* err) {
    std::vector<Str255> names;
    UInt32 count = 0;
    OSErr result = getFolderItemCount(folder.vRefNum, folder.parID, &count);
    for (UInt32 index = 1; result == noErr && index <= count; ++index) {
        tCatalogEntry entry;
        const OSErr read = getCatalogEntryAtIndex(folder.vRefNum, folder.parID, SInt32(index), &entry);
        if (read == noErr && isFolderEntry(entry))
            names.push_back(entry.longName);
        // Only the last item's code is kept; a failure before it just drops that item. Of three
        // items with the second unreadable, 1 and 3 are examined and the result is noErr; with the
        // third unreadable, 1 and 2 are examined and its code is returned.
        if (index == count)
            result = read;
    }
    if (err)
        *err = result;
    return names;
}

OSErr addFoldersToPopup(const FSSpec& folder, SInt16 menuID) {
    OSErr err = noErr;
    const std::vector<Str255> names = upperCasedSubfolderNames(folder, &err);
    MenuRef menu = GetMenuHandle(menuID);
    // Runs whatever the code is, so names gathered before a failing last item still reach the
    // menu.
    for (const Str255& name : names)
        myAppendMenu(menu, name, false);
    return err;
}
