/*
 * Runs template files through the readers and the writer as byte images built in memory.
 * readTemplateLayout fills a whole layout, checkIfNewLayoutFileAddToList appends to a plain object
 * list, and writtenTemplate or writeTemplate turns a layout back into bytes. The tests cover which
 * headers and versions are taken, how records are counted, skipped or converted, and which version
 * a rewritten file carries. Reading changes a process-wide current layout version, so the fixture
 * puts the earlier one back after each test. The messages shown on the way are collected and
 * compared by text.
 */
#include "layout/files/TemplateFile.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/LayoutVersions.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/TextObjects.h"
#include "platform/toolbox/Failure.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

// Records are stored big-endian, the same order in which the tests load numbers back out of
// written files.
template <typename Desc> tBytes recordBytesOf(const Desc& record) { return recordBytes(record, ByteOrder::big); }

class TemplateFile : public testing::Test {
protected:
    void TearDown() override { setCurrentLayoutVersion(fSavedVersion); }

    // Hands back the reader's result code and leaves the objects in the caller's list; a TFailure
    // thrown by the reader passes straight through.
    short read(const tBytes& bytes, tLayoutObjectList& list) {
        CBufferStream_AC stream(bytes);
        return checkIfNewLayoutFileAddToList(&stream, &list);
    }

    ShownMessages fMessages;
    // Initialised while the fixture is constructed, before the test body runs, so it holds the
    // version from before the first read.
    UInt32 fSavedVersion = getCurrentLayoutVersion();
};

TEST_F(TemplateFile, AnEmptyLayoutReadsWithItsPageSizeAndResolution) {
    tTemplateLayout layout;
    // The last two arguments are height, then width, in points. At 72 points an inch, a width of
    // 612 is the 8.5 inches expected below.
    const tBytes bytes = templateBytes(1103, 0, {}, false, 792, 612);
    CBufferStream_AC stream(bytes);
    EXPECT_EQ(readTemplateLayout(stream, layout), kTemplateRead);
    EXPECT_EQ(layout.pageHeight, 792);
    EXPECT_EQ(layout.pageWidth, 612);
    EXPECT_FLOAT_EQ(layout.inchWidth, 8.5f);
    EXPECT_EQ(layout.resolution, 300);
    EXPECT_EQ(layout.version, 1103u);
    EXPECT_TRUE(layout.objects.empty());
}

struct VersionCase {
    const char* name;
    UInt32 version;
    short result;
};

class LayoutVersionsRead : public TemplateFile, public testing::WithParamInterface<VersionCase> {};

TEST_P(LayoutVersionsRead, AreAcceptedOrRefusedAndBecomeTheCurrentVersion) {
    const VersionCase& c = GetParam();
    tLayoutObjectList list;
    EXPECT_EQ(read(templateBytes(c.version, 0), list), c.result);
    // The version becomes current even when the file is refused: after 1100 or 1104 it is expected
    // here just as after 1103.
    EXPECT_EQ(getCurrentLayoutVersion(), c.version);
}

// The accepted versions are not one range: 1101 to 1103 pass, their neighbours 1100 and 1104 are
// refused, and 2125 passes again.
INSTANTIATE_TEST_SUITE_P(
    Versions, LayoutVersionsRead,
    testing::Values(VersionCase{"v1100", 1100, kNotATemplate}, VersionCase{"v1101", 1101, kTemplateRead},
                    VersionCase{"v1102", 1102, kTemplateRead}, VersionCase{"v1103", 1103, kTemplateRead},
                    VersionCase{"v1104", 1104, kNotATemplate}, VersionCase{"v2125", 2125, kTemplateRead}),
    [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

struct BadHeaderCase {
    const char* name;
    tBytes bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of dumping
// its bytes.
void PrintTo(const BadHeaderCase& c, std::ostream* os) { *os << c.name; }

class BadHeaders : public TemplateFile, public testing::WithParamInterface<BadHeaderCase> {};

TEST_P(BadHeaders, AreNotTemplates) {
    tLayoutObjectList list;
    EXPECT_EQ(read(GetParam().bytes, list), kNotATemplate);
    EXPECT_TRUE(list.empty());
    tTemplateLayout layout;
    CBufferStream_AC stream(GetParam().bytes);
    EXPECT_EQ(readTemplateLayout(stream, layout), kNotATemplate);
    // The same bytes were refused twice, through both entry points, yet a single text is expected.
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"Invalid Layout File; probably from a unknown version!"});
}

// Overwrites just the first three bytes, so the rest of the header stays valid and the magic alone
// causes the refusal. The argument must have at least three characters.
tBytes withMagic(const char* magic) {
    tBytes bytes = templateBytes(1103, 0);
    std::copy(magic, magic + 3, bytes.begin());
    return bytes;
}

tBytes cutHeader() {
    tBytes bytes = templateBytes(1103, 0);
    // In a written template the object count takes bytes 27 to 30, so a file of 30 bytes ends one
    // byte short of a whole count.
    bytes.resize(30);
    return bytes;
}

// The last case announces 32768 objects, one past the limit, with no records behind the header;
// the count alone gets it refused, before a missing record could raise a failure.
INSTANTIATE_TEST_SUITE_P(Headers, BadHeaders,
                         testing::Values(BadHeaderCase{"otherMagic", withMagic("KUV")}, BadHeaderCase{"empty", {}},
                                         BadHeaderCase{"cutInTheHeader", cutHeader()},
                                         BadHeaderCase{"countAbove32767", templateBytes(1103, 32768)}),
                         [](const testing::TestParamInfo<BadHeaderCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TemplateFile, AnOldFileIsReadTwoBytesEarlierAndBackedUp) {
    auto colour = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    colour->SetConstants();
    // The true asks for the older header. Height and width differ from each other and from the
    // letter size used above, so fields read at the wrong offset or swapped would show.
    const tBytes bytes = templateBytes(1101, 1, {writtenRecord(*colour)}, true, 500, 400);
    tTemplateLayout layout;
    int backups = 0;
    CBufferStream_AC stream(bytes);
    // The lambda is the reader's cue to back up an old file before it is replaced by the newer
    // form; counting the calls shows that one read asks for it once.
    EXPECT_EQ(readTemplateLayout(stream, layout, [&] { ++backups; }), kTemplateRead);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(layout.pageHeight, 500);
    EXPECT_EQ(layout.pageWidth, 400);
    ASSERT_EQ(layout.objects.size(), 1u);
    EXPECT_EQ(layout.objects[0]->GetTypeCode(), fourCC("bkco"));
}

TEST_F(TemplateFile, AWrittenLayoutReadsBackByteForByte) {
    tTemplateLayout layout;
    // With untitled false the writer keeps layout.version, here 1101; an untitled layout gets
    // kNewLayoutVersion instead.
    layout.untitled = false;
    layout.version = 1101;
    layout.pageHeight = 432, layout.pageWidth = 288, layout.inchWidth = 4, layout.inchHeight = 6;
    layout.resolution = 300;
    layout.objects.push_back(TImageObject::New(pointsRect(10, 10, 200, 150)));
    layout.objects.push_back(TTextObject::New(pointsRect(210, 10, 230, 150)));
    layout.objects.push_back(TAttributeObject::New(pointsRect(0, 0, 1, 1)));
    const tBytes written = writtenTemplate(layout);
    // The version is the four-byte number at bytes 5 to 8.
    EXPECT_EQ(loadNumber<UInt32>(&written[5], ByteOrder::big), 1101u);

    tTemplateLayout read;
    CBufferStream_AC stream(written);
    ASSERT_EQ(readTemplateLayout(stream, read), kTemplateRead);
    // Makes the second write keep the version just read; written as untitled, the file would carry
    // kNewLayoutVersion and could not be relied on to match.
    read.untitled = false;
    EXPECT_EQ(writtenTemplate(read), written);
}

TEST_F(TemplateFile, EachLayoutKeepsTheVersionOfItsOwnFile) {
    tTemplateLayout old;
    const tBytes oldBytes = templateBytes(1101, 0);
    CBufferStream_AC oldStream(oldBytes);
    ASSERT_EQ(readTemplateLayout(oldStream, old), kTemplateRead);
    old.untitled = false;
    tLayoutObjectList other;
    read(templateBytes(2125, 0), other); // another file checked since
    EXPECT_EQ(getCurrentLayoutVersion(), 2125u);
    // The current version is 2125 by now, so 1101 can only come from the version stored in the
    // layout itself.
    EXPECT_EQ(loadNumber<UInt32>(&writtenTemplate(old)[5], ByteOrder::big), 1101u);

    tTemplateLayout untitled;
    EXPECT_EQ(loadNumber<UInt32>(&writtenTemplate(untitled)[5], ByteOrder::big), kNewLayoutVersion);
}

TEST_F(TemplateFile, APlainOverlayIsNotCountedSoTheFileStaysReadable) {
    tTemplateLayout layout;
    layout.objects.push_back(TOverlayObject::New(pointsRect(0, 0, 10, 10)));
    layout.objects.push_back(TBackColorObject::New(pointsRect(0, 0, 10, 10)));
    const tBytes written = writtenTemplate(layout);
    // Two objects are in the list but the count says 1, because the plain overlay gets no record.
    // Counting it would promise a record that is not there, and reading would end in a TFailure.
    EXPECT_EQ(loadNumber<UInt32>(&written[27], ByteOrder::big), 1u);
    tLayoutObjectList list;
    EXPECT_EQ(read(written, list), kTemplateRead);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetTypeCode(), fourCC("bkco"));
}

TEST_F(TemplateFile, MoreThan32767RecordsAreNotWritten) {
    tTemplateLayout layout;
    // The bound is inclusive, so the list gets one object more than kMaxLayoutObjects.
    for (UInt32 i = 0; i <= kMaxLayoutObjects; ++i)
        layout.objects.push_back(TAttributeObject::New(pointsRect(0, 0, 1, 1)));
    CBufferStream_AC stream;
    EXPECT_EQ(writeTemplate(stream, layout), paramErr);
    // The refusal must come before the first byte goes out, so the caller is not left with half a
    // file.
    EXPECT_EQ(stream.GetSize(), 0u);
    // One object fewer is exactly the limit, which is still written.
    layout.objects.pop_back();
    EXPECT_EQ(writeTemplate(stream, layout), noErr);
}

TEST_F(TemplateFile, AnUnknownKindBetweenTwoKnownOnesIsSkippedOnce) {
    auto image = TImageObject::New(pointsRect(0, 0, 10, 10));
    auto text = TTextObject::New(pointsRect(0, 0, 10, 10));
    // The unknown record counts as one of the three. The text behind it is found only if exactly
    // its 300-byte body is stepped over.
    const tBytes bytes =
        templateBytes(1103, 3, {writtenRecord(*image), envelope(1101, "wxyz", tBytes(300, 1)), writtenRecord(*text)});
    tLayoutObjectList list;
    EXPECT_EQ(read(bytes, list), kTemplateRead);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetTypeCode(), fourCC("imag"));
    EXPECT_EQ(list[1]->GetTypeCode(), fourCC("text"));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"Unknown Object; object will be ignored\u2026"});
}

TEST_F(TemplateFile, FewerRecordsThanTheCountFailAfterKeepingTheOnesRead) {
    auto image = TImageObject::New(pointsRect(0, 0, 10, 10));
    // The header promises two records and one follows, so the second read runs out of bytes.
    const tBytes bytes = templateBytes(1103, 2, {writtenRecord(*image)});
    tLayoutObjectList list;
    CBufferStream_AC stream(bytes);
    EXPECT_THROW(checkIfNewLayoutFileAddToList(&stream, &list), TFailure);
    EXPECT_EQ(list.size(), 1u);
}

// One old record and the kind it must turn into; the version here is the record's own, not the
// file's.
struct LegacyCase {
    const char* name;
    const char* type;
    UInt32 version;
    // The load flag of an "edtx" record or the kind of a "fovl" record.
    SInt16 flagOrKind;
    const char* becomes;
};

class LegacyRecords : public TemplateFile, public testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyRecords, TurnIntoTheKindTheyStandFor) {
    const LegacyCase& c = GetParam();
    tBytes record;
    const bool editText = std::string(c.type) == "edtx";
    if (editText) {
        CEditTextDesc desc;
        desc.head.bottom = desc.head.right = IntToFixed(10);
        desc.text.assign("old words");
        desc.style.size = 18;
        desc.rotation = 90;
        desc.stringNumber = 7;
        desc.loadFlag = c.flagOrKind;
        record = envelope(c.version, "edtx", recordBytesOf(desc));
    } else {
        COverlayDesc desc;
        desc.head.bottom = desc.head.right = IntToFixed(10);
        desc.graphicFile.name.assign("Group Photo 2");
        desc.category.assign("SCHOOL");
        desc.kind = UInt16(c.flagOrKind);
        record = envelope(c.version, "fovl", recordBytesOf(desc));
    }
    tLayoutObjectList list;
    // The file header says 1101 in each case, even around a 1102 record, so the conversion has to
    // go by the version in the record's envelope.
    ASSERT_EQ(read(templateBytes(1101, 1, {record}), list), kTemplateRead);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(fourCCToString(list[0]->GetTypeCode()), c.becomes);
    if (std::string(c.becomes) == "dtbs") {
        const auto& database = static_cast<const TDatabaseObject&>(*list[0]);
        // The edit text's string number, 7, lives on as the database field number.
        EXPECT_EQ(database.fFieldNumber, 7);
        EXPECT_EQ(database.fStyle.size, 18);
        EXPECT_EQ(database.fRotation, 90);
        EXPECT_TRUE(database.fText.empty()) << "the text is not carried over";
    } else if (std::string(c.becomes) == "grou") {
        const auto& group = static_cast<const TGroupPhotoObject&>(*list[0]);
        EXPECT_EQ(group.fPictureFile.name.text(), "Group Photo 2");
        EXPECT_EQ(group.fCategory.text(), "SCHOOL");
    }
}

// A 1101 edit text becomes a database object only with its load flag set, and a 1101 overlay
// becomes a group photo only with kind 3. The same values in a 1102 record leave the kind as it
// is.
INSTANTIATE_TEST_SUITE_P(Versions, LegacyRecords,
                         testing::Values(LegacyCase{"editText1101Loaded", "edtx", 1101, 1, "dtbs"},
                                         LegacyCase{"editText1101Plain", "edtx", 1101, 0, "edtx"},
                                         LegacyCase{"editText1102Loaded", "edtx", 1102, 1, "edtx"},
                                         LegacyCase{"overlay1101Kind3", "fovl", 1101, 3, "grou"},
                                         LegacyCase{"overlay1101Kind1", "fovl", 1101, 1, "fovl"},
                                         LegacyCase{"overlay1102Kind3", "fovl", 1102, 3, "fovl"}),
                         [](const testing::TestParamInfo<LegacyCase>& info) { return std::string(info.param.name); });

TEST_F(TemplateFile, AnOverlayOfKindZeroTakesItsKindFromItsFlags) {
    struct {
        UInt16 useCurrent;
        UInt8 isStatic;
        SInt16 kind;
    } const cases[] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 3}};
    for (const auto& c : cases) {
        COverlayDesc desc;
        desc.useCurrentCategory = c.useCurrent;
        desc.isStatic = c.isStatic;
        TFileOverlayObject overlay;
        // Set takes the record by pointer because it also changes it: the derived kind is stored
        // in both the object and the record.
        overlay.Set(&desc);
        EXPECT_EQ(overlay.fKind, c.kind);
        EXPECT_EQ(desc.kind, UInt16(c.kind)) << "the kind is written back into the record";
    }
}

} // namespace
