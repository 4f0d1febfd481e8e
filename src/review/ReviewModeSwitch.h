#pragma once
// What a change of the review window's mode does, decided headless: whether the main view is
// rebuilt, which floating windows and buttons show, what the bar shows, what gets filled. The
// window carries the plan out on its views and windows (absent ones are skipped).

#include "platform/toolbox/MacTypes.h"

struct tModeSwitchState {
    SInt16 currentMode = 0;
    SInt16 requestedMode = 0;
    bool force = false;
    bool thumbnailStripOpen = false;
    bool packageWindowFlag = false; // the preview settings' 'pwwi'
    bool wideScreen = false;
    bool packageMode = false; // the window prints packages
};

enum class tReviewTitle { unchanged, plain, withTemplateName };

struct tModeSwitchPlan {
    // False when the mode stays as it is (asked without force) or is no mode at all; only the
    // chroma-key step below may then run.
    bool rebuild = false;
    SInt16 mode = 0; // the mode after the switch
    // The floating windows hidden earlier come back; false hides the visible ones but the strip.
    bool showFloatWindows = true;
    bool showEdit = false;
    bool showAddGraphic = false;
    bool showChromaKeyTemplate = false;
    bool showResetPopup = false;
    bool showPackageButtons = false;
    bool showSchoolWindow = false;
    bool enableAddToQueue = false; // only acted on outside the package mode
    bool actOnAddToQueue = false;
    bool fillTwoUp = false; // mode 2: the first two marked images
    bool fillPage = false;  // modes 3, 5, 6: the template page
    bool cropMarks = false; // modes 1, 4: the shown image takes the crop-mark kind
    bool closeChromaKeyWindow = false;
    tReviewTitle title = tReviewTitle::unchanged;
    // Mode 6, also when nothing changed: the chroma-key template window opens (or comes forward).
    bool openChromaKeyTemplates = false;
};

tModeSwitchPlan planReviewModeSwitch(const tModeSwitchState& state);
