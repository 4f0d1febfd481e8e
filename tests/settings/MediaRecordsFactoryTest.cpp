/*
 * Checks the factory values and the repair rules of the media preference blocks against tables of
 * expected words. One parameterised suite fills a block through setMediaPrefsToFactoryDefaults and
 * compares the eight words of a chosen entry. The other gives the entries of a block the same
 * stored words, runs validateMediaPrefs and compares the result with the printer's rule. Plain
 * tests between them cover refused printer types, a null block and the setter for a single entry.
 * The blocks are local to each test, so the order of the tests doesn't matter.
 */
#include "settings/MediaRecords.h"

#include "settings/MediaSettingsStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Dirties a tail byte and two fields of entry 3 before the call, because a freshly made block is
// already zero and would hide a setter that leaves old bytes behind. The checks here use EXPECT,
// since ASSERT can't be used in a function that returns a value.
std::unique_ptr<tDefaultMediaTypePref> factoryBlock(SInt16 printerType) {
    auto block = std::make_unique<tDefaultMediaTypePref>();
    block->spareTail[200] = 1;
    block->entries[3].spare[10] = 1;
    block->entries[3].option6 = 9;
    EXPECT_TRUE(setMediaPrefsToFactoryDefaults(printerType, block.get()));
    EXPECT_EQ(block->spareTail[200], 0);
    EXPECT_EQ(block->entries[3].spare[10], 0);
    return block;
}

struct EntryCase {
    const char* name;
    SInt16 printerType;
    int entry;
    // In the order turnFlag, mediaType, cutChoice, option3 to option7. Words left out of an
    // initialiser are zero and are still compared: {1, 1, 0, 1, 2} expects option3 of 1, option4
    // of 2 and zero in option5 to option7.
    SInt16 words[8];
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EntryCase; without it a failure would print the struct as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class MediaFactory : public testing::TestWithParam<EntryCase> {};

TEST_P(MediaFactory, GivesTheEntryItsPrintersWords) {
    const EntryCase& c = GetParam();
    const auto block = factoryBlock(c.printerType);
    const tMediaTypePref& e = block->entries[c.entry];
    const SInt16 words[8] = {e.turnFlag, e.mediaType, e.cutChoice, e.option3,
                             e.option4,  e.option5,   e.option6,   e.option7};
    for (int w = 0; w < 8; ++w)
        EXPECT_EQ(words[w], c.words[w]) << "word " << w;
}

INSTANTIATE_TEST_SUITE_P(
    Media, MediaFactory,
    testing::Values(EntryCase{"UPDR100", 21, 5, {0, 1, 0}}, EntryCase{"UPDR150", 9, 40, {0, 2, 0}},
                    EntryCase{"UPGR700", 41, 1, {1, 1, 0, 1, 2}}, EntryCase{"Kodak9810", 33, 0, {1, 2, 0, 0, 0, 1}},
                    EntryCase{"CHCS1245", 15, 17, {0, 2, 0, 0, 0, 0, 0, 1}},
                    EntryCase{"Noritsu", 30, 2, {1, 1, 0, 1, 1}},
                    // The 9550's slot map: 1 for the default and slots 1 to 8, then 2, 3, 4; 32 on untouched.
                    EntryCase{"M9550Slot8", 31, 8, {0, 1, 0}}, EntryCase{"M9550Slot9", 31, 9, {0, 2, 0}},
                    EntryCase{"M9550Slot26", 31, 26, {0, 3, 0}}, EntryCase{"M9550Slot31", 31, 31, {0, 4, 0}},
                    EntryCase{"M9550Slot32", 31, 32, {0, 1, 0}},
                    // The 3020's: turn 0 and type 1 to slot 13, type 3 to slot 32, then the table's 1, 3.
                    EntryCase{"M3020Slot13", 32, 13, {0, 1, 0}}, EntryCase{"M3020Slot32", 32, 32, {0, 3, 0}},
                    EntryCase{"M3020Slot33", 32, 33, {1, 3, 0}}, EntryCase{"M3020DAUSlot33", 36, 33, {1, 3, 0}},
                    // Tables that once started all zero: never media type 0.
                    EntryCase{"UPDR200", 42, 4, {0, 2, 0}}, EntryCase{"UPCX1", 37, 4, {0, 1, 0}},
                    EntryCase{"UPCR10L", 39, 4, {0, 1, 0}}, EntryCase{"OlmecOP800", 38, 4, {0, 1, 0}},
                    EntryCase{"Mitsubishi3800", 44, 4, {0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MediaFactory, EveryMediaTypeGetsValuesAndOthersNone) {
    for (SInt16 type : kMediaPrefsPrinterTypes) {
        const auto block = factoryBlock(type);
        for (const tMediaTypePref& entry : block->entries)
            ASSERT_GE(entry.mediaType, 1) << "printer type " << type;
    }
    tDefaultMediaTypePref block;
    // Type 23 has no factory values and type 4 no repair rule set, so both calls must answer
    // false; a null block is refused even for type 9, which is otherwise accepted.
    EXPECT_FALSE(setMediaPrefsToFactoryDefaults(23, &block));
    EXPECT_FALSE(setMediaPrefsToFactoryDefaults(9, nullptr));
    EXPECT_FALSE(validateMediaPrefs(4, &block));
}

TEST(MediaFactory, ThreeWordEntrySetterClearsTheEntryFirst) {
    tMediaTypePref entry;
    // Both fields lie outside the three words passed in, so they turn zero only if the setter
    // clears the entry before storing 1, 4 and 1.
    entry.option7 = 5;
    entry.spare[0] = 5;
    ASSERT_TRUE(setMediaEntryToFactoryDefaults(11, &entry, 1, 4, 1));
    EXPECT_EQ(entry.turnFlag, 1);
    EXPECT_EQ(entry.mediaType, 4);
    EXPECT_EQ(entry.cutChoice, 1);
    EXPECT_EQ(entry.option7, 0);
    EXPECT_EQ(entry.spare[0], 0);
}

struct RepairCase {
    const char* name;
    SInt16 printerType;
    SInt16 mediaType, option4, option5, option6, option7;      // stored
    SInt16 rMediaType, rOption4, rOption5, rOption6, rOption7; // repaired
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class MediaRepair : public testing::TestWithParam<RepairCase> {};

TEST_P(MediaRepair, AppliesThePrintersRuleToEveryEntry) {
    const RepairCase& c = GetParam();
    auto block = std::make_unique<tDefaultMediaTypePref>();
    // Every entry starts with the same words, so a repair that stops early or skips an entry fails
    // in the loop below.
    for (tMediaTypePref& e : block->entries) {
        e.mediaType = c.mediaType;
        e.option4 = c.option4;
        e.option5 = c.option5;
        e.option6 = c.option6;
        e.option7 = c.option7;
    }
    ASSERT_TRUE(validateMediaPrefs(c.printerType, block.get()));
    for (const tMediaTypePref& e : block->entries) {
        ASSERT_EQ(e.mediaType, c.rMediaType);
        ASSERT_EQ(e.option4, c.rOption4);
        ASSERT_EQ(e.option5, c.rOption5);
        ASSERT_EQ(e.option6, c.rOption6);
        ASSERT_EQ(e.option7, c.rOption7);
    }
}

// Five stored words, then the same five after repair. Noritsu turns option4 and option6 from 0 to
// 1 and leaves the rest; UPDR150 turns media type 1 into 2 but keeps a 3. A printer type without a
// rule still returns true and changes nothing.
INSTANTIATE_TEST_SUITE_P(Media, MediaRepair,
                         testing::Values(RepairCase{"UPDR150", 9, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0},
                                         RepairCase{"Kodak9810", 33, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
                                         RepairCase{"CHCS1245", 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                         RepairCase{"M3020", 32, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
                                         RepairCase{"M3020DAU", 36, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
                                         RepairCase{"Noritsu", 30, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
                                         RepairCase{"NoRule", 21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         RepairCase{"KeepsGoodValues", 9, 3, 2, 2, 2, 2, 3, 2, 2, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
