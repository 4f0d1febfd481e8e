/*
 * Poses the password dialog, plays keys and clicks into it and compares what a caller would get
 * with what stood on the screen. answerDialog builds a window for the request, runs the case's act
 * inside the pose and hands the dismissing identifier to takePasswordAnswer, which yields the
 * confirmation and the typed text. The second test needs no pose: it builds the window for the
 * three requests and compares its prompt.
 */
#include "windows/preferences/PasswordDialog.h"

#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

constexpr OSType kEntry = fourCC("view");
constexpr OSType kBullets = fourCC("text");

struct tAnswer {
    bool confirmed = false;
    std::string typed;
    std::string shown;
};

// Poses the dialog of `kind`, runs `act` on it and answers what the caller would get.
tAnswer answerDialog(short kind, const std::function<void(CWindowKit&)>& act) {
    ensureWidgetApplication();
    CWindowKit kit(NewPasswordWindow(kind));
    tAnswer answer;
    const OSType dismisser = kit.poseModally([&](CWindowKit& k) {
        act(k);
        // Read inside the pose, after the act's last key or click, so these are the bullets as
        // they stood when the dialog was dismissed.
        answer.shown = k.textOf(kBullets);
    });
    Str255 typed;
    // The window is still held by the kit here, since the answer is taken from it after the pose
    // has ended.
    answer.confirmed = takePasswordAnswer(kit.window(), dismisser, typed);
    answer.typed = typed.toUtf8();
    return answer;
}

TEST(PasswordDialog, TakesWhatIsTypedAndShowsOnlyBullets) {
    struct tCase {
        const char* name;
        std::function<void(CWindowKit&)> act;
        bool confirmed;
        std::string typed;
        std::string shown;
    };
    const tCase cases[] = {
        {"typed and Return",
         [](CWindowKit& k) {
             k.type(kEntry, "Studio 42");
             k.key(Qt::Key_Return);
         },
         true, "Studio 42", "•••••••••"},
        {"OK clicked",
         [](CWindowKit& k) {
             k.type(kEntry, "abc");
             k.click(kOKIdentifier);
         },
         true, "abc", "•••"},
        {"characters past z are not taken",
         [](CWindowKit& k) {
             // In ASCII '{' and '~' come after 'z', so three of the five characters remain and
             // three bullets show.
             k.type(kEntry, "a{b~c");
             k.key(Qt::Key_Return);
         },
         true, "abc", "•••"},
        {"backspace clears the whole entry",
         [](CWindowKit& k) {
             k.type(kEntry, "wrong");
             // One Backspace drops all five letters. If it removed just the last one, the result
             // would be "wronok".
             k.key(Qt::Key_Backspace);
             k.type(kEntry, "ok");
             k.key(Qt::Key_Return);
         },
         true, "ok", "••"},
        {"Escape cancels",
         [](CWindowKit& k) {
             k.type(kEntry, "abc");
             // The typed text comes back even after a cancel, so a caller has to go by the
             // confirmation and not by an empty text.
             k.key(Qt::Key_Escape);
         },
         false, "abc", "•••"},
    };
    for (const tCase& c : cases) {
        const tAnswer answer = answerDialog(kPasswordCurrent, c.act);
        EXPECT_EQ(answer.confirmed, c.confirmed) << c.name;
        EXPECT_EQ(answer.typed, c.typed) << c.name;
        EXPECT_EQ(answer.shown, c.shown) << c.name;
    }
}

TEST(PasswordDialog, ShowsThePromptOfTheRequest) {
    ensureWidgetApplication();
    for (short kind : {kPasswordCurrent, kPasswordNew, kPasswordNewAgain}) {
        CWindowKit kit(NewPasswordWindow(kind));
        EXPECT_EQ(kit.textOf(fourCC("clue")), passwordPrompt(kind)) << kind;
        if (kind == kPasswordCurrent) {
            kit.type(kEntry, "Studio");
            kit.screenshot("password-dialog");
        }
    }
}

} // namespace
} // namespace vorn::test
