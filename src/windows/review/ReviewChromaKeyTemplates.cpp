// The chroma-key template pages (modes 5 and 6): the template the page starts from (the default
// one, or the operator's choice when it is missing), a template handed over by the template
// window ('cktw', its strip or list) becomes the page's, and the page keeps the images it showed.
#include "windows/review/PreviewImageWindow.h"

#include "windows/chromakey/CKFolderWindow.h"
#include "windows/chromakey/ChromakeyFolderWindow.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "droppage/DropPage.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/DropView.h"
#include "windows/layout/OverlayLists.h"
#include "windows/layout/OverlayWindows.h"
#include "platform/framework/Alerts.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewModes.h"
#include "review/ReviewPlacement.h"
#include "settings/SettingsPasses.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr OSType kTemplateWindow = fourCC("cktw");
// The windows whose editing ends with their Done before another template may come.
constexpr OSType kWindowsWantingDone[] = {kFolderOverlayWindowID, kHorizontalOverlayWindowID, kShiftZoomWindowId};
constexpr const char* kClickDoneFirst = "Please Click 'DONE' First.";
constexpr OSType kThumbnailStripWindow = fourCC("tnwd");
constexpr short kKeepAsDefaultAlert = 1083;
constexpr short kMakeDefaultItem = 1;
constexpr short kAskEachTimeItem = 3;

bool isShownWindow(OSType identifier) {
    const TWindow* window = findWindowByIdentifier(identifier);
    return window && window->IsShown();
}

// The settings' default chroma-key template where it lies (its category's folder), if it is there.
std::optional<FSSpec> existingDefaultCKTemplate() {
    FSSpec file = gTemplateFSSpec2;
    file.name.assign(getMyNewOneUpPrefs()->defaultCKTemplateName.text());
    if (!IsExistingTemplateFile2(&file))
        return std::nullopt;
    return file;
}

} // namespace

std::optional<FSSpec> TPreviewImageWindow::ChooseCKTemplateForPage() {
    if (!fAskForCKTemplate) {
        // A template handed over before stays the page's while it is there.
        if (FSSpec kept = fTemplateSpec.value_or(FSSpec{}); IsExistingTemplateFile2(&kept)) {
            fTemplateSpec = kept;
            return std::nullopt;
        }
        if (std::optional<FSSpec> standing = existingDefaultCKTemplate()) {
            fTemplateSpec = *standing;
            return std::nullopt;
        }
    }
    // The chooser stands where the strip was; the strip comes back once it is answered.
    TWindow* strip = findWindowByIdentifier(kThumbnailStripWindow);
    const bool stripShown = strip && strip->IsShown();
    if (stripShown)
        strip->Show(false);
    FSSpec chosen;
    const bool picked = pickChromaKeyTemplate(&chosen, thumbnailStripHeight(getMyPreviewPrefs()->thumbnailSize)) ==
                        kOKIdentifier;
    if (stripShown)
        if (TWindow* shown = findWindowByIdentifier(kThumbnailStripWindow))
            shown->Show(true);
    if (!picked) {
        FSSpec none = fTemplateSpec.value_or(FSSpec{});
        none.name = Str63();
        fTemplateSpec = none;
        return std::nullopt;
    }
    fTemplateSpec = chosen;
    return chosen;
}

void TPreviewImageWindow::OfferChosenCKTemplateAsDefault(const FSSpec& chosen) {
    const Str255 name(chosen.name.text());
    ParamText(name, nullptr, nullptr, nullptr);
    switch (Alert(kKeepAsDefaultAlert)) {
    case kMakeDefaultItem: {
        tNewOneUpPrefStruct& settings = *getMyNewOneUpPrefs();
        settings.defaultCKTemplateName.assign(chosen.name.text());
        // The category the chooser showed last, which is where the template was picked.
        if (!gLastCategory.empty())
            settings.ckFolderName.assign(gLastCategory.text());
        SavePreferences();
        fAskForCKTemplate = false;
        break;
    }
    case kAskEachTimeItem:
        fAskForCKTemplate = true;
        break;
    default:
        break;
    }
}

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
    // A template that could not be read leaves the page empty, with nothing to edit.
    if (!DrawPage(true))
        return;
    LoadDefaultCKSettingsFromTemplate();
    TDropView* page = GetDropPage();
    if (page && fImagesUsed)
        page->GetPage().SetCurrentImagesUsed(*fImagesUsed);
    if (page)
        page->NodesChanged();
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
            DisplayFailureMessage(kClickDoneFirst);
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
