#include "review/ReviewModeSwitch.h"

#include "review/ReviewModes.h"

tModeSwitchPlan planReviewModeSwitch(const tModeSwitchState& state) {
    tModeSwitchPlan plan;
    const SInt16 mode = state.requestedMode;
    plan.mode = state.currentMode;
    plan.openChromaKeyTemplates = mode == kChromaKeyTemplateReviewMode;
    // A number outside the modes would leave the window without a main view: nothing changes.
    if (!isReviewMode(mode) || (mode == state.currentMode && !state.force))
        return plan;
    plan.rebuild = true;
    plan.mode = mode;
    const bool page = isPageReviewMode(mode);
    const bool composed = isComposedPageReviewMode(mode);
    // On a narrow display the comparison takes the screen: the floating windows but the strip go.
    plan.showFloatWindows =
        !(mode == kTwoImagesReviewMode && state.thumbnailStripOpen && !state.packageWindowFlag && !state.wideScreen);
    plan.showEdit = mode == kOneUpReviewMode || composed;
    plan.showAddGraphic = plan.showEdit;
    plan.showChromaKeyTemplate = composed;
    plan.showResetPopup = mode == kDropPageReviewMode;
    plan.showPackageButtons = mode == kTwoImagesReviewMode ? state.wideScreen : mode != kDropPageReviewMode;
    plan.showSchoolWindow = mode != kDropPageReviewMode;
    plan.actOnAddToQueue = !state.packageMode;
    plan.enableAddToQueue = !page;
    plan.fillTwoUp = mode == kTwoImagesReviewMode;
    plan.fillPage = page;
    plan.cropMarks = isSingleImageReviewMode(mode);
    plan.closeChromaKeyWindow = true;
    plan.title = composed ? tReviewTitle::withTemplateName
                          : (mode == kTwoImagesReviewMode || page ? tReviewTitle::plain : tReviewTitle::unchanged);
    return plan;
}
