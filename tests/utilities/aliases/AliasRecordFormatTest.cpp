/*
 * Checks the byte form of alias records in both directions: a target is encoded and read back, its
 * fields are looked up at their offsets, and spoiled records must be refused. The tests build on
 * one sample target and the record encoded from it. Byte damage is done to the finished record,
 * with the checksum made right again where another check is to be reached. Impossible targets are
 * changed before encoding instead, so their records are well formed and only their meaning is
 * wrong.
 */
#include "utilities/aliases/AliasRecordFormat.h"

#include "platform/toolbox/Endian.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The numbers are made of differing bytes, so a swapped byte order or a field at the wrong offset
// shows up as a wrong value.
tAliasTarget sampleTarget() {
    tAliasTarget target;
    target.isFolder = true;
    target.vRefNum = -12345;
    target.parID = 0x01020304;
    target.dirID = 0x0A0B0C0D;
    target.deviceId = 0x1122334455667788ull;
    target.inode = 0x99AABBCCDDEEFF00ull;
    target.path = "/media/card/DCIM/Sitting \xC3\xA9t\xC3\xA9";
    target.volumePath = "DCIM/Sitting \xC3\xA9t\xC3\xA9";
    target.volumeName = "Card";
    // This name is in Mac Roman, where é is the single byte 8E, while the paths hold it in UTF-8
    // as C3 A9. The same words take 11 bytes here and 13 at the end of the path.
    target.targetName = "Sitting \x8E\x74\x8E";
    target.serverName = "nas";
    return target;
}

// The result is dereferenced unchecked, so the sample must stay encodable. It gives 117 bytes: 40
// of fixed fields, 73 of texts with their lengths and 4 of checksum.
std::vector<unsigned char> sampleRecord() { return *encodeAliasRecord(sampleTarget()); }

// The record with its checksum made right again, so that only the change under test is wrong.
std::vector<unsigned char> resealed(std::vector<unsigned char> bytes) {
    // The checksum fills the last four bytes and covers all before them. The record must hold at
    // least four bytes, or this subtraction wraps around; the damages that shorten the record
    // therefore do not ask for resealing.
    const size_t end = bytes.size() - 4;
    storeNumber(bytes.data() + end, aliasRecordChecksum(std::span(bytes).first(end)), ByteOrder::big);
    return bytes;
}

// Because the change comes before encoding, the lengths and the checksum fit it. The changed texts
// must still fit their length fields, since the result is dereferenced unchecked.
std::vector<unsigned char> recordOf(const std::function<void(tAliasTarget&)>& change) {
    tAliasTarget target = sampleTarget();
    change(target);
    return *encodeAliasRecord(target);
}

TEST(AliasRecordFormat, RecordReadsBackAsWritten) {
    const auto decoded = decodeAliasRecord(sampleRecord());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sampleTarget());
}

// The offsets are written out here and read without the decoder, so a mistake made alike in
// writing and reading, which a round trip cannot notice, still fails.
TEST(AliasRecordFormat, FieldsLieWhereTheLayoutSays) {
    const std::vector<unsigned char> bytes = sampleRecord();
    const unsigned char* p = bytes.data();
    EXPECT_EQ(loadNumber<UInt32>(p + 0, ByteOrder::big), fourCC("VNal"));
    EXPECT_EQ(loadNumber<UInt16>(p + 4, ByteOrder::big), 1);
    EXPECT_EQ(loadNumber<UInt16>(p + 6, ByteOrder::big), kAliasIsFolder);
    EXPECT_EQ(loadNumber<UInt32>(p + 8, ByteOrder::big), bytes.size());
    EXPECT_EQ(loadNumber<SInt16>(p + 12, ByteOrder::big), -12345);
    EXPECT_EQ(loadNumber<UInt16>(p + 14, ByteOrder::big), 0);
    EXPECT_EQ(loadNumber<SInt32>(p + 16, ByteOrder::big), 0x01020304);
    EXPECT_EQ(loadNumber<SInt32>(p + 20, ByteOrder::big), 0x0A0B0C0D);
    EXPECT_EQ(loadNumber<UInt64>(p + 24, ByteOrder::big), 0x1122334455667788ull);
    EXPECT_EQ(loadNumber<UInt64>(p + 32, ByteOrder::big), 0x99AABBCCDDEEFF00ull);
    const tAliasTarget target = sampleTarget();
    // The texts have no fixed place: each starts where the one before it ends, paths after two
    // length bytes and names after one. For the sample `at` goes 40, 72, 92, 97, 109, 113.
    size_t at = 40;
    EXPECT_EQ(loadNumber<UInt16>(p + at, ByteOrder::big), target.path.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + at + 2), target.path.size()), target.path);
    at += 2 + target.path.size();
    EXPECT_EQ(loadNumber<UInt16>(p + at, ByteOrder::big), target.volumePath.size());
    at += 2 + target.volumePath.size();
    EXPECT_EQ(p[at], target.volumeName.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + at + 1), p[at]), "Card");
    at += 1 + target.volumeName.size();
    EXPECT_EQ(p[at], target.targetName.size());
    at += 1 + target.targetName.size();
    EXPECT_EQ(p[at], target.serverName.size());
    at += 1 + target.serverName.size();
    // This must stop the test on failure, because the next line reads four bytes at `at`.
    ASSERT_EQ(at + 4, bytes.size());
    EXPECT_EQ(loadNumber<UInt32>(p + at, ByteOrder::big), aliasRecordChecksum(std::span(bytes).first(at)));
}

// The birth time and the inode generation go after the names, each flagged; without them the
// record is the older form, which still reads.
TEST(AliasRecordFormat, TheBirthTimeAndGenerationFollowTheNamesAndAnOlderRecordHasNeither) {
    const auto older = sampleRecord();
    tAliasTarget target = sampleTarget();
    target.birth = vorn::tBirthTime{-0x0102030405060708ll, 999'999'999u};
    target.generation = 0xFEDCBA98u;
    const auto bytes = *encodeAliasRecord(target);
    // Eight bytes of seconds, four of nanoseconds and four of generation make the 16.
    ASSERT_EQ(bytes.size(), older.size() + 16);
    EXPECT_EQ(loadNumber<UInt16>(bytes.data() + 6, ByteOrder::big),
              kAliasIsFolder | kAliasHasBirthTime | kAliasHasGeneration);
    // The older record's checksum began here, straight after the names; the new fields push it
    // further back.
    const unsigned char* after = bytes.data() + older.size() - 4;
    EXPECT_EQ(loadNumber<SInt64>(after, ByteOrder::big), -0x0102030405060708ll);
    EXPECT_EQ(loadNumber<UInt32>(after + 8, ByteOrder::big), 999'999'999u);
    EXPECT_EQ(loadNumber<UInt32>(after + 12, ByteOrder::big), 0xFEDCBA98u);
    EXPECT_EQ(decodeAliasRecord(bytes), target);

    // Without a birth time the generation moves up into its place, so the reader must go by the
    // flags and not by a fixed distance from the names.
    target.birth.reset();
    const auto generationOnly = *encodeAliasRecord(target);
    EXPECT_EQ(generationOnly.size(), older.size() + 4);
    EXPECT_EQ(decodeAliasRecord(generationOnly), target);

    const auto olderTarget = decodeAliasRecord(older);
    ASSERT_TRUE(olderTarget);
    EXPECT_FALSE(olderTarget->birth);
    EXPECT_FALSE(olderTarget->generation);
}

TEST(AliasRecordFormat, ChecksumIsTheStandardCrc32) {
    const std::string text = "123456789";
    EXPECT_EQ(aliasRecordChecksum({reinterpret_cast<const unsigned char*>(text.data()), text.size()}), 0xCBF43926u);
}

TEST(AliasRecordFormat, VolumeRootAndFileRecordsReadBack) {
    // A volume's root has nothing below the mount point, so a wholly empty volume path is valid,
    // unlike an empty part within one.
    const auto root = recordOf([](tAliasTarget& t) {
        t.path = "/";
        t.volumePath.clear();
        t.dirID = 2;
    });
    EXPECT_TRUE(decodeAliasRecord(root));
    // A file's record carries 0 as its directory id; the `file_with_id` case below checks that
    // anything else is refused.
    const auto file = recordOf([](tAliasTarget& t) {
        t.isFolder = false;
        t.dirID = 0;
        t.serverName.clear();
    });
    EXPECT_TRUE(decodeAliasRecord(file));
}

TEST(AliasRecordFormat, TextsTooLongForTheirLengthFieldAreNotWritten) {
    tAliasTarget target = sampleTarget();
    // 256 is one more than a single length byte can tell, and the path below, at 65536 with its
    // slash, is one more than two bytes can. Such texts are refused whole and not cut short.
    target.targetName.assign(256, 'x');
    EXPECT_FALSE(encodeAliasRecord(target));
    target = sampleTarget();
    target.path = "/" + std::string(65535, 'p');
    EXPECT_FALSE(encodeAliasRecord(target));
}

// A change to the stored bytes; `reseal` makes the checksum right again afterwards, so that only
// the change under test is wrong.
struct tByteDamage {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> change;
    bool reseal;
};

void PrintTo(const tByteDamage& damage, std::ostream* out) { *out << damage.name; }

class DamagedAliasBytes : public testing::TestWithParam<tByteDamage> {};

TEST_P(DamagedAliasBytes, AreRefused) {
    std::vector<unsigned char> bytes = sampleRecord();
    GetParam().change(bytes);
    EXPECT_FALSE(decodeAliasRecord(GetParam().reseal ? resealed(bytes) : bytes));
}

// Cases that reseal must be caught by something other than the checksum. In `path_length_short`
// the length drops from 30 to 29, so the path's last byte A9 is taken as the start of the next
// length, A900 or 43264, far past the end.
const tByteDamage kByteDamages[] = {
    {"empty", [](auto& b) { b.clear(); }, false},
    {"head_only", [](auto& b) { b.resize(40); }, false},
    {"one_byte_short", [](auto& b) { b.pop_back(); }, false},
    {"one_byte_more", [](auto& b) { b.push_back(0); }, false},
    {"checksum", [](auto& b) { b.back() ^= 0x01; }, false},
    {"signature", [](auto& b) { b[0] = 'X'; }, true},
    {"next_version", [](auto& b) { b[5] = 2; }, true},
    {"version_zero", [](auto& b) { b[5] = 0; }, true},
    {"unknown_flag", [](auto& b) { b[7] |= 0x08; }, true},
    {"birth_time_flagged_but_missing", [](auto& b) { b[7] |= 0x02; }, true},
    {"generation_flagged_but_missing", [](auto& b) { b[7] |= 0x04; }, true},
    {"length_field", [](auto& b) { b[11] ^= 0x01; }, true},
    {"path_length_past_the_end", [](auto& b) { b[40] = 0xFF; }, true},
    {"path_length_short", [](auto& b) { b[41] -= 1; }, true},
};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedAliasBytes, testing::ValuesIn(kByteDamages),
                         [](const testing::TestParamInfo<tByteDamage>& info) { return std::string(info.param.name); });

// A well-formed record of what no record of ours ever holds.
struct tTargetDamage {
    const char* name;
    std::function<void(tAliasTarget&)> change;
};

void PrintTo(const tTargetDamage& damage, std::ostream* out) { *out << damage.name; }

class ImpossibleAliasTarget : public testing::TestWithParam<tTargetDamage> {};

TEST_P(ImpossibleAliasTarget, IsRefused) { EXPECT_FALSE(decodeAliasRecord(recordOf(GetParam().change))); }

// Each case breaks one rule of meaning, and the encoder must still write it for the reader to be
// tested. `path_with_null` gives its length of 8 because the string would otherwise end at the
// null, as a plain "/media".
const tTargetDamage kTargetDamages[] = {
    {"path_not_absolute", [](tAliasTarget& t) { t.path = "media/card"; }},
    {"path_with_dot_dot", [](tAliasTarget& t) { t.path = "/media/../etc"; }},
    {"path_with_null", [](tAliasTarget& t) { t.path = std::string("/media\0x", 8); }},
    {"volume_path_escapes", [](tAliasTarget& t) { t.volumePath = "../../etc/passwd"; }},
    {"volume_path_absolute", [](tAliasTarget& t) { t.volumePath = "/etc"; }},
    {"volume_path_empty_part", [](tAliasTarget& t) { t.volumePath = "DCIM//x"; }},
    {"folder_without_id", [](tAliasTarget& t) { t.dirID = 0; }},
    {"file_with_id", [](tAliasTarget& t) { t.isFolder = false; }},
    {"birth_nanoseconds_past_a_second",
     [](tAliasTarget& t) {
         t.birth = vorn::tBirthTime{1, 1'000'000'000u};
     }},
};

INSTANTIATE_TEST_SUITE_P(Damages, ImpossibleAliasTarget, testing::ValuesIn(kTargetDamages),
                         [](const testing::TestParamInfo<tTargetDamage>& info) {
                             return std::string(info.param.name);
                         });

// Nothing is resealed here. A CRC-32 notices every change confined to one byte, so none of the 351
// changed records (117 bytes, three flips each) may get through.
TEST(AliasRecordFormat, EveryChangedByteAndEveryShorteningIsRefused) {
    const std::vector<unsigned char> record = sampleRecord();
    for (size_t i = 0; i < record.size(); ++i) {
        // The lowest bit, the highest bit and all eight bits.
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::vector<unsigned char> changed = record;
            changed[i] ^= flip;
            EXPECT_FALSE(decodeAliasRecord(changed)) << "byte " << i << " ^ " << int(flip);
        }
    }
    for (size_t length = 0; length < record.size(); ++length)
        EXPECT_FALSE(decodeAliasRecord(std::span(record).first(length))) << "length " << length;
}

} // namespace
