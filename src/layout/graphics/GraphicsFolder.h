#pragma once
// The graphics folder "VORN GRAPHICS FOLDER ƒ": one subfolder per category of overlay graphics,
// each graphic with its " cache" file beside it, the current category, and the copies of
// graphics and group pictures in the spool folder's graphics folder for the print spooler.
//
// Category, graphic and picture names come from template and job records: each must be a
// single file name (utilities/naming/FileNameComponents.h) or it is refused, so that no record can
// reach or create anything outside the graphics folders.

#include "platform/files/FileTypes.h"
#include "platform/files/MacNames.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kGraphicsFolderName = "VORN GRAPHICS FOLDER \xC4";
inline constexpr const char* kNoGraphicCategory = "Don't Use Any Graphic";
inline constexpr const char* kCacheSuffix = " cache";

// The graphics folder beside the application, in the folder form; unset until set.
extern FSSpec gOverlayFilesFSSpec;

const Str31& getCurrentCategory();
void setCurrentCategory(const Str31& category);

// Whether a designer window (a template's or a node's) is shown; the designer windows say so as
// they open and close. While one is, a graphic that follows the current category is looked up in
// its own stored category: the designer shows the graphic the template holds, whatever category
// the last print chose.
void setDesignerWindowOpen(bool open);
bool designerWindowOpen();

// Whether the name may be used as a category or graphic name under the graphics folders.
bool isUsableGraphicName(std::string_view name);
// Whether a graphic of that name (Mac OS Roman) can be placed where a name of at most `limit`
// characters is kept: a file overlay carries it in a file specification (63 characters), an
// image slot in 31 (kSlotGraphicNameLimit). A longer one would name another file or none.
// Tells the operator to rename it when it cannot.
inline constexpr size_t kSlotGraphicNameLimit = 31;
bool acceptGraphicName(std::string_view name, size_t limit = kSpecNameLimit);

// The category of a graphic chosen by the operator: the name of its folder (Mac Roman) when that
// folder lies directly in the graphics folder. Locations are compared once links and ".." are
// resolved, so a folder elsewhere that merely has a category's name, or a link leading out of
// the graphics folder, is no category. Nothing for any other file.
std::optional<Str31> graphicCategoryOfFile(const std::filesystem::path& file);
std::optional<Str31> graphicCategoryOfFile(const FSSpec& file);
// graphicCategoryOfFile, telling the operator where to choose from when the file lies elsewhere.
bool validateFSSpec(const std::filesystem::path& file);
bool validateFSSpec(const FSSpec& file);

// The own id of the category's folder in a graphics folder (folder form), or -1: the folder of
// exactly that name, else the one folder whose name differs in case only (older templates keep
// the name upper-cased); twins that differ in case only are told apart, never mixed up.
SInt32 findCategoryFolder(const FSSpec& graphicsFolder, const Str31& category);
// The category as its folder in the graphics folder is named (found as findCategoryFolder
// finds it); the category itself when no folder is found.
Str31 categoryFolderName(const Str31& category);

// The graphics of a category folder (folder form) in catalogue order: visible files whose type is
// not 'cach', each by its whole name as it stands on disk (the disk tells case apart, so a name
// upper-cased for a menu or a comparison would open no file). One listing of the folder.
std::vector<Str255> getGraphicFilesInFolder(const FSSpec& categoryFolder);
// The next graphic at catalogue index `index` or later, by its name on disk, `index` moved past
// it; an empty name at the end.
Str255 getFileNameOfNextPictFileInFolder(const FSSpec& categoryFolder, short& index);

// The categories a category menu offers: "Don't Use Any Graphic" first, then every subfolder of
// the graphics folder in catalogue order, each by its own name (folders whose names differ in
// case only are different categories).
std::vector<Str255> graphicsCategoryNames();
inline constexpr SInt16 kGraphicsCategoryMenuID = 2034;
// Fills the category menu (kGraphicsCategoryMenuID, made when there is none) with
// graphicsCategoryNames in place of what it held; its item count.
short createGraphicsFolderPopup();

// Looks the graphic of file's name up in a category of the graphics folder: the given category
// for kind 1 or while a designer window is open, else the current category. Names compare
// ignoring case (a template may keep a name upper-cased), a file of exactly that name first. On
// success `file` names the graphic as it stands on disk.
bool IsExistingOverlayFile(FSSpec* file, const Str31& category, short kind);

// The graphic of that category and name in a graphics folder given by its path (the spool
// folder's), names compared ignoring case as IsExistingOverlayFile does; nothing when a name is
// unusable or either is missing.
std::optional<FSSpec> findGraphicInFolder(const std::filesystem::path& graphicsFolder, std::string_view category,
                                          std::string_view name);

// The dates and data length of a file; the platform code.
OSErr getCreationAndModDate(const FSSpec& file, UInt32& created, UInt32& modified, long& dataLength);
// The file's type code, '????' when it cannot be read.
OSType getFileTypeFromFSSpec(const FSSpec& file);

// Brings the spool copy of a graphic up to date in "VORN GRAPHICS FOLDER ƒ"/category of the
// spool folder (`spoolFolder`, folder form; both folders made when missing): a copy whose
// modification date or length differs from the graphic's is replaced. The platform code; fnfErr
// when the graphic is not found, paramErr for an unusable category or name.
OSErr copyOverlayFileToSpoolerFolder(const FSSpec& file, const Str31& category, short kind, const FSSpec& spoolFolder);
// Replaces the spool copy of a group picture found at `picture` (made afresh for every job).
OSErr copyGroupPhotoFileToSpoolerFolder(const FSSpec& picture, const Str31& category, const FSSpec& spoolFolder);
// What a copy or cache run could not do, one line (UTF-8) per graphic naming it, its category
// and the reason, so that the operator can be told.
using tGraphicFailures = std::vector<std::string>;

// Copies every graphic of a category into the spool folder under its own name. With `warn`, an
// existing copy asks alert 1055 (^0 name, ^1 category): 1 replaces, 2 skips, anything else stops
// with false. A graphic that cannot be copied is added to `failures` and the run goes on.
bool copyFolderToSpoolerFolder(const Str31& category, bool warn, const FSSpec& spoolFolder,
                               tGraphicFailures* failures = nullptr);

// Builds the missing cache files of a category. With `warn`, an existing cache asks alert 1057
// (^0 name, ^1 category): 1 replaces it, 2 keeps it, anything else stops with false. A graphic
// whose cache cannot be made is added to `failures` and the run goes on.
bool createCacheFileForGraphicsFolder(const Str31& category, bool warn, tGraphicFailures* failures = nullptr);
// Makes every cache file ('cach') in the folder (folder form) and its subfolders visible or
// invisible; the last platform code.
OSErr showHideCacheFilesInFolder(const FSSpec& folder, bool show);

// The graphic of that name and category as a new offscreen (the caller owns it), through its
// cache file when `useCache` is set (written when missing or stale; a graphic whose cache name
// would pass 63 characters is reduced to the cache size each time instead); null when the name
// passes 63 characters or the category 31, a name is unusable, or the graphic cannot be found
// or read.
GWorldPtr getGraphicOnOffscreen(const Str255& fileName, const Str255& category, bool useCache);
// The rectangle a graphic's cache size is fitted into.
inline constexpr Rect kGraphicCacheBounds{0, 0, 576, 768};
// Scales the graphic with its alpha into the cache size (the largest rectangle of its
// proportions in `bounds`), writes it as the cache file and returns the scaled offscreen, which
// replaces the given one (the given one when no scaled offscreen can be made). `written` (may be
// null) receives noErr once the cache file is written, else why it was not.
GWorldPtr createCacheFileForOffscreen(GWorldPtr offscreen, const FSSpec& cacheFile, UInt32 created, UInt32 modified,
                                      Point size, Rect bounds = kGraphicCacheBounds, OSErr* written = nullptr);
