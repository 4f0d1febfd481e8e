// The review window's own menu commands, the control events of its bar and views, and
// Command-Delete. What is enabled is decided in the model (ReviewCommands.h).

#include "review/views/PreviewImageWindow.h"

#include "capture/CameraHandler.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ValidatedFields.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/framework/windows/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "review/ReviewCommands.h"
#include "review/ReviewModes.h"
#include "sittings/EmailAddresses.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr OSType kColourButton = fourCC("colr");
constexpr OSType kFolderText = fourCC("fold");
constexpr OSType kFromField = fourCC("from");
constexpr OSType kToField = fourCC("toim");
constexpr OSType kMarkedEmailField = fourCC("eml1");
constexpr short kDeleteAllAlert = 1075;
constexpr short kMarkRangeViewID = 1092;
constexpr short kEmailForMarkedViewID = 1262;
constexpr const char* kSelectImageToEdit = "Please Select an Image to Edit\xC9";
constexpr const char* kSelectImageToDelete = "Please Click to Select an Image to Delete\xC9";

// Turns a TFailure from building the template into a null pointer, so the callers give the command
// up instead of passing the failure on.
std::unique_ptr<TWindow> newDialog(short viewID) {
    try {
        return NewTemplateWindow(viewID);
    } catch (const TFailure&) {
        return nullptr;
    }
}

} // namespace

void TPreviewImageWindow::DoSetupMenus() {
    // The base goes first so that the verdicts set below are the ones that stand for this window's
    // commands.
    TWindow::DoSetupMenus();
    TVORNFileHandler* handler = getCurrentInputHandler();
    // Without an input handler the sitting counts as not running and both counts are 0, so the
    // model still gets a full state.
    tReviewCommandState state;
    state.mode = fMode;
    state.schoolMode = IsSchoolPhotographyMode();
    state.sittingRunning = handler && handler->IsStartSitting();
    state.fileCount = handler ? handler->GetNumberOfFiles() : 0;
    state.markedCount = handler ? handler->GetNumberOfMarkedImages() : 0;
    state.shownImage = GetShownPosition() > 0;
    state.keepImageProperties = getMyInputPrefs()->keepImageProperties != 0;
    state.inputType = getMyInputPrefs()->inputType;
    // A command for which the model gives no answer keeps the state it had after the base call.
    for (long command : kReviewWindowCommands)
        if (const std::optional<bool> enabled = reviewCommandEnabled(command, state))
            Enable(command, *enabled);
}

// True means the command was one of this window's, even when there was nothing to do, for instance
// without a handler or after a declined alert; false tells the caller it was not.
bool TPreviewImageWindow::DoReviewCommand(CommandNumber command) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    switch (command) {
    case cCustomRotation:
        if (handler)
            handler->CustomRotation(short(GetShownPosition()));
        return true;
    case cDeleteAllAndRestart:
        // Only answer 1 deletes; any other answer ends the command with nothing changed.
        if (Alert(kDeleteAllAlert) == 1)
            if (TCameraHandler* camera = getCurrentCameraHandler())
                camera->DeleteAllandRestartSitting();
        return true;
    case cRemoveEverything:
        if (handler) {
            // Removal works on marked images, so everything is marked first; in the other order
            // only the images marked before would go.
            handler->MarkAllImages(true, true);
            handler->RemoveMarkedImages(1);
        }
        // The folder text of the bar is emptied even when there is no handler.
        if (TView* bar = GetTestWindowBar())
            if (auto* folder = findSubViewAs<TStaticText>(*bar, kFolderText))
                folder->SetText("");
        return true;
    case cMarkRange:
        MarkRange();
        return true;
    case cEnterEmailForMarked:
        EnterEmailForMarked();
        return true;
    case cSchoolNothing:
    case cCanonNothing:
    case cReviewNothing:
        return true;
    default:
        return false;
    }
}

bool TPreviewImageWindow::DoReviewControlEvent(OSType source) {
    if (source != kColourButton)
        return false;
    // Only the shown image of modes 1 and 4 has a file here until the drop page's views come.
    const bool imageFile = isSingleImageReviewMode(fMode) && GetShownPosition() > 0;
    switch (colourPanelStep(getMyNewOneUpPrefs()->useCoreImageColorAdjust != 0, imageFile)) {
    case tColourPanelStep::notTurnedOn:
        DisplayNormalMessage("Preference NOT Turned ON!");
        break;
    case tColourPanelStep::noImage:
        DisplayNormalMessage(kSelectImageToEdit);
        break;
    case tColourPanelStep::open:
        DisplayNormalMessage("The image adjustment panel is not available in this version.");
        break;
    }
    return true;
}

void TPreviewImageWindow::DoCommandKeyEvent(const tKeyEvent& event) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    // The single-image modes move the shown image to the trash, while the page modes only show a
    // message. Either way the key still goes on to the base class.
    if (event.character == kBackspaceCharacter) {
        if (isSingleImageReviewMode(fMode)) {
            if (const long shown = GetShownPosition(); handler && shown > 0)
                (void)handler->MoveImageToTrash(short(shown), false);
        } else if (isPageReviewMode(fMode)) {
            // The page's image views come with the drop page: no image on it can be chosen yet.
            DisplayNormalMessage(kSelectImageToDelete);
        }
    }
    TWindow::DoCommandKeyEvent(event);
}

// A dialog of the window's commands; the window is the operator's again afterwards.
OSType TPreviewImageWindow::PoseDialog(TWindow& dialog) {
    const OSType answer = PoseModally(dialog);
    // The dialog is hidden, not freed: MarkRange reads its fields after this returns, and
    // EnterEmailForMarked may pose the same one again.
    dialog.Show(false);
    Select();
    if (QWidget* widget = widgetOf(*this))
        widget->activateWindow();
    // The menus are the window's again at once, not only when the window system activates it.
    if (gApplication)
        gApplication->SetTarget(this);
    return answer;
}

void TPreviewImageWindow::MarkRange() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    // Image numbers are passed as shorts, so the count is capped: 40000 files give 32767. A count
    // of 0, which also stands for no handler, opens no dialog.
    const short files = handler ? short(std::min<long>(handler->GetNumberOfFiles(), 32767)) : 0;
    std::unique_ptr<TWindow> dialog = files > 0 ? newDialog(kMarkRangeViewID) : nullptr;
    if (!dialog)
        return;
    // The range starts at the window's current image when that number lies in the list, else at 1:
    // with 120 files and image 45 the fields open as 45 and 120.
    short current = GetImageToPrint(false);
    if (current < 1 || current > files)
        current = 1;
    auto* from = findSubViewAs<TCheckNumberText>(*dialog, kFromField);
    auto* to = findSubViewAs<TCheckNumberText>(*dialog, kToField);
    if (!from || !to)
        return;
    for (auto [field, value] : {std::pair{from, current}, std::pair{to, files}}) {
        field->SetMin(1);
        field->SetMax(files);
        field->SetText(std::to_string(value));
    }
    from->SelectAll();
    // The handler needs no test here, as files is above 0 only when there was one.
    if (PoseDialog(*dialog) == kOKIdentifier)
        handler->MarkRange(true, short(from->GetValue()), short(to->GetValue()), true);
}

void TPreviewImageWindow::EnterEmailForMarked() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    std::unique_ptr<TWindow> dialog = handler ? newDialog(kEmailForMarkedViewID) : nullptr;
    // No handler, no dialog and a template without the field all end up as a null field, so one
    // test covers the three.
    auto* field = dialog ? findSubViewAs<TEditText>(*dialog, kMarkedEmailField) : nullptr;
    if (!field)
        return;
    field->SetText(fEmailAddress);
    // Asks again until an address is accepted or the dialog is left by something other than OK. A
    // refused text stays in the field, selected, for correction.
    for (;;) {
        field->SelectAll();
        if (PoseDialog(*dialog) != kOKIdentifier)
            return;
        const std::string address = field->GetText();
        if (isValidEmailAddress(address) && address.size() <= Str63::kCapacity) {
            // Only the first entry is filled; the length test above keeps the address within the
            // capacity of a Str63.
            Str63 emails[TImageFileObject::kEmailCount];
            emails[0] = Str63(address);
            handler->SetEmailForMarked(emails);
            // Remembered only once accepted; the next dialog opens with it.
            fEmailAddress = address;
            return;
        }
        DisplayNormalMessage("Invalid E-mail Address");
    }
}
