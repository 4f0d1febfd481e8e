/*
 * Checks the reading and writing of property list files, below the settings store. Dictionaries
 * are written and read back in both formats, and files made by hand, as XML text or as binary
 * objects with an offset table, stand for lists from other programs. Unusable content must give an
 * error code and an empty dictionary, while a single value of an unknown kind is left out and
 * reported. Writes that fail must leave the old file and nothing beside it. The last test covers
 * the step from a property list value to a settings value.
 */
#include "platform/defaults/PropertyListFile.h"

#include "support/CapturedDiagnostics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A binary property list built by hand: objects with one-byte references, object 0 at the top.
std::string binaryPlist(const std::vector<std::string>& objects) {
    // For the three-object list used below, the objects start at 8, 11 and 13 and the offset table
    // at 16.
    std::string file = "bplist00";
    std::string offsets;
    for (const auto& object : objects) {
        // An offset gets a single byte, so a list built here has to stay below 256 bytes up to its
        // table.
        offsets.push_back(static_cast<char>(file.size()));
        file += object;
    }
    const auto tableOffset = static_cast<char>(file.size());
    file += offsets;
    // The numbers in the trailer are big-endian, so a small one goes into the last byte of its
    // field and the rest stays zero. The field for the top object is left at zero, which selects
    // object 0.
    std::string trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = static_cast<char>(objects.size());
    trailer[31] = tableOffset;
    return file + trailer;
}

// One dictionary with the values most easily lost on the way: an empty block, text beyond ASCII, a
// negative number, one too large for 32 bits, and an array of mixed kinds. The fraction 2.5 is
// exact in binary, so it can be compared for equality even after a trip through text.
tPropertyListDictionary everyKind() {
    tPropertyListDictionary nested{{"inner", {std::int64_t{7}}}};
    tPropertyListArray canvases;
    canvases.resize(40);
    for (int slot = 0; slot < 40; ++slot)
        canvases[slot].value = tDefaultsData(178, static_cast<unsigned char>(slot));
    return {
        {"inputPref", {tDefaultsData{0x00, 0x01, 0xFF, 0x80}}},
        {"empty", {tDefaultsData{}}},
        {"OutputCanvases 01", {canvases}},
        {"text", {std::string("Fotos für Grüße")}},
        {"count", {std::int64_t{-42}}},
        {"big", {std::int64_t{1} << 40}},
        {"ratio", {2.5}},
        {"flag", {true}},
        {"when", {tPropertyListDate{700000000, 0}}},
        {"mixed", {tPropertyListArray{{std::string("a")}, {std::int64_t{1}}}}},
        {"Vorn-X v14 Prefs Dictionary", {nested}},
    };
}

// The file does not exist until a test makes it. Its path is built from the folder, which
// therefore has to be declared first.
class PropertyListFileTest : public testing::Test {
protected:
    TempDir fDir;
    std::filesystem::path fFile = fDir / "store.plist";
};

class PropertyListFormatTest : public PropertyListFileTest, public testing::WithParamInterface<ePropertyListFormat> {};

TEST_P(PropertyListFormatTest, EveryKindComesBackAsWritten) {
    const tPropertyListDictionary written = everyKind();
    ASSERT_EQ(writePropertyListFile(fFile, written, GetParam()), noErr);
    tPropertyListDictionary read;
    ASSERT_EQ(readPropertyListFile(fFile, read), noErr);
    EXPECT_EQ(read, written);
}

TEST_P(PropertyListFormatTest, WritesTheFormatAsked) {
    ASSERT_EQ(writePropertyListFile(fFile, everyKind(), GetParam()), noErr);
    const std::string text = readFileText(fFile);
    if (GetParam() == ePropertyListFormat::binary)
        EXPECT_EQ(text.substr(0, 8), "bplist00");
    else
        EXPECT_EQ(text.substr(0, 5), "<?xml");
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormatTest,
                         testing::Values(ePropertyListFormat::xml, ePropertyListFormat::binary),
                         [](const auto& info) { return info.param == ePropertyListFormat::xml ? "Xml" : "Binary"; });

TEST_F(PropertyListFileTest, ReadsXmlWrittenElsewhere) {
    // The first block is broken over lines with tabs, which must not count as content, and the
    // last one is empty, which must give an empty block and not a missing one.
    writeBytes(fFile, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>inputPref</key>
	<data>
	AQID
	</data>
	<key>OutputCanvases 02</key>
	<array>
		<data>BAU=</data>
		<data></data>
	</array>
	<key>name</key>
	<string>Studio</string>
	<key>number</key>
	<integer>-3</integer>
	<key>when</key>
	<date>2001-01-02T00:00:00Z</date>
</dict>
</plist>
)");
    tPropertyListDictionary read;
    ASSERT_EQ(readPropertyListFile(fFile, read), noErr);
    // Dates count in seconds from the start of 2001 in UTC, so one day later is 86400.
    const tPropertyListDictionary expected{
        {"inputPref", {tDefaultsData{1, 2, 3}}},
        {"OutputCanvases 02", {tPropertyListArray{{tDefaultsData{4, 5}}, {tDefaultsData{}}}}},
        {"name", {std::string("Studio")}},
        {"number", {std::int64_t{-3}}},
        {"when", {tPropertyListDate{86400, 0}}},
    };
    EXPECT_EQ(read, expected);
}

TEST_F(PropertyListFileTest, ReadsBinaryWrittenElsewhere) {
    // The first object is the dictionary. It refers to objects 1 and 2, the key and the block of
    // the expected result.
    writeBytes(fFile, binaryPlist({"\xD1\x01\x02", "\x51k", std::string("\x42\x01\x02", 3)}));
    tPropertyListDictionary read;
    ASSERT_EQ(readPropertyListFile(fFile, read), noErr);
    EXPECT_EQ(read, (tPropertyListDictionary{{"k", {tDefaultsData{1, 2}}}}));
}

TEST_F(PropertyListFileTest, KindsWithoutAPlaceAreLeftOutAndReported) {
    CCapturedDiagnostics diagnostics;
    // The dictionary lists its two keys first and then their values, so "u" belongs to object 3, a
    // kind the dictionary type has no place for, and "k" to the block in object 4.
    writeBytes(fFile,
               binaryPlist({"\xD2\x01\x02\x03\x04", "\x51u", "\x51k", "\x80\x01", std::string("\x42\x01\x02", 3)}));
    tPropertyListDictionary read;
    const OSErr err = readPropertyListFile(fFile, read);

    // One value that cannot be held does not fail the file; the rest is still handed over.
    ASSERT_EQ(err, noErr);
    EXPECT_EQ(read, (tPropertyListDictionary{{"k", {tDefaultsData{1, 2}}}}));
    const std::vector<tDiagnostic> reported = diagnostics.all();
    ASSERT_EQ(reported.size(), 1u);
    const auto report = defaultsReportOf(reported[0]);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->problem, eDefaultsProblem::valueIgnored);
    EXPECT_NE(report->detail.find("\"u\""), std::string::npos);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(reported[0].text.rfind("defaults: ", 0), 0u) << reported[0].text;
}

TEST_F(PropertyListFileTest, MissingFileIsNotFound) {
    // The entry put in beforehand must be gone: a caller who overlooks the error does not go on
    // with old values.
    tPropertyListDictionary read{{"stale", {true}}};
    EXPECT_EQ(readPropertyListFile(fFile, read), fnfErr);
    EXPECT_TRUE(read.empty());
}

struct tDamagedCase {
    const char* name;
    std::string content;
};

class PropertyListDamagedTest : public PropertyListFileTest, public testing::WithParamInterface<tDamagedCase> {};

TEST_P(PropertyListDamagedTest, IsReportedAsDamaged) {
    writeBytes(fFile, GetParam().content);
    tPropertyListDictionary read;
    EXPECT_EQ(readPropertyListFile(fFile, read), kPropertyListDamagedErr);
    // Some of the contents are sound up to a point, such as the XML that breaks off inside a
    // value. Nothing of that part may be handed out.
    EXPECT_TRUE(read.empty());
}

// The text is well formed and ends in a plain true, so its hundred levels are the one reason to
// refuse it.
std::string deeplyNested() {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int level = 0; level < 100; ++level)
        xml += "<dict><key>k</key>";
    xml += "<true/>";
    for (int level = 0; level < 100; ++level)
        xml += "</dict>";
    return xml + "</plist>";
}

// Comes to 51 bytes: 8 of header, 8 of objects, 3 of offsets and 32 of trailer. The truncated case
// drops the last 10, which leaves the header whole and cuts into the trailer.
const std::string kGoodBinary = binaryPlist({"\xD1\x01\x02", "\x51k", std::string("\x42\x01\x02", 3)});

// The top-level array is a valid property list, yet it counts as damaged because a store has to be
// a dictionary.
INSTANTIATE_TEST_SUITE_P(
    Contents, PropertyListDamagedTest,
    testing::Values(tDamagedCase{"Empty", ""}, tDamagedCase{"Text", "these are not the settings you are looking for"},
                    tDamagedCase{"TruncatedBinary", kGoodBinary.substr(0, kGoodBinary.size() - 10)},
                    tDamagedCase{"TruncatedXml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a"
                                                 "</key><data>AQID"},
                    tDamagedCase{"TopLevelArray", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
                    tDamagedCase{"NestedTooDeep", deeplyNested()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyListFileTest, ParentThatIsAFileFailsTheWrite) {
    writeBytes(fDir / "plain", "x");
    EXPECT_NE(writePropertyListFile(fDir / "plain" / "store.plist", everyKind(), ePropertyListFormat::binary), noErr);
}

TEST_F(PropertyListFileTest, RewriteKeepsThePermissions) {
    ASSERT_EQ(writePropertyListFile(fFile, {}, ePropertyListFormat::binary), noErr);
    // The mode is changed between two writes, so the second has to carry it over from the file it
    // finds.
    ASSERT_EQ(::chmod(fFile.c_str(), 0640), 0);
    ASSERT_EQ(writePropertyListFile(fFile, everyKind(), ePropertyListFormat::binary), noErr);
    struct stat info {};
    ASSERT_EQ(::stat(fFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A file-size limit makes every write beyond it fail, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignored before the limit is set, since the signal for exceeding it would otherwise end
        // the process.
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &fOld);
        rlimit limit = fOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }

private:
    rlimit fOld{};
    void (*fOldHandler)(int) = nullptr;
};

TEST_F(PropertyListFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const tPropertyListDictionary old{{"inputPref", {tDefaultsData{1, 2, 3}}}};
    ASSERT_EQ(writePropertyListFile(fFile, old, ePropertyListFormat::binary), noErr);
    const std::string before = readFileText(fFile);
    {
        // The first dictionary is far smaller than this, while the next one holds 40 blocks of 178
        // bytes, 7120 in all, and cannot fit.
        FileSizeLimit limit(4096);
        EXPECT_EQ(writePropertyListFile(fFile, everyKind(), ePropertyListFormat::binary), dskFulErr);
    }
    EXPECT_EQ(readFileText(fFile), before);
    // Counts everything in the folder: a partly written file left beside the old one would make it
    // two.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(fDir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(PropertyListDefaultsValueTest, OnlyBlocksAndArraysOfBlocksAreDefaultsValues) {
    const tDefaultsArray blocks{{1}, {2, 3}};
    EXPECT_EQ(defaultsValue(propertyListValue(blocks)), tDefaultsValue(blocks));
    EXPECT_EQ(defaultsValue(propertyListValue(tDefaultsData{9})), tDefaultsValue(tDefaultsData{9}));
    EXPECT_FALSE(defaultsValue({std::string("text")}));
    // A single number among the blocks is enough to turn the whole array down.
    EXPECT_FALSE(defaultsValue({tPropertyListArray{{tDefaultsData{1}}, {std::int64_t{2}}}}));
}

} // namespace
