/*
 * Checks the collecting of IDs from key presses and the rules for student names. The collector is
 * given its time as tick counts, so the tests set pauses exactly and never wait. type() plays a
 * text as presses and releases and hands back the answer to the last key. The name tests cover
 * typed names, which are refused when unfit, scanned IDs, which are altered instead, and names
 * proposed from the time.
 */
#include "school/BarcodeKeys.h"
#include "school/StudentNames.h"

#include <gtest/gtest.h>

namespace {

using Outcome = TBarcodeKeyCollector::Outcome;

// Types the text with the given ticks between keys; the result of the last key.
TBarcodeKeyCollector::tKeyResult type(TBarcodeKeyCollector& keys, const std::string& text, UInt32& ticks,
                                      UInt32 gap = 2) {
    TBarcodeKeyCollector::tKeyResult result;
    for (char c : text) {
        // The caller's clock moves on, so several calls on one collector form a single timeline.
        ticks += gap;
        // The cast keeps characters above 127 from arriving as negative numbers where char is
        // signed.
        result = keys.KeyDown((unsigned char)c, false, ticks);
        keys.KeyUp((unsigned char)c, false, ticks + 1);
    }
    return result;
}

TEST(BarcodeKeys, APauseStartsANewID) {
    TBarcodeKeyCollector keys;
    UInt32 ticks = 1000;
    type(keys, "12", ticks);
    // The 2 was released at 1005 and the 3 is pressed at 1127, so 122 ticks lie between them and
    // the 12 is dropped. The closing return completes the ID without becoming part of it.
    ticks += 121;
    const auto result = type(keys, "34\r", ticks);
    EXPECT_EQ(result.outcome, Outcome::complete);
    EXPECT_EQ(result.id, "34");
}

TEST(BarcodeKeys, TheLongestIDIsTakenAndOneMoreIsRefused) {
    TBarcodeKeyCollector keys;
    UInt32 ticks = 0;
    const std::string longest(22, '7');
    auto result = type(keys, longest + "\r", ticks);
    EXPECT_EQ(result.outcome, Outcome::complete);
    EXPECT_EQ(result.id, longest);

    // The completed ID left the collector empty, so this text starts afresh. One character over 22
    // is refused, with all that was typed handed back, the return included, and nothing kept.
    result = type(keys, std::string(23, '8') + "\r", ticks);
    EXPECT_EQ(result.outcome, Outcome::tooLong);
    EXPECT_EQ(result.id, std::string(23, '8') + "\r");
    EXPECT_TRUE(keys.Collected().empty());
}

TEST(BarcodeKeys, AReturnFirstIsCollectedAndOtherKeysAreNot) {
    TBarcodeKeyCollector keys;
    UInt32 ticks = 0;
    // With nothing collected a return does not complete an ID; it is kept as the first character
    // and shows up in the result below.
    EXPECT_EQ(keys.KeyDown('\r', false, ++ticks).outcome, Outcome::collecting);
    EXPECT_EQ(keys.KeyDown('a', true, ++ticks).outcome, Outcome::ignored);
    EXPECT_EQ(keys.KeyDown(127, false, ++ticks).outcome, Outcome::ignored);
    EXPECT_EQ(keys.KeyDown('\t', false, ++ticks).outcome, Outcome::ignored);
    const auto result = type(keys, "5\r", ticks);
    EXPECT_EQ(result.outcome, Outcome::complete);
    EXPECT_EQ(result.id, "\r5");
}

TEST(BarcodeKeys, TheTimeOutRunsFromTheKeysRelease) {
    TBarcodeKeyCollector keys;
    keys.KeyDown('1', false, 0);
    keys.KeyUp('1', false, 100); // held long
    // This is 200 ticks after the press but only 100 after the release, so the 1 is still held and
    // the 2 joins it.
    const auto result = keys.KeyDown('2', false, 200);
    EXPECT_EQ(result.outcome, Outcome::collecting);
    EXPECT_EQ(keys.Collected(), "12");
}

TEST(StudentNames, TypedNamesReachAPathOnlyWhenSafe) {
    struct Case {
        const char* name;
        bool refused;
    };
    // Points are refused at the start of a name only, which is why a..b passes.
    const Case cases[] = {{"SMITH", false}, {"Ann Lee", false}, {"A_B", true},  {"a/b", true},
                          {"a:b", true},    {"..", true},       {".", true},    {".hidden", true},
                          {"", true},       {"a\tb", true},     {"a..b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(refusalOfTypedStudentName(c.name).has_value(), c.refused) << c.name;
    EXPECT_EQ(*refusalOfTypedStudentName("A_B"), "You can not use an underscore '_' sign in the customer name");
}

TEST(StudentNames, ScannedIDsKeepUnderscoresButNeverLeaveTheFolder) {
    EXPECT_EQ(studentNameFromID("12_34"), "12_34");
    // Only a leading point turns into an underscore; slashes, colons and control characters become
    // hyphens, and later points stay.
    EXPECT_EQ(studentNameFromID("../x"), "_.-x");
    EXPECT_EQ(studentNameFromID(".."), "_.");
    EXPECT_EQ(studentNameFromID("a/b:c\x01"), "a-b-c-");
    // Long IDs are cut to 58 characters, not refused.
    EXPECT_EQ(studentNameFromID(std::string(80, '9')).size(), 58u);
}

TEST(StudentNames, TheProposedNameIsFourteenDigits) {
    // The order is hour, minute, second, year, month, day, padded with zeros. A year given as 8 is
    // written 2008.
    EXPECT_EQ(proposedStudentName(9, 5, 7, 2008, 3, 4), "09050720080304");
    EXPECT_EQ(proposedStudentName(23, 59, 0, 8, 12, 31), "23590020081231");
}

TEST(StudentNames, TheDialogProposesTheTimeOnlyInAStartedSittingWithTheDateSwitchOn) {
    DateTimeRec now;
    now.year = 2026, now.month = 12, now.day = 4, now.hour = 5, now.minute = 6, now.second = 7;
    EXPECT_EQ(studentDialogProposal(true, true, now), "05060720261204");
    EXPECT_EQ(studentDialogProposal(false, true, now), "");
    EXPECT_EQ(studentDialogProposal(true, false, now), "");
}

} // namespace
