/*
 * Finds graphics by category and name in the graphics folder, copies them into a spool folder and
 * keeps reduced cache files beside them. A lookup finds the category's folder first, then the file
 * inside it, and ends in a file specification carrying the name as it stands on disk. The category
 * lookups share gOverlayFilesFSSpec, which must be set first: while it is unset, no category is
 * found. The current category and the designer flag decide where an overlay is looked up. Loading
 * through the cache goes from lookup to dates to cache file, and failing that to decoding, scaling
 * and writing a new cache.
 */
#include "layout/graphics/GraphicsFolder.h"

#include "imaging/Offscreen.h"
#include "imaging/OffscreenCacheFiles.h"
#include "layout/graphics/GraphicDecoding.h"
#include "platform/files/Catalogue.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Menus.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Joined.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <atomic>
#include <chrono>
#include <cstring>

FSSpec gOverlayFilesFSSpec = unsetFolderSpec();

namespace {

Str31 gCurrentCategory;
// Set on the event thread by the designer windows, read by lookups on any thread.
std::atomic<bool> gDesignerWindowOpen{false};

// The folder of that Mac name inside `parent`, made when missing.
OSErr ensureFolder(const std::filesystem::path& parent, std::string_view macName, std::filesystem::path* folder) {
    // The creation below relies on `folder` being filled in for fnfErr too, as the path where the
    // folder is to be made.
    const OSErr found = pathForChild(parent, macName, folder);
    // A plain file that already has the folder's name is reported as dupFNErr, not replaced.
    if (found == noErr)
        return std::filesystem::is_directory(*folder) ? noErr : dupFNErr;
    if (found != fnfErr)
        return found;
    SInt32 dirID = 0;
    return createFolderAtPath(*folder, &dirID);
}

// "VORN GRAPHICS FOLDER ƒ"/category in the spool folder, named exactly as the category's own
// folder is: twins such as "LOGOS" and "Logos" each keep their own copies, so that a job of one
// never prints the other's graphic.
OSErr spoolCategoryFolder(const FSSpec& spoolFolder, const Str31& category, std::filesystem::path* folder) {
    // Checked before anything is made, so an unusable category leaves no empty folders in the
    // spool folder.
    if (!isUsableGraphicName(category.text()))
        return paramErr;
    std::filesystem::path root;
    if (const OSErr error = pathForFolder(spoolFolder.vRefNum, spoolFolder.parID, &root))
        return error;
    std::filesystem::path graphics;
    if (const OSErr error = ensureFolder(root, kGraphicsFolderName, &graphics))
        return error;
    // When the graphics folder has no such category, categoryFolderName gives the category back,
    // and the spool folder is made under that name.
    return ensureFolder(graphics, categoryFolderName(category).text(), folder);
}

// Whole picture scaled into the largest rectangle of its proportions inside `bounds`, every
// byte of a pixel (alpha included) taken from the nearest source pixel.
GWorldPtr scaledWithAlpha(GWorldPtr source, Rect bounds) {
    Rect from;
    GetPortBounds(source, &from);
    const int width = from.width();
    const int height = from.height();
    // The sizes are divided by below, and an empty rectangle would give a scale of zero.
    if (width <= 0 || height <= 0 || bounds.isEmpty())
        return nullptr;
    // The smaller ratio makes both sides fit. In bounds 768 wide and 576 high, a picture of 1536
    // by 768 gets min(0.5, 0.75) = 0.5 and becomes 768 by 384; one of 384 by 192 is enlarged by 2
    // to the same size. A side that would round down to nothing is kept at one pixel.
    const double scale = std::min(double(bounds.width()) / width, double(bounds.height()) / height);
    const Rect to{0, 0, SInt16(std::max(1, int(height * scale))), SInt16(std::max(1, int(width * scale)))};
    GWorldPtr scaled = myNewGWorld(&to);
    if (!scaled)
        return nullptr;
    theGworldInfoStruct src, dst;
    initializeMyGworldInfo(&src);
    initializeMyGworldInfo(&dst);
    src.gworld = source;
    dst.gworld = scaled;
    if (getMyGworldInfo(&src) && getMyGworldInfo(&dst)) {
        for (SInt32 y = 0; y < dst.height; ++y) {
            // Maps the target row back to its source row: at scale 0.5, row 10 reads row 20. The
            // limit keeps a rounded division from passing the last row; columns work the same way.
            const SInt32 sy = std::min<SInt32>(src.height - 1, SInt32(y / scale));
            for (SInt32 x = 0; x < dst.width; ++x) {
                const SInt32 sx = std::min<SInt32>(src.width - 1, SInt32(x / scale));
                // Copies four bytes as one pixel, so both offscreens must be 32 bits deep. Rows
                // are stepped by rowBytes because a row in memory may be longer than its pixels.
                std::memcpy(dst.baseAddr + size_t(y) * dst.rowBytes + size_t(x) * 4,
                            src.baseAddr + size_t(sy) * src.rowBytes + size_t(sx) * 4, 4);
            }
        }
    }
    mySetPixelsState(src.pixMap, src.pixState);
    mySetPixelsState(dst.pixMap, dst.pixState);
    protectTheGworld(scaled);
    // `source` is not disposed of here; the callers do that once they hold the scaled offscreen,
    // and keep using it when they get null.
    return scaled;
}

// One line of a run's account: the graphic (the category itself for no name) and why it failed.
std::string graphicFailure(std::string_view name, const Str31& category, const std::string& reason) {
    // Names arrive in Mac OS Roman and are converted here, while `reason` goes in unchanged and
    // must already be UTF-8. A line reads: "Logo.png" of the category "Logos": it could not be
    // read as a picture.
    const std::string inCategory = joined("the category \"", macRomanToUtf8(category.text()), "\"");
    if (name.empty())
        return "For " + inCategory + ", " + reason;
    return joined("\"", macRomanToUtf8(name), "\" of ", inCategory, ": ", reason);
}

std::filesystem::file_time_type modificationTime(const std::filesystem::path& path) {
    // With an error code the call does not throw; a file whose date cannot be read gives the
    // library's minimum time.
    std::error_code ec;
    return std::filesystem::last_write_time(path, ec);
}

} // namespace

const Str31& getCurrentCategory() { return gCurrentCategory; }
void setCurrentCategory(const Str31& category) { gCurrentCategory = category; }

void setDesignerWindowOpen(bool open) { gDesignerWindowOpen = open; }
bool designerWindowOpen() { return gDesignerWindowOpen; }

bool isUsableGraphicName(std::string_view name) { return isSafeFileNameComponent(name); }

bool acceptGraphicName(std::string_view name, size_t limit) {
    // Mac OS Roman uses one byte per character, so the size is the character count. A name of
    // exactly `limit` characters passes.
    if (name.size() <= limit)
        return true;
    // The message is put together in Mac OS Roman, as the name is, and converted as a whole when
    // shown.
    const std::string text = "The graphic \"" + std::string(name) + "\" cannot be used: its name is longer than " +
                             std::to_string(limit) + " characters. Please rename it and choose it again.";
    DisplayNormalMessage(macRomanToUtf8(text).c_str());
    return false;
}

std::optional<Str31> graphicCategoryOfFile(const std::filesystem::path& file) {
    std::filesystem::path graphicsFolder;
    if (isUnsetFolderSpec(gOverlayFilesFSSpec) ||
        pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphicsFolder) != noErr)
        return std::nullopt;
    std::error_code error;
    // Resolving needs an existing file, so a missing one ends here as no category.
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error || !std::filesystem::is_regular_file(real, error))
        return std::nullopt;
    const std::filesystem::path realFolder = std::filesystem::canonical(graphicsFolder, error);
    // The file must lie exactly two levels down: Logos/a.png passes, while a.png directly in the
    // graphics folder or Logos/Old/a.png does not. Both sides are resolved, so a graphics folder
    // that is itself reached through a link still matches.
    if (error || real.parent_path().parent_path() != realFolder)
        return std::nullopt;
    FSSpec folder;
    if (myMakeFSSpecFromPath(real.parent_path(), &folder) != noErr)
        return std::nullopt;
    const std::string name(folder.name.text());
    // A longer name would not fit the Str31 returned below, and a cut one could stand for another
    // category.
    if (name.size() > 31 || !isUsableGraphicName(name))
        return std::nullopt;
    return Str31(name);
}

std::optional<Str31> graphicCategoryOfFile(const FSSpec& file) {
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return std::nullopt;
    return graphicCategoryOfFile(path);
}

namespace {

bool tellWhereGraphicsLie(bool inCategory) {
    if (!inCategory) {
        // The folder name holds a Mac OS Roman character, so the text is converted before it is
        // shown.
        const std::string text = std::string("Please select a file from a folder in the '") + kGraphicsFolderName + "'";
        DisplayNormalMessage(macRomanToUtf8(text).c_str());
    }
    return inCategory;
}

} // namespace

bool validateFSSpec(const std::filesystem::path& file) {
    return tellWhereGraphicsLie(graphicCategoryOfFile(file).has_value());
}

bool validateFSSpec(const FSSpec& file) { return tellWhereGraphicsLie(graphicCategoryOfFile(file).has_value()); }

std::vector<Str255> graphicsCategoryNames() {
    // The entry for no graphic is there even while the graphics folder is unset, so the list is
    // not empty.
    std::vector<Str255> names{Str255(kNoGraphicCategory)};
    if (!isUnsetFolderSpec(gOverlayFilesFSSpec))
        for (const Str255& name : subfolderNames(gOverlayFilesFSSpec))
            names.push_back(name);
    return names;
}

short createGraphicsFolderPopup() {
    MenuRef menu = GetMenu(kGraphicsCategoryMenuID);
    if (!menu)
        menu = NewMenu(kGraphicsCategoryMenuID, Str255("Category"));
    // Menu items count from 1. The old ones go first, or a second call would list the categories
    // twice.
    DeleteMenuItems(menu, 1, CountMenuItems(menu));
    // AppendMenuItemText takes a name literally, where AppendMenu would read characters such as
    // ";" or "(" as item markup.
    for (const Str255& name : graphicsCategoryNames())
        AppendMenuItemText(menu, name);
    return CountMenuItems(menu);
}

Str31 categoryFolderName(const Str31& category) {
    const SInt32 folderID = findCategoryFolder(gOverlayFilesFSSpec, category);
    // A negative id covers an unset graphics folder, an unusable name and a missing folder alike;
    // the empty name then selects the category itself below.
    const Str255 name = folderID < 0 ? Str255() : getFolderName(FSSpec{gOverlayFilesFSSpec.vRefNum, folderID, {}});
    return name.empty() ? category : Str31(name.text());
}

SInt32 findCategoryFolder(const FSSpec& graphicsFolder, const Str31& category) {
    // Both cases give the same -1 as a folder that is not found, so callers need just one test for
    // a negative id.
    if (isUnsetFolderSpec(graphicsFolder) || !isUsableGraphicName(category.text()))
        return -1;
    return findFolder(graphicsFolder, Str255(category.text()));
}

std::vector<Str255> getGraphicFilesInFolder(const FSSpec& categoryFolder) {
    std::vector<Str255> names;
    // The helper moves `index` on by itself, so the loop has no step of its own. The names are
    // gathered before a caller works on them: a cache run adds files to this same folder, which
    // must not shift the positions being read.
    short index = 1;
    for (Str255 name = getFileNameOfNextPictFileInFolder(categoryFolder, index); !name.empty();
         name = getFileNameOfNextPictFileInFolder(categoryFolder, index))
        names.push_back(name);
    return names;
}

Str255 getFileNameOfNextPictFileInFolder(const FSSpec& categoryFolder, short& index) {
    // The catalogue keeps one listing per folder, so stepping by index reads the folder once.
    UInt32 count = 0;
    // A folder that cannot be read looks like one with no further graphics.
    if (getFolderItemCount(categoryFolder.vRefNum, categoryFolder.parID, &count) != noErr)
        return {};
    // Positions count from 1. With a subfolder, a.png, its cache and b.png at 1 to 4, a call with
    // index 1 returns a.png and leaves 3; the next skips the cache, returns b.png and leaves 5;
    // the third returns the empty name.
    for (SInt32 i = std::max<SInt32>(index, 1); i <= SInt32(count); ++i) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(categoryFolder.vRefNum, categoryFolder.parID, i, &entry) != noErr)
            continue;
        // Cache files are told by their type, not their name, so a graphic whose own name ends in
        // " cache" is still listed.
        if (isFolderEntry(entry) || isInvisibleEntry(entry) || entry.type == fourCC("cach"))
            continue;
        index = short(i + 1);
        return entry.longName;
    }
    return {};
}

bool IsExistingOverlayFile(FSSpec* file, const Str31& category, short kind) {
    // Just the name in `file` is used; its volume and folder are ignored and overwritten on
    // success.
    if (!file || !isUsableGraphicName(file->name.text()))
        return false;
    // For a kind other than 1, with "Logos" given and "Flags" current, the search goes to "Flags",
    // or to "Logos" while a designer window is open.
    const Str31& used = kind == 1 || designerWindowOpen() ? category : gCurrentCategory;
    const SInt32 folderID = findCategoryFolder(gOverlayFilesFSSpec, used);
    if (folderID < 0)
        return false;
    // Templates and menus may carry the name upper-cased; the file keeps its own on disk.
    const auto found =
        findItemIgnoringCase(FSSpec{gOverlayFilesFSSpec.vRefNum, folderID, {}}, file->name.bytes, tItemKind::file);
    // `file` has not been touched so far, so a failed lookup leaves the caller's specification as
    // it was.
    if (!found)
        return false;
    *file = FSSpec{gOverlayFilesFSSpec.vRefNum, folderID, found->name};
    return true;
}

std::optional<FSSpec> findGraphicInFolder(const std::filesystem::path& graphicsFolder, std::string_view category,
                                          std::string_view name) {
    // The name's length is checked before it goes into a Str255, so that no shortened name is
    // searched for.
    if (!isUsableGraphicName(category) || !isUsableGraphicName(name) || name.size() > Str255::kCapacity)
        return std::nullopt;
    FSSpec graphicsSpec;
    if (myMakeFSSpecFromPath(graphicsFolder, &graphicsSpec) != noErr)
        return std::nullopt;
    // The specification made from the path names the folder as an item of its parent; the searches
    // below need the folder's own id.
    const SInt32 graphicsID = GetFolderDirID(&graphicsSpec);
    if (graphicsID == kNoFolderDirID)
        return std::nullopt;
    const SInt32 categoryID = findFolder(FSSpec{graphicsSpec.vRefNum, graphicsID, {}}, Str255(category));
    if (categoryID < 0)
        return std::nullopt;
    const auto file =
        findItemIgnoringCase(FSSpec{graphicsSpec.vRefNum, categoryID, {}}, Str255(name).bytes, tItemKind::file);
    if (!file)
        return std::nullopt;
    return FSSpec{graphicsSpec.vRefNum, categoryID, file->name};
}

OSErr getCreationAndModDate(const FSSpec& file, UInt32& created, UInt32& modified, long& dataLength) {
    tCatalogEntry entry;
    // The three results are set together after the entry is read; on an error they keep the
    // caller's values.
    if (const OSErr error = getCatalogEntry(file.vRefNum, file.parID, file.name, &entry))
        return error;
    created = entry.createDate;
    modified = entry.modifyDate;
    dataLength = long(entry.dataLength);
    return noErr;
}

OSType getFileTypeFromFSSpec(const FSSpec& file) {
    tCatalogEntry entry;
    if (getCatalogEntry(file.vRefNum, file.parID, file.name, &entry) != noErr)
        return fourCC("????");
    return entry.type;
}

OSErr copyOverlayFileToSpoolerFolder(const FSSpec& file, const Str31& category, short kind, const FSSpec& spoolFolder) {
    // Works on a copy, because the lookup rewrites the specification with the folder and the name
    // found on disk.
    FSSpec graphic = file;
    if (!IsExistingOverlayFile(&graphic, category, kind))
        return fnfErr;
    std::filesystem::path folder;
    // The copy goes into the folder of the given category, even where the lookup above took the
    // graphic from the current one.
    if (const OSErr error = spoolCategoryFolder(spoolFolder, category, &folder))
        return error;
    std::filesystem::path source;
    if (const OSErr error = pathFromFSSpec(&graphic, &source))
        return error;
    std::filesystem::path copy;
    const std::string name(GetFullFileName(&graphic).text());
    // Success here means that a copy of that name is already in the spool folder.
    if (pathForChild(folder, name, &copy) == noErr) {
        // Creation dates cannot be given to a file on Linux: modification date and length tell
        // whether the copy is still the graphic's.
        std::error_code ec;
        // Both calls share one error code, so the second may clear an error of the first. The test
        // still holds: a failed size is the largest number there is and matches no real length,
        // and if both fail the code stays set.
        const bool same = std::filesystem::file_size(copy, ec) == std::filesystem::file_size(source, ec) && !ec &&
                          modificationTime(copy) == modificationTime(source);
        if (same)
            return noErr;
        FSSpec old;
        if (myMakeFSSpecFromPath(copy, &old) == noErr)
            (void)FSpRstFLock(&old); // a lock that stays makes the deletion below fail, which is reported
        if (const OSErr error = deleteItemAtPath(copy))
            return error;
    }
    // An older copy has been deleted by now, so false is passed here, while the group picture, for
    // which nothing is deleted first, passes true.
    if (const OSErr error = vorn::copyFileIntoFolder(source, folder, name, false, &copy))
        return error;
    std::error_code ec;
    // The comparison above depends on the copy carrying the graphic's own modification time. An
    // error is dropped: differing dates just lead to another copy next time.
    std::filesystem::last_write_time(copy, modificationTime(source), ec);
    return noErr;
}

OSErr copyGroupPhotoFileToSpoolerFolder(const FSSpec& picture, const Str31& category, const FSSpec& spoolFolder) {
    std::filesystem::path folder;
    // The picture is not looked up in the graphics folder; `picture` is used as given and just the
    // target folder depends on the category.
    if (const OSErr error = spoolCategoryFolder(spoolFolder, category, &folder))
        return error;
    std::filesystem::path source;
    if (const OSErr error = pathFromFSSpec(&picture, &source))
        return error;
    const std::string name(GetFullFileName(&picture).text());
    // This name did not pass through a lookup that checks it, and it becomes the name of the file
    // in the spool folder.
    if (!isUsableGraphicName(name))
        return paramErr;
    return vorn::copyFileIntoFolder(source, folder, name, true, nullptr);
}

bool copyFolderToSpoolerFolder(const Str31& category, bool warn, const FSSpec& spoolFolder,
                               tGraphicFailures* failures) {
    // An empty name makes the line speak of the category as a whole. Without a list the failures
    // are dropped.
    const auto fail = [&](std::string_view name, const std::string& reason) {
        if (failures)
            failures->push_back(graphicFailure(name, category, reason));
    };
    std::filesystem::path folder;
    if (const OSErr error = spoolCategoryFolder(spoolFolder, category, &folder)) {
        // The result is true even though nothing was copied: false is kept for a run stopped at
        // the alert, and errors go into `failures`.
        fail({}, "its folder in the spool folder could not be made: " + resultInWords(error));
        return true;
    }
    const SInt32 sourceID = findCategoryFolder(gOverlayFilesFSSpec, category);
    // A category with no folder has nothing to copy and is not reported. Its spool folder has been
    // made by this point.
    if (sourceID < 0)
        return true;
    const FSSpec sourceFolder{gOverlayFilesFSSpec.vRefNum, sourceID, {}};
    for (const Str255& name : getGraphicFilesInFolder(sourceFolder)) {
        // Cut to what a file specification holds, the name would find another graphic or none;
        // no template can name such a graphic.
        if (name.length() > kSpecNameLimit) {
            fail(name.text(), "its name is longer than " + std::to_string(kSpecNameLimit) + " characters");
            continue;
        }
        std::filesystem::path copy;
        if (pathForChild(folder, name.text(), &copy) == noErr) {
            // Starts as 1, so without `warn` an existing copy is replaced unasked.
            short answer = 1;
            if (warn) {
                ParamText(name, Str255(category.text()), Str255(), Str255());
                answer = Alert(1055);
            }
            if (answer == 2)
                continue;
            // Stops the whole run; graphics copied before this one stay in the spool folder.
            if (answer != 1)
                return false;
            FSSpec old;
            if (myMakeFSSpecFromPath(copy, &old) == noErr)
                (void)FSpRstFLock(&old); // a lock that stays shows in the deletion
            if (const OSErr error = deleteItemAtPath(copy)) {
                fail(name.text(), "its old copy could not be replaced: " + writeResultInWords(error));
                continue;
            }
        }
        // The length check above makes sure that the whole name fits into the Str63.
        FSSpec graphic{sourceFolder.vRefNum, sourceID, Str63(name.text())};
        std::filesystem::path source;
        if (const OSErr error = pathFromFSSpec(&graphic, &source)) {
            fail(name.text(), resultInWords(error));
            continue;
        }
        if (const OSErr error = vorn::copyFileIntoFolder(source, folder, name.text(), false, &copy)) {
            fail(name.text(), resultInWords(error));
            continue;
        }
        std::error_code ec;
        // Gives the copy the graphic's date, as copyOverlayFileToSpoolerFolder does, so that a
        // later call there can find it up to date and leave it.
        std::filesystem::last_write_time(copy, modificationTime(source), ec);
    }
    return true;
}

GWorldPtr createCacheFileForOffscreen(GWorldPtr offscreen, const FSSpec& cacheFile, UInt32 created, UInt32 modified,
                                      Point size, Rect bounds, OSErr* written) {
    if (written)
        *written = memFullErr;
    GWorldPtr scaled = scaledWithAlpha(offscreen, bounds);
    if (!scaled)
        return offscreen;
    // From here on the given offscreen is gone, so callers must go on with the returned pointer
    // alone. Until now it was still whole, which is why the return above can hand it back.
    myDisposeGWorld(offscreen);
    // A failed write arrives as a TFailure. One that carries error 0 is turned into ioErr, as 0 in
    // `written` would read as success.
    try {
        SaveOffscreen2CacheFileNew(scaled, cacheFile, long(created), long(modified), size);
        if (written)
            *written = noErr;
    } catch (const TFailure& failure) {
        // Without a cache the graphic is still shown; the next load tries to write it again.
        if (written)
            *written = failure.GetError() ? failure.GetError() : OSErr(ioErr);
    }
    return scaled;
}

GWorldPtr getGraphicOnOffscreen(const Str255& fileName, const Str255& category, bool useCache) {
    // A file overlay keeps its graphic's name in a file specification and its category in 31
    // characters: whatever a template can name is loaded, nothing cut to fit.
    if (fileName.length() > kSpecNameLimit || category.length() > Str31::kCapacity)
        return nullptr;
    // Volume and folder can stay 0, since the lookup fills them in.
    FSSpec graphic{0, 0, Str63(fileName.text())};
    // Kind 1 keeps the search in the given category, whatever the current one is.
    if (!IsExistingOverlayFile(&graphic, Str31(category.text()), 1))
        return nullptr;
    UInt32 created = 0, modified = 0;
    long length = 0;
    // The dates must be known before the cache is opened: they are handed to the reader as they
    // were to the writer, which is how a cache older than its graphic is told.
    if (getCreationAndModDate(graphic, created, modified, length) != noErr)
        return nullptr;
    // The suffix adds 6 characters, so a name of 57 still has a cache file and one of 58 does not.
    const std::string cacheName = std::string(fileName.text()) + kCacheSuffix;
    // For a longer name this specification does not hold the full cache name, so it may be used
    // just where `cacheable` is true.
    FSSpec cacheFile{graphic.vRefNum, graphic.parID, Str63(cacheName)};
    // A cache name cut to fit could be another graphic's name: such a graphic is reduced each
    // time instead.
    const bool cacheable = cacheName.size() <= kSpecNameLimit;
    if (useCache && cacheable) {
        Point size;
        if (GWorldPtr cached = readOffscreenFromCacheFileNew(cacheFile, long(created), long(modified), size))
            return cached;
    }
    short resolution = 72;
    GWorldPtr world = decodeGraphicFile(graphic, resolution);
    // Without the cache the caller gets the picture in its full pixel size, not reduced to the
    // cache bounds.
    if (!world || !useCache)
        return world;
    Rect bounds;
    GetPortBounds(world, &bounds);
    // Turns pixels into units of 1/72 inch: at 144 dots per inch the factor is 2, and 1536 by 768
    // pixels give a size of 768 by 384. It is measured here, before scaling, because the reduced
    // offscreen no longer shows the graphic's real size. Height comes first in a Point.
    const double factor = (resolution > 0 ? resolution : 72) / 72.0;
    const Point size{SInt16(bounds.height() / factor), SInt16(bounds.width() / factor)};
    if (!cacheable) {
        GWorldPtr scaled = scaledWithAlpha(world, kGraphicCacheBounds);
        // If scaling fails, the full picture is returned rather than nothing.
        if (!scaled)
            return world;
        myDisposeGWorld(world);
        return scaled;
    }
    // Hands `world` over: it comes back itself or is disposed of and replaced by the scaled one.
    return createCacheFileForOffscreen(world, cacheFile, created, modified, size, kGraphicCacheBounds);
}

bool createCacheFileForGraphicsFolder(const Str31& category, bool warn, tGraphicFailures* failures) {
    const auto fail = [&](std::string_view name, const std::string& reason) {
        if (failures)
            failures->push_back(graphicFailure(name, category, reason));
    };
    const SInt32 folderID = findCategoryFolder(gOverlayFilesFSSpec, category);
    // A category without a folder counts as a finished run with nothing to report.
    if (folderID < 0)
        return true;
    const FSSpec folder{gOverlayFilesFSSpec.vRefNum, folderID, {}};
    for (const Str255& name : getGraphicFilesInFolder(folder)) {
        const std::string cacheName = std::string(name.text()) + kCacheSuffix;
        // A cache name cut to what a file specification holds could be the name of a graphic,
        // this one's own among them, which would then be replaced by its cache. Such a graphic
        // is reduced each time it is shown instead.
        if (cacheName.size() > kSpecNameLimit) {
            // The limit in the message is worked out from the same constants as the test above: 63
            // less 6, or 57.
            fail(name.text(), "its name is too long for a cache file beside it; rename it to at most " +
                                  std::to_string(kSpecNameLimit - std::strlen(kCacheSuffix)) + " characters");
            continue;
        }
        FSSpec graphic{folder.vRefNum, folderID, Str63(name.text())};
        FSSpec cacheFile{folder.vRefNum, folderID, Str63(cacheName)};
        if (IsExistingFile(&cacheFile)) {
            // Without `warn` this stays 1 and an existing cache is rebuilt whether or not it is
            // still current; the dates are not compared here.
            short answer = 1;
            if (warn) {
                ParamText(name, Str255(category.text()), Str255(), Str255());
                answer = Alert(1057);
            }
            if (answer == 2)
                continue;
            // Ends the run at once; caches built for earlier graphics remain.
            if (answer != 1)
                return false;
            (void)FSpRstFLock(&cacheFile); // a lock that stays shows in the deletion
            if (const OSErr error = FSpDelete(&cacheFile)) {
                fail(name.text(), "its old cache could not be replaced: " + writeResultInWords(error));
                continue;
            }
        }
        UInt32 created = 0, modified = 0;
        long length = 0;
        if (const OSErr error = getCreationAndModDate(graphic, created, modified, length)) {
            fail(name.text(), resultInWords(error));
            continue;
        }
        short resolution = 72;
        GWorldPtr world = decodeGraphicFile(graphic, resolution);
        if (!world) {
            fail(name.text(), "it could not be read as a picture");
            continue;
        }
        Rect bounds;
        GetPortBounds(world, &bounds);
        // The same calculation as in getGraphicOnOffscreen. Both write the same cache files, so
        // the two must be changed together.
        const double factor = (resolution > 0 ? resolution : 72) / 72.0;
        const Point size{SInt16(bounds.height() / factor), SInt16(bounds.width() / factor)};
        OSErr written = noErr;
        // The run needs just the file, so whichever offscreen comes back is disposed of at once.
        // `world` must not be used after this call.
        myDisposeGWorld(
            createCacheFileForOffscreen(world, cacheFile, created, modified, size, kGraphicCacheBounds, &written));
        if (written)
            fail(name.text(), "its cache could not be written: " + writeResultInWords(written));
    }
    return true;
}

OSErr showHideCacheFilesInFolder(const FSSpec& folder, bool show) {
    UInt32 count = 0;
    // A folder that cannot be counted skips the loop and returns its error.
    OSErr result = getFolderItemCount(folder.vRefNum, folder.parID, &count);
    for (SInt32 index = 1; result == noErr && index <= SInt32(count); ++index) {
        tCatalogEntry entry;
        // An entry that cannot be read is passed over without ending the run.
        if (getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &entry) != noErr)
            continue;
        if (isFolderEntry(entry)) {
            // The subfolder's own id takes the place of the parent id, as the folder form asks. An
            // error from inside it ends the loop here too and is passed up.
            result = showHideCacheFilesInFolder(FSSpec{folder.vRefNum, entry.dirID, {}}, show);
        } else if (entry.type == fourCC("cach")) {
            // Chosen by type alone, so a graphic whose name merely ends like a cache keeps its
            // visibility.
            const FSSpec file{entry.vRefNum, entry.parID, entry.name};
            result = myFSShowHideFile(&file, show);
        }
    }
    return result;
}
