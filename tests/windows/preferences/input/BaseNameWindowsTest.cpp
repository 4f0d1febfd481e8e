// The windows that confirm a new sitting folder's name and the copies' base name and first
// number at the start of a sitting.
#include "windows/preferences/input/BaseNameWindows.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/input/InputPanelViewClasses.h"
#include "windows/preferences/input/NextWindow.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::test::CWindowKit;

// The windows under test work on the one record getMyStartSittingPrefs returns, so the fixture
// copies it by value before each test and writes it back afterwards; a test may change the scheme
// or the default names without passing them on to the next.
class BaseNameWindowsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerInputPanelViewClasses();
    }
    void SetUp() override { fSaved = *getMyStartSittingPrefs(); }
    void TearDown() override { *getMyStartSittingPrefs() = fSaved; }

    tStartSittingPrefStruct fSaved;
};

TEST_F(BaseNameWindowsTest, TheProposedNumberIsKeptWithinItsRange) {
    CWindowKit kit(kBaseNameViewID);
    auto& window = static_cast<TBaseNameWindow&>(kit.window());
    struct tCase {
        SInt32 given;
        SInt32 kept;
    };
    // A number below zero becomes 1 while zero itself stays, and 1234567 is cut to 999999; so -5
    // and 0 end differently.
    for (const tCase c : {tCase{-5, 1}, tCase{0, 0}, tCase{1234567, 999999}, tCase{42, 42}}) {
        EXPECT_EQ(window.SetStartingNumber(c.given), c.kept) << c.given;
        // Pressing defb writes the number the window remembers into stno, so the text shows that
        // the clamped value was kept and not merely returned.
        kit.click(fourCC("defb"));
        EXPECT_EQ(kit.textOf(fourCC("stno")), std::to_string(c.kept)) << c.given;
    }
}

TEST_F(BaseNameWindowsTest, TheBaseNameWindowGivesBackWhatWasConfirmed) {
    tBaseNameStruct& record = getMyStartSittingPrefs()->copyImages.baseName;
    record.scheme = 0;
    record.fixedText = Str31("Smith Wedding");
    // The answer has to be queued before askBaseNameOnScreen, which returns only after the window
    // is dismissed; the checks in here run during that call.
    answerNextWindow([](TWindow& w) {
        EXPECT_EQ(findSubViewAs<TEditText>(w, fourCC("bsnm"))->GetText(), "Proposed");
        EXPECT_EQ(findSubViewAs<TEditText>(w, fourCC("stno"))->GetText(), "999999");
        // With scheme 0 the default button replaces the proposed name by the record's fixedText.
        findSubViewAs<TButton>(w, fourCC("defa"))->Press();
        EXPECT_EQ(findSubViewAs<TEditText>(w, fourCC("bsnm"))->GetText(), "Smith Wedding");
        findSubViewAs<TEditText>(w, fourCC("stno"))->SetText("120");
        screenshotOf(w, "base-name-window");
        findSubViewAs<TButton>(w, kOKIdentifier)->Press();
    });
    Str255 name("Proposed");
    long number = 5000000;
    // Name and number go in as the proposal and come back as the confirmed values: 5000000 goes
    // in, shows as 999999 and returns as 120.
    ASSERT_TRUE(askBaseNameOnScreen(name, number));
    EXPECT_EQ(name.toUtf8(), "Smith Wedding");
    EXPECT_EQ(number, 120);
}

TEST_F(BaseNameWindowsTest, TheFolderNameWindowAnswersByItsButton) {
    tStartSittingPrefStruct& record = *getMyStartSittingPrefs();
    record.folderNameMode = 0;
    record.fixedFolderName = Str31("Customer Name");
    struct tCase {
        const char* name;
        OSType button;
        tFolderNameAnswer answer;
        const char* kept;
    };
    // Ok and resume both hand back the default name put in by defa; cancel drops it and leaves the
    // caller's Proposed.
    for (const tCase c : {tCase{"ok", kOKIdentifier, tFolderNameAnswer::ok, "Customer Name"},
                          tCase{"resume", fourCC("resm"), tFolderNameAnswer::resume, "Customer Name"},
                          tCase{"cancel", kCancelIdentifier, tFolderNameAnswer::cancel, "Proposed"}}) {
        answerNextWindow([&](TWindow& w) {
            findSubViewAs<TButton>(w, fourCC("defa"))->Press();
            if (c.answer == tFolderNameAnswer::ok)
                screenshotOf(w, "sitting-folder-name-window");
            findSubViewAs<TButton>(w, c.button)->Press();
        });
        Str255 name("Proposed");
        EXPECT_EQ(askSittingFolderNameOnScreen(name), c.answer) << c.name;
        EXPECT_EQ(name.toUtf8(), c.kept) << c.name;
    }
}

} // namespace
