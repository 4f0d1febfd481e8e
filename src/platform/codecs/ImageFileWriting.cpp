// Writing image files by format: JPEG, PNG and TIFF through the libraries, our own formats
// through their encoders; every file through a temporary name and a rename.

#include "platform/codecs/AtomicFileOutput.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/codecs/ProfiledImageFiles.h"
#include "platform/codecs/JpegSupport.h"
#include "platform/codecs/TiffSupport.h"
#include "platform/files/FileTrouble.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

tCodecResult failed(const std::string& what) { return codecFailure(tCodecStatus::writeFailed, what); }

// The 0 to 1024 quality scale of the old exporters as libjpeg's 1 to 100.
int libjpegQuality(int quality) { return std::clamp(int(std::lround(quality * 100.0 / 1024.0)), 1, 100); }

// The compression in three steps, each catching the library's failures itself, so rows can be
// given one call at a time. Each answers false once the compression failed and was destroyed.
bool startJPEG(jpeg_compress_struct& info, tJpegErrors& errors, std::FILE* file, int width, int height,
               const tWriteOptions& options) {
    // A library error jumps back here. Each of the three steps sets its own target, because a jump
    // into a function that has already returned is undefined.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // Four bytes a pixel with alpha first, so the caller's rows go in unchanged; the alpha byte is
    // skipped, since JPEG stores none.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_ARGB;
    // The defaults are derived from in_color_space, so that must be set before this call; the
    // settings below must follow it or they would be overwritten.
    jpeg_set_defaults(&info);
    // The default quality of 768 becomes 75 here, and 0 is raised to 1. TRUE holds the
    // quantisation tables to the 8-bit values that baseline JPEG allows.
    jpeg_set_quality(&info, libjpegQuality(options.jpegQuality), TRUE);
    if (options.jpegQuality >= 1024) // the old "lossless" setting: keep full colour resolution
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.dct_method = JDCT_ISLOW;
    info.write_JFIF_header = TRUE;
    // Unit 1 means dots per inch. The density fields have 16 bits, so a resolution of 0 or less is
    // written as 1 and one above 65535 as 65535.
    info.density_unit = 1;
    info.X_density = info.Y_density = UINT16(std::clamp(options.resolution, 1, 65535));
    jpeg_start_compress(&info, TRUE);
    return true;
}

bool writeJPEGRow(jpeg_compress_struct& info, tJpegErrors& errors, const UInt8* argb) {
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    // The library's row type is not const, but compressing only reads the row.
    JSAMPROW row = const_cast<UInt8*>(argb);
    jpeg_write_scanlines(&info, &row, 1);
    return true;
}

bool finishJPEG(jpeg_compress_struct& info, tJpegErrors& errors) {
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    // Writes what is still buffered and the end marker, so a full disk may show up only here. The
    // library also reports an error if fewer rows came than the header promised.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Runs the three steps in order over one `info`. A step that answers false has already destroyed
// it, so the test of `written` must come before finishJPEG, which would otherwise work on a dead
// compression.
tCodecResult writeJPEG(CAtomicFileOutput& out, const tImageRows& rows, const tWriteOptions& options) {
    jpeg_compress_struct info{};
    tJpegErrors errors;
    info.err = installJpegErrors(errors);
    bool written = startJPEG(info, errors, out.file(), rows.width, rows.height, options);
    for (int y = 0; written && y < rows.height; ++y)
        written = writeJPEGRow(info, errors, rows.row(y));
    if (!written || !finishJPEG(info, errors))
        return failed(std::string("JPEG: ") + errors.text);
    return {};
}

// libpng requires that an error handler never returns; this one jumps to the setjmp in
// writePNGWithJump. The message is dropped, so writePNG reports a fixed text.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// `opaqueRow` belongs to the caller because a jump out of libpng runs no destructors here; a
// vector made in this function could leak. Freeing `png` and `info` is left to the caller too, on
// success and failure alike.
bool writePNGWithJump(png_structp png, png_infop info, std::FILE* file, const tImageRows& rows,
                      const tWriteOptions& options, std::vector<UInt8>& opaqueRow) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(rows.width), png_uint_32(rows.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PNG stores pixels per metre: 72 dots per inch is 72 / 0.0254 = 2834.6, written as 2835. A
    // resolution below 1 counts as 1.
    const auto perMetre = png_uint_32(std::lround(std::max(options.resolution, 1) / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_set_swap_alpha(png); // our rows are ARGB
    // This is decided for the whole image before the first row goes out, since a single non-zero
    // alpha byte in the last row means that all rows keep theirs.
    const bool keepAlpha = hasMeaningfulAlpha(rows);
    for (int y = 0; y < rows.height; ++y) {
        const UInt8* in = rows.row(y);
        if (!keepAlpha) {
            // The caller's rows are const, so the alpha bytes, every fourth from 0, are set to
            // opaque in a copy.
            std::memcpy(opaqueRow.data(), in, opaqueRow.size());
            for (std::size_t x = 0; x < opaqueRow.size(); x += 4)
                opaqueRow[x] = 0xFF;
            in = opaqueRow.data();
        }
        png_write_row(png, const_cast<UInt8*>(in));
    }
    png_write_end(png, info);
    return true;
}

tCodecResult writePNG(CAtomicFileOutput& out, const tImageRows& rows, const tWriteOptions& options) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    // One test of `info` covers both failures, since it stays null when `png` could not be made;
    // the destroy call accepts a null `png`.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return failed("PNG: no memory");
    }
    std::vector<UInt8> opaqueRow(std::size_t(rows.width) * 4);
    const bool written = writePNGWithJump(png, info, out.file(), rows, options, opaqueRow);
    png_destroy_write_struct(&png, &info);
    return written ? tCodecResult{} : failed("PNG: the encoder failed");
}

// Writes uncompressed RGB and drops alpha. The result depends on `ok`, which stops the remaining
// steps after the first failure while still letting the handle be closed.
tCodecResult writeTIFF(CAtomicFileOutput& out, const tImageRows& rows, const tWriteOptions& options,
                       std::span<const UInt8> iccProfile) {
    // libtiff writes the file through its own handle; nothing was written through ours, so
    // closing it has nothing to lose, and libtiff's own open reports a file it cannot write.
    (void)out.closeStream();
    tTiffMessages messages;
    TIFF* tiff = createTiffFile(out.temporaryPath().c_str(), messages);
    if (!tiff)
        return failed("TIFF: " + messages.lastError);
    // Strips of about 64 KB: a row 1000 pixels wide takes 3000 bytes, so 65536 / 3000 gives 21
    // rows. From 21846 pixels on, a row exceeds a strip and the division gives 0, hence the
    // minimum of 1.
    const UInt32 rowsPerStrip = std::max<UInt32>(1, UInt32((64u << 10) / (std::size_t(rows.width) * 3)));
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, UInt32(rows.width)) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, UInt32(rows.height)) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip) &&
              TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(std::max(options.resolution, 1))) &&
              TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(std::max(options.resolution, 1)));
    // The tag's count is a 32-bit number, so a larger profile fails the write instead of being
    // stored with a wrapped length.
    if (ok && !iccProfile.empty())
        ok = iccProfile.size() <= UInt32(-1) &&
             TIFFSetField(tiff, TIFFTAG_ICCPROFILE, UInt32(iccProfile.size()), iccProfile.data());
    std::vector<UInt8> line(std::size_t(rows.width) * 3);
    for (int y = 0; ok && y < rows.height; ++y) {
        const UInt8* in = rows.row(y);
        // Byte 0 of each source pixel is alpha and is left out; bytes 1 to 3 become the three
        // samples.
        for (int x = 0; x < rows.width; ++x)
            line[std::size_t(x) * 3] = in[x * 4 + 1], line[std::size_t(x) * 3 + 1] = in[x * 4 + 2],
                                  line[std::size_t(x) * 3 + 2] = in[x * 4 + 3];
        ok = TIFFWriteScanline(tiff, line.data(), UInt32(y), 0) == 1;
    }
    // Closing writes the directory; its failure is a failed file too.
    ok = ok && TIFFFlush(tiff) == 1;
    // Runs after a failure as well, because the handle has to be released before the temporary
    // file is given up or renamed.
    TIFFClose(tiff);
    return ok ? tCodecResult{} : failed("TIFF: " + messages.lastError);
}

// Only the formats with an encoder of our own have a case; any other value leaves `ok` false and
// so ends as a failed write. The JPEG quality has no effect here.
tCodecResult writeOwn(CAtomicFileOutput& out, tWriteFormat format, const tImageRows& rows,
                      const tWriteOptions& options) {
    bool ok = false;
    switch (format) {
    case tWriteFormat::pict: ok = encodePICTFile(rows, options.resolution, out); break;
    case tWriteFormat::targa: ok = encodeTarga(rows, out); break;
    case tWriteFormat::photoshop: ok = encodePhotoshop(rows, options.resolution, out); break;
    case tWriteFormat::rawRGB: ok = encodeRawRGB(rows, out); break;
    case tWriteFormat::plainTIFF: ok = encodePlainTIFF(rows, options.resolution, out); break;
    default: break;
    }
    return ok ? tCodecResult{} : failed("the image could not be written");
}

} // namespace

// `compressing` is true exactly while `info` holds a live compression that someone must still
// destroy. `failure` is empty until something goes wrong and then decides what commit() answers.
struct CJpegRowWriter::tState {
    explicit tState(const std::filesystem::path& file) : out(file) {}
    CAtomicFileOutput out;
    jpeg_compress_struct info{};
    tJpegErrors errors;
    int height = 0;
    int rowsGiven = 0;
    bool compressing = false;
    std::string failure;

    // Keeps the first message, as later ones tend to be its consequences. It destroys nothing: a
    // live compression must be destroyed before this call, because clearing `compressing` stops
    // the destructor from doing it.
    void fail(const std::string& what) {
        if (failure.empty())
            failure = what;
        compressing = false;
    }
};

// A constructor has no result to return, so a failure is stored: putRow then answers false and
// commit() reports the text.
CJpegRowWriter::CJpegRowWriter(const std::filesystem::path& file, int width, int height,
                               const tWriteOptions& options)
    : fState(std::make_unique<tState>(file)) {
    tState& s = *fState;
    s.height = height;
    if (width < 1 || height < 1) {
        s.fail("no image to write");
    } else if (!s.out.isOpen()) {
        s.fail("cannot create a file in " + file.parent_path().string());
    } else {
        s.info.err = installJpegErrors(s.errors);
        // commit() passes errno on as the cause of a failure, so a value left by earlier,
        // unrelated calls is cleared.
        errno = 0;
        s.compressing = startJPEG(s.info, s.errors, s.out.file(), width, height, options);
        if (!s.compressing)
            s.fail(std::string("JPEG: ") + s.errors.text);
    }
}

// Covers a writer dropped without commit(); after a failure or a commit the compression is already
// gone and must not be destroyed twice.
CJpegRowWriter::~CJpegRowWriter() {
    if (fState->compressing)
        jpeg_destroy_compress(&fState->info);
}

bool CJpegRowWriter::putRow(const UInt8* argb) {
    tState& s = *fState;
    // A row beyond the height is turned away without recording a failure, so commit() can still
    // complete the file.
    if (!s.compressing || s.rowsGiven >= s.height)
        return false;
    if (!writeJPEGRow(s.info, s.errors, argb)) {
        s.fail(std::string("JPEG: ") + s.errors.text);
        return false;
    }
    ++s.rowsGiven;
    return true;
}

// Finishes the compression first and renames last, so that an incomplete file never replaces the
// old one.
tCodecResult CJpegRowWriter::commit() {
    tState& s = *fState;
    // Too few rows: the compression is dropped without finishing. With a height of 100 and 98 rows
    // given, the message speaks of 2 rows.
    if (s.compressing && s.rowsGiven < s.height) {
        jpeg_destroy_compress(&s.info);
        s.fail("JPEG: " + std::to_string(s.height - s.rowsGiven) + " rows were not given");
    }
    if (s.compressing) {
        // Cleared before the call because finishJPEG destroys the compression whether it succeeds
        // or not.
        s.compressing = false;
        if (!finishJPEG(s.info, s.errors))
            s.fail(std::string("JPEG: ") + s.errors.text);
    }
    if (!s.failure.empty()) {
        noteFileFailure(tFileStep::write, s.out.temporaryPath(), errno);
        return failed(s.failure);
    }
    if (!s.out.commit())
        return failed("cannot complete the JPEG file");
    return {};
}

// An empty profile means that a TIFF gets no ICC tag.
tCodecResult writeImageFile(const std::filesystem::path& file, tWriteFormat format, const tImageRows& rows,
                            const tWriteOptions& options) {
    return writeImageFile(file, format, rows, options, {});
}

// The profile reaches the TIFF writer alone; the other formats are written without it and without
// an error.
tCodecResult writeImageFile(const std::filesystem::path& file, tWriteFormat format, const tImageRows& rows,
                            const tWriteOptions& options, std::span<const UInt8> iccProfile) {
    if (!rows.isValid())
        return failed("no image to write");
    CAtomicFileOutput out(file);
    if (!out.isOpen())
        return failed("cannot create a file in " + file.parent_path().string());
    tCodecResult result;
    // The libraries write through their own calls: a full disk or a refused folder is known only
    // by the errno they leave behind.
    errno = 0;
    switch (format) {
    case tWriteFormat::jpeg: result = writeJPEG(out, rows, options); break;
    case tWriteFormat::png: result = writePNG(out, rows, options); break;
    case tWriteFormat::tiff: result = writeTIFF(out, rows, options, iccProfile); break;
    default: result = writeOwn(out, format, rows, options); break;
    }
    // errno is read straight after the writer returns, before commit() or other calls can change
    // it.
    if (!result)
        noteFileFailure(tFileStep::write, out.temporaryPath(), errno);
    if (result && !out.commit())
        return failed("cannot complete " + file.string());
    return result;
}

} // namespace vorn
