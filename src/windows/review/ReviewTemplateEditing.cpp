#include "windows/review/PreviewImageWindow.h"

#include "droppage/DropPage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/DropView.h"
#include "layout/files/TemplateFile.h"
#include "windows/layout/DesignWindow.h"
#include "printing/handlers/PrintHandler.h"
#include "printing/view/TemplateInfo.h"
#include "windows/review/PrintToolbarWindow.h"
#include "settings/CanvasModel.h"
#include "settings/ReviewWindowModes.h"
#include "utilities/files/FileExistence.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr short kLayoutMessages = 4600;
constexpr short kMissingTemplateEntry = 3;

} // namespace

bool TPreviewImageWindow::EditPageTemplate(bool chromaKey) {
    FSSpec file;
    bool found = false;
    if (chromaKey) {
        if (TWindow* tools = findWindowByIdentifier(kChromaKeyToolWindowId))
            tools->Close();
        if (fTemplateSpec) {
            file = *fTemplateSpec;
            found = IsExistingTemplateFile2(&file);
        }
    } else if (const tNewCanvasSizesVersion14* canvas = getCurrentCanvas()) {
        found = templateFileOfCanvas(templateInfoOf(*canvas), &file);
    }
    if (!found) {
        DisplayFailureMessage(kLayoutMessages, kMissingTemplateEntry);
        return false;
    }
    ShowReview(false);
    TDesignWindow* designer =
        openLayoutFileInDesigner(chromaKey ? kChromaKeyTemplateFileType : kTemplateFileType, file, this);
    if (!designer) {
        // The reader told the operator why; the review goes on as it was.
        ShowReview(true);
        return false;
    }
    const CHandlerRef self = Reference();
    designer->SetReturnAction([self](bool reload) {
        if (auto* review = dynamic_cast<TPreviewImageWindow*>(self.get()))
            review->TemplateEditorClosed(reload);
    });
    return true;
}

void TPreviewImageWindow::TemplateEditorClosed(bool reload) {
    // Everything the editor hid comes back, the backdrop with it: left hidden, other programs'
    // windows show through between the review's.
    ShowReview(true);
    RegainControl();
    // The canvas's template may have been saved anew.
    if (auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(fPrintToolbar.get()))
        toolbar->RedrawCanvasThumbnail();
    if (!reload)
        return;
    TDropView* page = GetDropPage();
    if (fMode == kDropPageReviewMode) {
        // Each slot the edited template still has keeps the image the operator put in it, framed
        // as the operator framed it, and each overlay the graphic the operator gave it.
        const vorn::tDropArrangement arrangement = page ? page->GetPage().GetArrangement() : vorn::tDropArrangement{};
        DoModeChange(kDropPageReviewMode, true);
        if (TDropView* rebuilt = GetDropPage(); rebuilt && !arrangement.empty())
            rebuilt->SetArrangement(arrangement);
    } else if (isComposedPageReviewMode(fMode) && fTemplateSpec) {
        fImagesUsed = page ? std::optional(page->GetPage().GetCurrentImagesUsed()) : std::nullopt;
        SetNewCKTemplate(*fTemplateSpec);
    }
}
