#pragma once
// What the chroma-key template management window does to the disk: a new category folder,
// moving a template into another category and deleting a template. A template is its file and
// its side file (type, creator, Finder flags and the preview in its resource fork); both go
// together. Template names compare without regard to case, as the lists show them upper-cased,
// so a file is found by either spelling and a destination holding the name in any case is taken.
//
// Every refusal and failure is told through the message path; the window only updates its lists
// when the answer is noErr, so lists and disk never disagree.

#include "layout/chromakey/CKTemplateFolders.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>
#include <string_view>

inline constexpr const char* kCategoryExistsText = "Category already exists!";

// The file of a template: the reference's name exactly, else the one item of the folder whose
// name differs in case only. fnfErr when there is none.
[[nodiscard]] OSErr chromaKeyTemplatePath(const FSSpec& file, std::filesystem::path* path);

// Moves the template into the folder (volume and own id). Nothing moves when the destination is
// the template's own folder or already holds an item of the template's name (ignoring case).
// Otherwise the file is copied with its side file, the copy compared with the source (data, resource
// fork, type, creator and flags), and the source deleted only after the copy proved whole; a copy
// that fails or differs is removed and the source stays, and a source that cannot be deleted takes
// its copy back with it. noErr when moved, else the code (dupFNErr for a taken name).
[[nodiscard]] OSErr moveChromaKeyTemplate(const FSSpec& file, SInt16 vRefNum, SInt32 folderID);

// Deletes the template's file with its side file. noErr, or the code (told).
[[nodiscard]] OSErr deleteChromaKeyTemplate(const FSSpec& file);

// A category made from the name the operator typed.
enum class tNewCategory {
    made,    // the folder is there; `name` is its Mac name as typed
    taken,   // an item of that name (any case) is in the folder: kCategoryExistsText was shown
    refused, // the name cannot be a folder name (told): ask again
    failed,  // the folder could not be made (told)
};
struct tNewCategoryResult {
    tNewCategory outcome = tNewCategory::failed;
    Str31 name;
};

// Makes the category folder of the typed (UTF-8) name inside the chroma-key templates folder
// (`templatesFolder`, folder form). The name passes the layout file names' rule
// (LayoutFileNames.h) and at most kCKCategoryNameLimit characters; it keeps its case.
tNewCategoryResult makeChromaKeyCategory(const FSSpec& templatesFolder, std::string_view typedName);
