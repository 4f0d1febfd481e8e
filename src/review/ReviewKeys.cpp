/*
 * Decides what a key does in the review window as a chain of tests in which the first match wins;
 * nothing is carried out here. One decision travels down the chain and collects flags on its way,
 * so a question to ask can accompany whatever action is found later. The order carries meaning: a
 * slide show turns off all the keys, the drop page's keys come before the function keys, and
 * shifting the one-up picture comes before stepping through the list, because both use the arrows.
 * Function keys are mapped to packages and rotation commands are chosen here too.
 */
#include "review/ReviewKeys.h"

#include "review/ReviewModes.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// Pairs of virtual key code and package number. The codes follow no order (F4 is 118, F5 is 96),
// so they are looked up rather than calculated.
constexpr std::array<std::pair<short, short>, 12> kFunctionKeys{{{122, 1},
                                                                 {120, 2},
                                                                 {99, 3},
                                                                 {118, 4},
                                                                 {96, 5},
                                                                 {97, 6},
                                                                 {98, 7},
                                                                 {100, 8},
                                                                 {101, 9},
                                                                 {109, 10},
                                                                 {103, 11},
                                                                 {111, 12}}};

constexpr long kRotate90 = 1151, kRotate180 = 1152, kRotate270 = 1153;

// Works on a copy of the decision so far, which keeps the flags, package and shift already set in
// it.
tReviewKeyDecision with(tReviewKeyDecision decision, tReviewKeyAction action) {
    decision.action = action;
    return decision;
}

tReviewKeyAction dropPageAction(const tReviewKey& key) {
    switch (key.character) {
    case kHomeCharacter:
        return tReviewKeyAction::pageFillAsDefault;
    case kEndCharacter:
        return tReviewKeyAction::pageResetTemplate;
    case kPageUpCharacter:
        return tReviewKeyAction::pagePrevious;
    case kPageDownCharacter:
        return tReviewKeyAction::pageNext;
    case kEscapeCharacter:
        // Escape and keypad Clear share character 27, so the key code tells them apart. The Escape
        // key itself was answered by decideReviewKey before this is asked.
        return key.keyCode == kKeypadClearKeyCode ? tReviewKeyAction::pageResetTemplate : tReviewKeyAction::passOn;
    default:
        return tReviewKeyAction::passOn;
    }
}

// The arrows' shift of the one-up picture: 3 points their way.
std::optional<Point> pictureShiftOf(UInt8 character) {
    constexpr SInt16 kStep = 3;
    switch (character) {
    case kLeftArrowCharacter:
        // Point holds the vertical part first: left is {0, -3}, up is {-3, 0}.
        return Point{0, -kStep};
    case kRightArrowCharacter:
        return Point{0, kStep};
    case kUpArrowCharacter:
        return Point{-kStep, 0};
    case kDownArrowCharacter:
        return Point{kStep, 0};
    default:
        return std::nullopt;
    }
}

tReviewKeyAction navigationAction(UInt8 character) {
    switch (character) {
    case kLeftArrowCharacter:
    case kUpArrowCharacter:
        return tReviewKeyAction::showPrevious;
    case kRightArrowCharacter:
    case kDownArrowCharacter:
        return tReviewKeyAction::showNext;
    case kHomeCharacter:
        return tReviewKeyAction::showFirst;
    case kEndCharacter:
        return tReviewKeyAction::showLast;
    default:
        return tReviewKeyAction::passOn;
    }
}

} // namespace

short packageOfFunctionKey(short keyCode) {
    for (const auto& [code, package] : kFunctionKeys)
        if (code == keyCode)
            return package;
    return 0;
}

tReviewKeyDecision decideReviewKey(const tReviewKey& key, const tReviewKeyState& state) {
    tReviewKeyDecision decision;
    // The untouched decision means pass on, with no flag set.
    if (state.slideShowActive)
        return decision;
    const bool showsOneImage = isSingleImageReviewMode(state.mode);
    const UInt8 c = key.character;
    // Keypad Clear lets go of the shown image and goes on as an ordinary key.
    if (c == kEscapeCharacter && key.keyCode == kKeypadClearKeyCode && showsOneImage)
        decision.askToResetShownImage = true;
    // In school mode the letters match nothing further down either and go on to the next handler.
    if (!state.schoolMode && (c == 'p' || c == 'P'))
        return with(decision, tReviewKeyAction::rotatePortrait);
    if (!state.schoolMode && (c == 'l' || c == 'L'))
        return with(decision, tReviewKeyAction::rotateLandscape);
    // Delete is taken in every mode, even where no single image is shown and there is nothing to
    // ask.
    if (c == kBackspaceCharacter && key.keyCode == kDeleteKeyCode) {
        decision.askToResetShownImage = showsOneImage;
        return with(decision, tReviewKeyAction::swallow);
    }
    if (c == kEscapeCharacter && key.keyCode == kEscapeKeyCode)
        return with(decision, tReviewKeyAction::returnToMain);
    if (c == kTabCharacter)
        return with(decision, tReviewKeyAction::toggleFloatWindows);
    // Just a flag: the space bar matches no later test and ends as passOn.
    if (c == kSpaceCharacter)
        decision.inputHandlerFirst = true;
    // Keys the drop page does not use carry on, so a function key there still reaches the
    // packageInPageMode answer below.
    if (state.mode == kDropPageReviewMode)
        if (const tReviewKeyAction page = dropPageAction(key); page != tReviewKeyAction::passOn)
            return with(decision, page);
    // Held keys skip this block; otherwise a function key kept down would print its package again
    // with each repeat.
    if (!key.repeat) {
        short package = packageOfFunctionKey(key.keyCode);
        // If any of these conditions fails, keypad Enter has package 0 and falls through to the
        // tests below.
        if (key.keyCode == kKeypadEnterKeyCode && !state.sittingRunning && state.printOrderOnEnter &&
            state.schoolViewPresent)
            return with(decision, tReviewKeyAction::printOrder);
        if (package > 0) {
            if (state.mode == kDropPageReviewMode)
                return with(decision, tReviewKeyAction::packageInPageMode);
            // With a packageCount of 4, F4 prints package 4 and F5 is answered as missing.
            if (package > state.packageCount)
                return with(decision, tReviewKeyAction::packageMissing);
            decision.package = package;
            return with(decision, tReviewKeyAction::printPackage);
        }
    }
    // The one-up picture's own keys: "+" and "-" zoom it (but in school photography, where a
    // scanned ID may hold them); while its framing is edited the arrows shift it, so that the
    // picture edited stays the one shown.
    if (state.mode == kOneUpReviewMode && state.oneUpShowsImage) {
        if (c == '+' && !state.schoolMode)
            return with(decision, tReviewKeyAction::zoomPictureIn);
        if (c == '-' && !state.schoolMode)
            return with(decision, tReviewKeyAction::zoomPictureOut);
        // Without framing the arrows drop through to the list navigation below.
        if (const std::optional<Point> shift = pictureShiftOf(c); shift && state.oneUpFramed) {
            decision.shift = *shift;
            return with(decision, tReviewKeyAction::shiftPicture);
        }
    }
    // Otherwise the arrows, Home and End step through the sitting wherever one image is shown;
    // held down they repeat.
    if (showsOneImage)
        if (const tReviewKeyAction step = navigationAction(c); step != tReviewKeyAction::passOn)
            return with(decision, step);
    // Flags may be set although the action is passOn: keypad Clear with one image shown arrives
    // here with askToResetShownImage true.
    return decision;
}

long rotationCommandFor(bool portrait, bool imageIsLandscape, short defaultRotation) {
    const bool turnedCamera = defaultRotation == 2;
    // True when the image already has the wanted orientation: portrait asked of a portrait image
    // gives true == !false, hence 1152. Portrait asked of a landscape image gives 1151, or 1153
    // when defaultRotation is 2.
    if (portrait == !imageIsLandscape)
        return kRotate180;
    return turnedCamera ? kRotate270 : kRotate90;
}
