#include "imaging/ImageFileWriting.h"

#include "imaging/ImageFileSettings.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileExistence.h"
#include "utilities/naming/ImageFileNames.h"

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

const tFormatOfCode* formatOf(short code) {
    const auto found =
        std::find_if(std::begin(kFormats), std::end(kFormats), [code](auto& f) { return f.code == code; });
    return found == std::end(kFormats) ? nullptr : found;
}

bool rowsOf(GWorldPtr world, tImageRows& rows) {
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

// Writes the file, then gives it the format's type and the creator (a replaced file's other
// side-file content goes with the file it replaced).
OSErr writeFile(GWorldPtr world, const std::filesystem::path& path, const tFormatOfCode& format,
                const tWriteOptions& options) {
    tImageRows rows;
    if (path.empty() || !rowsOf(world, rows))
        return paramErr;
    if (!writeImageFile(path, format.format, rows, options))
        return ioErr;
    // The side file of the file replaced goes; a failure shows in writing the new one.
    (void)deleteSideFile(path);
    tFinderInfo info;
    info.type = format.type;
    info.creator = kCreator;
    return writeFinderInfo(path, info);
}

OSErr writeFile(GWorldPtr world, const FSSpec* target, const tFormatOfCode& format, const tWriteOptions& options) {
    if (!target)
        return paramErr;
    std::filesystem::path path;
    const OSErr resolved = pathFromFSSpec(target, &path);
    if (resolved != noErr && resolved != fnfErr)
        return resolved;
    return writeFile(world, path, format, options);
}

tWriteOptions optionsFor(short resolution, short qualityPercent) {
    tWriteOptions options;
    options.resolution = resolution > 0 ? resolution : 72;
    options.jpegQuality = int(std::min<unsigned long>(jpegExporterQuality(qualityPercent), 1024));
    return options;
}

} // namespace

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
    const tFormatOfCode* format = formatOf(typeCode);
    if (!format || !world)
        return false;
    // Replacing writes over the old file by a rename once the new one is complete.
    if (!replace && IsExistingFile(&target) && getUniqueNameWithCopyBeforeExtForLongNames(&target) != noErr)
        return false;
    return writeFile(world, &target, *format, optionsFor(currentCanvasResolution(), outputJPEGQualityPercent())) ==
           noErr;
}

bool SaveAsJPEGFile(ConstStr255Param name, GWorldPtr world, FSSpec* target, bool replace) {
    if (!target || !name || !world)
        return false;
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
    options.resolution = resolution < 0 ? 72 : int(std::min(resolution, 0x7FFFFFFFL));
    return world && writeFile(world, &target, *formatOf(kFileTypeOwnTIFF), options) == noErr;
}
