/*
 * Converts keying settings to and from two outside forms. The byte form is a big-endian record
 * with two exceptions: the block's 32-bit integers have their own byte order, and two selection
 * masks are little-endian. Writing makes the big-endian record first and then patches these
 * places; reading undoes the integers before it decodes. The stream form instead runs through a
 * single list of values, streamValues, which a writer or a reader carries out. The two forms are
 * laid out separately, so a new field has to be added to both.
 */
#include "chromakey/ChromaKeySettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"

#include <algorithm>
#include <utility>

namespace {

// Offsets of the block's 32-bit integers: flag, the two defocus levels, the twelve rectangle
// coordinates.
constexpr size_t kBlockLongOffsets[] = {12,    16,    20,    10648, 10652, 10656, 10660, 10664,
                                        10668, 10672, 10676, 10680, 10684, 10688, 10692};

// Counted from the start of the whole record, as the integer offsets above are; a change to the
// record's layout must be followed in both.
constexpr size_t kSelectionMasksOffset = 10716;
constexpr size_t kMaskSize = kStoredSize<tJunkMaskStructure>;

// The stored data relies on the old converter, which turned each 32-bit integer as a 16-bit
// value: big-endian bytes b3 b2 b1 b0 lie as b1 b0 b2 b3.
void bigEndianLongsToStored(unsigned char* block) {
    for (size_t offset : kBlockLongOffsets) {
        unsigned char* p = block + offset;
        const unsigned char stored[4] = {p[2], p[3], p[1], p[0]};
        std::copy(std::begin(stored), std::end(stored), p);
    }
}

// The exact inverse: 03 04 02 01 becomes 01 02 03 04 again. The swap is not its own inverse, so
// the two functions cannot stand in for each other.
void storedLongsToBigEndian(unsigned char* block) {
    for (size_t offset : kBlockLongOffsets) {
        unsigned char* p = block + offset;
        const unsigned char big[4] = {p[3], p[2], p[0], p[1]};
        std::copy(std::begin(big), std::end(big), p);
    }
}

size_t unusedSelectionMaskOffset(int index) { return kSelectionMasksOffset + size_t(index) * kMaskSize; }
// The first and the last mask, which the byte form keeps little-endian.
constexpr int kUnusedSelectionMasks[] = {0, kSelectionMaskCount - 1};

// The order is top, left, right, bottom and then shape; readStreamMask must follow it.
void writeStreamMask(CStream_AC& stream, const tJunkMaskStructure& mask) {
    for (SInt16 value : {mask.top, mask.left, mask.right, mask.bottom})
        stream.WriteInteger(value);
    stream.WriteUnsignedLong(mask.shape);
}

void readStreamMask(CStream_AC& stream, tJunkMaskStructure& mask) {
    for (SInt16* value : {&mask.top, &mask.left, &mask.right, &mask.bottom})
        *value = stream.ReadInteger();
    mask.shape = stream.ReadUnsignedLong();
}

// Both directions of the stream form from one list of values.
template <typename S, typename Stream> void streamValues(S& s, Stream& io) {
    // The order of these calls is the stream's layout. No tags are written, so moving, adding or
    // dropping a value shifts whatever follows it in streams already stored.
    auto& pb = s.parameters;
    io.floats(pb.center_r, pb.center_g, pb.center_b);
    io.longs(pb.flag, pb.FGdefocuslevel, pb.BGdefocuslevel);
    io.bytes(pb.maskfilename);
    io.bytes(pb.transfilename);
    io.words(pb.trans.r, pb.trans.g, pb.trans.b, pb.trans.a);
    for (int i = 0; i < kKeyAxisCount; ++i)
        io.floats(pb.l_in[i], pb.l_mid[i], pb.l_out[i]);
    for (int t = 0; t < kKeyTriangleCount; ++t)
        io.floats(pb.a_in[t], pb.a_mid[t], pb.a_out[t], pb.b_in[t], pb.b_mid[t], pb.b_out[t]);
    for (int t = 0; t < kKeyTriangleCount; ++t)
        for (auto* plane : {&pb.pl_in[t], &pb.pl_mid[t], &pb.pl_out[t]})
            io.floats(plane->k, plane->l, plane->m, plane->n);
    io.floats(pb.huefg, pb.lumfg, pb.satfg, pb.redpedfg, pb.grnpedfg, pb.blupedfg, pb.redvalfg, pb.grnvalfg,
              pb.bluvalfg, pb.redgamfg, pb.grngamfg, pb.blugamfg);
    io.floats(pb.huebg, pb.lumbg, pb.satbg, pb.redpedbg, pb.grnpedbg, pb.blupedbg, pb.redvalbg, pb.grnvalbg,
              pb.bluvalbg, pb.redgambg, pb.grngambg, pb.blugambg);
    io.longs(pb.g1xs, pb.g1ys, pb.g1xe, pb.g1ye, pb.g2xs, pb.g2ys, pb.g2xe, pb.g2ye);
    io.longs(pb.f1xs, pb.f1ys, pb.f1xe, pb.f1ye);
    io.mask(s.exclusionMask);
    io.words(s.defocusValue, s.inwardFlag);
    io.floats(s.shrinkValue);
    // Only masks 1 and 2 travel in the stream; after reading, the others still hold what the
    // caller's record had.
    io.mask(s.selectionMasks[1]);
    io.mask(s.selectionMasks[2]);
}

// Offers the same five operations as tStreamReader, so that streamValues compiles for both. The
// comma folds handle their arguments from left to right, which keeps the listed order.
struct tStreamWriter {
    CStream_AC& stream;
    template <typename... T> void floats(const T&... values) { (stream.WriteFloat(values), ...); }
    template <typename... T> void longs(const T&... values) { (stream.WriteLong(values), ...); }
    template <typename... T> void words(const T&... values) { (stream.WriteInteger(SInt16(values)), ...); }
    template <size_t N> void bytes(const unsigned char (&values)[N]) { stream.WriteBytes(values, N); }
    void mask(const tJunkMaskStructure& value) { writeStreamMask(stream, value); }
};

struct tStreamReader {
    CStream_AC& stream;
    template <typename... T> void floats(T&... values) { ((values = stream.ReadFloat()), ...); }
    template <typename... T> void longs(T&... values) { ((values = stream.ReadLong()), ...); }
    // The cast restores the field's own type: in an unsigned 16-bit field 40000 is written as
    // -25536 and comes back as 40000.
    template <typename... T> void words(T&... values) { ((values = T(stream.ReadInteger())), ...); }
    template <size_t N> void bytes(unsigned char (&values)[N]) { stream.ReadBytes(values, N); }
    void mask(tJunkMaskStructure& value) { readStreamMask(stream, value); }
};

} // namespace

std::vector<unsigned char> fixcoefStoredBytes(const fixcoef& block) {
    std::vector<unsigned char> bytes = recordBytes(block, ByteOrder::big);
    bigEndianLongsToStored(bytes.data());
    return bytes;
}

// Bytes beyond the block's size are ignored, so a longer record that begins with the block can be
// passed.
void readFixcoefStoredBytes(std::span<const unsigned char> bytes, fixcoef& block) {
    if (bytes.size() < kFixcoefStoredSize)
        Failure(paramErr, 0);
    std::vector<unsigned char> big(bytes.begin(), bytes.begin() + long(kFixcoefStoredSize));
    // Done on a copy, as the caller's bytes are read-only.
    storedLongsToBigEndian(big.data());
    readRecord(block, big, ByteOrder::big);
}

std::vector<unsigned char> chromaKeySettingsStoredBytes(const tChromaKeySettings& settings) {
    std::vector<unsigned char> bytes = recordBytes(settings, ByteOrder::big);
    bigEndianLongsToStored(bytes.data());
    // Written after the rest, over the big-endian bytes recordBytes put there.
    for (int index : kUnusedSelectionMasks)
        writeRecord(settings.selectionMasks[index],
                    std::span(bytes).subspan(unusedSelectionMaskOffset(index), kMaskSize), ByteOrder::little);
    return bytes;
}

void readChromaKeySettingsStoredBytes(std::span<const unsigned char> bytes, tChromaKeySettings& settings) {
    if (bytes.size() < kChromaKeySettingsStoredSize)
        Failure(paramErr, 0);
    std::vector<unsigned char> stored(bytes.begin(), bytes.begin() + long(kChromaKeySettingsStoredSize));
    storedLongsToBigEndian(stored.data());
    // Decoded into a local record, so settings changes only once the whole record has been read.
    tChromaKeySettings read;
    readRecord(read, stored, ByteOrder::big);
    // The big-endian pass above read these two masks in the wrong byte order, so they are read a
    // second time.
    for (int index : kUnusedSelectionMasks)
        readRecord(read.selectionMasks[index], std::span(stored).subspan(unusedSelectionMaskOffset(index), kMaskSize),
                   ByteOrder::little);
    settings = read;
}

void TChromaKeySettings::WriteTo(CStream_AC* stream, const tChromaKeySettings* settings) {
    tStreamWriter writer{*stream};
    streamValues(*settings, writer);
}

// Fills the caller's record value by value as the stream is read, without a local copy in between.
void TChromaKeySettings::ReadFrom(CStream_AC* stream, tChromaKeySettings* settings) {
    tStreamReader reader{*stream};
    streamValues(*settings, reader);
}
