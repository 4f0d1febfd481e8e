// The chroma-key template pages (modes 5 and 6): a template handed over by the template window
// ('cktw', its strip or list) becomes the page's, and the page keeps the images it showed.
#include "review/views/PreviewImageWindow.h"

#include "chromakey/views/CKFolderWindow.h"
#include "chromakey/views/ChromaKeyTools.h"
#include "droppage/DropPage.h"
#include "droppage/views/DropPreviewImage.h"
#include "droppage/views/DropToolWindows.h"
#include "droppage/views/DropView.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "review/ReviewModes.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr OSType kTemplateWindow = fourCC("cktw");
constexpr OSType kEditButton = fourCC("edit");
// The windows whose editing ends with their Done before another template may come.
constexpr OSType kWindowsWantingDone[] = {fourCC("ouol"), fourCC("horo"), kShiftZoomWindowId};
constexpr const char* kClickDoneFirst = "Please Click 'DONE' First.";

bool isShownWindow(OSType identifier) {
    const TWindow* window = findWindowByIdentifier(identifier);
    return window && window->IsShown();
}

} // namespace

void TPreviewImageWindow::SetNewCKTemplate(const FSSpec& file) {
    if (!isComposedPageReviewMode(fMode))
        return;
    if (TWindow* tools = findWindowByIdentifier(kAllToolsWindowID))
        tools->Close();
    TDropView* before = GetDropPage();
    if (before && (fMode == kChromaKeyTemplateReviewMode || isShownWindow(kTemplateWindow)))
        fImagesUsed = before->GetPage().GetCurrentImagesUsed();
    fTemplateSpec = file;
    if (!CreatePreviewMainView(fMode))
        return;
    DrawPage(true);
    LoadDefaultCKSettingsFromTemplate();
    TDropView* page = GetDropPage();
    if (page && fImagesUsed)
        page->GetPage().SetCurrentImagesUsed(*fImagesUsed);
    if (page)
        page->NodesChanged();
    if (auto* edit = findSubViewAs<TControl>(*this, kEditButton))
        edit->SetEnabled(true);
}

void TPreviewImageWindow::LoadDefaultCKSettingsFromTemplate() {
    if (fMode != kChromaKeyTemplateReviewMode)
        return;
    TDropView* page = GetDropPage();
    if (!page || page->GetPage().GetNumberOfCertainObject(fourCC("imag")) != 1)
        return;
    if (auto* node = dynamic_cast<TDropPreviewImage*>(page->GetFirstViewOfType(vorn::kDropNodeId)))
        (void)node->LoadCKPropertiesFromTemplateFile();
}

bool TPreviewImageWindow::OpenCKTemplateWindow() {
    if (!isComposedPageReviewMode(fMode))
        return false;
    // Hiding the tool window ends its editing before it goes.
    if (TWindow* tools = findWindowByIdentifier(kChromaKeyToolWindowId))
        tools->Close();
    fKeyingTools.reset();
    // A window closed by its Done is only hidden: it opens afresh.
    if (fCKTemplateWindow && static_cast<TWindow*>(fCKTemplateWindow.get())->IsShown()) {
        fCKTemplateWindow->Select();
        return true;
    }
    for (OSType identifier : kWindowsWantingDone)
        if (isShownWindow(identifier)) {
            SysBeep(1);
            DisplayNormalMessage(kClickDoneFirst);
            return false;
        }
    if (TDropView* page = GetDropPage())
        fImagesUsed = page->GetPage().GetCurrentImagesUsed();
    fCKTemplateWindow.reset();
    // Mode 6 has the narrow list at the left; mode 5 the strip along the top.
    fCKTemplateWindow = openCKTemplateStripWindow(fMode == kChromaKeyTemplateReviewMode ? kVerticalCKFolderWindowID
                                                                                        : kCKFolderWindowID);
    return fCKTemplateWindow != nullptr;
}
