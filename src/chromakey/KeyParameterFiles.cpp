/*
 * Saves a keying block as big-endian bytes or as readable text, and loads the byte form back.
 * Saving joins the block with the defocus globals and an exclusion mask, then writes through a
 * CFileObject or straight to a path. Both loaders limit the length first and hand the raw bytes to
 * readKeyParameterBytes, which alone decides whether they are acceptable. The caller's block and
 * the globals gInwardFlag, gDefocusValue, gShrinkValue and gExclusionMaskRect change only after
 * every check has passed. The text form has no reader here and carries neither the defocus values
 * nor the mask.
 */
#include "chromakey/KeyParameterFiles.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/FileObject.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One line as the old writer formatted it into its 512-byte buffer.
[[gnu::format(printf, 2, 3)]] void appendLine(std::string& text, const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole line would have had, not what fitted, so it is capped
    // at the 511 characters present. Two unterminated 256-byte names make a 543-character line, of
    // which the last 32, final newline included, are dropped. A negative length means a formatting
    // error and adds nothing.
    if (length > 0)
        text.append(line, std::min(size_t(length), sizeof line - 1));
}

// The zero-terminated text of a name field; a field without terminator ends at its size.
std::string fieldText(const unsigned char (&field)[256]) {
    // strnlen stops at 256, so a full field without a terminator is not read past its end.
    return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), 256));
}

// %x takes an unsigned argument; a negative coordinate comes out as its two's complement, so -1
// prints as ffffffff.
unsigned hex(SInt32 value) { return unsigned(UInt32(value)); }

// The title is itself a format string and must hold exactly three %i, each filled with count. The
// three arrays need at least count elements.
void appendTriples(std::string& text, const char* title, int count, const float* first, const float* second,
                   const float* third) {
    appendLine(text, title, count, count, count);
    for (int i = 0; i < count; ++i)
        appendLine(text, "[%02i]  %f  %f  %f\n", i, double(first[i]), double(second[i]), double(third[i]));
}

// Unlike the title of appendTriples, this one is printed through %s, so a percent sign in it would
// be plain text.
void appendPlanes(std::string& text, const char* title, const tKeyPlane* planes) {
    appendLine(text, "%s", title);
    for (int t = 0; t < kKeyTriangleCount; ++t)
        appendLine(text, "[%02i]  %f  %f  %f  %f\n", t, double(planes[t].k), double(planes[t].l), double(planes[t].m),
                   double(planes[t].n));
}

} // namespace

// Takes the exclusion mask from the global; the overload below takes it from the caller.
std::vector<unsigned char> keyParameterFileBytes(const fixcoef& block) {
    return keyParameterFileBytes(block, gExclusionMaskRect);
}

// Only the mask is the caller's choice: the inward flag, defocus and shrink still come from the
// globals, so these must be current before a save.
std::vector<unsigned char> keyParameterFileBytes(const fixcoef& block, const tJunkMaskStructure& exclusionMask) {
    std::vector<unsigned char> bytes = fixcoefStoredBytes(block);
    // The added bytes are zero, so anything in the tail that the stores below don't cover is
    // written as zero.
    bytes.resize(kKeyFileSize);
    unsigned char* tail = bytes.data() + kKeyFileDefocusOffset;
    // Tail layout: inward flag at 0, defocus at 2, shrink at 4. readKeyParameterBytes loads from
    // the same offsets, so the two must change together.
    storeNumber(tail, gInwardFlag, ByteOrder::big);
    storeNumber(tail + 2, gDefocusValue, ByteOrder::big);
    storeNumber(tail + 4, gShrinkValue, ByteOrder::big);
    writeRecord(exclusionMask, std::span(bytes).subspan(kKeyFileMaskOffset), ByteOrder::big);
    return bytes;
}

namespace {

// Overwrites the data from its start and returns the first error met. Each step runs only if the
// ones before it succeeded, but the file is closed in either case.
[[nodiscard]] OSErr writeWholeFile(CFileObject* file, const void* bytes, long size) {
    OSErr err = file->OpenFile();
    if (err == noErr)
        err = file->SetDataMark(0);
    // Goes in as the number of bytes wanted and comes back as the number written, hence the
    // comparison below, which turns a short write into ioErr.
    long written = size;
    if (err == noErr)
        err = file->WriteData(bytes, written);
    if (err == noErr && written != size)
        err = ioErr;
    // Cuts off what remains of a longer previous content. Without it the old tail would stay and
    // the length, by which the reader tells the layouts apart, would be wrong.
    if (err == noErr)
        err = file->SetDataLength(size);
    const OSErr closed = file->IsOpen() ? file->CloseFile() : OSErr(noErr);
    // A failed close counts only when nothing failed earlier, so the original cause is not hidden.
    return err != noErr ? err : closed;
}

// A null file or block gives paramErr without touching the file. The result is passed to
// displayFileResultCode on success as well as on failure.
[[nodiscard]] OSErr saveFile(CFileObject* file, const fixcoef* block, bool asText) {
    OSErr err = paramErr;
    if (file != nullptr && block != nullptr) {
        if (asText) {
            const std::string text = keyParameterText(*block);
            err = writeWholeFile(file, text.data(), long(text.size()));
        } else {
            const std::vector<unsigned char> bytes = keyParameterFileBytes(*block);
            err = writeWholeFile(file, bytes.data(), long(bytes.size()));
        }
    }
    displayFileResultCode(err);
    return err;
}

} // namespace

OSErr SaveKeyParameterToFile(CFileObject* file, const fixcoef* block) { return saveFile(file, block, false); }

OSErr SaveKeyParameterToAsciiFile(CFileObject* file, const fixcoef* block) { return saveFile(file, block, true); }

std::string keyParameterText(const fixcoef& pb) {
    std::string text;
    appendLine(text, "center_r: %f\ncenter_g: %f\ncenter_b: %f\n", double(pb.center_r), double(pb.center_g),
               double(pb.center_b));
    appendLine(text, "flag: %i\nFGdefocuslevel: %i\nBGdefocuslevel: %i\n", int(pb.flag), int(pb.FGdefocuslevel),
               int(pb.BGdefocuslevel));
    appendLine(text, "maskfilename: %s\ntransfilename: %s\n", fieldText(pb.maskfilename).c_str(),
               fieldText(pb.transfilename).c_str());
    appendLine(text, "PIXEL trans: r=%x, g=%x,b=%x,a=%x\n\n", unsigned(pb.trans.r), unsigned(pb.trans.g),
               unsigned(pb.trans.b), unsigned(pb.trans.a));
    // The radii are listed per axis, while the a and b coefficients below run per triangle, hence
    // the different counts.
    appendTriples(text, "\nindex  l_in[%i],l_mid[%i],l_out[%i]\n", kKeyAxisCount, pb.l_in, pb.l_mid, pb.l_out);
    appendTriples(text, "\nindex  a_in[%i],a_mid[%i],a_out[%i]\n", kKeyTriangleCount, pb.a_in, pb.a_mid, pb.a_out);
    appendTriples(text, "\nindex  b_in[%i],b_mid[%i],b_out[%i]\n", kKeyTriangleCount, pb.b_in, pb.b_mid, pb.b_out);
    appendPlanes(text, "\nindex   pl_in.k, pl_in.l, pl_in.m, pl_in.n\n", pb.pl_in);
    appendPlanes(text, "\nindex   pl_mid.k, pl_mid.l, pl_mid.m, pl_mid.n\n", pb.pl_mid);
    appendPlanes(text, "\nindex   pl_out.k, pl_out.l, pl_out.m, pl_out.n\n", pb.pl_out);
    appendLine(text, "huefg=%f  lumfg=%f  satfg=%f\n", double(pb.huefg), double(pb.lumfg), double(pb.satfg));
    appendLine(text, "redpedfg=%f  grnpedfg=%f  blupedfg=%f\n", double(pb.redpedfg), double(pb.grnpedfg),
               double(pb.blupedfg));
    appendLine(text, "redvalfg=%f  grnvalfg=%f  bluvalfg=%f\n", double(pb.redvalfg), double(pb.grnvalfg),
               double(pb.bluvalfg));
    appendLine(text, "redgamfg=%f  grngamfg=%f  blugamfg=%f\n", double(pb.redgamfg), double(pb.grngamfg),
               double(pb.blugamfg));
    appendLine(text, "huebg=%f  lumbg=%f  satbg=%f\n", double(pb.huebg), double(pb.lumbg), double(pb.satbg));
    appendLine(text, "redpedbg=%f  grnpedbg=%f  blupedbg=%f\n", double(pb.redpedbg), double(pb.grnpedbg),
               double(pb.blupedbg));
    appendLine(text, "redvalbg=%f  grnvalbg=%f  bluvalbg=%f\n", double(pb.redvalbg), double(pb.grnvalbg),
               double(pb.bluvalbg));
    appendLine(text, "redgambg=%f  grngambg=%f  blugambg=%f\n", double(pb.redgambg), double(pb.grngambg),
               double(pb.blugambg));
    appendLine(text, "g1xs=%x, g1ys=%x, g1xe=%x,g1ye=%x\n", hex(pb.g1xs), hex(pb.g1ys), hex(pb.g1xe), hex(pb.g1ye));
    appendLine(text, "g2xs=%x, g2ys=%x, g2xe=%x,g2ye=%x\n", hex(pb.g2xs), hex(pb.g2ys), hex(pb.g2xe), hex(pb.g2ye));
    appendLine(text, "f1xs=%x, f1ys=%x, f1xe=%x,f1ye=%x\n", hex(pb.f1xs), hex(pb.f1ys), hex(pb.f1xe), hex(pb.f1ye));
    return text;
}

namespace {

bool allFinite(std::span<const float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool allFinite(std::span<const tKeyPlane> planes) {
    return std::all_of(planes.begin(), planes.end(), [](const tKeyPlane& p) {
        return std::isfinite(p.k) && std::isfinite(p.l) && std::isfinite(p.m) && std::isfinite(p.n);
    });
}

// A block whose numbers can all be keyed with: a text file or a damaged one read as a block
// gives NaNs and infinities that would spoil every key made from it.
bool soundBlock(const fixcoef& b) {
    // Only floating-point fields are tested. The flag, defocus levels, names, trans colour and the
    // integer coordinates pass with whatever they hold.
    const float single[] = {b.center_r, b.center_g, b.center_b, b.huefg,    b.lumfg,    b.satfg,    b.redpedfg,
                            b.grnpedfg, b.blupedfg, b.redvalfg, b.grnvalfg, b.bluvalfg, b.redgamfg, b.grngamfg,
                            b.blugamfg, b.huebg,    b.lumbg,    b.satbg,    b.redpedbg, b.grnpedbg, b.blupedbg,
                            b.redvalbg, b.grnvalbg, b.bluvalbg, b.redgambg, b.grngambg, b.blugambg};
    return allFinite(single) && allFinite(b.l_in) && allFinite(b.l_mid) && allFinite(b.l_out) && allFinite(b.a_in) &&
           allFinite(b.a_mid) && allFinite(b.a_out) && allFinite(b.b_in) && allFinite(b.b_mid) &&
           allFinite(b.b_out) && allFinite(b.pl_in) && allFinite(b.pl_mid) && allFinite(b.pl_out);
}

} // namespace

// The length alone tells the layout: the bare block, the block with defocus values, or these with
// the exclusion mask as well. Fewer bytes than a block give eofErr, and other lengths paramErr. On
// failure neither the block nor the globals are altered.
tKeyFileReadResult readKeyParameterBytes(std::span<const unsigned char> bytes, fixcoef* block) {
    tKeyFileReadResult read;
    if (block == nullptr) {
        read.result = paramErr;
        return read;
    }
    const size_t size = bytes.size();
    if (size < kFixcoefStoredSize) {
        read.result = eofErr;
        return read;
    }
    if (size != kFixcoefStoredSize && size != kKeyFileMaskOffset && size != kKeyFileSize) {
        read.result = paramErr;
        return read;
    }
    // Parsed into a local, since the numbers can be judged only after reading and the caller's
    // block must survive a refusal.
    fixcoef parsed;
    readFixcoefStoredBytes(bytes, parsed);
    SInt16 inward = 0, defocus = 0;
    float shrink = 0;
    // Starts from the current mask, so fields that are not read below keep their present values
    // when it is stored back.
    tJunkMaskStructure mask = gExclusionMaskRect;
    read.defocusValuesRead = size >= kKeyFileMaskOffset;
    read.exclusionMaskRead = size >= kKeyFileSize;
    if (read.defocusValuesRead) {
        const unsigned char* tail = bytes.data() + kKeyFileDefocusOffset;
        inward = loadNumber<SInt16>(tail, ByteOrder::big);
        defocus = loadNumber<SInt16>(tail + 2, ByteOrder::big);
        shrink = loadNumber<float>(tail + 4, ByteOrder::big);
        // A file with defocus values but no mask empties the rectangle, so that the mask of a
        // previously loaded file does not linger. A bare block skips this and leaves the global
        // mask as it is.
        mask.top = mask.left = mask.bottom = mask.right = 0;
    }
    if (read.exclusionMaskRead)
        readRecord(mask, bytes.subspan(kKeyFileMaskOffset), ByteOrder::big);
    // Accepts inward 0 or 1, defocus 0 to 50 and shrink 0 to 1, ends included. A defocus of 51
    // refuses the whole file, even if its block is good. A bare block has no such values and
    // passes.
    const bool soundValues = !read.defocusValuesRead || ((inward == 0 || inward == 1) && defocus >= 0 &&
                                                         defocus <= 50 && std::isfinite(shrink) && shrink >= 0 &&
                                                         shrink <= 1);
    if (!soundValues || !soundBlock(parsed)) {
        // Clears the two read flags set above, so a refused file does not claim to have supplied
        // defocus values or a mask.
        read = {};
        read.result = paramErr;
        return read;
    }
    *block = parsed;
    // For a bare block the globals stay untouched, and the caller can tell from defocusValuesRead.
    if (read.defocusValuesRead) {
        gInwardFlag = inward;
        gDefocusValue = defocus;
        gShrinkValue = shrink;
        gExclusionMaskRect = mask;
    }
    return read;
}

tKeyFileReadResult ReadKeyParameterFromFile(CFileObject* file, fixcoef* block) {
    tKeyFileReadResult read;
    if (file == nullptr || block == nullptr) {
        read.result = paramErr;
        return read;
    }
    read.result = file->OpenFile();
    if (read.result != noErr)
        return read;
    long length = 0;
    std::vector<unsigned char> bytes;
    read.result = file->GetDataLength(length);
    // Checked before the buffer is sized, so a huge file is not loaded. A negative length becomes
    // a very large size_t and ends in paramErr. Lengths between the accepted ones are left to
    // readKeyParameterBytes.
    if (read.result == noErr && size_t(length) < kFixcoefStoredSize)
        read.result = eofErr;
    else if (read.result == noErr && size_t(length) > kKeyFileSize)
        read.result = paramErr;
    if (read.result == noErr)
        read.result = file->SetDataMark(0);
    if (read.result == noErr) {
        long count = length;
        bytes.resize(size_t(count));
        read.result = file->ReadData(bytes.data(), count);
        // ReadData leaves the number of bytes it delivered in count. Trimming to it makes a short
        // read fail the length test instead of passing zeros off as file data.
        bytes.resize(size_t(count));
    }
    (void)file->CloseFile(); // only read
    if (read.result != noErr)
        return read;
    return readKeyParameterBytes(bytes, block);
}

tKeyFileReadResult readKeyParameterFile(const std::filesystem::path& source, fixcoef* block) {
    tKeyFileReadResult read;
    std::error_code error;
    const auto length = std::filesystem::file_size(source, error);
    // Whatever keeps the size from being found, not just a missing file, is reported as fnfErr.
    if (error) {
        read.result = fnfErr;
        return read;
    }
    // Anything longer than a block file is refused unread.
    if (length > kKeyFileSize) {
        read.result = paramErr;
        return read;
    }
    std::ifstream in(source, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly, so a failed open shows up here, as the fail
    // bit without the end bit, and gives ioErr rather than an empty file's eofErr.
    if (!in.eof() && in.fail()) {
        read.result = ioErr;
        return read;
    }
    return readKeyParameterBytes(bytes, block);
}

// The path counterpart of the CFileObject savers, with the mask passed in. As text the mask is
// ignored; as bytes the defocus values still come from the globals.
OSErr writeKeyParameterFile(const std::filesystem::path& target, const fixcoef& block, bool asText,
                            const tJunkMaskStructure& exclusionMask) {
    OSErr err = noErr;
    if (asText) {
        const std::string text = keyParameterText(block);
        err = vorn::writeFileAtomically(
            target, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    } else {
        err = vorn::writeFileAtomically(target, keyParameterFileBytes(block, exclusionMask));
    }
    displayFileResultCode(err);
    return err;
}
