/*
 * Turns a category name into a folder, steps through that folder's files by catalogue index, and
 * supplies the category menu and the previews. A listing gets its folder from ckCategoryFolder and
 * its types from ckTemplateTypesOfCategory, then calls nextCKTemplateInFolder until it answers
 * nothing. The folders come from the globals gTemplateFSSpec and gTemplateFSSpec2; while these are
 * unset, lookups and listings come back empty. The menu functions share one menu, known by its id,
 * whose texts are upper-cased so that they can be found again.
 */
#include "layout/chromakey/CKTemplateFolders.h"

#include "layout/files/TemplateFile.h"
#include "layout/files/TemplatePictures.h"
#include "layout/files/TemplateThumbnails.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Menus.h"
#include "utilities/files/FolderCounting.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/text/PascalStrings.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

Str255 upperCased(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(upperMacRoman(static_cast<unsigned char>(c)));
    return Str255(result);
}

// An empty path stands for failure, so callers test empty() instead of a code.
std::filesystem::path pathOf(const FSSpec& file) {
    std::filesystem::path path;
    return pathFromFSSpec(&file, &path) == noErr ? path : std::filesystem::path();
}

} // namespace

bool isUseTemplateFolderCategory(std::string_view category) { return category == kUseTemplateFolderCategory; }

std::vector<OSType> ckTemplateTypesOfCategory(std::string_view category) {
    if (isUseTemplateFolderCategory(category))
        return {kChromaKeyTemplateFileType, kTemplateFileType};
    return {kChromaKeyTemplateFileType};
}

// The caller owns the index and passes it back unchanged for the next step. With a subfolder at 1
// and templates at 2 and 3, a start at 1 answers item 2 and sets 3, then answers item 3 and sets
// 4; the third call answers nothing and leaves 4.
std::optional<tCKTemplateFile> nextCKTemplateInFolder(const FSSpec& folder, short& index,
                                                      const std::vector<OSType>& types) {
    // The catalogue keeps one listing per folder, so stepping by index reads the folder once.
    UInt32 count = 0;
    if (isUnsetFolderSpec(folder) || getFolderItemCount(folder.vRefNum, folder.parID, &count) != noErr)
        return std::nullopt;
    // Catalogue indices begin at 1, so a start of zero or below is raised to 1.
    for (SInt32 i = std::max<SInt32>(index, 1); i <= SInt32(count); ++i) {
        tCatalogEntry entry;
        // An entry that cannot be read is skipped, so one bad item does not cut the listing short.
        if (getCatalogEntryAtIndex(folder.vRefNum, folder.parID, i, &entry) != noErr)
            continue;
        if (isFolderEntry(entry) || isInvisibleEntry(entry))
            continue;
        if (std::find(types.begin(), types.end(), entry.type) == types.end())
            continue;
        index = short(i + 1);
        // The reference carries the name from the catalogue, which is needed to reach the file;
        // only the name for display is upper-cased.
        return tCKTemplateFile{FSSpec{folder.vRefNum, folder.parID, entry.name}, upperCased(entry.longName.text()),
                               entry.type};
    }
    return std::nullopt;
}

Str255 getFileNameOfNextCKFileInFolder(const FSSpec& folder, short& index) {
    const std::optional<tCKTemplateFile> next = nextCKTemplateInFolder(folder, index, {kChromaKeyTemplateFileType});
    return next ? next->listName : Str255();
}

std::optional<FSSpec> ckCategoryFolder(std::string_view category, bool templateFolderToo) {
    // Without `templateFolderToo` the special name gets no special treatment and is looked up
    // below like any other category.
    if (templateFolderToo && isUseTemplateFolderCategory(category)) {
        if (isUnsetFolderSpec(gTemplateFSSpec))
            return std::nullopt;
        return FSSpec{gTemplateFSSpec.vRefNum, gTemplateFSSpec.parID, {}};
    }
    // A Str255 holds at most 255 characters, so a longer name is turned away before it is
    // converted.
    if (isUnsetFolderSpec(gTemplateFSSpec2) || category.empty() || category.size() > 255)
        return std::nullopt;
    const SInt32 folderID = findFolder(gTemplateFSSpec2, Str255(category));
    if (folderID < 0)
        return std::nullopt;
    return FSSpec{gTemplateFSSpec2.vRefNum, folderID, {}};
}

std::vector<tCKTemplateFile> listCKTemplateCategory(std::string_view category, bool templateFolderToo) {
    std::vector<tCKTemplateFile> files;
    const std::optional<FSSpec> folder = ckCategoryFolder(category, templateFolderToo);
    if (!folder)
        return files;
    const bool templatesFolder = templateFolderToo && isUseTemplateFolderCategory(category);
    // For a category folder an empty name is passed on purpose: it yields chroma-key templates
    // only, even if the category bears the special name.
    const std::vector<OSType> types = ckTemplateTypesOfCategory(templatesFolder ? category : std::string_view());
    TMyProgressIndicator* progress = nullptr;
    long itemCount = 0;
    if (templatesFolder) {
        // The total comes from the folder while the progress counts listed templates, so the bar
        // need not reach its end before Stop.
        itemCount = GetNumberOfFilesInDirectory(*folder);
        progress = getTMyProgressIndicator();
        progress->Start(itemCount, kCKTemplateListingProgressWindowID, Str255(kCKTemplateListingTitle), 0);
    }
    short index = 1;
    while (std::optional<tCKTemplateFile> next = nextCKTemplateInFolder(*folder, index, types)) {
        files.push_back(*next);
        if (progress) {
            progress->SetProgress(long(files.size()), itemCount, true);
            // Handlers may run here in the middle of the listing. The index, the folder and the
            // files collected so far are locals, so the loop keeps its place.
            myApplicationPollEvent();
        }
    }
    if (progress)
        progress->Stop();
    return files;
}

std::vector<Str255> ckTemplateCategoryNames() {
    if (isUnsetFolderSpec(gTemplateFSSpec2))
        return {};
    return upperCasedSubfolderNames(gTemplateFSSpec2);
}

namespace {

MenuRef categoryMenu() {
    MenuRef menu = GetMenu(kCKCategoryMenuID);
    return menu ? menu : NewMenu(kCKCategoryMenuID, Str255("Category"));
}

} // namespace

short fillCKCategoryMenu() {
    MenuRef menu = categoryMenu();
    // Without this, a second filling would list the categories twice.
    DeleteMenuItems(menu, 1, CountMenuItems(menu));
    for (const Str255& name : ckTemplateCategoryNames())
        AppendMenuItemText(menu, name);
    return CountMenuItems(menu);
}

short appendCKCategoryMenuItem(std::string_view category) {
    MenuRef menu = categoryMenu();
    // Upper-cased because findCKCategoryMenuItem compares the texts exactly with an upper-cased
    // name.
    AppendMenuItemText(menu, upperCased(category));
    return CountMenuItems(menu);
}

short findCKCategoryMenuItem(std::string_view category) {
    MenuRef menu = GetMenuHandle(kCKCategoryMenuID);
    const Str255 wanted = upperCased(category);
    // Menu items are numbered from 1, which leaves 0 free to mean "none".
    for (SInt16 item = 1; item <= CountMenuItems(menu); ++item) {
        Str255 text;
        GetMenuItemText(menu, item, text);
        if (text == wanted)
            return item;
    }
    return 0;
}

PicHandle readCKTemplateThumbnail(const tCKTemplateFile& file, bool makeWhenMissing) {
    // The open resource files are the process's, and two lists of one window (the management
    // window's source and destination) read and make previews off the event thread at once.
    static std::mutex oneAtATime;
    // Held until the function returns, so looking, making and reading again form one step for
    // other threads.
    const std::lock_guard<std::mutex> held(oneAtATime);
    const std::filesystem::path path = pathOf(file.file);
    if (path.empty())
        return nullptr;
    if (PicHandle preview = readFilePreview(path))
        return preview;
    // Must stay ahead of the making step, which writes to the template; an ordinary template
    // leaves here with its thumbnail or null.
    if (file.type == kTemplateFileType)
        return readPictureResource(path, kTemplateThumbnailID);
    if (!makeWhenMissing || createThumbnail4CKTemplateFile(file.file) != noErr)
        return nullptr;
    return readFilePreview(path);
}
