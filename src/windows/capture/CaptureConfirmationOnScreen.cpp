/*
 * Asks the operator what to do with a picture just taken and sends a picture to the extra
 * displays. ConfirmSave fills a window made from its view resource, poses it and returns the
 * identifier that closed it; ShowOnExternalDisplays builds a display image and hands it to the
 * display server.
 */
#include "windows/capture/CaptureConfirmationOnScreen.h"

#include "platform/toolbox/FourCharCode.h"
#include "review/ExternalDisplayServer.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"

#include <string>

namespace {
constexpr SInt16 kFileNameCaption = 3;
} // namespace

OSType TCaptureConfirmationOnScreen::ConfirmSave(const tCaptureConfirmRequest& request) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kConfirmCaptureViewID);
    // Nothing is lost when the window cannot be shown: the capture is kept.
    if (!window)
        return kConfirmSave;
    // A view missing from the resource is skipped, and the question is still asked.
    const auto show = [&window](OSType identifier, const std::string& text) {
        if (auto* label = findSubViewAs<TStaticText>(*window, identifier))
            label->SetText(text);
    };
    show(fourCC("name"), request.fileName.toUtf8());
    show(fourCC("fold"), request.folderName.toUtf8());
    show(fourCC("imag"), std::to_string(request.imageNumber));
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*window, fourCC("pict")))
        picture->ShowOffscreen(request.preview);
    return PoseModally(*window);
}

void TCaptureConfirmationOnScreen::ShowOnExternalDisplays(const Str255& fileName, GWorldPtr preview) {
    TExternalVideoWindowServer* server = getTExternalVideoWindowServer();
    // Without a server or a preview there is nothing to show, and the call ends quietly.
    if (!server || !preview)
        return;
    tOwnedWindowInfo info = CreateDisplayImageInfo(preview, nullptr);
    if (!info)
        return;
    info->SetCaption(kFileNameCaption, fileName.toUtf8());
    (void)server->DisplayImage(std::move(info));
}
