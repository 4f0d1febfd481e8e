#pragma once
// The keying parameter block `fixcoef`, the mask record and the chroma-key settings record that
// wraps the block with the exclusion mask, the defocus values and the selection masks; their
// stored form (user defaults, key files) and their stream form (print jobs).

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"

#include <span>
#include <vector>

class CStream_AC;

// One pixel of the keying: 16-bit channels, `a` the matte (0 transparent, 65535 opaque).
struct pixeli {
    UInt16 r = 0;
    UInt16 g = 0;
    UInt16 b = 0;
    UInt16 a = 0;
};

template <> struct RecordDefinition<pixeli> {
    using R = pixeli;
    using Layout = RecordLayout<R, 8, Field<0, &R::r>, Field<2, &R::g>, Field<4, &R::b>, Field<6, &R::a>>;
};

// A plane k·r + l·g + m·b + n = 0 of one triangle of a polyhedron.
struct tKeyPlane {
    float k = 0;
    float l = 0;
    float m = 0;
    float n = 0;
};

template <> struct RecordDefinition<tKeyPlane> {
    using R = tKeyPlane;
    using Layout = RecordLayout<R, 16, Field<0, &R::k>, Field<4, &R::l>, Field<8, &R::m>, Field<12, &R::n>>;
};

inline constexpr int kKeyAxisCount = 66;
inline constexpr int kKeyTriangleCount = 128;

// Bits of fixcoef::flag.
enum : SInt32 {
    kKeySpillFromTransColor = 2, // spill reference: `trans` instead of the defocused background
    kKeyExternalMask = 4,
    kKeyNoSpill = 16,
    kKeyAllFromMiddle = 128,          // all three polyhedra from the middle radii
    kKeyMiddleAndOuterFromMiddle = 256,
};

// A default-constructed block holds the factory values; the derived fields (planes and their
// terms) are zero until the geometry is computed from the radii and the key colour.
struct fixcoef {
    float center_r = 0, center_g = 0, center_b = 0;
    SInt32 flag = kKeyNoSpill;
    SInt32 FGdefocuslevel = 0; // carried, not used by the keying
    SInt32 BGdefocuslevel = 5; // carried, not used by the keying
    unsigned char maskfilename[256] = {};
    unsigned char transfilename[256] = {};
    pixeli trans{32767, 32767, 32767, 0};
    float l_in[kKeyAxisCount] = {};
    float l_mid[kKeyAxisCount] = {};
    float l_out[kKeyAxisCount] = {};
    float a_in[kKeyTriangleCount] = {};
    float a_mid[kKeyTriangleCount] = {};
    float a_out[kKeyTriangleCount] = {};
    float b_in[kKeyTriangleCount] = {};
    float b_mid[kKeyTriangleCount] = {};
    float b_out[kKeyTriangleCount] = {};
    tKeyPlane pl_in[kKeyTriangleCount] = {};
    tKeyPlane pl_mid[kKeyTriangleCount] = {};
    tKeyPlane pl_out[kKeyTriangleCount] = {};
    // Colour corrections of foreground and background, carried, not used by the keying.
    float huefg = 0, lumfg = 1, satfg = 1, redpedfg = 0, grnpedfg = 0, blupedfg = 0;
    float redvalfg = 1, grnvalfg = 1, bluvalfg = 1, redgamfg = 1, grngamfg = 1, blugamfg = 1;
    float huebg = 0, lumbg = 1, satbg = 1, redpedbg = 0, grnpedbg = 0, blupedbg = 0;
    float redvalbg = 1, grnvalbg = 1, bluvalbg = 1, redgambg = 1, grngambg = 1, blugambg = 1;
    // Garbage-matte and foreground rectangles (start x, start y, end x, end y), carried.
    SInt32 g1xs = -1, g1ys = -1, g1xe = -1, g1ye = -1;
    SInt32 g2xs = -1, g2ys = -1, g2xe = 999999, g2ye = 999999;
    SInt32 f1xs = -1, f1ys = -1, f1xe = -1, f1ye = -1;
};

// The natural big-endian layout. The stored form of the user defaults and key files differs
// from it only in the 32-bit integers (see fixcoefStoredBytes).
template <> struct RecordDefinition<fixcoef> {
    using R = fixcoef;
    using Layout = RecordLayout<
        R, 10696, Field<0, &R::center_r>, Field<4, &R::center_g>, Field<8, &R::center_b>, Field<12, &R::flag>,
        Field<16, &R::FGdefocuslevel>, Field<20, &R::BGdefocuslevel>, Field<24, &R::maskfilename>,
        Field<280, &R::transfilename>, Field<536, &R::trans>, Field<544, &R::l_in>, Field<808, &R::l_mid>,
        Field<1072, &R::l_out>, Field<1336, &R::a_in>, Field<1848, &R::a_mid>, Field<2360, &R::a_out>,
        Field<2872, &R::b_in>, Field<3384, &R::b_mid>, Field<3896, &R::b_out>, Field<4408, &R::pl_in>,
        Field<6456, &R::pl_mid>, Field<8504, &R::pl_out>, Field<10552, &R::huefg>, Field<10556, &R::lumfg>,
        Field<10560, &R::satfg>, Field<10564, &R::redpedfg>, Field<10568, &R::grnpedfg>, Field<10572, &R::blupedfg>,
        Field<10576, &R::redvalfg>, Field<10580, &R::grnvalfg>, Field<10584, &R::bluvalfg>,
        Field<10588, &R::redgamfg>, Field<10592, &R::grngamfg>, Field<10596, &R::blugamfg>, Field<10600, &R::huebg>,
        Field<10604, &R::lumbg>, Field<10608, &R::satbg>, Field<10612, &R::redpedbg>, Field<10616, &R::grnpedbg>,
        Field<10620, &R::blupedbg>, Field<10624, &R::redvalbg>, Field<10628, &R::grnvalbg>,
        Field<10632, &R::bluvalbg>, Field<10636, &R::redgambg>, Field<10640, &R::grngambg>,
        Field<10644, &R::blugambg>, Field<10648, &R::g1xs>, Field<10652, &R::g1ys>, Field<10656, &R::g1xe>,
        Field<10660, &R::g1ye>, Field<10664, &R::g2xs>, Field<10668, &R::g2ys>, Field<10672, &R::g2xe>,
        Field<10676, &R::g2ye>, Field<10680, &R::f1xs>, Field<10684, &R::f1ys>, Field<10688, &R::f1xe>,
        Field<10692, &R::f1ye>>;
};

inline constexpr OSType kOvalMaskShape = fourCC("oval");

// One mask shape: a rectangle, and 'oval' for an oval (anything else is a rectangle). All zero:
// no mask.
struct tJunkMaskStructure {
    SInt16 top = 0;
    SInt16 left = 0;
    SInt16 bottom = 0;
    SInt16 right = 0;
    OSType shape = 0;
};

template <> struct RecordDefinition<tJunkMaskStructure> {
    using R = tJunkMaskStructure;
    using Layout = RecordLayout<R, 12, Field<0, &R::top>, Field<2, &R::left>, Field<4, &R::bottom>,
                                Field<6, &R::right>, Field<8, &R::shape>>;
};

inline constexpr int kSelectionMaskCount = 4; // only 1 and 2 are used

struct tChromaKeySettings {
    fixcoef parameters;
    tJunkMaskStructure exclusionMask;
    SInt16 defocusValue = 0; // 0 to 50
    SInt16 inwardFlag = 0;
    float shrinkValue = 0; // 0.0 to 1.0
    tJunkMaskStructure selectionMasks[kSelectionMaskCount];
    unsigned char reserved[512] = {};
};

template <> struct RecordDefinition<tChromaKeySettings> {
    using R = tChromaKeySettings;
    using Layout = RecordLayout<R, 11276, Field<0, &R::parameters>, Field<10696, &R::exclusionMask>,
                                Field<10708, &R::defocusValue>, Field<10710, &R::inwardFlag>,
                                Field<10712, &R::shrinkValue>, Field<10716, &R::selectionMasks>,
                                Field<10764, &R::reserved>>;
};

inline constexpr size_t kFixcoefStoredSize = kStoredSize<fixcoef>;
inline constexpr size_t kChromaKeySettingsStoredSize = kStoredSize<tChromaKeySettings>;

// The stored form of a block, as the user defaults and key files hold it: big-endian, except
// that each 32-bit integer lies as its low 16 bits big-endian followed by its high 16 bits
// little-endian (999999 is 42 3F 0F 00). Lossless in both directions.
std::vector<unsigned char> fixcoefStoredBytes(const fixcoef& block);
// Fewer than kFixcoefStoredSize bytes throw TFailure(paramErr), the block untouched.
void readFixcoefStoredBytes(std::span<const unsigned char> bytes, fixcoef& block);

// The stored form of a settings record: the block as above, the masks, defocus values and
// shrink big-endian; selection masks 0 and 3 (never used) lie little-endian, as they were
// carried unconverted.
std::vector<unsigned char> chromaKeySettingsStoredBytes(const tChromaKeySettings& settings);
// Fewer than kChromaKeySettingsStoredSize bytes throw TFailure(paramErr), the record untouched.
void readChromaKeySettingsStoredBytes(std::span<const unsigned char> bytes, tChromaKeySettings& settings);

// The chroma-key block of a keyed image slot in a print job: the values in the stream's number
// order (job files: big-endian), the 32-bit integers at their full width, the block's arrays
// interleaved by axis and by triangle, masks as top, left, right, bottom and shape; selection
// masks 0 and 3 and the reserved bytes are not written. kChromaKeyStreamSize bytes.
class TChromaKeySettings {
public:
    static void WriteTo(CStream_AC* stream, const tChromaKeySettings* settings);
    // Reads the same values back; a stream that ends early throws TFailure(paramErr).
    static void ReadFrom(CStream_AC* stream, tChromaKeySettings* settings);
};

inline constexpr size_t kChromaKeyStreamSize = 10740;
