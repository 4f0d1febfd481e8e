/*
 * Finds chroma-key template files by name and moves, deletes and files them under categories on
 * disk. An operation first turns volume and folder id into a path, then looks the name up through
 * itemIgnoringCase. Where a new name is wanted, fnfErr from that lookup is the good answer: noErr
 * means the name is taken, and other codes stop the work. A move is a copy, then a comparison,
 * then the deletion of the source, in that order, so a failure leaves the source to fall back on.
 * No state is kept between calls.
 */
#include "layout/chromakey/CKTemplateFiles.h"

#include "layout/files/LayoutFileNames.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/MacNames.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/Joined.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileComparison.h"
#include "utilities/files/FileCreation.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <string>

namespace fs = std::filesystem;

namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The bytes can be compared in pairs because Mac Roman uses one byte per character. The cast
    // keeps accented letters, which lie above 127, from turning negative where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (upperMacRoman(static_cast<unsigned char>(a[i])) != upperMacRoman(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The item of the folder whose Mac name equals `macName` ignoring case; the exact spelling wins.
OSErr itemIgnoringCase(const fs::path& folder, std::string_view macName, fs::path* item) {
    // Only fnfErr goes on to the slower scan. Success and other errors, such as an unreadable
    // folder, are the final answer here.
    OSErr err = pathForChild(folder, macName, item);
    if (err != fnfErr)
        return err;
    const auto listing = vorn::listFolder(folder, &err);
    if (!listing)
        return err;
    // Items without a Mac name are passed over. The path is built from the name on disk, not from
    // the one asked for, as the two may differ in case. If several items differ only in case, the
    // first in the listing is taken.
    for (const vorn::tListedItem& listed : *listing)
        if (listed.macName && sameNameIgnoringCase(*listed.macName, macName)) {
            *item = folder / listed.posixName;
            return noErr;
        }
    return fnfErr;
}

void tell(const std::string& text) { DisplayFailureMessage(text); }

std::string inQuotes(std::string_view macName) { return std::string("\"").append(macName) + "\""; }

// The copy is whole when it is another file holding the source's data and resource fork bytes
// and its type, creator and flags.
bool copyIsWhole(const fs::path& source, const fs::path& copy) {
    // Has to come first: a file compared with itself would pass all the tests below.
    if (vorn::isSameFile(source, copy))
        return false;
    tCatalogEntry from, to;
    if (getCatalogEntryForPath(source, &from) != noErr || getCatalogEntryForPath(copy, &to) != noErr)
        return false;
    if (from.type != to.type || from.creator != to.creator || from.finderInfo.flags != to.finderInfo.flags)
        return false;
    // A fork that cannot be read counts as a difference, so doubt leads to "not whole". The data
    // bytes are compared last, once the smaller checks have passed.
    std::vector<unsigned char> sourceFork, copyFork;
    if (readResourceFork(source, &sourceFork) != noErr || readResourceFork(copy, &copyFork) != noErr ||
        sourceFork != copyFork)
        return false;
    return filesHaveSameBytes(source, copy);
}

} // namespace

OSErr chromaKeyTemplatePath(const FSSpec& file, fs::path* path) {
    if (!path)
        return paramErr;
    fs::path folder;
    if (OSErr err = pathForFolder(file.vRefNum, file.parID, &folder))
        return err;
    return itemIgnoringCase(folder, file.name.text(), path);
}

OSErr moveChromaKeyTemplate(const FSSpec& file, SInt16 vRefNum, SInt32 folderID) {
    fs::path source, folder;
    // The two lookups share one code, and the second runs only if the first succeeded, so a single
    // message covers both.
    OSErr err = chromaKeyTemplatePath(file, &source);
    if (err == noErr)
        err = pathForFolder(vRefNum, folderID, &folder);
    if (err != noErr) {
        tell("The template " + inQuotes(file.name.text()) + " cannot be moved: " + resultInWords(err) + ".");
        return err;
    }
    // Tested before the name lookup, which would otherwise find the template itself in its own
    // folder and report it as a clash.
    if (vorn::isSameFile(source.parent_path(), folder)) {
        DisplayFailureMessage("Source Folder is the same as destination folder!");
        return dupFNErr;
    }
    // The name comes from the file that was found, not from the caller's reference. Asked for
    // "ROSE" with "Rose" on disk, the copy is called "Rose".
    const auto macName = macNameFromPosixName(source.filename().string());
    if (!macName)
        return bdNamErr;
    fs::path existing;
    err = itemIgnoringCase(folder, *macName, &existing);
    if (err == noErr) {
        // A copy name would hide the clash from the operator; a replace would lose a template.
        tell("The destination category already holds a template named " + inQuotes(*macName) + ": nothing was moved.");
        return dupFNErr;
    }
    // With any other code it is unknown whether the name is free, so nothing is copied.
    if (err != fnfErr) {
        tell("The destination category cannot be read: " + resultInWords(err) + ".");
        return err;
    }

    fs::path copy;
    err = vorn::copyFileIntoFolder(source, folder, *macName, false, &copy);
    if (err != noErr)
        return err; // the copy told why, and left nothing under the name
    // The name is compared as well as the content, since a copy that landed under another spelling
    // would change the template's name.
    if (copy.filename() != source.filename() || !copyIsWhole(source, copy)) {
        (void)deleteItemAtPath(copy); // the copy is what failed; the source is untouched
        tell("The copy of " + inQuotes(*macName) + " did not come out whole: the template stays where it was.");
        return ioErr;
    }
    // The source is first touched here, after the copy has been proved whole.
    err = deleteItemAtPath(source);
    if (err != noErr) {
        // Two templates of one name would leave the lists wrong; the source stays the only one.
        (void)deleteItemAtPath(copy);
        tell("The template " + inQuotes(*macName) + " cannot be removed from its category: " + resultInWords(err) +
             "; it stays where it was.");
        return err;
    }
    (void)vorn::syncItemToDisk(source.parent_path()); // the move is done; a late sync loses nothing
    return noErr;
}

OSErr deleteChromaKeyTemplate(const FSSpec& file) {
    fs::path path;
    OSErr err = chromaKeyTemplatePath(file, &path);
    if (err == noErr)
        err = deleteItemAtPath(path);
    if (err != noErr)
        tell("The template " + inQuotes(file.name.text()) + " cannot be deleted: " + resultInWords(err) + ".");
    return err;
}

tNewCategoryResult makeChromaKeyCategory(const FSSpec& templatesFolder, std::string_view typedName) {
    tNewCategoryResult result;
    const std::optional<std::string> macName = layoutFileMacName(typedName);
    // The length is measured on the Mac Roman name, not on the typed UTF-8: an accented letter
    // that takes two bytes as typed counts as one. The limit also makes the name fit the Str31 of
    // the result.
    if (!macName || macName->size() > kCKCategoryNameLimit) {
        tell(joined("\"", utf8ToMacRoman(typedName),
                    "\" cannot be used as the name of a category: use one name of at most 31 characters, "
                    "without \"/\" or \":\", not beginning with \".\"."));
        result.outcome = tNewCategory::refused;
        return result;
    }
    fs::path folder, existing;
    OSErr err = pathForFolder(templatesFolder.vRefNum, templatesFolder.parID, &folder);
    if (err == noErr)
        err = itemIgnoringCase(folder, *macName, &existing);
    if (err == noErr) {
        DisplayFailureMessage(kCategoryExistsText);
        result.outcome = tNewCategory::taken;
        return result;
    }
    // The result still holds its starting outcome, failed, on this return and on the one after
    // createNewFolder.
    if (err != fnfErr) {
        tell("The chroma-key templates folder cannot be read: " + resultInWords(err) + ".");
        return result;
    }
    // Success needs both noErr and a positive folder id; an id of zero or less is treated as a
    // folder that was not made.
    FSSpec made;
    if (createNewFolder(Str255(*macName), templatesFolder.vRefNum, templatesFolder.parID, &made) != noErr ||
        made.parID <= 0)
        return result; // createNewFolder told why
    result.outcome = tNewCategory::made;
    result.name.assign(*macName);
    return result;
}
