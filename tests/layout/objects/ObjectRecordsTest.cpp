// Every kind's record: its size, envelope, version, the zero bytes the writers promise, and a
// write and read back through the shared record reader.
#include "layout/LayoutTestSupport.h"
#include "layout/files/ObjectRecordReader.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/toolbox/Failure.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table that drives both KindRecords tests. The size counts the record alone,
// without the envelope in front of it, so a "bkco" row of 424 means a written length of
// kObjectEnvelopeBytes + 424.
struct KindCase {
    const char* name;
    // A factory rather than an object: gtest copies its parameters, which a unique_ptr does not
    // allow, and each test needs an object no other test has changed.
    std::function<std::unique_ptr<TLayoutObject>()> make;
    const char* type;
    UInt32 version;
    size_t size;
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The two spans differ, 110 - 10 = 100 and 220 - 20 = 200, so a record that exchanged them would
// fail the 200/72 inch check below.
const CLongRect_AC kBounds = pointsRect(10, 20, 110, 220);

// A new kind needs a row here to get both the layout and the round-trip test. The type string must
// be the four-character code that the written envelope carries.
std::vector<KindCase> kindCases() {
    return {
        {"attr", [] { return TAttributeObject::New(kBounds); }, "attr", 1101, 676},
        {"bkco", [] { return TBackColorObject::New(kBounds); }, "bkco", 1101, 424},
        {"text", [] { return TTextObject::New(kBounds); }, "text", 1101, 688},
        {"edtx", [] { return TEditTextObject::New(kBounds); }, "edtx", 1102, 692},
        {"dtbs", [] { return TDatabaseObject::New(kBounds); }, "dtbs", 1101, 692},
        {"stmp", [] { return TStampObject::New(kBounds); }, "stmp", 1101, 700},
        {"imag", [] { return TImageObject::New(kBounds); }, "imag", 1101, 592},
        {"node",
         [] {
             // A node view is made from a file as well as bounds; the name is the only part set
             // here.
             FSSpec file;
             file.name.assign("Passport");
             return TNodeViewObject::New(kBounds, file);
         },
         "node", 1101, 496},
        {"fovl", [] { return TFileOverlayObject::New(kBounds); }, "fovl", 1102, 524},
        {"grou", [] { return TGroupPhotoObject::New(kBounds); }, "grou", 1101, 520},
    };
}

class KindRecords : public testing::TestWithParam<KindCase> {
protected:
    ShownMessages fMessages;
};

// Checks the writer against fixed offsets, so a mistake made alike in writer and reader still
// shows here, where a round trip would hide it.
TEST_P(KindRecords, EnvelopeAndRecordHaveTheKindsSizeVersionAndType) {
    const KindCase& c = GetParam();
    auto object = c.make();
    ASSERT_TRUE(object);
    object->SetConstants();
    const tBytes bytes = writtenRecord(*object);
    // An ASSERT, because the checks below index into the bytes and must not run on a shorter
    // buffer.
    ASSERT_EQ(bytes.size(), kObjectEnvelopeBytes + c.size);
    EXPECT_EQ(loadNumber<UInt32>(&bytes[0], ByteOrder::big), c.version);
    EXPECT_EQ(loadNumber<OSType>(&bytes[4], ByteOrder::big), fourCCFromString(c.type));
    // These 32 bytes lie between the type code at 4 and the length at 40.
    EXPECT_TRUE(std::all_of(bytes.begin() + 8, bytes.begin() + 40, [](unsigned char b) { return b == 0; }));
    // The length counts what follows the envelope, not the envelope itself.
    EXPECT_EQ(loadNumber<UInt32>(&bytes[40], ByteOrder::big), c.size);
    // The size the reader's side reports for a kind has to agree with what the writer produces.
    EXPECT_EQ(objectRecordSize(fourCCFromString(c.type)), c.size);
    // The head: bounds and inches big-endian, the 128 reserved bytes zero.
    const unsigned char* record = &bytes[kObjectEnvelopeBytes];
    // Bounds are 16.16 fixed point, four numbers of 4 bytes each: 10 points is stored as
    // 0x000A0000, and the last number sits at offset 12.
    EXPECT_EQ(loadNumber<SInt32>(record, ByteOrder::big), IntToFixed(10));
    EXPECT_EQ(loadNumber<SInt32>(record + 12, ByteOrder::big), IntToFixed(220));
    // At 72 points to the inch the 200 point span is about 2.78 inches.
    EXPECT_FLOAT_EQ(loadNumber<float>(record + 24, ByteOrder::big), 200.0f / 72);
    // The head ends at 160, which is where a kind's own fields start in the attribute and stamp
    // tests below.
    EXPECT_TRUE(std::all_of(record + 32, record + 160, [](unsigned char b) { return b == 0; }));
}

TEST_P(KindRecords, ReadsBackAsTheSameKindAndWritesTheSameBytes) {
    const KindCase& c = GetParam();
    auto object = c.make();
    object->SetConstants();
    const tBytes bytes = writtenRecord(*object);
    CBufferStream_AC stream(bytes);
    auto read = readLayoutObject(stream);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetTypeCode(), fourCCFromString(c.type));
    EXPECT_EQ(read->Bounds(), kBounds);
    EXPECT_EQ(read->GetResolution(), 72);
    // Comparing whole records covers every stored field at once, including those without a check
    // of their own; the next line does the same for what Clone copies.
    EXPECT_EQ(writtenRecord(*read), bytes);
    EXPECT_EQ(writtenRecord(*read->Clone()), bytes);
    // A kind the reader does not know produces a message, so silence is part of a good read.
    EXPECT_TRUE(fMessages.texts().empty());
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, KindRecords, testing::ValuesIn(kindCases()),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// The plain overlay has a type code but writes nothing, not even an envelope, which is why it has
// no row in kindCases.
TEST(PlainOverlay, WritesNoRecord) {
    auto overlay = TOverlayObject::New(kBounds);
    EXPECT_FALSE(overlay->WritesRecord());
    EXPECT_TRUE(writtenRecord(*overlay).empty());
    EXPECT_TRUE(overlay->IsProportional());
    EXPECT_EQ(overlay->GetTypeCode(), fourCC("ovly"));
}

TEST(ImageRecord, BorderColourIsStoredLittleEndianAndEverythingElseBigEndian) {
    auto image = TImageObject::New(kBounds);
    // The two bytes of red and of blue differ, so a wrong byte order shows: 0x1234 must be stored
    // as 34 12, while the width 0x0203 is stored as 02 03.
    image->fBorderColor = {0x1234, 0, 0xABCD};
    image->fBorder = 1;
    image->fBorderWidth = 0x0203;
    image->fComposite = true;
    image->fRotation = 90;
    const tBytes bytes = writtenRecord(*image);
    const unsigned char* r = &bytes[kObjectEnvelopeBytes];
    EXPECT_EQ(r[324], 0x34);
    EXPECT_EQ(r[325], 0x12);
    EXPECT_EQ(r[328], 0xCD);
    EXPECT_EQ(r[329], 0xAB);
    EXPECT_EQ(r[322], 0x02);
    EXPECT_EQ(r[323], 0x03);
    EXPECT_EQ(r[318], 1);
    EXPECT_EQ(loadNumber<float>(r + 232, ByteOrder::big), 90.0f);
    EXPECT_TRUE(std::all_of(r + 342, r + 592, [](unsigned char b) { return b == 0; }));
    CBufferStream_AC stream(bytes);
    auto read = readLayoutObject(stream);
    // The reader has to swap the colour back; read as big-endian, red would come out as 0x3412.
    EXPECT_EQ(static_cast<TImageObject&>(*read).fBorderColor, (RGBColor{0x1234, 0, 0xABCD}));
}

TEST(NodeRecord, AlwaysWritesTransparentAndReadsEveryNodeAsTransparent) {
    FSSpec file;
    file.name.assign("Wallet");
    auto node = TNodeViewObject::New(kBounds, file);
    node->SetTransparent(false);
    const tBytes bytes = writtenRecord(*node);
    // A big-endian 1 is the bytes 00 01, so the low byte that is cleared next is the one at offset
    // 241.
    EXPECT_EQ(loadNumber<SInt16>(&bytes[kObjectEnvelopeBytes + 240], ByteOrder::big), 1);
    // The writer puts 1 here even after SetTransparent(false), so a record saying 0 has to be made
    // by hand to test the reader.
    tBytes opaque = bytes;
    opaque[kObjectEnvelopeBytes + 241] = 0;
    CBufferStream_AC stream(opaque);
    auto read = readLayoutObject(stream);
    EXPECT_EQ(static_cast<TNodeViewObject&>(*read).fTransparent, 1);
    EXPECT_EQ(static_cast<TNodeViewObject&>(*read).fNodeFile.name.text(), "Wallet");
}

TEST(AttributeRecord, KeepsFitModeAndAsIsFlagAndZeroesTheRest) {
    auto attribute = TAttributeObject::New(kBounds);
    EXPECT_EQ(attribute->fFitMode, 0);
    EXPECT_EQ(attribute->fAsIsFlag, 0);
    attribute->fFitMode = 1;
    attribute->fAsIsFlag = 1;
    const tBytes bytes = writtenRecord(*attribute);
    const unsigned char* r = &bytes[kObjectEnvelopeBytes];
    EXPECT_EQ(loadNumber<SInt16>(r + 160, ByteOrder::big), 1);
    EXPECT_EQ(loadNumber<SInt16>(r + 162, ByteOrder::big), 1);
    // The two flags take 160 to 163; the 512 bytes after them, up to the record's end at 676, stay
    // zero.
    EXPECT_TRUE(std::all_of(r + 164, r + 676, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(TBackColorObject::New(kBounds)->fColor, (RGBColor{65535, 65535, 65535}));
}

// A stamp holds two texts. Writing takes fStampText, which SetFileName fills, and reading puts the
// stored text into fText and leaves fStampText empty.
TEST(StampRecord, CarriesTheStampTextNotTheTextItWasReadWith) {
    auto stamp = TStampObject::New(kBounds);
    EXPECT_EQ(stamp->fDateStyle, 0);
    stamp->fText.assign("read text");
    const tBytes bytes = writtenRecord(*stamp);
    // The stored text begins with its length byte, so a zero at offset 160 means empty, even
    // though fText was set just before.
    EXPECT_EQ(bytes[kObjectEnvelopeBytes + 160], 0) << "a fresh stamp carries an empty stamp text";
    stamp->SetFileName(Str255("IMG_0001.JPG"));
    const tBytes withText = writtenRecord(*stamp);
    CBufferStream_AC stream(withText);
    auto read = readLayoutObject(stream);
    auto& readStamp = static_cast<TStampObject&>(*read);
    EXPECT_EQ(readStamp.fText.text(), "IMG_0001.JPG");
    EXPECT_TRUE(readStamp.fStampText.empty());
}

// The flag at offset 318 tells whether a chroma key block follows the record. The image's own
// block comes first, then the caller's fallback; with neither, the flag is written as 0 so that no
// reader looks for a block that is not there.
TEST(ImageJobRecord, AKeyedSlotIsAlwaysFollowedByItsBlockOrWrittenUnkeyed) {
    struct Case {
        const char* name;
        bool composite;
        bool ownBlock;
        bool fallback;
        UInt8 writtenFlag;
        int blockByte; // first byte of the block written, -1 for none
    } const cases[] = {
        {"unkeyed", false, false, true, 0, -1},
        {"ownBlock", true, true, true, 1, 0xA1},
        {"fallbackBlock", true, false, true, 1, 0xB2},
        {"noBlockClearsTheFlag", true, false, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = TImageObject::New(kBounds);
        image->fComposite = c.composite;
        image->fHasCKSettings = c.ownBlock;
        if (c.ownBlock)
            image->fKeyBlock.assign(kChromaKeyBlockBytes, 0xA1);
        // Filled with another byte than the image's own block, so the first byte written shows
        // which of the two was chosen.
        const tChromaKeyBlock fallback(kChromaKeyBlockBytes, 0xB2);
        CBufferStream_AC stream;
        image->WriteToJob(&stream, c.fallback ? &fallback : nullptr);
        const tBytes bytes = bytesOf(stream);
        // 592 is the image record's size; a block, if there is one, starts right here.
        const size_t recordEnd = kObjectEnvelopeBytes + 592;
        EXPECT_EQ(bytes[kObjectEnvelopeBytes + 318], c.writtenFlag);
        if (c.blockByte < 0) {
            EXPECT_EQ(bytes.size(), recordEnd);
        } else {
            // An ASSERT, since bytes[recordEnd] would lie past the end if no block had been
            // written.
            ASSERT_EQ(bytes.size(), recordEnd + kChromaKeyBlockBytes);
            EXPECT_EQ(bytes[recordEnd], c.blockByte);
            CBufferStream_AC reread(bytes);
            // readChromaKeyBlock reads from the current position, so the envelope and record must
            // be passed over first.
            reread.SetPosition(recordEnd);
            EXPECT_EQ(readChromaKeyBlock(reread).size(), kChromaKeyBlockBytes);
        }
    }
}

// One byte too few must throw and leave the position at 0, which shows that the length is checked
// before the stream is touched.
TEST(ImageJobRecord, AMissingBlockIsRefusedBeforeReading) {
    const tBytes bytes(kChromaKeyBlockBytes - 1, 0);
    CBufferStream_AC stream(bytes);
    EXPECT_THROW(readChromaKeyBlock(stream), TFailure);
    EXPECT_EQ(stream.GetPosition(), 0u);
}

} // namespace
