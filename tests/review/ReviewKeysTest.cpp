/*
 * Checks how decideReviewKey turns a key press and the window's state into one decision. Besides
 * the action, a decision can carry a question about resetting the image, a shift for the picture,
 * a package number and a request to let the input handler go first. Two tables cover the general
 * keys and the framing keys of the one-up picture. The remaining tests cover the space key and the
 * two helpers that map function keys to packages and rotation keys to commands.
 */
#include "review/ReviewKeys.h"

#include <gtest/gtest.h>

namespace {

using A = tReviewKeyAction;

constexpr tReviewKey kEscape{kEscapeCharacter, kEscapeKeyCode};
// Has the same character as Escape, so only the key code tells them apart. Judged by the character
// alone, keypad Clear would leave for the main window instead of resetting.
constexpr tReviewKey kClear{kEscapeCharacter, kKeypadClearKeyCode};
constexpr tReviewKey kDelete{kBackspaceCharacter, kDeleteKeyCode};
// The function keys in these tests share the character 0x10, so the package has to come from the
// key code: 96 gives package 5.
constexpr tReviewKey kF5{0x10, 96};
constexpr tReviewKey kEnter{kEnterCharacter, kKeypadEnterKeyCode};

// Three packages is a deliberate middle value: key code 122 asks for package 1, which exists,
// while F5 asks for package 5, which does not.
tReviewKeyState inMode(SInt16 mode) {
    tReviewKeyState state;
    state.mode = mode;
    state.packageCount = 3;
    return state;
}

struct tKeyCase {
    const char* name;
    tReviewKey key;
    tReviewKeyState state;
    A expected;
    // Separate from the action, because the question can go with different actions: Delete in mode
    // 1 asks and is swallowed, keypad Clear in mode 4 asks and is passed on.
    bool asks = false;
};

TEST(ReviewKeys, DecisionsByKeyAndState) {
    tReviewKeyState school = inMode(1);
    school.schoolMode = true;
    tReviewKeyState slideShow = inMode(1);
    slideShow.slideShowActive = true;
    tReviewKeyState orders = inMode(1);
    orders.printOrderOnEnter = true;
    orders.schoolViewPresent = true;
    // Differs from orders only by the running sitting, which is enough to turn printOrder into
    // passOn for keypad Enter.
    tReviewKeyState ordersInSitting = orders;
    ordersInSitting.sittingRunning = true;

    // A third value inside a key's braces marks an automatic repeat. A held arrow still steps
    // through the images, but a held function key must not print again. Several rows also fix
    // which rule wins: the slide show comes before rotation, and in mode 3 a package key gives
    // packageInPageMode although package 1 exists.
    const tKeyCase cases[] = {
        {"the slide show takes every key", {'p', 0}, slideShow, A::passOn},
        {"p turns to portrait", {'p', 35}, inMode(1), A::rotatePortrait},
        {"L turns to landscape", {'L', 37}, inMode(3), A::rotateLandscape},
        {"school mode never rotates", {'p', 35}, school, A::passOn},
        {"Escape returns to the main window", kEscape, inMode(2), A::returnToMain},
        {"Tab hides or shows the floating windows", {kTabCharacter, 48}, inMode(4), A::toggleFloatWindows},
        {"Delete asks in mode 1", kDelete, inMode(1), A::swallow, true},
        {"Delete is swallowed in mode 2", kDelete, inMode(2), A::swallow},
        {"Delete is swallowed in mode 6", kDelete, inMode(6), A::swallow},
        {"keypad Clear asks in mode 4 and goes on", kClear, inMode(4), A::passOn, true},
        {"keypad Clear resets the page in mode 3", kClear, inMode(3), A::pageResetTemplate},
        {"Home fills the page in mode 3", {kHomeCharacter, 115}, inMode(3), A::pageFillAsDefault},
        {"End resets the page in mode 3", {kEndCharacter, 119}, inMode(3), A::pageResetTemplate},
        {"Page Up is the previous page in mode 3", {kPageUpCharacter, 116}, inMode(3), A::pagePrevious},
        {"Page Down is the next page in mode 3", {kPageDownCharacter, 121}, inMode(3), A::pageNext},
        {"F5 prints package 5 when it exists", kF5,
         [] {
             // Raising the count from 3 to 5 is the only difference from the next row, which
             // expects packageMissing for the same key.
             auto s = inMode(1);
             s.packageCount = 5;
             return s;
         }(),
         A::printPackage},
        {"F5 with three packages", kF5, inMode(1), A::packageMissing},
        {"a package key in mode 3", {0x10, 122}, inMode(3), A::packageInPageMode},
        {"a repeated function key prints nothing", {0x10, 122, true}, inMode(1), A::passOn},
        {"keypad Enter prints the order", kEnter, orders, A::printOrder},
        {"keypad Enter while a sitting runs", kEnter, ordersInSitting, A::passOn},
        {"right arrow steps on in mode 1", {kRightArrowCharacter, 124}, inMode(1), A::showNext},
        {"down arrow steps on in mode 4", {kDownArrowCharacter, 125}, inMode(4), A::showNext},
        {"left arrow steps back", {kLeftArrowCharacter, 123}, inMode(1), A::showPrevious},
        {"held arrows repeat", {kLeftArrowCharacter, 123, true}, inMode(1), A::showPrevious},
        {"Home is the first image in mode 1", {kHomeCharacter, 115}, inMode(1), A::showFirst},
        {"End is the last image in mode 4", {kEndCharacter, 119}, inMode(4), A::showLast},
        {"arrows are not the window's in mode 2", {kRightArrowCharacter, 124}, inMode(2), A::passOn},
        {"arrows are not the window's in mode 3", {kRightArrowCharacter, 124}, inMode(3), A::passOn},
        {"another letter goes on", {'x', 7}, inMode(1), A::passOn},
    };
    for (const tKeyCase& c : cases) {
        const tReviewKeyDecision decision = decideReviewKey(c.key, c.state);
        EXPECT_EQ(decision.action, c.expected) << c.name;
        // Compared for each row, and asks defaults to false, so the rows that don't mention it
        // also prove that no question is raised.
        EXPECT_EQ(decision.askToResetShownImage, c.asks) << c.name;
    }
}

// The one-up picture's keys: "+" and "-" zoom the picture shown; while its framing is edited the
// arrows shift it (3 points their way) and never step to an image the view does not show.
TEST(ReviewKeys, TheOneUpPictureTakesItsFramingKeys) {
    tReviewKeyState shown = inMode(4);
    shown.oneUpShowsImage = true;
    tReviewKeyState framed = shown;
    framed.oneUpFramed = true;
    tReviewKeyState school = shown;
    school.schoolMode = true;
    // Both picture flags are set but the mode is 1, so the rows using it show that zooming and
    // shifting depend on the mode and not just on the flags.
    tReviewKeyState single = inMode(1);
    single.oneUpShowsImage = true;
    single.oneUpFramed = true;
    struct tFramingCase {
        const char* name;
        tReviewKey key;
        tReviewKeyState state;
        A expected;
        // The vertical part comes first: {0, -3} is three points left and {-3, 0} is three points
        // up. Rows without a shift expect zero in both parts.
        Point shift{};
    };
    // Plus appears with key codes 24 and 69 and zooms with both, so the character decides there.
    // While the picture is framed the arrows change meaning, but Home, 'p' and the package keys
    // keep theirs.
    const tFramingCase cases[] = {
        {"+ zooms in", {'+', 24}, shown, A::zoomPictureIn},
        {"- zooms out", {'-', 27}, shown, A::zoomPictureOut},
        {"+ zooms while framed", {'+', 69}, framed, A::zoomPictureIn},
        {"+ with no picture goes on", {'+', 24}, inMode(4), A::passOn},
        {"+ is no zoom in mode 1", {'+', 24}, single, A::passOn},
        {"- is part of a scanned ID in school photography", {'-', 27}, school, A::passOn},
        {"left shifts the framed picture left", {kLeftArrowCharacter, 123}, framed, A::shiftPicture, {0, -3}},
        {"right shifts it right", {kRightArrowCharacter, 124}, framed, A::shiftPicture, {0, 3}},
        {"up shifts it up", {kUpArrowCharacter, 126}, framed, A::shiftPicture, {-3, 0}},
        {"down shifts it down, held too", {kDownArrowCharacter, 125, true}, framed, A::shiftPicture, {3, 0}},
        {"left steps back while not framed", {kLeftArrowCharacter, 123}, shown, A::showPrevious},
        {"left steps back in mode 1 while edited", {kLeftArrowCharacter, 123}, single, A::showPrevious},
        {"Home still steps while framed", {kHomeCharacter, 115}, framed, A::showFirst},
        {"p still turns while framed", {'p', 35}, framed, A::rotatePortrait},
        {"a package key still prints while framed", kF5,
         [&] {
             auto s = framed;
             s.packageCount = 5;
             return s;
         }(),
         A::printPackage},
    };
    for (const tFramingCase& c : cases) {
        const tReviewKeyDecision decision = decideReviewKey(c.key, c.state);
        EXPECT_EQ(decision.action, c.expected) << c.name;
        EXPECT_EQ(decision.shift.v, c.shift.v) << c.name;
        EXPECT_EQ(decision.shift.h, c.shift.h) << c.name;
    }
}

TEST(ReviewKeys, SpaceGoesToTheInputHandlerFirstAndThenOn) {
    const tReviewKeyDecision decision = decideReviewKey({kSpaceCharacter, 49}, inMode(1));
    // The two results belong together: the input handler gets the first chance at the space, and
    // the key still travels on afterwards.
    EXPECT_TRUE(decision.inputHandlerFirst);
    EXPECT_EQ(decision.action, A::passOn);
}

TEST(ReviewKeys, FunctionKeysByTheirKeyCodes) {
    // Ordered by package, so index 0 is package 1. The key codes follow no numeric order (122,
    // 120, 99 and so on), so the package cannot be computed from the code.
    const short codes[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
    for (short package = 1; package <= 12; ++package)
        EXPECT_EQ(packageOfFunctionKey(codes[package - 1]), package);
    // Zero means the key is not a function key. It cannot clash with a real package, because those
    // start at 1.
    EXPECT_EQ(packageOfFunctionKey(0), 0);
    EXPECT_EQ(packageOfFunctionKey(76), 0);
    tReviewKeyState many = inMode(4);
    // Package 12 must exist for key code 111 to select it, and inMode provides only three.
    many.packageCount = 12;
    EXPECT_EQ(decideReviewKey({0x10, 111}, many).package, 12);
}

// When the first two arguments differ, the image already has the wanted orientation and the result
// is the half turn, 1152. When they are equal a quarter turn is needed, and the third argument
// picks it: 0 gives 1151 and 2 gives 1153.
TEST(ReviewKeys, RotationTurnsUpsideDownWhenAlreadyInThatOrientation) {
    EXPECT_EQ(rotationCommandFor(true, false, 0), 1152); // portrait image, 'p'
    EXPECT_EQ(rotationCommandFor(false, true, 0), 1152); // landscape image, 'l'
    EXPECT_EQ(rotationCommandFor(true, true, 0), 1151);
    EXPECT_EQ(rotationCommandFor(true, true, 2), 1153);
    EXPECT_EQ(rotationCommandFor(false, false, 0), 1151);
    EXPECT_EQ(rotationCommandFor(false, false, 2), 1153);
}

} // namespace
