/*
 * Shows the capture status window and keeps it in step with the input handler.
 * showCameraStatusWindow finds or makes the window and opens it; opening follows the current
 * handler's image list, and changes of that list then arrive at DoUpdate, which turns them into a
 * status for ShowStatus. A press of the grab button goes the other way, to the current camera
 * handler.
 */
#include "windows/capture/CameraStatusWindow.h"

#include "capture/CameraHandler.h"
#include "capture/CaptureStatus.h"
#include "windows/framework/Controls.h"
#include "windows/framework/IconCluster.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

#include <QLabel>

namespace {

constexpr OSType kStatusText = fourCC("stat");
constexpr OSType kStatusIcon = fourCC("icn1");
constexpr OSType kGrabButton = fourCC("grab");

// Turns the Mac line ends (CR) of a Pascal string into LF, which the Qt label breaks lines at.
std::string shownText(const Str255& text) {
    std::string shown = pascalToUtf8(text);
    for (char& c : shown)
        if (c == '\r')
            c = '\n';
    return shown;
}

} // namespace

void TCameraStatusWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    FollowCurrentInput();
}

void TCameraStatusWindow::FollowCurrentInput() {
    // The input may have changed in the preferences since the window was made: it follows the
    // list of the handler current now (the old one's went with it) and offers that input's
    // button, Take Picture for a camera the station drives.
    TVORNFileHandler* handler = getCurrentInputHandler();
    // Both DoPostCreate and Open come through here, so the list is asked first: a second
    // registration would make the window a dependent twice.
    if (handler && handler->GetImageList() && !handler->GetImageList()->HasDependent(this))
        handler->GetImageList()->AddDependent(this);
    if (auto* grab = findSubViewAs<TButton>(*this, kGrabButton))
        grab->Show(getCurrentCameraHandler() && captureOffersGrabButton(getMyInputPrefs()->inputType));
    ShowStatus(captureIdleStatus(handler));
}

void TCameraStatusWindow::Open() {
    FollowCurrentInput();
    Show(true);
    Select();
}

void TCameraStatusWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kGrabButton) {
        // The press is used up here even when no camera is current; it then does nothing.
        if (TCameraHandler* camera = getCurrentCameraHandler())
            camera->GrabImage();
        return;
    }
    TAlignWindow::DoEvent(eventNumber, source);
}

void TCameraStatusWindow::DoUpdate(long change, MDependable_AC*, void* object) {
    tCaptureStatus status;
    // Changes that give no status leave the last one standing.
    if (captureStatusForChange(change, object, getCurrentInputHandler(), status))
        ShowStatus(status);
}

void TCameraStatusWindow::ShowStatus(const tCaptureStatus& status) {
    if (auto* icon = findSubViewAs<TIconView>(*this, kStatusIcon))
        icon->SetIconID(status.iconID);
    if (auto* text = findSubViewAs<TStaticText>(*this, kStatusText)) {
        // An empty style sheet takes the red off again after an error has passed.
        if (auto* label = widgetOf<QLabel>(*text))
            label->setStyleSheet(status.red ? QStringLiteral("color: #ff0000;") : QString());
        text->SetText(shownText(status.text));
    }
}

TCameraStatusWindow* showCameraStatusWindow(std::unique_ptr<TCameraStatusWindow>& owner) {
    TCameraStatusWindow* window = owner.get();
    // A window that is open but not held by the owner is reused and stays outside it.
    if (!window)
        window = dynamic_cast<TCameraStatusWindow*>(findWindowByIdentifier(kCaptureStatusWindowIdentifier));
    if (!window) {
        std::unique_ptr<TWindow> made = NewTemplateWindow(kCaptureStatusViewID);
        window = dynamic_cast<TCameraStatusWindow*>(made.get());
        if (!window)
            return nullptr;
        // The cast pointer and `made` are the same object, so `made` lets go before the owner
        // takes it; otherwise it would be deleted twice.
        made.release();
        owner.reset(window);
    }
    window->Open();
    return window;
}
