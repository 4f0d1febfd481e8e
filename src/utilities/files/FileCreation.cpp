#include "utilities/files/FileCreation.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/files/FileErrors.h"
#include "utilities/operator/FolderTrouble.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr SInt32 kNoFolderID = -1;

// The Mac name a Unicode name record stands for. The record holds the name as the system names
// it, where "/" is an ordinary character (":" on disk) and ":" cannot occur; accents spelt as
// letter and combining mark become their single Mac OS Roman character. Nothing for a name
// with a character outside Mac OS Roman, a broken surrogate pair or a ":".
std::optional<std::string> macNameFromUnicode(const HFSUniStr255& name) {
    std::string diskForm;
    const size_t length = name.length < 255 ? name.length : 255;
    for (size_t i = 0; i < length; ++i) {
        char32_t codePoint = name.unicode[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (i + 1 >= length || name.unicode[i + 1] < 0xDC00 || name.unicode[i + 1] > 0xDFFF)
                return std::nullopt;
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (name.unicode[++i] - 0xDC00);
        } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            return std::nullopt;
        }
        if (codePoint == ':')
            return std::nullopt;
        appendUtf8(diskForm, codePoint == '/' ? char32_t(':') : codePoint);
    }
    return macNameFromPosixName(diskForm);
}

// The folder that a long name is looked up in: the file specification's parent, or for a
// specification of a volume's root, the root itself.
OSErr parentFolderRef(const FSSpec& spec, FSRef* parent) {
    if (spec.parID == fsRtParID)
        return pathForItem(spec.vRefNum, fsRtParID, spec.name.text(), &parent->path);
    return pathForFolder(spec.vRefNum, spec.parID, &parent->path);
}

OSErr unicodeName(ConstStr255Param name, HFSUniStr255* unicode) {
    const std::string text(pascalText(name));
    if (text.find('\0') != std::string::npos)
        return bdNamErr;
    return ConvertCStringToHFSUniStr(text.c_str(), unicode) == 0 ? OSErr(noErr) : OSErr(bdNamErr);
}

struct tLongNameLookup {
    OSErr lookup = noErr;   // the look-up of the name (fnfErr when missing)
    OSErr creation = noErr; // the creation, when one was made
    FSRef item;
};

tLongNameLookup lookUpLongName(const FSSpec& spec, ConstStr255Param name, bool create) {
    tLongNameLookup result;
    FSRef parent;
    HFSUniStr255 unicode;
    result.lookup = parentFolderRef(spec, &parent);
    if (result.lookup == noErr)
        result.lookup = unicodeName(name, &unicode);
    if (result.lookup == noErr)
        result.lookup = FSMakeFSRefUnicode(&parent, unicode, &result.item);
    if (result.lookup == fnfErr && create)
        result.creation = FSCreateFileUnicode(&parent, unicode, &result.item);
    return result;
}

} // namespace

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, const HFSUniStr255& name, FSRef* newRef) {
    if (!parentRef || !newRef)
        return paramErr;
    const std::optional<std::string> macName = macNameFromUnicode(name);
    if (!macName)
        return bdNamErr;
    return pathForChild(parentRef->path, *macName, &newRef->path);
}

OSErr FSCreateFileUnicode(const FSRef* parentRef, const HFSUniStr255& name, FSRef* newRef) {
    FSRef item;
    const OSErr err = FSMakeFSRefUnicode(parentRef, name, &item);
    if (err == noErr)
        return dupFNErr;
    if (err != fnfErr)
        return err;
    if (OSErr created = createFileAtPath(item.path, 0, 0))
        return created;
    if (newRef)
        *newRef = item;
    return noErr;
}

OSErr createNewFolder2(ConstStr255Param name, SInt16 vRefNum, SInt32 parID, FSSpec* spec) {
    if (pascalText(name).empty()) {
        DisplayNormalMessage("createNewFolder => theName is nil");
        return noErr;
    }
    if (!spec)
        return paramErr;
    OSErr err = FSMakeFSSpec(vRefNum, parID, name, spec);
    if (err == noErr)
        return noErr;
    SInt32 createdID = 0;
    if (err == fnfErr)
        err = FSpDirCreate(spec, smSystemScript, &createdID);
    if (err != noErr) {
        // One message that names the folder and says why, in the system's words.
        std::filesystem::path parent;
        const std::string leaf = macRomanToUtf8(pascalText(name));
        const std::string folder = pathForFolder(vRefNum, parID, &parent) == noErr ? (parent / leaf).string() : leaf;
        DisplayNormalMessage(folderTroubleText("The folder could not be created", folder,
                                               err == dupFNErr ? "an item of that name is there already"
                                                               : resultInWords(err))
                                 .c_str());
    }
    return err;
}

OSErr createNewFolder(ConstStr255Param name, SInt16 vRefNum, SInt32 parID, FSSpec* spec) {
    if (pascalText(name).empty() || !spec)
        return createNewFolder2(name, vRefNum, parID, spec);
    FSSpec made;
    const OSErr err = createNewFolder2(name, vRefNum, parID, &made);
    if (err != noErr)
        return err;
    // The item the name resolved to, whether just created or already there.
    tCatalogEntry entry;
    const bool isFolder = getCatalogEntry(made.vRefNum, made.parID, made.name, &entry) == noErr && isFolderEntry(entry);
    made.parID = isFolder ? entry.dirID : kNoFolderID;
    *spec = made;
    return noErr;
}

OSErr createNewFile(FSSpec* spec) {
    if (!spec)
        return paramErr;
    const tLongNameLookup found = lookUpLongName(*spec, spec->name, true);
    if (found.lookup != noErr && found.lookup != fnfErr) {
        DisplayNormalMessage("WHAT THE HECK!!!");
        return found.lookup;
    }
    if (found.creation != noErr) {
        checkFileError(found.creation);
        return found.creation;
    }
    return myMakeFSSpecFromPath(found.item.path, spec);
}

OSErr GetValidFileFSSpec(ConstStr255Param longName, FSSpec* spec, bool create, bool refresh) {
    if (!spec)
        return paramErr;
    const tLongNameLookup found = lookUpLongName(*spec, longName, create);
    const OSErr err = found.lookup == fnfErr && create ? found.creation : found.lookup;
    if (err != noErr || !refresh)
        return err;
    return myMakeFSSpecFromPath(found.item.path, spec);
}

std::unique_ptr<CFileObject> createFileObject(FSSpec& spec) {
    if (createNewFile(&spec) != noErr)
        return nullptr;
    return std::make_unique<CFileObject>(spec, CFileObject::kDefaultFileType, CFileObject::kDefaultCreator, fsRdWrPerm);
}
