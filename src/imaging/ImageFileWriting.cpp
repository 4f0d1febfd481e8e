/*
 * Writes 32-bit offscreens as image files and exports copies of existing ones. A save looks its
 * type code up in kFormats, builds its options and ends in writeFile: the FSSpec form resolves the
 * path, the path form describes the pixels, runs the encoder and then sets type and creator. Saves
 * that may not replace move the target to a free name first. The export dialog reads its source
 * unmatched and hands the embedded profile on with the pixels. Errors travel as OSErr inside and
 * become a plain false in the save commands.
 */
#include "imaging/ImageFileWriting.h"

#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/codecs/ProfiledImageFiles.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/ResultReasons.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileExistence.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cmath>
#include <fstream>

using namespace vorn;

namespace {

constexpr OSType kCreator = fourCC("8BIM");

struct tFormatOfCode {
    short code;
    tWriteFormat format;
    OSType type;
};

// Several codes may share a format or a Finder type (3 and 10 are both JPEG, 2 and 6 both 'TIFF'),
// so a type cannot be turned back into one code.
constexpr tFormatOfCode kFormats[] = {
    {kFileTypeTIFF, tWriteFormat::tiff, fourCC("TIFF")},
    {kFileTypeJPEG, tWriteFormat::jpeg, fourCC("JPEG")},
    {kFileTypePICT, tWriteFormat::pict, fourCC("PICT")},
    {kFileTypeRaw, tWriteFormat::rawRGB, fourCC("RAW ")},
    {kFileTypeOwnTIFF, tWriteFormat::plainTIFF, fourCC("TIFF")},
    {kFileTypeTarga, tWriteFormat::targa, fourCC("TPIC")},
    {kFileTypePhotoshop, tWriteFormat::photoshop, fourCC("8BPS")},
    {kFileTypePNG, tWriteFormat::png, fourCC("PNGf")},
    {kFileTypeJPEGToo, tWriteFormat::jpeg, fourCC("JPEG")},
};

// The answer points into the constant table and stays valid; it is null for an unknown code.
// Routines that pass a fixed code use it unchecked, so the rows for those codes must stay in
// kFormats.
const tFormatOfCode* formatOf(short code) {
    const auto found =
        std::find_if(std::begin(kFormats), std::end(kFormats), [code](auto& f) { return f.code == code; });
    return found == std::end(kFormats) ? nullptr : found;
}

} // namespace

// The rows point at the offscreen's own pixels and copy nothing, so the offscreen must outlive
// their use. On false `rows` may be untouched or partly meaningful; callers must not use it.
bool imageRowsOf(GWorldPtr world, tImageRows& rows) {
    PixMapHandle pm = world ? GetGWorldPixMap(world) : nullptr;
    if (!pm || GetPixDepth(pm) != 32)
        return false;
    Rect bounds;
    GetPortBounds(world, &bounds);
    rows.base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    rows.rowBytes = GetPixRowBytes(pm);
    rows.width = bounds.right - bounds.left;
    rows.height = bounds.bottom - bounds.top;
    return rows.isValid();
}

namespace {

// Writes the file, then gives it the format's type and the creator (a replaced file's other
// side-file content goes with the file it replaced).
OSErr writeFile(GWorldPtr world, const std::filesystem::path& path, const tFormatOfCode& format,
                const tWriteOptions& options, std::span<const UInt8> iccProfile = {}) {
    tImageRows rows;
    // Checked before the encoder runs, so a bad path or offscreen leaves an existing file as it
    // was.
    if (path.empty() || !imageRowsOf(world, rows))
        return paramErr;
    if (!writeImageFile(path, format.format, rows, options, iccProfile))
        return ioErr;
    // The side file of the file replaced goes; a failure shows in writing the new one.
    (void)deleteSideFile(path);
    // Must follow the deletion above, which would otherwise take the new type and creator with it.
    // An error here is returned although the image itself is already written.
    tFinderInfo info;
    info.type = format.type;
    info.creator = kCreator;
    return writeFinderInfo(path, info);
}

OSErr writeFile(GWorldPtr world, const FSSpec* target, const tFormatOfCode& format, const tWriteOptions& options,
                std::span<const UInt8> iccProfile = {}) {
    if (!target)
        return paramErr;
    std::filesystem::path path;
    const OSErr resolved = pathFromFSSpec(target, &path);
    // fnfErr is the usual answer for a file about to be created, so it passes; a path left empty
    // is still refused with paramErr by the other form.
    if (resolved != noErr && resolved != fnfErr)
        return resolved;
    return writeFile(world, path, format, options, iccProfile);
}

// The result has to fit the short that optionsFor takes, hence the limit of 32767: 299.7 gives
// 300, while 0 or 40000 gives 72.
int resolutionOfInfo(const tImageInfo& info) {
    const long dpi = std::lround(info.xResolution);
    return dpi > 0 && dpi < 32768 ? int(dpi) : 72;
}

tWriteOptions optionsFor(short resolution, short qualityPercent) {
    tWriteOptions options;
    options.resolution = resolution > 0 ? resolution : 72;
    // The cap belongs here because jpegExporterQuality itself goes higher: 75 percent gives 768,
    // 120 percent gives 1228 and is cut to 1024.
    options.jpegQuality = int(std::min<unsigned long>(jpegExporterQuality(qualityPercent), 1024));
    return options;
}

} // namespace

// 33 percent is 337.92 and gives 337; a negative percent gives 0. The clamp is done on the double,
// since converting one outside the range of the integer type is undefined.
unsigned long jpegExporterQuality(long percent) {
    const double quality = std::trunc(double(percent) / 100.0 * 1024.0);
    return (unsigned long)std::clamp(quality, 0.0, 4294967295.0);
}

OSErr writeGWorldToImageFile(GWorldPtr world, const FSSpec* target, short typeCode, short resolution) {
    return writeGWorldToImageFile(world, target, typeCode, resolution, 75);
}

OSErr writeGWorldToImageFile(GWorldPtr world, const FSSpec* target, short typeCode, short resolution,
                             short jpegQualityPercent) {
    const tFormatOfCode* format = formatOf(typeCode);
    if (!format)
        return paramErr;
    return writeFile(world, target, *format, optionsFor(resolution, jpegQualityPercent));
}

OSErr writeGWorldToImageFile(GWorldPtr world, const std::filesystem::path& target, short typeCode, short resolution) {
    const tFormatOfCode* format = formatOf(typeCode);
    if (!format)
        return paramErr;
    return writeFile(world, target, *format, optionsFor(resolution, 75));
}

bool NewSaveOffscreenToFile(short typeCode, GWorldPtr world, FSSpec& target, bool replace) {
    return saveOffscreenWithProfile(typeCode, world, target, replace, {});
}

bool saveOffscreenWithProfile(short typeCode, GWorldPtr world, FSSpec& target, bool replace,
                              std::span<const UInt8> iccProfile) {
    const tFormatOfCode* format = formatOf(typeCode);
    // Tested before the name search, so a refused call leaves the caller's `target` unchanged.
    if (!format || !world)
        return false;
    // Replacing writes over the old file by a rename once the new one is complete.
    if (!replace && IsExistingFile(&target) && getUniqueNameWithCopyBeforeExtForLongNames(&target) != noErr)
        return false;
    return writeFile(world, &target, *format, optionsFor(currentCanvasResolution(), outputJPEGQualityPercent()),
                     iccProfile) == noErr;
}

bool SaveAsJPEGFile(ConstStr255Param name, GWorldPtr world, FSSpec* target, bool replace) {
    if (!target || !name || !world)
        return false;
    // The name search works on a copy, so the caller's target keeps its old name when no free one
    // is found. It is assigned before the write, however, so after a failed write it already
    // carries the new name.
    FSSpec file = *target;
    file.name = Str63::fromPascal(name);
    if (!replace && IsExistingFile(&file) && getUniqueNameFromExisting(&file) != noErr)
        return false;
    if (replace)
        (void)FSpRstFLock(&file); // a locked file would refuse the rename over it, which is reported
    *target = file;
    return writeGWorldToImageFile(world, target, kFileTypeJPEG, 72, outputJPEGQualityPercent()) == noErr;
}

bool CheckIfJPEGFile(FSSpec* file) {
    std::filesystem::path path;
    if (!file || pathFromFSSpec(file, &path) != noErr)
        return false;
    unsigned char head[3] = {};
    std::ifstream in(path, std::ios::binary);
    // A missing file or one shorter than three bytes fails the read, which ends the test before
    // the bytes are compared.
    return in.read(reinterpret_cast<char*>(head), 3) && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

bool SaveAsPICTFile(FSSpec target, GWorldPtr world, short resolution) {
    return world && writeFile(world, &target, *formatOf(kFileTypePICT), optionsFor(resolution, 75)) == noErr;
}

bool SaveAsRawFile(FSSpec target, GWorldPtr world) {
    return world && writeFile(world, &target, *formatOf(kFileTypeRaw), optionsFor(72, 75)) == noErr;
}

bool SaveAsTIFFFile(FSSpec target, GWorldPtr world, long resolution) {
    tWriteOptions options = optionsFor(72, 75);
    // Set directly because optionsFor takes a short and would cut a larger value. The limit makes
    // it fit an int; a negative resolution becomes 72, while 0 is kept.
    options.resolution = resolution < 0 ? 72 : int(std::min(resolution, 0x7FFFFFFFL));
    return world && writeFile(world, &target, *formatOf(kFileTypeOwnTIFF), options) == noErr;
}

namespace {

struct tExportType {
    const char* name;
    const char* extension;
    short code;
};

// The order is that of the popup, and saveFileWithQT turns the chosen item back into an index
// here. The first row is also the fallback. Each code needs a row in kFormats, because its lookup
// is not checked for null.
constexpr tExportType kExportTypes[] = {
    {"TIFF", "tif", kFileTypeTIFF},        {"JPEG", "jpg", kFileTypeJPEG},
    {"PNG", "png", kFileTypePNG},          {"Targa", "tga", kFileTypeTarga},
    {"Photoshop", "psd", kFileTypePhotoshop}, {"PICT", "pct", kFileTypePICT},
};

void tellExportFailure(const std::string& what, const std::filesystem::path& file) {
    DisplayNormalMessage((std::string("Image file '") + file.filename().string() + "' " + what).c_str());
}

} // namespace

bool saveFileWithQT(FSSpec source) {
    std::filesystem::path sourcePath;
    if (pathFromFSSpec(&source, &sourcePath) != noErr)
        return false;
    tSaveFileRequest request;
    request.title = "Export Image";
    request.prompt = "Save a copy of the image as:";
    request.startFolder = sourcePath.parent_path();
    request.proposedName = sourcePath.stem().string();
    // Item 1 of a type popup proposes the required extension, so the first type names it.
    request.requiredExtension = kExportTypes[0].extension;
    for (const tExportType& type : kExportTypes)
        request.types.push_back({type.name, type.extension});
    const tSaveFileAnswer answer = chooseWhereToSaveAs(request);
    if (!answer.file)
        return false;
    // Popup items count from 1, so item 3 is row 2, PNG; an item outside 1 to 6 counts as 1, TIFF.
    const short item = answer.typeItem >= 1 && answer.typeItem <= short(std::size(kExportTypes)) ? answer.typeItem : 1;
    const tFormatOfCode& format = *formatOf(kExportTypes[item - 1].code);

    tImageInfo info;
    // The info supplies the resolution and profile of the copy, so a source whose info cannot be
    // read is refused below even if its pixels could be.
    const bool described = bool(readImageInfo(sourcePath, info));
    // Read without matching: the pixels stay in the profile the copy carries.
    Point size;
    vorn::tOwnedOffscreen image(getGWorldFromFileSpecWithoutColorsyncProfile(source, 1, size));
    if (!described || !image) {
        tellExportFailure("could not be read", sourcePath);
        return false;
    }
    const tWriteOptions options = optionsFor(resolutionOfInfo(info), outputJPEGQualityPercent());
    // The profile is passed whatever the format. `image` owns the offscreen and must live until
    // this write is done, as the encoder reads its pixels directly.
    if (const OSErr written = writeFile(image.get(), *answer.file, format, options, info.iccProfile);
        written != noErr) {
        tellExportFailure("could not be exported to " + answer.file->parent_path().string() + ": " +
                              writeResultInWords(written) + ".",
                          *answer.file);
        return false;
    }
    return true;
}
