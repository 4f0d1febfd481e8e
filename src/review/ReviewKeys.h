#pragma once
// What a key does in the review window, decided from the key (its character and virtual key
// code, as the classic keyboard reports them) and the window's state. The window carries the
// decision out; keys it does not take go on to the next handler.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

// Characters and virtual key codes the review window tells apart.
enum : UInt8 {
    kHomeCharacter = 1,
    kEnterCharacter = 3,
    kEndCharacter = 4,
    kBackspaceCharacter = 8,
    kTabCharacter = 9,
    kPageUpCharacter = 11,
    kPageDownCharacter = 12,
    kReturnCharacter = 13,
    kEscapeCharacter = 27,
    kLeftArrowCharacter = 28,
    kRightArrowCharacter = 29,
    kUpArrowCharacter = 30,
    kDownArrowCharacter = 31,
    kSpaceCharacter = 32,
};
enum : short {
    kDeleteKeyCode = 51,
    kEscapeKeyCode = 53,
    kKeypadClearKeyCode = 71,
    kKeypadEnterKeyCode = 76,
};

// The package a function key prints (F1 to F12 by their virtual key codes); 0 for any other key.
short packageOfFunctionKey(short keyCode);

struct tReviewKey {
    UInt8 character = 0;
    short keyCode = 0;
    bool repeat = false; // an auto-repeat, not a key-down
};

struct tReviewKeyState {
    SInt16 mode = 0;
    bool slideShowActive = false;
    bool schoolMode = false;
    bool sittingRunning = false;
    bool printOrderOnEnter = false;
    bool schoolViewPresent = false; // the school photography window holds its school view
    short packageCount = 0;
    // The one-up view shows an image: "+" and "-" zoom it.
    bool oneUpShowsImage = false;
    // ... and its framing is being edited (Shift & Zoom…): the arrows shift it.
    bool oneUpFramed = false;
};

enum class tReviewKeyAction {
    passOn,             // to the next handler
    swallow,            // taken, nothing done
    rotatePortrait,     // 'p', 'P'
    rotateLandscape,    // 'l', 'L'
    returnToMain,       // Escape: post command 1000
    toggleFloatWindows, // Tab
    pageFillAsDefault,  // the drop page's keys (mode 3)
    pageResetTemplate,
    pagePrevious,
    pageNext,
    printOrder,        // keypad Enter: the school view prints the student's order
    printPackage,      // a function key's package
    packageInPageMode, // beep: packages are not printed from the drop page
    packageMissing,    // beep: there is no such package
    showPrevious,      // the arrows, Home and End move through the list
    showNext,
    showFirst,
    showLast,
    shiftPicture,   // the one-up view's picture by `shift`
    zoomPictureIn,  // "+"
    zoomPictureOut, // "-"
};

struct tReviewKeyDecision {
    tReviewKeyAction action = tReviewKeyAction::passOn;
    // Keypad Clear and Delete in modes 1 and 4: ask (alert 1043) whether the shown image goes,
    // before the action.
    bool askToResetShownImage = false;
    // Space: the input handler sees the key first.
    bool inputHandlerFirst = false;
    short package = 0; // for printPackage
    Point shift{};     // for shiftPicture: points, (vertical, horizontal)
};

tReviewKeyDecision decideReviewKey(const tReviewKey& key, const tReviewKeyState& state);

// The rotation command (1151, 1152 or 1153) that turns an image to portrait or landscape; an image
// already in that orientation turns upside down. `defaultRotation` 2 means the camera's pictures
// come turned by 90 degrees.
long rotationCommandFor(bool portrait, bool imageIsLandscape, short defaultRotation);
