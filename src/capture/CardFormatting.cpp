/*
 * Asks the operator before the camera formats its card and reports the outcome as formatted,
 * cancelled or failed. The question names the card's contents, and a failure is shown to the
 * operator before it is returned.
 */
#include "capture/CardFormatting.h"

#include "capture/CameraHandler.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/operator/CountedWords.h"
#include "utilities/operator/UserMessages.h"

// A negative count means that the number could not be told, which must not read as an empty card.
std::string cardContentsText(TCameraHandler& camera) {
    const short images = camera.GetNumberOfImagesOnPCCard();
    if (images < 0)
        return "an unknown number of images";
    if (images == 0)
        return "no images";
    return countedImages(images);
}

tCardFormatResult formatCameraCard(TCameraHandler& camera) {
    const Str255 contents = Str255::fromUtf8(cardContentsText(camera));
    // Has to come before Alert, which fills ^0 from these parameters.
    ParamText(contents, nullptr, nullptr, nullptr);
    // Any item but 2 leaves before the camera is asked to do anything.
    if (Alert(kFormatCardAlert) != 2)
        return tCardFormatResult::cancelled;
    const OSErr err = camera.FormatCard();
    if (err == noErr)
        return tCardFormatResult::formatted;
    const std::string text = err == kFormatCardUnsupported
                                 ? std::string("This camera cannot format its card from Vorn-X; format the card in "
                                               "the camera. Nothing was erased.")
                                 : "The card could not be formatted: " + resultInWords(err) + ".";
    DisplayFailureMessage(text);
    return tCardFormatResult::failed;
}
