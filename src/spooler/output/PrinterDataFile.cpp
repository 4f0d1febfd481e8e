/*
 * Writes a job's page as a printer data file: a big-endian length word, the fixed header, one
 * separator byte and the image data. WriteDataToFile completes the header from the page, produces
 * the image bytes as JPEG or raw samples, and writes everything to a numbered temporary in the
 * destination folder. Only after the sync and the size check does the temporary get its final
 * name. The descriptor stays open and locked through that step, and the failure paths before it
 * remove the temporary. WriteStructureAndOffscreenToFile is the shorter way in, which picks the
 * image form from the printer type.
 */
#include "spooler/output/PrinterDataFile.h"
#include "platform/files/PosixFiles.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/LockedPixels.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FileTrouble.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "spooler/output/OutputFileClaims.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Bounds the search for a free temporary name, so a folder full of leftovers ends in dupFNErr and
// not in an endless loop.
constexpr int kMaxNameTries = 99999;
constexpr size_t kCanvasNameChars = 15;
constexpr size_t kCutFinalNameChars = 25;

// Pads to at least four digits: 7 gives "_0007". The highest temporary counter, 99999, takes five
// digits and still fits the buffer with its terminating zero.
std::string numbered(const std::string& base, int counter) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", counter);
    return base + "_" + digits;
}

// The JPEG file of the page, at 72 dpi and the highest quality, read whole; empty on failure.
// The file is made in a private scratch folder, never in the folder the print-centre scans.
std::vector<unsigned char> pageAsJPEG(GWorldPtr page) {
    std::vector<unsigned char> bytes;
    std::error_code ec;
    // mkdtemp replaces the six X in place, so from then on `pattern` holds the real folder name,
    // which the clean-up at the end relies on.
    std::string pattern = (fs::temp_directory_path(ec) / "vorn-printer-data-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data()))
        return bytes;
    const fs::path scratch = fs::path(pattern) / "TempFile";
    std::ofstream(scratch).close(); // a spec names existing files only
    FSSpec spec;
    if (myMakeFSSpecFromPath(scratch, &spec) == noErr &&
        writeGWorldToImageFile(page, &spec, kFileTypeJPEG, 72, 100) == noErr) {
        std::ifstream in(scratch, std::ios::binary);
        // Stays empty when the spec or the JPEG writer failed, and the caller treats an empty
        // result as the error.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(pattern, ec);
    return bytes;
}

// The file's bytes are all on disk and it has the expected length.
bool reopenCheck(const fs::path& file, uintmax_t expected) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    return !ec && size == expected;
}

} // namespace

std::string printerDataFileName(const DateTimeRec& when, std::string_view canvasName) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d_", when.year % 10000, when.month % 100,
                  when.day % 100, when.hour % 100, when.minute % 100, when.second % 100);
    return stamp + safeFileNameComponent(canvasName.substr(0, kCanvasNameChars));
}

// An unlocked page, a form without a layout and a page without pixels all give an empty vector, so
// callers need only one test. The planar cases choose a channel order and share the loop at the
// end; the interleaved case returns by itself.
std::vector<unsigned char> printerImageData(GWorldPtr page, UInt32 form) {
    std::vector<unsigned char> data;
    vorn::CLockedPixels pixels(page);
    if (!pixels.isLocked())
        return data;
    const vorn::tPixelView& view = pixels.view();
    const size_t plane = size_t(view.width) * size_t(view.height);
    int order[3];
    bool inverted = false;
    switch (form) {
    case kImageDataInterleavedRGB:
        data.reserve(plane * 3);
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) {
                const UInt8* p = view.pixel(y, x);
                data.insert(data.end(), {p[vorn::kRedByte], p[vorn::kGreenByte], p[vorn::kBlueByte]});
            }
        return data;
    case kImageDataPlanesRGB:
        order[0] = vorn::kRedByte, order[1] = vorn::kGreenByte, order[2] = vorn::kBlueByte;
        break;
    case kImageDataPlanesBGR:
        order[0] = vorn::kBlueByte, order[1] = vorn::kGreenByte, order[2] = vorn::kRedByte;
        break;
    case kImageDataPlanesCMY: // cyan from red, magenta from green, yellow from blue
        order[0] = vorn::kRedByte, order[1] = vorn::kGreenByte, order[2] = vorn::kBlueByte, inverted = true;
        break;
    case kImageDataPlanesYMC:
        order[0] = vorn::kBlueByte, order[1] = vorn::kGreenByte, order[2] = vorn::kRedByte, inverted = true;
        break;
    default:
        return data;
    }
    // Three samples a pixel, the fourth byte left out: 1800 by 1200 pixels take 6,480,000 bytes.
    data.reserve(plane * 3);
    // One whole plane follows another: two pixels in the RGB order give R R G G B B, where the
    // interleaved form gives R G B R G B.
    for (int channel : order)
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) {
                const UInt8 sample = view.pixel(y, x)[channel];
                // Ink is the complement of light: a red sample of 200 becomes a cyan of 55.
                data.push_back(inverted ? UInt8(255 - sample) : sample);
            }
    return data;
}

// The caller must have set `imageDataForm` and `canvasName` beforehand; the canvas name is read up
// to its terminating zero for the file name. `info` is changed even when a later step fails.
OSErr WriteDataToFile(tPrintInfoStruct* info, GWorldPtr page, const fs::path& folder, const DateTimeRec& when,
                      fs::path* written, MOutputJournal* journal) {
    if (!info || !page)
        return paramErr;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return dirNFErr;

    {
        // The inner block releases this lock before the image step, where printerImageData takes
        // its own.
        vorn::CLockedPixels pixels(page);
        if (!pixels.isLocked())
            return paramErr;
        info->mark = kPrintInfoMark;
        info->width = SInt16(pixels.view().width);
        info->height = SInt16(pixels.view().height);
    }

    std::vector<unsigned char> image;
    if (info->imageDataForm == kImageDataJPEG) {
        image = pageAsJPEG(page);
        if (image.empty()) {
            DisplayNormalMessage("An error occured while saving JPEG data!");
            return ioErr;
        }
    } else {
        image = printerImageData(page, info->imageDataForm);
        // Form 0, the value a fresh record holds, also ends here, because printerImageData has no
        // layout for it.
        if (image.empty()) {
            DisplayNormalMessage("Please specify a dataType!");
            return -1;
        }
    }
    // Has to be set before swapPrintInfo below, which takes the header bytes from `info` as it
    // stands then.
    info->imageDataLength = UInt32(image.size());

    fs::path temp;
    int fd = -1;
    for (int counter = 1; fd < 0 && counter <= kMaxNameTries; ++counter) {
        temp = folder / numbered("Tempfile", counter);
        // O_EXCL makes the test and the creation one step, so two writers cannot get the same
        // temporary. A taken name moves on to the next counter; any other error ends the search.
        fd = vorn::fileStep(vorn::tFileStep::create, temp,
                            [&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
        if (fd < 0 && errno != EEXIST)
            return osErrFromErrno(errno);
    }
    if (fd < 0)
        return dupFNErr;
    // Held until the file has its final name: a later start removes only temporaries nobody holds.
    ::flock(fd, LOCK_EX);

    unsigned char length[4];
    storeNumber(length, kPrintInfoLength, ByteOrder::big);
    const auto header = swapPrintInfo(*info);
    const bool complete = vorn::fileStep(vorn::tFileStep::write, temp, [&] {
                              errno = EIO; // a write the file took nothing of
                              // The chain stops at the first failure, so nothing is written after
                              // a gap, and fsync counts as part of the write: an error reported
                              // only then still fails the file.
                              return vorn::writeAllBytes(fd, std::span(length, sizeof length)) &&
                                             vorn::writeAllBytes(fd, std::span(header.data(), header.size())) &&
                                             vorn::writeAllBytes(fd, std::span(&kPrintInfoSeparator, 1)) &&
                                             vorn::writeAllBytes(fd, std::span(image.data(), image.size())) &&
                                             ::fsync(fd) == 0
                                         ? 0
                                         : -1;
                          }) == 0;
    // Kept now, because the message and the clean-up calls below may change errno.
    const int writeError = complete ? 0 : errno;
    // Length word, header, separator and image: 4 + 11892 + 1 = 11897 bytes before the first image
    // byte.
    const uintmax_t expected = sizeof length + header.size() + 1 + image.size();
    if (!complete || !reopenCheck(temp, expected)) {
        // A folder that refused the file is told by the job loop, with the reason.
        if (!vorn::fileTroubleNoted())
            DisplayNormalMessage("Something's wrong");
        ::unlink(temp.c_str());
        ::close(fd);
        // When the write succeeded but the size is wrong there is no system error to translate, so
        // ioErr stands in.
        return writeError != 0 ? osErrFromErrno(writeError) : OSErr(ioErr);
    }

    // The final name, else its first 25 characters with the first free four-digit counter.
    const std::string finalName = printerDataFileName(when, info->canvasName);
    // The time stamp with its underscores takes 16 characters, which leaves 9 for the canvas name.
    // With "_0001" added, the numbered name has 30.
    const std::string cut = finalName.substr(0, kCutFinalNameChars);
    const tNameSequence names = [&](int n) { return n == 0 ? finalName : numbered(cut, n); };
    fs::path placed;
    const OSErr err = commitUnderFreeName(temp, folder, names, 1, journal, &placed);
    if (err != noErr && placed.empty())
        ::unlink(temp.c_str());
    ::close(fd);
    if (err != noErr)
        return err;
    FSSpec spec;
    FInfo finderInfo;
    finderInfo.fdType = fourCC("RAW ");
    finderInfo.fdCreator = fourCC("8BIM");
    if (myMakeFSSpecFromPath(placed, &spec) == noErr)
        (void)FSpSetFInfo(&spec, &finderInfo); // the kind is advisory; the print-centre reads the header
    // Reached only when the file is in place, so `written` is left untouched on every error.
    if (written)
        *written = placed;
    return noErr;
}

bool WriteStructureAndOffscreenToFile(tPrintInfoStruct* info, GWorldPtr page, const fs::path& folder,
                                      const DateTimeRec& when, fs::path* written) {
    if (!info)
        return false;
    // Replaces whatever form the caller had set. No journal is passed on, so the claim goes
    // unrecorded on this path.
    info->imageDataForm = imageDataFormForPrinterType(info->printerType);
    return WriteDataToFile(info, page, folder, when, written) == noErr;
}
