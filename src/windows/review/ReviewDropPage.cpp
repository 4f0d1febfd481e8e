// The page of the review window's page modes (3, 5 and 6) as the window drives it: an image
// chosen for showing goes onto the page (after the page switched to the template of the image's
// orientation), the image popup of the page's image nodes, the page's group photos drawn again
// once an image became one, what follows an image a node takes (the school order, the texts, the
// prints on load) and the page's part in the window's prints.

#include "windows/review/PreviewImageWindow.h"

#include "droppage/DropPagePrinter.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/KeyTranslation.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ImagePopupCommands.h"
#include "droppage/OrientationTemplates.h"
#include "review/ReviewModes.h"
#include "settings/PrinterTypes.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace {

constexpr OSType kPageImagePopup = fourCC("pop9");

// The item of the page's image popup that edits the node in the chroma-key tools (modes 5 and 6).
constexpr short kPageItemChromaKeyTools = 11;

// The preview kinds of the page's zoomed display that items 23 and 24 ask for.
constexpr short kPagePreviewKind = 1;
constexpr short kLargePagePreviewKind = 2;

constexpr OSType kSchoolWindow = fourCC("spho");

// What follows an image a node of the window's page takes, carried out by the window.
class CPageLoading : public vorn::MDropImageLoading {
public:
    explicit CPageLoading(TPreviewImageWindow& window) : fWindow(window) {}

    // The order shown is stored for the image it belongs to, whichever node showed it.
    void EndSchoolPreview(short) override { fWindow.EndSchoolPreview(); }
    void BeginSchoolPreview(short position, bool nodeSelected) override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        if (!fWindow.BeginSchoolPreview(handler ? handler->GetImage(position) : nullptr))
            return;
        fWindow.RefreshSchoolWindow();
        if (TWindow* school = findWindowByIdentifier(kSchoolWindow))
            school->Show(nodeSelected);
    }
    // The page has taken its texts; they are drawn again.
    void ResetEditTexts() override {
        if (TDropView* page = fWindow.GetDropPage())
            page->ObjectsChanged();
    }
    bool CommandOptionHeld() override {
        const UInt16 held = clickModifiersOf(QGuiApplication::queryKeyboardModifiers());
        return (held & cmdKey) && (held & optionKey);
    }
    // Printed at once through the spooler, as Command-Option asks.
    void PrintCanvas() override { fWindow.ChoosePrintOption(cPrintThroughSpooler); }
    void PrintPackage(short package) override { (void)fWindow.PrintPackage(package, true, false, false); }

private:
    TPreviewImageWindow& fWindow;
};

// The context menu of the page's widget opens the image popup over the node under the mouse.
class CPagePopupWatch : public QObject {
public:
    explicit CPagePopupWatch(TPreviewImageWindow& window) : fWindow(window.Reference()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu)
            return QObject::eventFilter(watched, event);
        auto* menu = static_cast<QContextMenuEvent*>(event);
        bool opened = false;
        runAsEvent([&] {
            if (auto* window = static_cast<TPreviewImageWindow*>(fWindow.get()))
                opened = window->PopupOnPage(menu->pos(), menu->globalPos());
        });
        return opened;
    }

private:
    CHandlerRef fWindow;
};

} // namespace

void TPreviewImageWindow::WatchPagePopup() {
    TDropView* page = GetDropPage();
    QWidget* widget = page ? widgetOf(*page) : nullptr;
    if (!widget)
        return;
    if (!fPagePopupWatch)
        fPagePopupWatch = std::make_unique<CPagePopupWatch>(*this);
    widget->removeEventFilter(fPagePopupWatch.get());
    widget->installEventFilter(fPagePopupWatch.get());
}

bool TPreviewImageWindow::PopupOnPage(QPoint where, QPoint globalWhere) {
    TDropView* page = GetDropPage();
    TView* main = page ? GetPreviewMainView(fMode) : nullptr;
    TPopup* popup = main ? findPopupIn(*main, kPageImagePopup) : nullptr;
    auto* node = page ? dynamic_cast<TDropPreviewImage*>(page->SubviewAt(where)) : nullptr;
    if (!popup || !node || !node->GetNode().HasImage())
        return false;
    fPopupNode = node->Reference();
    popup->SetChosenItem(0);
    return popUpMenu(*popup, globalWhere);
}

void TPreviewImageWindow::ChoosePageImageItem(short item) {
    auto* node = static_cast<TDropPreviewImage*>(fPopupNode.get());
    fPopupNode = CHandlerRef();
    if (item <= 1 || !node || !GetDropPage())
        return;
    if (ChooseImageItem(item, node->GetNode().ImagePosition()))
        return;
    // The node the menu was opened on is the one turned, as a click would have selected it.
    if ((item == kImageItemRotate90 || item == kImageItemRotate180 || item == kImageItemRotate270) &&
        !node->IsSelected())
        GetDropPage()->SelectNode(&node->GetNode());
    switch (item) {
    case kImageItemRotate90:
        node->DoMenuCommand(cRotate90);
        break;
    case kImageItemRotate180:
        node->DoMenuCommand(cRotate180);
        break;
    case kImageItemRotate270:
        node->DoMenuCommand(cRotate270);
        break;
    case kImageItemPageZoom1:
        node->ShowZoomed(kPagePreviewKind);
        break;
    case kImageItemPageZoom2:
        node->ShowZoomed(kLargePagePreviewKind);
        break;
    case kPageItemChromaKeyTools:
        // The node the popup was opened on is the one edited.
        if (isComposedPageReviewMode(fMode)) {
            node->Select();
            node->StartEdit();
        }
        break;
    default:
        break;
    }
}

bool TPreviewImageWindow::ChooseImageItem(short item, long position) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    TImageFileObject* image = list && position >= 1 && position <= list->GetSize() ? list->At(position) : nullptr;
    if (!DoImagePopupMenuChoice(item, position))
        return false;
    if (item == kImageItemGroupPhoto && image && image->IsStaticImage())
        GroupPhotoChanged();
    return true;
}

void TPreviewImageWindow::GroupPhotoChanged() {
    if (!isPageReviewMode(fMode))
        return;
    TDropView* page = GetDropPage();
    if (page && (page->GetNumberOfCertainObject(fourCC("fovl")) > 0 || page->GetNumberOfCertainObject(fourCC("grou")) > 0))
        page->UpdateRelativeGraphics();
}

void TPreviewImageWindow::ShowImageOnPage(TImageFileObject& image) {
    TDropView* page = GetDropPage();
    if (!page || !IsShown())
        return;
    // The page switched to the image's orientation and took it into its single slot.
    if (loadNewTemplateIfNecessary(image, *page))
        return;
    // A page of one slot takes it there; on a page of several only the selected slot does.
    TDropPreviewImage* node = nullptr;
    if (page->CountImageSlots() == 1) {
        node = dynamic_cast<TDropPreviewImage*>(page->GetFirstViewOfType(vorn::kDropNodeId));
    } else if (vorn::TDropNode* selected = page->GetPage().GetSelectedView()) {
        node = dynamic_cast<TDropPreviewImage*>(page->ViewOfNode(selected));
    }
    const long position = fWatchedList ? fWatchedList->GetIdentityItemNo(&image) : 0;
    if (!node || position < 1)
        return;
    fWatchedList->Changed(cImageChosenByHand, nullptr);
    node->PreviewImage(short(position));
}

TDropPreviewImage* TPreviewImageWindow::ChosenPageImage() {
    return isComposedPageReviewMode(fMode) ? PageImage() : nullptr;
}

TDropPreviewImage* TPreviewImageWindow::PageImage() {
    TDropView* page = GetDropPage();
    if (!page)
        return nullptr;
    if (!page->GetPage().GetSelectedView() && page->GetNumberOfCertainObject(fourCC("imag")) != 1)
        return nullptr;
    return SelectedOrFirstPageImage();
}

TDropPreviewImage* TPreviewImageWindow::SelectedOrFirstPageImage() {
    TDropView* page = GetDropPage();
    if (!page)
        return nullptr;
    if (vorn::TDropNode* selected = page->GetPage().GetSelectedView())
        return dynamic_cast<TDropPreviewImage*>(page->ViewOfNode(selected));
    return dynamic_cast<TDropPreviewImage*>(page->GetFirstViewOfType(vorn::kDropNodeId));
}

TDropPreviewImage* TPreviewImageWindow::KeyedPageImage() {
    TDropView* page = isComposedPageReviewMode(fMode) ? GetDropPage() : nullptr;
    if (!page)
        return nullptr;
    if (vorn::TDropNode* selected = page->GetPage().GetSelectedView())
        if (auto* node = dynamic_cast<TDropPreviewImage*>(page->ViewOfNode(selected)); node && node->IsKeyed())
            return node;
    TDropPreviewImage* keyed = nullptr;
    for (vorn::TDropNode* node : page->GetPage().Nodes())
        if (auto* view = dynamic_cast<TDropPreviewImage*>(page->ViewOfNode(node)); view && view->IsKeyed()) {
            if (keyed)
                return nullptr;
            keyed = view;
        }
    return keyed;
}

bool chooseImageItemOfSitting(short item, long position) {
    if (TPreviewImageWindow* review = findPreviewImageWindow())
        return review->ChooseImageItem(item, position);
    return DoImagePopupMenuChoice(item, position);
}

void TPreviewImageWindow::FollowPageLoading(TDropView& page) {
    if (!fPageLoading)
        fPageLoading = std::make_unique<CPageLoading>(*this);
    page.GetPage().SetImageLoading(fPageLoading.get());
}

std::unique_ptr<MDropPagePrinter> TPreviewImageWindow::PagePrinter() {
    TDropView* page = isPageReviewMode(fMode) ? GetDropPage() : nullptr;
    if (!page)
        return nullptr;
    return std::make_unique<vorn::CDropPagePrinter>(page->GetPage());
}

void TPreviewImageWindow::TidyPageAfterPrint(bool preview) {
    TDropView* page = fMode == kDropPageReviewMode ? GetDropPage() : nullptr;
    // The settings clear the page only while the operator works with the pointer; a system
    // printer's page is still on its way.
    if (!page || preview || getMyPreviewPrefs()->dropPageClearAfterPrint == 0 ||
        getMyPrinterType() == kSystemPrintingPrinterType || page->GetCurrentTool() != kMouseTool)
        return;
    page->ResetTemplate();
}
