/*
 * Turns layout files into objects in memory and back, and backs up and measures such files on
 * disk. Opening a file goes from readTemplateFile, which loads all its bytes, through
 * readTemplateLayout to readTemplateHeader and then record by record to readLayoutObject. The
 * header is checked before the layout is touched, and the stream must stand right behind it when
 * the records are read. checkIfNewLayoutFileAddToList takes the same path into a bare list,
 * without a message or a backup.
 */
#include "layout/files/TemplateFile.h"

#include "layout/files/LayoutVersions.h"
#include "layout/files/ObjectRecordReader.h"
#include "layout/objects/NodeViewObject.h"
#include "platform/files/FileSpecs.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

#include <cstring>
#include <fstream>

namespace {

// Larger files are no templates: the biggest layout holds 32767 records of at most 700 bytes.
constexpr std::uintmax_t kLargestTemplateFile = 64u << 20;

void showInvalidLayout() {
    Str255 text("Invalid Layout File; probably from a unknown version!");
    DisplayNormalMessagePascal(text.bytes);
}

// The objects behind a header, each appended by `add`.
template <typename Add> void readObjects(CStream_AC& stream, UInt32 count, Add add) {
    // A record that gives null still uses up one of the count, so skipped kinds do not put the
    // loop out of step with the file.
    for (UInt32 i = 0; i < count; ++i)
        if (std::unique_ptr<TLayoutObject> object = readLayoutObject(stream))
            add(std::move(object));
}

// The last byte, 0xC4, is ƒ in Mac OS Roman. The chroma-key name has no blank before it, unlike
// the other two.
const char* backupFolderName(OSType layoutType) {
    switch (layoutType) {
    case kTemplateFileType:
        return "OLD TEMPLATES FOLDER \xC4";
    case kNodeFileType:
        return "OLD NODES FOLDER \xC4";
    case kChromaKeyTemplateFileType:
        return "OLD CHROMAKEY TEMPLATES FOLDER\xC4";
    default:
        return nullptr;
    }
}

} // namespace

// Five bytes are enough to tell the two forms apart, so they are read first and the rest
// afterwards. In the old form bytes 3 and 4 already belong to the version, so the fields start at
// 3 instead of 5. Both forms carry 26 bytes of fields: 3 + 26 = 29 and 5 + 26 = 31.
short readTemplateHeader(CStream_AC& stream, tTemplateHeader& header) {
    unsigned char bytes[kNewHeaderBytes] = {};
    // Comparing first keeps a position past the end from turning into a huge unsigned count.
    const size_t available = stream.GetSize() > stream.GetPosition() ? stream.GetSize() - stream.GetPosition() : 0;
    if (available < kOldHeaderBytes)
        return kNotATemplate;
    stream.ReadBytes(bytes, 5);
    if (std::memcmp(bytes, "kuv", 3) != 0)
        return kNotATemplate;
    // Values are gathered here and copied out at the end, so a refusal leaves the caller's header
    // unchanged.
    tTemplateHeader read;
    read.oldFormat = std::memcmp(bytes + 3, "MM", 2) != 0;
    const size_t start = read.oldFormat ? 3 : 5;
    const size_t rest = (read.oldFormat ? kOldHeaderBytes : kNewHeaderBytes) - 5;
    if (available < rest + 5)
        return kNotATemplate;
    stream.ReadBytes(bytes + 5, rest);
    const unsigned char* p = bytes + start;
    read.version = loadNumber<UInt32>(p, ByteOrder::big);
    if (!isValidLayoutFileVersion(read.version))
        return kNotATemplate;
    read.pageHeight = loadNumber<SInt32>(p + 4, ByteOrder::big);
    read.pageWidth = loadNumber<SInt32>(p + 8, ByteOrder::big);
    read.inchWidth = loadNumber<float>(p + 12, ByteOrder::big);
    read.inchHeight = loadNumber<float>(p + 16, ByteOrder::big);
    read.resolution = loadNumber<SInt16>(p + 20, ByteOrder::big);
    read.objectCount = loadNumber<UInt32>(p + 22, ByteOrder::big);
    // The count is unsigned, so a stored 0xFFFFFFFF is refused here too and does not pass as -1.
    if (read.objectCount > kMaxLayoutObjects)
        return kNotATemplate;
    header = read;
    return kTemplateRead;
}

// The count stands in the header ahead of the records, so the list is gone through twice. Both
// loops must use the same test, or the header would promise a different number of records than
// follow.
OSErr writeTemplate(CStream_AC& stream, tTemplateLayout& layout) {
    UInt32 count = 0;
    for (const auto& object : layout.objects)
        if (object && object->WritesRecord())
            ++count;
    if (count > kMaxLayoutObjects)
        return paramErr;
    // A titled layout whose own version is not accepted also gets kNewLayoutVersion.
    const UInt32 version =
        layout.untitled || !isAcceptedLayoutVersion(layout.version) ? kNewLayoutVersion : layout.version;
    unsigned char header[kNewHeaderBytes];
    std::memcpy(header, "kuvMM", 5);
    storeNumber(header + 5, version, ByteOrder::big);
    storeNumber(header + 9, layout.pageHeight, ByteOrder::big);
    storeNumber(header + 13, layout.pageWidth, ByteOrder::big);
    storeNumber(header + 17, layout.inchWidth, ByteOrder::big);
    storeNumber(header + 21, layout.inchHeight, ByteOrder::big);
    storeNumber(header + 25, layout.resolution, ByteOrder::big);
    // The resolution takes two bytes, so the count starts at 27 and ends at 31, which is
    // kNewHeaderBytes.
    storeNumber(header + 27, count, ByteOrder::big);
    stream.WriteBytes(header, sizeof header);
    for (const auto& object : layout.objects) {
        if (!object || !object->WritesRecord())
            continue;
        object->SetConstants();
        object->WriteToNew(&stream);
    }
    return noErr;
}

short checkIfNewLayoutFileAddToList(CStream_AC* stream, tLayoutObjectList* list) {
    if (!stream || !list)
        return kNotATemplate;
    stream->SetPosition(0);
    tTemplateHeader header;
    if (readTemplateHeader(*stream, header) != kTemplateRead)
        return kNotATemplate;
    readObjects(*stream, header.objectCount,
                [&](std::unique_ptr<TLayoutObject> object) { list->push_back(std::move(object)); });
    return kTemplateRead;
}

short readTemplateLayout(CStream_AC& stream, tTemplateLayout& layout, const std::function<void()>& backUpOldFile) {
    stream.SetPosition(0);
    tTemplateHeader header;
    if (readTemplateHeader(stream, header) != kTemplateRead) {
        showInvalidLayout();
        return kNotATemplate;
    }
    // This point is reached only with an accepted header, and the records come later, so the
    // backup is tried even if a record then throws.
    if (header.oldFormat && backUpOldFile)
        backUpOldFile();
    layout.version = header.version;
    layout.pageHeight = header.pageHeight;
    layout.pageWidth = header.pageWidth;
    layout.inchWidth = header.inchWidth;
    layout.inchHeight = header.inchHeight;
    layout.resolution = header.resolution;
    // Objects are appended, so a layout meant to hold this file alone must come in with an empty
    // list.
    readObjects(stream, header.objectCount,
                [&](std::unique_ptr<TLayoutObject> object) { layout.objects.push_back(std::move(object)); });
    return kTemplateRead;
}

OSErr readTemplateFileBytes(const FSSpec& file, std::vector<unsigned char>& bytes) {
    std::filesystem::path path;
    if (const OSErr error = pathFromFSSpec(&file, &path))
        return error;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return fnfErr;
    // Checked before memory is set aside. The biggest layout, 32767 x 700 = 22,936,900 bytes,
    // stays well below the limit of 67,108,864.
    if (size > kLargestTemplateFile)
        return paramErr;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ioErr;
    bytes.assign(size_t(size), 0);
    // An empty file skips the read and gives noErr with no bytes; readTemplateHeader then refuses
    // it as too short.
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return ioErr;
    return noErr;
}

short readTemplateFile(const FSSpec& file, OSType layoutType, tTemplateLayout& layout) {
    std::vector<unsigned char> bytes;
    if (readTemplateFileBytes(file, bytes) != noErr) {
        showInvalidLayout();
        return kNotATemplate;
    }
    CBufferStream_AC stream(bytes);
    // The backup's code is not passed on, so opening goes ahead whether or not the copy was made.
    const short result = readTemplateLayout(stream, layout, [&] { backUpOldLayoutFile(file, layoutType); });
    // With untitled false, writeTemplate keeps the version read from the file as long as that
    // version is accepted.
    if (result == kTemplateRead) {
        layout.file = file;
        layout.layoutType = layoutType;
        layout.untitled = false;
    }
    return result;
}

OSErr backUpOldLayoutFile(const FSSpec& file, OSType layoutType) {
    const char* folderName = backupFolderName(layoutType);
    if (!folderName)
        return paramErr;
    FSSpec folder;
    if (const OSErr error = createNewFolder(Str255(folderName), appvRefNum, appDirID, &folder))
        return error;
    // The place comes from the folder's spec, only the name from the layout file.
    FSSpec copy = folder;
    copy.name = file.name;
    return doCopyTheFile(&file, &copy, false);
}

std::optional<CLongPoint_AC> nodeLayoutSize(const FSSpec& nodeFile) {
    FSSpec found = nodeFile;
    if (!IsExistingNodeFile(&found))
        return std::nullopt;
    std::vector<unsigned char> bytes;
    if (readTemplateFileBytes(found, bytes) != noErr)
        return std::nullopt;
    CBufferStream_AC stream(bytes);
    tTemplateHeader header;
    // Only the header is read and no objects are made. A side of zero or less counts as no size,
    // so placeNode cannot get an empty page from here.
    if (readTemplateHeader(stream, header) != kTemplateRead || header.pageHeight <= 0 || header.pageWidth <= 0)
        return std::nullopt;
    return CLongPoint_AC{header.pageHeight, header.pageWidth};
}

// Bounds that are not empty are used as given, without opening the node file.
std::unique_ptr<TNodeViewObject> placeNode(const CLongRect_AC& bounds, const FSSpec& nodeFile) {
    if (bounds != CLongRect_AC{})
        return TNodeViewObject::New(bounds, nodeFile);
    const std::optional<CLongPoint_AC> size = nodeLayoutSize(nodeFile);
    if (!size)
        return nullptr;
    // Page points are whole numbers and the bounds are Fixed, hence the conversion; the height
    // goes third and the width fourth.
    return TNodeViewObject::New({0, 0, IntToFixed(size->v), IntToFixed(size->h)}, nodeFile);
}
