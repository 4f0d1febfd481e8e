// The review window's school photography palette and package buttons: each made once from its
// view resource, kept by the window and brought to the front by its command; the floating windows
// kept off the template's nodes or the single image's picture.

#include "windows/review/PreviewImageWindow.h"

#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "windows/review/PreviewImageView.h"
#include "platform/framework/PostedCommands.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "review/ReviewCommands.h"
#include "review/ReviewModes.h"
#include "windows/school/PackageButtonsWindow.h"
#include "windows/school/SchoolPhotographyWindow.h"

#include <QRect>
#include <QWidget>

#include <utility>

namespace {

constexpr OSType kShownPictureView = fourCC("cpic");

// Made once; a view resource that does not build leaves `kept` empty.
template <class Window> Window* keptWindow(std::unique_ptr<TWindow>& kept, short viewID) {
    if (!kept)
        kept = NewTemplateWindowOrNull(viewID);
    return dynamic_cast<Window*>(kept.get());
}

void bringToFront(TWindow& window) {
    window.Show(true);
    window.Select();
}

} // namespace

void TPreviewImageWindow::OpenSchoolWindow() {
    const bool made = fSchoolWindow != nullptr;
    auto* window = keptWindow<TSchoolPhotographyWindow>(fSchoolWindow, kSchoolPhotographyViewID);
    if (!window)
        return;
    if (!made) {
        tSchoolWindowActions actions;
        actions.saveOrder = [this] { EndSchoolPreview(); };
        actions.printOrder = [this] { (void)PrintStudentOrder(); };
        // The Summary button sends this window the order summary's command, which runs once the
        // click is done.
        actions.openSummary = [this] { postWindowMenuCommand(this, cLoadSchoolInfo); };
        window->SetSession(&fSchool, std::move(actions));
    }
    window->Refresh();
    bringToFront(*window);
}

void TPreviewImageWindow::RefreshSchoolWindow() {
    if (auto* window = dynamic_cast<TSchoolPhotographyWindow*>(fSchoolWindow.get()))
        window->Refresh();
}

void TPreviewImageWindow::OpenPackageButtons() {
    const bool made = fPackageButtons != nullptr;
    const short viewID =
        getMyPreviewPrefs()->thumbnailsInPreviewWindow != 0 ? kPackageButtonsViewID : kPackageButtonRowsViewID;
    auto* window = keptWindow<TPackageButtonsWindow>(fPackageButtons, viewID);
    if (!window)
        return;
    if (!made) {
        window->SetSaveImageSettings([this] { SaveCurrentImageSettings(); });
        window->SetPrintPackage([this](short package) {
            (void)PrintPackage(package, getMyPrintServerPrefs()->backgroundPrinting != 0, false, false);
        });
    }
    // Packages may have changed since it was made.
    window->NameButtons();
    KeepFloatingWindowsOffThePicture();
    bringToFront(*window);
}

void TPreviewImageWindow::KeepFloatingWindowsOffThePicture() {
    QRect nodes;
    TDropView* page = isComposedPageReviewMode(fMode) ? GetDropPage() : nullptr;
    if (page)
        for (vorn::TDropNode* node : page->GetPage().Nodes())
            if (auto* image = dynamic_cast<TDropPreviewImage*>(page->ViewOfNode(node)))
                nodes |= image->AreaOnScreen();
    // Every floating window keeps off the nodes being framed, or the single image's picture, where
    // the display leaves room; the order windows keep off the nodes before the other floating
    // windows.
    if (QWidget* pageWidget = page ? widgetOf(*page) : nullptr)
        keepFloatingWindowsOff(*pageWidget, nodes.translated(-pageWidget->mapToGlobal(QPoint(0, 0))));
    // The single image's picture as it is fitted into its view, which changes with each image.
    TView* main = fMode == kSingleImageReviewMode ? GetPreviewMainView(fMode) : nullptr;
    if (auto* picture = main ? findSubViewAs<TPreviewImageView>(*main, kShownPictureView) : nullptr)
        if (QWidget* pictureWidget = widgetOf(*picture))
            keepFloatingWindowsOff(*pictureWidget, [picture, pictureWidget] {
                return picture->GetResizeMode() == kPreviewFill ? pictureWidget->rect() : picture->FittedPictureArea();
            });
    for (const OSType identifier : {kPackageButtonsWindowID, kChromaKeyOrderWindowId}) {
        TWindow* window = findWindowByIdentifier(identifier);
        QWidget* widget = window ? widgetOf(*window) : nullptr;
        if (!widget)
            continue;
        widget->setProperty(kKeepOffProperty, nodes);
        if (widget->isVisible())
            placeFloatingWindowClear(*window);
    }
}
