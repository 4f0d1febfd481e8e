/*
 * Names the camera, tells what its card holds and formats the card when 'frmt' is pressed.
 * showCard fills the texts when the window is made and again after each formatting attempt, while
 * the outcome goes to the 'stat' text.
 */
#include "windows/capture/FormatCardWindow.h"

#include "capture/CameraHandler.h"
#include "capture/CardFormatting.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"

void TFormatCardWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    showCard();
}

void TFormatCardWindow::showCard() {
    TCameraHandler* camera = getCurrentCameraHandler();
    if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("camr"))) {
        // The name typed in the input preferences is shown; when it is empty a general wording
        // takes its place.
        const std::string typed = getMyInputPrefs()->cameraName.toUtf8();
        name->SetText(typed.empty() ? std::string("The tethered camera") : typed);
    }
    if (auto* contents = findSubViewAs<TStaticText>(*this, fourCC("cnt1")))
        contents->SetText(camera ? cardContentsText(*camera) : std::string("no camera"));
}

void TFormatCardWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    if (!view || view->GetIdentifier() != fourCC("frmt")) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    // The camera is looked up anew at the press, as it may have gone since the window opened; the
    // text below stands for that case.
    TCameraHandler* camera = getCurrentCameraHandler();
    std::string said = "The camera is no longer there: nothing was formatted.";
    if (camera) {
        switch (formatCameraCard(*camera)) {
        case tCardFormatResult::formatted:
            said = "The card is formatted.";
            break;
        case tCardFormatResult::cancelled:
            // A cancelled question leaves no message, and also wipes the one from an earlier
            // attempt.
            said.clear();
            break;
        case tCardFormatResult::failed:
            said = "The card was not formatted.";
            break;
        }
    }
    if (auto* status = findSubViewAs<TStaticText>(*this, fourCC("stat")))
        status->SetText(said);
    // Read again after any outcome, so the contents shown match the card or say that the camera is
    // gone.
    showCard();
}
