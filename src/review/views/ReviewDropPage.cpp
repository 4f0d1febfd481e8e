// The page of the review window's page modes (3, 5 and 6) as the window drives it: an image
// chosen for showing goes onto the page (after the page switched to the template of the image's
// orientation), the image popup of the page's image nodes, and the page's group photos drawn
// again once an image became one.

#include "review/views/PreviewImageWindow.h"

#include "droppage/views/DropPreviewImage.h"
#include "droppage/views/DropView.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/PopupCommands.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/ImagePopupCommands.h"
#include "review/OrientationTemplates.h"
#include "review/ReviewModes.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <QContextMenuEvent>
#include <QObject>
#include <QWidget>

namespace {

constexpr OSType kPageImagePopup = fourCC("pop9");

// The preview kinds of the page's zoomed display that items 23 and 24 ask for.
constexpr short kPagePreviewKind = 1;
constexpr short kLargePagePreviewKind = 2;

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

bool chooseImageItemOfSitting(short item, long position) {
    if (TPreviewImageWindow* review = findPreviewImageWindow())
        return review->ChooseImageItem(item, position);
    return DoImagePopupMenuChoice(item, position);
}
