/*
 * Exercises the settings password from three sides: the calls that set, match and read it as a
 * length-prefixed string, the dialog sequences that ask for it, and the entry field that collects
 * keystrokes. The fixture puts an in-memory defaults store and a scripted dialog into the
 * program's global slots, so a password set by a test is read back through the same store. Results
 * are judged by return values, the current hash, and the messages and beeps recorded meanwhile.
 * Tests that queue dialog answers set a known password first, then list the answers in the order
 * the dialogs open.
 */
#include "settings/SettingsPassword.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/KeyEvents.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

// Test passwords only; the factory password is known to the program as a hash alone.
constexpr const char* kOldPassword = "Old-Pass 7";
// Must differ from kOldPassword in more than letter case. Matching folds case, so two spellings of
// one word would both match after a change.
constexpr const char* kNewPassword = "fresh.Word9";

// Answers the password dialog from a script: a text to confirm, or nothing for a cancel.
class TScriptedPasswordDialog final : public MPasswordDialog {
public:
    // Taken from the front, one per dialog. A script that runs out behaves like a cancel, so a
    // procedure that asks once too often ends instead of reading past the script.
    std::deque<std::optional<std::string>> answers;
    // Records each request, including one for which no answer was left.
    std::vector<short> kinds;

    bool runPasswordDialog(short kind, Str255& typed) override {
        kinds.push_back(kind);
        // Leaves typed as the caller passed it, unlike a scripted cancel, which fills it.
        if (answers.empty())
            return false;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        // A cancel still leaves text behind, as a user may type before cancelling. Code under test
        // has to go by the return value and not by whether typed is empty.
        typed.assign(answer ? *answer : std::string("typed then cancelled"));
        return answer.has_value();
    }
};

// The constructor body runs after the members are built and the destructor body before they are
// destroyed, so the global slots do not point at a dead backend or dialog.
class SettingsPasswordTest : public ::testing::Test {
protected:
    SettingsPasswordTest() {
        fOldBackend = setUserDefaultsBackend(&fBackend);
        fOldDialog = gPasswordDialog.install(&fDialog);
        // The beep count is shared by the whole process; without the reset, beeps of earlier tests
        // would be counted here.
        resetSysBeepCount();
    }
    ~SettingsPasswordTest() override {
        gPasswordDialog.install(fOldDialog);
        setUserDefaultsBackend(fOldBackend);
    }

    // Takes a C string, so neither a null pointer nor a text with a zero byte inside can be tried
    // through this helper; those tests call the L functions directly.
    static bool matches(const char* text) {
        Str255 s(text);
        return LMatchPassword(s.bytes);
    }
    // Gives back LSetPassword's code: 0 when the password was stored, -1 when it was refused.
    static short set(const char* text) {
        Str255 s(text);
        return LSetPassword(s.bytes);
    }
    // Every byte the store wrote out, as one text to search.
    std::string storedBytes() const {
        std::string all;
        for (const auto& [key, value] : fBackend.saved()) {
            all += key;
            // An entry that is not a byte block, such as a list, adds its key alone to the text.
            if (const auto* data = std::get_if<tDefaultsData>(&value))
                all.append(data->begin(), data->end());
        }
        return all;
    }

    CMemoryUserDefaultsBackend fBackend;
    TScriptedPasswordDialog fDialog;
    ShownMessages fMessages;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    MPasswordDialog* fOldDialog = nullptr;
};

// With nothing stored, the current hash comes from the factory value, and it has to pass the same
// soundness check as a stored one.
TEST_F(SettingsPasswordTest, FreshStoreHoldsTheFactoryHash) {
    const std::string hash = currentSettingsPasswordHash();
    EXPECT_TRUE(hash.starts_with("$y$")) << hash;
    EXPECT_TRUE(isSoundPasswordHash(hash));
    EXPECT_FALSE(matches("")) << "an empty entry never opens the settings";
}

TEST_F(SettingsPasswordTest, FactoryResetStoresTheFactoryHash) {
    ASSERT_EQ(set(kOldPassword), 0);
    // The fixture's store already holds a hash of kOldPassword, so the expected value is read
    // through a second, empty backend. The previous backend must go back in before the local one
    // is destroyed.
    const std::string factory = [] {
        CMemoryUserDefaultsBackend empty;
        MUserDefaultsBackend* previous = setUserDefaultsBackend(&empty);
        std::string hash = currentSettingsPasswordHash();
        setUserDefaultsBackend(previous);
        return hash;
    }();
    resetSettingsPasswordToFactory();
    // Comparing the texts works because the factory hash is a constant. Hashes made by
    // LSetPassword differ from one call to the next.
    EXPECT_EQ(currentSettingsPasswordHash(), factory);
    EXPECT_FALSE(matches(kOldPassword));
}

// The operations manual's rule: upper or lower case alike; a longer or shorter text never.
TEST_F(SettingsPasswordTest, MatchIgnoresLetterCaseOnly) {
    struct Case {
        const char* name;
        const char* password; // nullptr: the factory password
        const char* entry;
        bool expected;
    };
    // "Old-Pass 7" has ten characters, so the nine of "Old-Pass " and the eleven of "Old-Pass 77"
    // catch a comparison that stops at the shorter text. "Old_Pass 7" has the right length and
    // shows that folding does not reach the signs.
    const Case cases[] = {
        {"factory in lower case", nullptr, "pelwintu", true},
        {"factory in upper case", nullptr, "PELWINTU", true},
        {"factory in mixed case", nullptr, "PelWinTu", true},
        {"factory without its last letter", nullptr, "pelwint", false},
        {"same text", kOldPassword, kOldPassword, true},
        {"upper case", kOldPassword, "OLD-PASS 7", true},
        {"lower case", kOldPassword, "old-pass 7", true},
        {"last letter missing", kOldPassword, "Old-Pass ", false},
        {"one letter more", kOldPassword, "Old-Pass 77", false},
        {"another sign", kOldPassword, "Old_Pass 7", false},
        {"empty", kOldPassword, "", false},
    };
    // Sets the password anew for each row, so no row depends on the one before it.
    for (const Case& c : cases) {
        if (c.password)
            ASSERT_EQ(set(c.password), 0);
        else
            resetSettingsPasswordToFactory();
        EXPECT_EQ(matches(c.entry), c.expected) << c.name;
    }
    EXPECT_FALSE(LMatchPassword(nullptr));
}

// A store written before the case was folded holds a hash of the text as it was typed: the
// factory password's then was the hash of "pelwintu".
TEST_F(SettingsPasswordTest, AHashOfTheOlderFormStillMatchesAndIsRenewedFolded) {
    // Given as a fixed text because LSetPassword now hashes the folded form and cannot produce
    // this one.
    const std::string older = "$y$j9T$X4GqjxOJ43uxehy4Gq/W91$QezdGEYLhs52xXze29Xp3iOSgO6gNzsoi5PxhUaxyfD";
    struct Case {
        const char* name;
        const char* entry;
        bool expected;
    };
    const Case cases[] = {
        {"as typed", "pelwintu", true},
        {"all in upper case", "PELWINTU", true},
        {"one letter short", "pelwint", false},
    };
    for (const Case& c : cases) {
        // Written again for each row, since a match replaces it. Otherwise the second row would
        // run against the renewed hash and prove nothing about the older form.
        WriteToMyUserDefaults(tDefaultsData(older.begin(), older.end()), kSettingsPasswordKey, true);
        EXPECT_EQ(matches(c.entry), c.expected) << c.name;
        // Once matched it is stored again folded, so that any case matches from then on.
        EXPECT_EQ(currentSettingsPasswordHash() != older, c.expected) << c.name;
    }
}

TEST_F(SettingsPasswordTest, EmptyOrNulPasswordIsRefusedAndChangesNothing) {
    ASSERT_EQ(set(kOldPassword), 0);
    const std::string before = currentSettingsPasswordHash();
    EXPECT_EQ(set(""), -1);
    EXPECT_EQ(LSetPassword(nullptr), -1);
    // Length 3, then a zero as the second character. A C string would end after the 'a', so the
    // bytes are laid out by hand.
    unsigned char withNul[] = {3, 'a', 0, 'b'};
    EXPECT_EQ(LSetPassword(withNul), -1);
    // A fresh salt goes into each hash that is set, so an unchanged text shows that nothing was
    // stored, not even the same password again.
    EXPECT_EQ(currentSettingsPasswordHash(), before);
}

TEST_F(SettingsPasswordTest, ChangedPasswordSurvivesARereadOfTheStore) {
    ASSERT_EQ(set(kNewPassword), 0);
    // Reinstalling the backend drops memory and reads what was written out.
    setUserDefaultsBackend(&fBackend);
    EXPECT_TRUE(matches(kNewPassword));
}

TEST_F(SettingsPasswordTest, ClearTextNeverReachesTheStoreOrTheMessages) {
    ASSERT_EQ(set(kOldPassword), 0);
    fDialog.answers = {kOldPassword, kNewPassword, kNewPassword};
    ASSERT_TRUE(changePassword());
    const std::string stored = storedBytes();
    EXPECT_EQ(stored.find(kOldPassword), std::string::npos);
    EXPECT_EQ(stored.find(kNewPassword), std::string::npos);
    // Covers both the password that was replaced and the one that replaced it, since either could
    // slip into a message.
    for (const std::string& text : fMessages.texts()) {
        EXPECT_EQ(text.find(kOldPassword), std::string::npos) << text;
        EXPECT_EQ(text.find(kNewPassword), std::string::npos) << text;
    }
    // Guards against the searches above succeeding merely because nothing was stored: the key must
    // hold a sound hash.
    const std::optional<tDefaultsData> hash = defaultsData(ReadFromMyUserDefaults(kSettingsPasswordKey));
    ASSERT_TRUE(hash);
    EXPECT_TRUE(isSoundPasswordHash(std::string(hash->begin(), hash->end())));
}

TEST_F(SettingsPasswordTest, TwoSetsOfTheSamePasswordGetDifferentSalts) {
    ASSERT_EQ(set(kOldPassword), 0);
    const std::string first = currentSettingsPasswordHash();
    ASSERT_EQ(set(kOldPassword), 0);
    // Equal passwords give unequal hash texts, so whether a password is right can be found out by
    // matching, not by comparing hashes.
    EXPECT_NE(currentSettingsPasswordHash(), first);
    EXPECT_TRUE(matches(kOldPassword));
}

TEST_F(SettingsPasswordTest, GetPasswordGivesNoClearText) {
    ASSERT_EQ(set(kOldPassword), 0);
    unsigned char buffer[256];
    // Filled with a value other than zero, so that the zero length byte checked below must have
    // been written by the call.
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    EXPECT_EQ(LGetPassword(buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(LGetPassword(nullptr), -1);
}

TEST_F(SettingsPasswordTest, DamagedStoredHashLeavesTheFactoryHash) {
    const std::string factory = currentSettingsPasswordHash();
    struct Case {
        const char* name;
        std::string value;
    };
    // Each row breaks the form in its own way; the last is 503 characters long, three for the
    // prefix and 500 for the filler.
    const Case cases[] = {
        {"empty value", ""},
        {"clear text", "letmein"},
        {"unknown method", "$1$abc$def"},
        {"control character", std::string("$y$j9T$ab\ncd")},
        {"far too long", "$y$" + std::string(500, 'a')},
    };
    for (const Case& c : cases) {
        WriteToMyUserDefaults(tDefaultsData(c.value.begin(), c.value.end()), kSettingsPasswordKey, false);
        EXPECT_EQ(currentSettingsPasswordHash(), factory) << c.name;
        // This is the very text of the clear-text row: a stored value that is no hash must not
        // work as a password itself.
        EXPECT_FALSE(matches("letmein")) << c.name;
    }
}

// One run of the change procedure. The name also becomes part of the test's name, where googletest
// accepts letters, digits and underscores.
struct ChangeCase {
    const char* name;
    std::vector<std::optional<std::string>> answers;
    bool changed;
    std::vector<std::string> messages;
    long beeps;
};

class ChangePasswordTest : public SettingsPasswordTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePasswordTest, FollowsTheProcedure) {
    const ChangeCase& c = GetParam();
    ASSERT_EQ(set(kOldPassword), 0);
    fDialog.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(changePassword(), c.changed);
    // Compares the whole list, so a missing, additional or reordered message fails the row.
    EXPECT_EQ(fMessages.texts(), c.messages);
    EXPECT_EQ(sysBeepCount(), c.beeps);
    // One of the two passwords matches afterwards and the other does not, which rules out a
    // half-finished change.
    EXPECT_EQ(matches(kOldPassword), !c.changed);
    EXPECT_EQ(matches(kNewPassword), c.changed);
}

// A cancel of the first dialog is silent, while a cancel of the second or third reports that
// nothing changed. A wrong current password ends the run after one dialog, with the only beep. Two
// empty entries agree with each other and are refused for being empty, hence two messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangePasswordTest,
    ::testing::Values(
        ChangeCase{"changed", {kOldPassword, kNewPassword, kNewPassword}, true, {"Password CHANGED!"}, 0},
        ChangeCase{"first_dialog_cancelled", {std::nullopt}, false, {}, 0},
        ChangeCase{"wrong_current", {"wrong"}, false, {" Invalid Password!"}, 1},
        ChangeCase{"current_in_other_case", {"OLD-PASS 7", kNewPassword, kNewPassword}, true, {"Password CHANGED!"}, 0},
        ChangeCase{"entries_differ",
                   {kOldPassword, kNewPassword, "other"},
                   false,
                   {"Passwords Did NOT Match!", "Password NOT changed!"},
                   0},
        ChangeCase{"entries_differ_in_case_only",
                   {kOldPassword, kNewPassword, "FRESH.WORD9"},
                   true,
                   {"Password CHANGED!"},
                   0},
        ChangeCase{"new_cancelled", {kOldPassword, std::nullopt}, false, {"Password NOT changed!"}, 0},
        ChangeCase{"again_cancelled", {kOldPassword, kNewPassword, std::nullopt}, false, {"Password NOT changed!"}, 0},
        ChangeCase{"both_empty",
                   {kOldPassword, "", ""},
                   false,
                   {"An empty password is not allowed.", "Password NOT changed!"},
                   0}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsPasswordTest, ValidPasswordQuestion) {
    ASSERT_EQ(set(kOldPassword), 0);
    // One answer for each of the three calls below. Messages and beeps add up across the calls, so
    // the cancel is checked before the wrong entry adds its own.
    fDialog.answers = {std::nullopt, "wrong", kOldPassword};
    EXPECT_FALSE(getValidPassword()) << "cancelled";
    EXPECT_TRUE(fMessages.texts().empty());
    EXPECT_FALSE(getValidPassword()) << "wrong";
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{" Invalid Password!"});
    EXPECT_EQ(sysBeepCount(), 1);
    EXPECT_TRUE(getValidPassword()) << "right";
    EXPECT_EQ(fDialog.kinds, (std::vector<short>{kPasswordCurrent, kPasswordCurrent, kPasswordCurrent}));
}

TEST_F(SettingsPasswordTest, WithoutADialogEveryRequestIsCancelled) {
    gPasswordDialog.install(nullptr);
    // Starts as a valid five-character text, so a buffer left untouched would show length 5
    // instead of 0.
    unsigned char buffer[256] = {5, 'x', 'x', 'x', 'x', 'x'};
    EXPECT_FALSE(getPasswordString(kPasswordCurrent, buffer));
    EXPECT_EQ(buffer[0], 0) << "the buffer receives the (empty) typed text";
    EXPECT_FALSE(getValidPassword());
    gPasswordDialog.install(&fDialog);
}

TEST(PasswordPrompt, ByKind) {
    EXPECT_EQ(passwordPrompt(kPasswordCurrent), "Please Enter Current Password");
    EXPECT_EQ(passwordPrompt(kPasswordNew), "Please Enter NEW Password");
    EXPECT_EQ(passwordPrompt(kPasswordNewAgain), "Please Enter NEW Password AGAIN");
    // A number that is none of the known kinds gets an empty prompt.
    EXPECT_EQ(passwordPrompt(1), "");
}

TEST(PasswordEntry, TakesThePrintableRangeAndDeleteClearsAll) {
    // Nine keys go in and the first four stay. The brace, the tilde, 0x7F and 0xC9 lie above the
    // accepted range and 0x1F lies below the space.
    CPasswordEntry entry;
    for (unsigned char c : std::string("aZ 9{~\x7f\x1f"))
        entry.keyDown(c, 0);
    entry.keyDown(0xC9, 0);
    EXPECT_EQ(entry.GetString().text(), "aZ 9");
    EXPECT_EQ(entry.bullets(), "\u2022\u2022\u2022\u2022");
    // Delete empties the entry at once instead of taking off the last character.
    entry.keyDown(0x08, CPasswordEntry::kDeleteKeyCode);
    EXPECT_TRUE(entry.GetString().empty());
    EXPECT_EQ(entry.bullets(), "");
}

TEST(PasswordEntry, StopsAt255Characters) {
    CPasswordEntry entry;
    for (int i = 0; i < 300; ++i)
        entry.keyDown('x', 0);
    // A Str255 counts its characters in one byte, so the last 45 of the 300 keys must be dropped;
    // a count that wrapped round would show 44.
    EXPECT_EQ(entry.GetString().length(), 255u);
}

} // namespace
