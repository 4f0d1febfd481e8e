/*
 * Checks the resource fork encoder and decoder against each other, against layouts written out
 * byte by byte, and against damaged input. The round trips encode a model, decode it and encode it
 * again; a mistake shared by both sides could pass there, so the layout tests pin the bytes of
 * each side alone. The malformed cases patch one small fork at offsets found by the support
 * helpers and expect mapReadErr with the caller's model unchanged. The limit cases build models
 * that just fit, or just do not, in the format's 8, 16 and 24 bit fields.
 */
#include "platform/resources/ResourceFork.h"

#include "platform/toolbox/ResultCodes.h"

#include "ResourceForkTestSupport.h"
#include "support/Fixtures.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using namespace resource_test;
using table_rows::PrintTo;
using vorn::decodeResourceFork;
using vorn::encodeResourceFork;
using vorn::tResourceFork;

constexpr ResType kPref = fourCC("Pref");
constexpr ResType kPict = fourCC("PICT");
constexpr ResType kText = fourCC("TEXT");

// Multiplying by the odd number 31 makes the low byte run through all 256 values before it
// repeats: 7, 38, 69 and so on, with 255 at index 8 followed by 30. Data read from a slightly
// shifted position therefore does not match.
Bytes sequence(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = UInt8(i * 31 + 7);
    return bytes;
}

// Mixes two types, named and unnamed resources, purgeable ones and lengths from 0 to 39. The ids
// step by 7 from -5000 to 5493, so the keys stay distinct and within SInt16. Index 3, for example,
// becomes 'PICT' -4979, named "canvas 3", purgeable, with 3 bytes.
tResourceFork manyResources() {
    tResourceFork fork;
    for (SInt16 id = 0; id < 1500; ++id)
        fork.resources[{id % 3 == 0 ? kPict : kPref, SInt16(id * 7 - 5000)}] =
            vorn::tForkResource{id % 2 ? "canvas " + std::to_string(id) : "", UInt8(id % 2 ? resPurgeable : 0),
                                sequence(std::size_t(id % 40))};
    return fork;
}

// --- Round trips ---

struct RoundTripCase {
    const char* name;
    std::function<tResourceFork()> make;
};

class ForkRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ForkRoundTrip, ReadsBackWhatWasWrittenAndWritesTheSameBytesAgain) {
    const tResourceFork fork = GetParam().make();
    const Bytes bytes = encode(fork);
    tResourceFork read;
    // Stops on a decoding error, as comparing a model that was not filled would only add noise.
    ASSERT_EQ(decodeResourceFork(bytes, read), noErr);
    EXPECT_EQ(read, fork);
    EXPECT_EQ(encode(read), bytes) << "writing is not deterministic";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForkRoundTrip,
    testing::Values(RoundTripCase{"emptyFork", [] { return tResourceFork(); }},
                    RoundTripCase{"oneUnnamedResource",
                                  [] {
                                      return makeFork({{kPref, 5000, "", {0, 1, 2, 3}}});
                                  }},
                    RoundTripCase{"namedResource",
                                  [] {
                                      return makeFork({{kPref, 999, "Version", sequence(38)}});
                                  }},
                    RoundTripCase{"longestName",
                                  [] {
                                      // The length of a name is stored in one byte, so 255 is the
                                      // most it can say; ForkLimits has the row for 256.
                                      return makeFork({{kPref, 1, std::string(255, 'n'), {1}}});
                                  }},
                    RoundTripCase{"macRomanName",
                                  [] {
                                      // Bytes above 0x7F have to come back as they went in,
                                      // without conversion to another encoding.
                                      return makeFork({{kPref, 1, "Caf\x8E \xC6", {1}}});
                                  }},
                    RoundTripCase{"emptyData",
                                  [] {
                                      return makeFork({{kText, 7, "none", {}}});
                                  }},
                    RoundTripCase{"negativeAndExtremeIds",
                                  [] {
                                      // Stored in 16 bits these ids are 0x8000, 0xFFFF, 0 and
                                      // 0x7FFF. An id of 0xFFFF must not be taken for the marker
                                      // that means "no name" or "no types" elsewhere in the map.
                                      return makeFork({{kPref, -32768, "lowest", {1}},
                                                       {kPref, -1, "", {2}},
                                                       {kPref, 0, "", {3}},
                                                       {kPref, 32767, "highest", {4}}});
                                  }},
                    RoundTripCase{"attributes",
                                  [] {
                                      return makeFork({{kPref, 1, "", {1}, resPurgeable | resLocked},
                                                       {kPref, 2, "", {2}, resSysHeap | resProtected | resPreload}});
                                  }},
                    RoundTripCase{"mapAttributes",
                                  [] {
                                      return makeFork({{kPref, 1, "", {1}}}, mapReadOnly);
                                  }},
                    RoundTripCase{"severalTypes",
                                  [] {
                                      return makeFork({{kText, 1, "t", {1}},
                                                       {kPict, 8001, "", sequence(300)},
                                                       {kPref, 5020, "General Settings", sequence(738)},
                                                       {fourCC("alis"), 0, "target", sequence(20)}});
                                  }},
                    RoundTripCase{"largeData",
                                  [] {
                                      // 47550 is above 32767, so a length passed through a signed
                                      // 16-bit value would not survive.
                                      return makeFork({{kPref, 5005, "ColorSync Prefs", sequence(47550)}});
                                  }},
                    RoundTripCase{"manyResources", manyResources}),
    table_rows::rowName);

TEST(ForkWriter, StoresTheDocumentedLayoutByteForByte) {
    const tResourceFork fork = makeFork({{kPref, 5, "ab", {1, 2}, resPurgeable}, {kPict, 1, "", {9}}});
    // 340 is the 256-byte header area, 11 bytes of data and 73 of map. The data is 4 + 1 bytes for
    // 'PICT' 1 and 4 + 2 for 'Pref' 5. The map is 28 bytes of header, 2 for the type count, 2 * 8
    // for the types, 2 * 12 for the references and 3 for the name. Starting from zeros also pins
    // the bytes not set below to zero.
    Bytes expected(340, 0);
    put32(expected, 0, 256); // data offset
    put32(expected, 4, 267); // map offset
    put32(expected, 8, 11);  // data length
    put32(expected, 12, 73); // map length
    // The writer puts resources in key order, 'PICT' before 'Pref', although makeFork was given
    // them the other way round.
    put32(expected, 256, 1); // 'PICT' 1: length, byte
    put8(expected, 260, 9);
    put32(expected, 261, 2); // 'Pref' 5
    put8(expected, 265, 1);
    put8(expected, 266, 2);
    const std::size_t map = 267;
    put32(expected, map + 0, 256); // header copy
    put32(expected, map + 4, 267);
    put32(expected, map + 8, 11);
    put32(expected, map + 12, 73);
    put16(expected, map + 24, 28); // type list
    put16(expected, map + 26, 70); // name list
    put16(expected, map + 28, 1);  // two types
    put32(expected, map + 30, kPict);
    // Reference counts are stored less one, like the type count, so 0 means one resource.
    put16(expected, map + 34, 0);
    // Counted from the type list, not from the map: 2 for the count plus 2 * 8 for the entries
    // gives 18. One 12-byte reference later, the list of 'Pref' is at 30.
    put16(expected, map + 36, 18);
    put32(expected, map + 38, kPref);
    put16(expected, map + 42, 0);
    put16(expected, map + 44, 30);
    put16(expected, map + 46, 1); // 'PICT' 1: no name, data at 0
    // 0xFFFF marks a missing name, because 0 is the valid offset of the first name in the list.
    put16(expected, map + 48, 0xFFFF);
    put32(expected, map + 50, 0);
    put16(expected, map + 58, 5); // 'Pref' 5: name at 0, purgeable, data at 5
    put16(expected, map + 60, 0);
    // The attributes take the top byte of this long and the data offset the lower 24 bits. The
    // offset counts from the start of the data area, here past the 4 + 1 bytes of 'PICT' 1.
    put32(expected, map + 62, UInt32(resPurgeable) << 24 | 5);
    put8(expected, map + 70, 2);
    put8(expected, map + 71, 'a');
    put8(expected, map + 72, 'b');
    EXPECT_EQ(encode(fork), expected);
}

TEST(ForkWriter, LeavesTheChangedBitOut) {
    // resLocked is set beside resChanged to show that just the one bit is dropped, not the whole
    // attribute byte.
    const Bytes bytes = encode(makeFork({{kPref, 1, "", {1}, resChanged | resLocked}}));
    tResourceFork read;
    ASSERT_EQ(decodeResourceFork(bytes, read), noErr);
    EXPECT_EQ(read.resources.at({kPref, 1}).attributes, resLocked);
}

TEST(ForkWriter, EmptyForkIsTheEmptyMap) {
    const Bytes bytes = vorn::emptyResourceForkBytes();
    // The map is its 28-byte header and the 2-byte type count. With no data in between, the data
    // area and the map both start at 256.
    ASSERT_EQ(bytes.size(), 256u + 30u);
    EXPECT_EQ(get32(bytes, 0), 256u);
    EXPECT_EQ(get32(bytes, 4), 256u);
    EXPECT_EQ(get32(bytes, 8), 0u);
    EXPECT_EQ(get32(bytes, 12), 30u);
    EXPECT_EQ(get16(bytes, 256 + 28), 0xFFFF) << "no types is stored as count - 1 = -1";
}

// --- A fork laid out by hand, in an order the writer never uses ---

TEST(ForkReader, ReadsAForkBuiltFromTheDocumentedLayout) {
    // Map straight behind the header and the data behind the map; types and ids unsorted.
    Bytes b(125, 0xEE);
    // 16 bytes of header, 92 of map and 17 of data make the 125. The filler 0xEE lets a byte that
    // was not set stand out, where a zero could pass for a real value.
    put32(b, 0, 108); // data offset
    put32(b, 4, 16);  // map offset
    put32(b, 8, 17);  // data length
    put32(b, 12, 92); // map length
    const std::size_t map = 16;
    for (std::size_t i = 0; i < 16; ++i)
        put8(b, map + i, 0); // the header copy is not relied on
    put32(b, map + 16, 0);
    put16(b, map + 20, 0);
    put16(b, map + 22, mapReadOnly);
    put16(b, map + 24, 28);
    // The name list follows the references: 28 + 2 + 2 * 8 + 3 * 12 = 82.
    put16(b, map + 26, 82);
    put16(b, map + 28, 1); // two types
    put32(b, map + 30, kPref);
    put16(b, map + 34, 1); // two resources
    put16(b, map + 36, 18);
    put32(b, map + 38, kPict);
    put16(b, map + 42, 0);
    put16(b, map + 44, 42);
    put16(b, map + 46, 1000); // 'Pref' 1000 "Version", data at 7
    put16(b, map + 48, 0);
    put32(b, map + 50, 7);
    put32(b, map + 54, 0);
    put16(b, map + 58, 128); // 'Pref' 128 "x", locked, data at 13
    // "Version" takes its length byte and 7 characters, so the second name begins at 8.
    put16(b, map + 60, 8);
    put32(b, map + 62, UInt32(resLocked) << 24 | 13);
    put32(b, map + 66, 0);
    put16(b, map + 70, UInt16(-5)); // 'PICT' -5, no name, purgeable, data at 0
    put16(b, map + 72, 0xFFFF);
    put32(b, map + 74, UInt32(resPurgeable) << 24 | 0);
    put32(b, map + 78, 0);
    const std::string names = "\x07Version\x01x";
    std::copy(names.begin(), names.end(), b.begin() + map + 82);
    const std::size_t data = 108;
    // Each resource starts with a 4-byte length, so the three lie at 0, at 4 + 3 = 7 and at 7 + 4
    // + 2 = 13. That order differs from the order of the references, so the reader has to follow
    // the offsets.
    put32(b, data + 0, 3);
    b[data + 4] = 'a', b[data + 5] = 'b', b[data + 6] = 'c';
    put32(b, data + 7, 2);
    b[data + 11] = 0x00, b[data + 12] = 0x11;
    put32(b, data + 13, 0);

    tResourceFork read;
    ASSERT_EQ(decodeResourceFork(b, read), noErr);
    EXPECT_EQ(read, makeFork({{kPref, 1000, "Version", {0x00, 0x11}},
                              {kPref, 128, "x", {}, resLocked},
                              {kPict, -5, "", {'a', 'b', 'c'}, resPurgeable}},
                             mapReadOnly));
}

TEST(ForkReader, AcceptsSpareBytesBetweenAndBehindTheAreas) {
    Bytes bytes = encode(makeFork({{kPref, 1, "n", {1, 2}}}));
    // The map no longer ends where the fork does, so the decoder may require the areas to lie
    // inside the bytes but not to fill them exactly.
    bytes.insert(bytes.end(), 64, 0xAB);
    tResourceFork read;
    EXPECT_EQ(decodeResourceFork(bytes, read), noErr);
}

// --- Malformed forks ---

// Three resources, one named: 'Pref' 1 "n", 'Pref' 2, 'TEXT' 7 (empty).
Bytes wellFormed() {
    // Encoded, this is 357 bytes: 17 bytes of data at 256 and an 84-byte map at 273. The data of
    // the three lies at 0, 8 and 13, and the name list is 2 bytes long. Type entry 0 is 'Pref'
    // with two references, entry 1 is 'TEXT' with one. The malformed cases count on these places,
    // so a change here can make a row damage something else than its name says.
    return encode(makeFork({{kPref, 1, "n", {1, 2, 3, 4}}, {kPref, 2, "", {5}}, {kText, 7, "", {}}}));
}

struct MalformedCase {
    const char* name;
    std::function<void(Bytes&)> damage;
};

class MalformedFork : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFork, IsRejectedAndLeavesTheModelAlone) {
    Bytes bytes = wellFormed();
    GetParam().damage(bytes);
    // A model that already holds something shows that a refused fork neither clears nor partly
    // overwrites it.
    const tResourceFork sentinel = makeFork({{kPict, 42, "keep", {7}}});
    tResourceFork read = sentinel;
    EXPECT_EQ(decodeResourceFork(bytes, read), mapReadErr);
    EXPECT_EQ(read, sentinel);
}

// Many rows move one field just over a boundary. In the 84-byte map a type list at 83 leaves one
// byte for the two-byte count; in 17 data bytes an offset of 14 leaves three for the four-byte
// length; a name offset of 2 is the end of the name list. Counts are stored less one, so 0x7FFF
// asks for 32768 types and 0xFFFE for 65535. A reference count of 0xFFFF means 65536, or zero if
// the sum wraps, and either way the fork is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFork,
    testing::Values(
        MalformedCase{"noBytes", [](Bytes& b) { b.clear(); }},
        MalformedCase{"truncatedHeader", [](Bytes& b) { b.resize(15); }},
        MalformedCase{"truncatedMap", [](Bytes& b) { b.pop_back(); }},
        MalformedCase{"onlyTheHeader", [](Bytes& b) { b.resize(16); }},
        MalformedCase{"dataOffsetPastTheEnd", [](Bytes& b) { put32(b, 0, UInt32(b.size())); }},
        MalformedCase{"dataLengthPastTheEnd", [](Bytes& b) { put32(b, 8, UInt32(b.size())); }},
        MalformedCase{"mapOffsetPastTheEnd", [](Bytes& b) { put32(b, 4, UInt32(b.size())); }},
        MalformedCase{"mapLengthPastTheEnd", [](Bytes& b) { put32(b, 12, get32(b, 12) + 1); }},
        MalformedCase{"mapOffsetPlusLengthWrapsAround",
                      [](Bytes& b) {
                          // In 32 bits 0xFFFFFFF0 + 0x20 is 0x10, so a check that adds in UInt32
                          // would see a map ending at 16, well inside the fork.
                          put32(b, 4, 0xFFFFFFF0);
                          put32(b, 12, 0x20);
                      }},
        MalformedCase{"dataLengthNegative", [](Bytes& b) { put32(b, 8, 0xFFFFFFFF); }},
        MalformedCase{"dataAreaInsideTheHeader", [](Bytes& b) { put32(b, 0, 8); }},
        MalformedCase{"mapInsideTheHeader", [](Bytes& b) { put32(b, 4, 0); }},
        MalformedCase{"dataAreaOverlapsTheMap", [](Bytes& b) { put32(b, 8, get32(b, 8) + 1); }},
        MalformedCase{"mapShorterThanItsHeader", [](Bytes& b) { put32(b, 12, 29); }},
        MalformedCase{"typeListPastTheMap", [](Bytes& b) { put16(b, mapStart(b) + 24, UInt16(get32(b, 12) - 1)); }},
        MalformedCase{"typeListInsideTheMapHeader", [](Bytes& b) { put16(b, mapStart(b) + 24, 4); }},
        MalformedCase{"nameListPastTheMap", [](Bytes& b) { put16(b, mapStart(b) + 26, UInt16(get32(b, 12) + 1)); }},
        MalformedCase{"nameListInsideTheMapHeader", [](Bytes& b) { put16(b, mapStart(b) + 26, 20); }},
        MalformedCase{"typeCountRunsPastTheMap", [](Bytes& b) { put16(b, typeListStart(b), 0x7FFF); }},
        MalformedCase{"typeCountOverflows", [](Bytes& b) { put16(b, typeListStart(b), 0xFFFE); }},
        MalformedCase{"referenceCountOverflows", [](Bytes& b) { put16(b, typeEntry(b, 0) + 4, 0xFFFF); }},
        MalformedCase{"referenceCountOneTooMany", [](Bytes& b) { put16(b, typeEntry(b, 1) + 4, 1); }},
        MalformedCase{"referenceListPastTheMap", [](Bytes& b) { put16(b, typeEntry(b, 1) + 6, 0xFFFF); }},
        MalformedCase{"dataOffsetPastTheDataArea", [](Bytes& b) { put32(b, reference(b, 0, 0) + 4, 0x00FFFFFF); }},
        MalformedCase{"dataOffsetAtTheLastLengthByte",
                      [](Bytes& b) { put32(b, reference(b, 1, 0) + 4, get32(b, 8) - 3); }},
        MalformedCase{"dataLengthNegativeInTheDataArea", [](Bytes& b) { put32(b, dataStart(b), 0xFFFFFFFF); }},
        MalformedCase{"lastDataLengthOneTooLong",
                      [](Bytes& b) {
                          // The mask takes off the attribute byte and leaves the data offset, 13
                          // here. 'TEXT' 7 is last in the data area, so a length of 1 instead of 0
                          // ends at 18, one past the area's 17 bytes.
                          const std::size_t last = dataStart(b) + (get32(b, reference(b, 1, 0) + 4) & 0xFFFFFF);
                          put32(b, last, get32(b, last) + 1);
                      }},
        MalformedCase{"dataRunsIntoTheNextResource",
                      [](Bytes& b) { put32(b, dataStart(b), get32(b, dataStart(b)) + 1); }},
        MalformedCase{"twoResourcesShareTheirData",
                      [](Bytes& b) { put32(b, reference(b, 0, 1) + 4, get32(b, reference(b, 0, 0) + 4)); }},
        MalformedCase{"nameOffsetPastTheNameList", [](Bytes& b) { put16(b, reference(b, 0, 0) + 2, 2); }},
        MalformedCase{"nameOffsetFarOut", [](Bytes& b) { put16(b, reference(b, 0, 0) + 2, 0xFFFE); }},
        MalformedCase{"nameRunsPastTheMap", [](Bytes& b) { put8(b, nameListStart(b), 2); }},
        MalformedCase{"sameIdTwice", [](Bytes& b) { put16(b, reference(b, 0, 1), 1); }},
        MalformedCase{"sameTypeTwiceSharingItsReferences",
                      [](Bytes& b) {
                          // Entry 1 turns into a second 'Pref' with the count and list offset of
                          // entry 0, so the same keys would be met twice.
                          put32(b, typeEntry(b, 1), kPref);
                          put16(b, typeEntry(b, 1) + 4, get16(b, typeEntry(b, 0) + 4));
                          put16(b, typeEntry(b, 1) + 6, get16(b, typeEntry(b, 0) + 6));
                      }},
        MalformedCase{"twoTypesSharingTheirReferences",
                      [](Bytes& b) {
                          // The second type stays 'TEXT', so the keys remain distinct and a check
                          // for duplicate keys alone would not notice. The fork is refused because
                          // both types claim the same references and data.
                          put16(b, typeEntry(b, 1) + 4, get16(b, typeEntry(b, 0) + 4));
                          put16(b, typeEntry(b, 1) + 6, get16(b, typeEntry(b, 0) + 6));
                      }}),
    table_rows::rowName);

// Every byte changed and every length cut: the reader answers, never reads out of range (the
// sanitizer build watches), and whatever it accepts it can write and read again.
TEST(ForkReader, SurvivesEveryDamagedByteAndEveryCut) {
    const Bytes original = wellFormed();
    // An ASSERT in here returns from the lambda only, so the loops below go on with the next
    // input.
    const auto check = [](const Bytes& bytes) {
        tResourceFork read;
        const OSErr error = decodeResourceFork(bytes, read);
        ASSERT_TRUE(error == noErr || error == mapReadErr) << error;
        if (error == noErr) {
            tResourceFork again;
            // Many changes leave a valid fork, such as another id or another data byte. What the
            // decoder accepts must then fit the encoder's limits and come back equal, or the two
            // disagree about the format.
            ASSERT_EQ(decodeResourceFork(encode(read), again), noErr);
            EXPECT_EQ(again, read);
        }
    };
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Zero, one, both sides of the sign bit and all bits set push counts, lengths and offsets
        // towards their extremes.
        for (UInt8 value : {UInt8(0x00), UInt8(0x01), UInt8(0x7F), UInt8(0x80), UInt8(0xFF)}) {
            Bytes bytes = original;
            bytes[at] = value;
            check(bytes);
        }
        // The cuts run from no bytes at all to one byte short of the whole fork.
        check(Bytes(original.begin(), original.begin() + std::ptrdiff_t(at)));
    }
}

std::filesystem::path fixtureFolder() {
    return fixturesFolder("resources/malformed");
}

Bytes fileBytes(const std::filesystem::path& path) {
    // Binary mode keeps line-end translation, on platforms that have it, from changing the bytes.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Inputs that once crashed or misbehaved a reader.
TEST(ForkReader, RejectsEveryKeptMalformedInput) {
    // directory_iterator throws on a missing folder, so the folder is checked first and its path
    // reported.
    ASSERT_TRUE(std::filesystem::is_directory(fixtureFolder())) << fixtureFolder();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixtureFolder())) {
        if (entry.path().extension() != ".rsrc")
            continue;
        ++files;
        tResourceFork read;
        EXPECT_EQ(decodeResourceFork(fileBytes(entry.path()), read), mapReadErr) << entry.path().filename();
    }
    // Without the count, an empty folder would pass with nothing decoded.
    EXPECT_GT(files, 0) << "no fixture was found";
}

// --- The format's limits ---

struct LimitCase {
    const char* name;
    std::function<tResourceFork()> make;
    OSErr expected;
};

class ForkLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(ForkLimits, AreCheckedBeforeWriting) {
    const tResourceFork fork = GetParam().make();
    // The separate check and the encoder have to give the same answer, so that a caller can ask
    // before it encodes.
    EXPECT_EQ(vorn::resourceForkLimitError(fork), GetParam().expected);
    // The old content must stay when the encoder refuses. When it succeeds the content must be
    // replaced, not appended to, or the decoding below would start at these three bytes.
    Bytes bytes{1, 2, 3};
    EXPECT_EQ(encodeResourceFork(fork, bytes), GetParam().expected);
    if (GetParam().expected != noErr) {
        EXPECT_EQ(bytes, (Bytes{1, 2, 3})) << "nothing is written when the fork does not fit";
    } else {
        tResourceFork read;
        ASSERT_EQ(decodeResourceFork(bytes, read), noErr);
        EXPECT_EQ(read, fork);
    }
}

// The name list must start within 16 bits of the map: 28 + 2 + 8 + 12 * count <= 0xFFFF.
tResourceFork unnamedResources(int count) {
    tResourceFork fork;
    // With one type the sum is 38 + 12 * count: 5458 resources give 65534 and fit, 5459 give 65546
    // and do not.
    for (int i = 0; i < count; ++i)
        fork.resources[{kPref, SInt16(i)}] = {};
    return fork;
}

// Names of 255 characters (256 bytes each) and then one of `last` characters; the name after it
// starts at 255 * 256 + last + 1.
tResourceFork namesEndingWith(std::size_t last) {
    tResourceFork fork;
    for (SInt16 i = 0; i < 255; ++i)
        fork.resources[{kPref, i}] = {std::string(255, 'n'), 0, {}};
    // The next name starts at 65280 + last + 1. With 253 that is 0xFFFE, the last usable offset;
    // with 254 it is 0xFFFF, which already means "no name".
    fork.resources[{kPref, 255}] = {std::string(last, 'n'), 0, {}};
    // Only the start of a name has to fit into 16 bits: in the accepted row this one starts at
    // 0xFFFE and its two bytes run past 0xFFFF.
    fork.resources[{kPref, 256}] = {"z", 0, {}};
    return fork;
}

// A first resource of `size` bytes puts the second one's data at 4 + size.
tResourceFork secondDataAt(std::size_t offset) {
    // The 4 is the length field in front of the first resource's data, so offset must be at least
    // 4 or the subtraction wraps. Data offsets have 24 bits beside the attribute byte: 0xFFFFFF
    // fits, 0x1000000 does not. Both rows need about 16 MB for the data alone.
    return makeFork({{kPref, 1, "", Bytes(offset - 4)}, {kPref, 2, "", {1}}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForkLimits,
    testing::Values(LimitCase{"mostReferences", [] { return unnamedResources(5458); }, noErr},
                    LimitCase{"oneReferenceTooMany", [] { return unnamedResources(5459); }, addResFailed},
                    LimitCase{"lastNameAtTheLastOffset", [] { return namesEndingWith(253); }, noErr},
                    LimitCase{"lastNameAtTheNoNameOffset", [] { return namesEndingWith(254); }, addResFailed},
                    LimitCase{"lastDataAtThe24BitLimit", [] { return secondDataAt(0xFFFFFF); }, noErr},
                    LimitCase{"lastDataPastThe24BitLimit", [] { return secondDataAt(0x1000000); }, addResFailed},
                    LimitCase{"nameLongerThan255",
                              [] {
                                  return makeFork({{kPref, 1, std::string(256, 'n'), {}}});
                              },
                              addResFailed}),
    table_rows::rowName);

} // namespace
