/*
 * Answers whether items exist by trying to resolve them, without creating anything. Tests of a
 * named item end in IsExistingFSSpecLow, which looks up the full name in the parent folder; tests
 * of a folder id end in IsExistingDirectoryLow, which asks the disk. The template and node tests
 * first point the caller's specification at a folder held in the shared folder globals.
 */
#include "utilities/files/FileExistence.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"

#include <utility>

namespace {

Str255 noChromaKeyTemplateFolder() { return Str255(); }

// Writes the folder into the caller's specification before testing, so the specification stays
// moved even when the answer is false.
bool existsIn(const FSSpec& folder, FSSpec* spec) {
    spec->vRefNum = folder.vRefNum;
    spec->parID = folder.parID;
    return IsExistingFile(spec);
}

} // namespace

bool IsExistingFile(const FSSpec* spec) { return spec && !spec->name.empty() && IsExistingFSSpecLow(spec); }

bool IsExistingFSSpecLow(const FSSpec* spec) {
    if (!spec)
        return false;
    // Only a shortened name differs from the item's full name; GetFullFileName reports every
    // specification it cannot resolve, and a missing item is the common case here.
    const Str255 fullName =
        inodeOfShortenedName(spec->name.text()) ? GetFullFileName(spec) : Str255::fromPascal(spec->name);
    // The look-up takes a specification it may change, so it gets a copy; create and refresh are
    // both off.
    FSSpec probe = *spec;
    return GetValidFileFSSpec(fullName, &probe, false, false) == noErr;
}

bool IsExistingFileNew(const FSSpec* spec) { return IsExistingFSSpecLow(spec); }

bool IsExistingDirectory(const FSSpec* spec) {
    if (!spec)
        return false;
    if (!spec->name.empty())
        return IsExistingFSSpecLow(spec);
    return IsExistingDirectoryLow(spec->vRefNum, spec->parID);
}

bool IsExistingDirectory(SInt16 vRefNum, SInt32 dirID) { return IsExistingDirectoryLow(vRefNum, dirID); }

bool IsExistingDirectoryLow(SInt16 vRefNum, SInt32 dirID) {
    std::filesystem::path folder;
    std::error_code ignored;
    // The error_code overload keeps a failed disk query from throwing; it answers false instead.
    return pathForFolder(vRefNum, dirID, &folder) == noErr && std::filesystem::is_directory(folder, ignored);
}

bool IsExistingTemplateFile(FSSpec* spec) {
    if (!spec || spec->name.empty())
        return false;
    return existsIn(gTemplateFSSpec, spec);
}

bool IsExistingNodeFile(FSSpec* spec) {
    if (!spec || spec->name.empty())
        return false;
    return existsIn(gNodeFSSpec, spec);
}

bool IsExistingTemplateFile2(FSSpec* spec) {
    if (!spec || spec->name.empty())
        return false;
    if (IsExistingFile(spec))
        return true;
    const Str255 subfolderName = gChromaKeyTemplateFolderNameSource.get()();
    const SInt32 subfolder = findFolder(gTemplateFSSpec2, subfolderName);
    if (subfolder == -1)
        return false;
    // The id is changed in a copy, so the shared templates folder keeps pointing at its own
    // directory.
    FSSpec inside = gTemplateFSSpec2;
    inside.parID = subfolder;
    return existsIn(inside, spec);
}

constinit vorn::Installed<ChromaKeyTemplateFolderNameSource> gChromaKeyTemplateFolderNameSource{
    noChromaKeyTemplateFolder};
