/*
 * A switch without state that maps each mode to its main view; three modes share one case, so a
 * change among them yields an equal view description.
 */
#include "review/ReviewModes.h"

#include "platform/toolbox/FourCharCode.h"

std::optional<tReviewMainView> reviewMainViewOf(SInt16 mode) {
    switch (mode) {
    case kSingleImageReviewMode:
        return tReviewMainView{fourCC("1vue"), 1301};
    case kTwoImagesReviewMode:
        return tReviewMainView{fourCC("2vue"), 1303};
    case kOneUpReviewMode:
        return tReviewMainView{fourCC("4vue"), 1302};
    case kDropPageReviewMode:
    case kNewOneUpReviewMode:
    case kChromaKeyTemplateReviewMode:
        return tReviewMainView{fourCC("3vue"), 1308};
    default:
        return std::nullopt;
    }
}
