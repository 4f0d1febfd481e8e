#pragma once
// The chroma-key templates folder "CHROMAKEY TEMPLATES FOLDER ƒ" (gTemplateFSSpec2): one subfolder
// per category, each holding chroma-key templates ('tmp2'). This is the folder model every list of
// chroma-key templates shows: which files of a category count and in which order, the category
// menu and a template's preview.
//
// Categories and names are Mac OS Roman. A category is looked up among the folder's own items
// ignoring case, so no name can reach outside the folder. Names are shown upper-cased, but a
// listed file keeps its name as it is on disk, since the disk compares names with case.

#include "platform/files/FileTypes.h"
#include "platform/graphics/Pictures.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kDefaultCKCategory = "Default ChromaKey Folder";
// The category name that lists the ordinary templates folder ("TEMPLATES FOLDER ƒ").
inline constexpr const char* kUseTemplateFolderCategory = "UseTemplateFolder";
// The category menu the windows' popups 'fold' and 'fld2' show.
inline constexpr SInt16 kCKCategoryMenuID = 2040;
// The progress window of a listing of the templates folder, and its title.
inline constexpr short kCKTemplateListingProgressWindowID = 9003;
inline constexpr const char* kCKTemplateListingTitle = "Getting Template Files\xC9";
// Categories are folder names of at most 31 characters.
inline constexpr size_t kCKCategoryNameLimit = 31;

bool isUseTemplateFolderCategory(std::string_view category);

// One listed template.
struct tCKTemplateFile {
    FSSpec file;     // volume, the category folder's own id, the name as on disk
    Str255 listName; // the name upper-cased, as lists show it
    OSType type = 0;
};

// The types a listing takes: a category takes chroma-key templates ('tmp2') only; the templates
// folder takes ordinary templates ('tmpl') as well, which is what it holds, and which a strip
// hands to the review window as readily as chroma-key templates.
std::vector<OSType> ckTemplateTypesOfCategory(std::string_view category);

// The first template (visible file of one of `types`) at catalogue index `index` or later of the
// folder (folder form), `index` set past it; nothing past the last one (index unchanged).
std::optional<tCKTemplateFile> nextCKTemplateInFolder(const FSSpec& folder, short& index,
                                                      const std::vector<OSType>& types);
// The upper-cased name of the next chroma-key template ('tmp2') as above; "" past the last.
Str255 getFileNameOfNextCKFileInFolder(const FSSpec& folder, short& index);

// The folder (folder form) a category lists: its subfolder of the chroma-key templates folder,
// or the templates folder for kUseTemplateFolderCategory when `templateFolderToo`. Nothing when
// it cannot be resolved (unset folders, no such category).
std::optional<FSSpec> ckCategoryFolder(std::string_view category, bool templateFolderToo);

// The templates of a category in catalogue order; empty when the category cannot be resolved.
// `templateFolderToo` lets kUseTemplateFolderCategory list the templates folder; that listing
// drives the progress indicator (window kCKTemplateListingProgressWindowID) and lets pending
// events run after each file.
std::vector<tCKTemplateFile> listCKTemplateCategory(std::string_view category, bool templateFolderToo);

// The categories: every subfolder of the chroma-key templates folder, upper-cased, in catalogue
// order.
std::vector<Str255> ckTemplateCategoryNames();
// Empties the category menu (made when there is none) and fills it with the categories; its
// item count.
short fillCKCategoryMenu();
// Appends a new category to the menu; its item count.
short appendCKCategoryMenuItem(std::string_view category);
// The item of the menu whose text is the category upper-cased; 0 when none.
short findCKCategoryMenuItem(std::string_view category);

// A template's preview (the caller owns it), read from the template's side file. With
// `makeWhenMissing` a missing preview is drawn from the template, stored with it and read again.
// An ordinary template without a preview answers its own thumbnail and is never written to.
// Null when there is none. Calls from several threads run one at a time.
PicHandle readCKTemplateThumbnail(const tCKTemplateFile& file, bool makeWhenMissing);
