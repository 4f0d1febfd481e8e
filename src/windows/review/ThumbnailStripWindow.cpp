/*
 * Shows the images of the current input handler's list as a row of numbered thumbnails, one page
 * at a time. A page calculator, fPages, turns the image count and row width into the numbers on
 * show; Renumber then fits the slot views to them and LoadPictures fills the slots, so the three
 * steps have to run in that order. Changes reach the strip as notices from the list, and a click
 * on a thumbnail goes out as a notice on the same list, so the strip hears its own choices too.
 * Pictures are read off the event thread and kept in memory for a few pages; the window can be
 * renumbered or closed during a read, which is why views are looked up again by image number and a
 * shared flag tells whether the window still exists.
 */
#include "windows/review/ThumbnailStripWindow.h"

#include "capture/DummyCameraHandler.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/Displays.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/Menus.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/graphics/OffscreenImage.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ImagePopupCommands.h"
#include "review/ReviewCommands.h"
#include "review/ReviewModes.h"
#include "review/ReviewPlacement.h"
#include "review/ThumbnailPictureSize.h"
#include "review/ThumbnailPictures.h"
#include "windows/review/JumpToWindow.h"
#include "windows/review/PreviewImageWindow.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "sittings/SittingStart.h"
#include "sittings/VORNFileHandler.h"
#include "windows/sittings/ImageSelectionWindows.h"
#include "utilities/operator/UserMessages.h"

#include <QEvent>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// The review window's main view takes a thumbnail as the image to show, but not the drop page:
// its slots take the thumbnails dropped on them.
class CShowDroppedImage : public TSimpleDragHandler {
public:
    using TSimpleDragHandler::TSimpleDragHandler;
    // The mode is asked on each call, so the holder stops and starts taking thumbnails as the
    // review window changes mode, without installing the handler again. With no review window
    // found, the base class alone decides.
    bool AcceptsPackage(const TDataPackage& package) const override {
        const TPreviewImageWindow* review = findPreviewImageWindow();
        return TSimpleDragHandler::AcceptsPackage(package) && !(review && isPageReviewMode(review->GetMode()));
    }
};

constexpr OSType kStripView = fourCC("n_up");
constexpr OSType kPicture = fourCC("pict");
constexpr OSType kNumberLabel = fourCC("imag");
constexpr OSType kFileLabel = fourCC("file");
constexpr OSType kMarkBox = fourCC("mark");
constexpr OSType kImagePopup = fourCC("popu");
// A slot's identifier is this code plus its image number, a plain sum and not decimal digits put
// into the text. ShowSlot sets it, and FindThumbnail and ListChanged find slots by the same sum,
// so the three must agree.
constexpr OSType kFirstSlot = fourCC("tn00");
constexpr OSType kMainViewHolder = fourCC("mhld");
constexpr OSType kReviewWindow = fourCC("prev");
constexpr OSType kFirstPopup = fourCC("pop1");
constexpr OSType kLastPopup = fourCC("pop2");
constexpr OSType kStartSittingPopup = fourCC("pop3");
constexpr OSType kPreviewImagesPopup = fourCC("pop4");
constexpr SInt16 kRepeatAddItem = 5;
constexpr long kNewSchoolSittingCommand = 1197;
constexpr unsigned long kCardReadAgainDelay = 60;
constexpr unsigned char kEscapeCharacter = 27;
constexpr short kRemoveBeforeAddingAlert = 1032;
// The window system's title bar takes this much of the strip's height.
constexpr int kTitleBarHeight = 22;
// The pictures kept in memory: this many pages' worth.
constexpr size_t kPagesKept = 4;
// The slot popup's own items, beside the image popup's common ones.
constexpr short kShowInReviewItem = 24;
constexpr short kReadAgainItem = 29;
// The commands of a thumbnail that take its image out of the list, and their delay in ticks.
constexpr CommandNumber kDeleteImageCommand = 1154;
constexpr CommandNumber kOneToOneCommand = 1200;
constexpr CommandNumber kRemoveImageCommand = 1333;
constexpr CommandNumber kTrashImageCommand = 1355;
constexpr unsigned long kRemovalDelay = 20;

// A null list gives a null image, so callers can go from handler to list to image and test just
// the last result.
TImageFileObject* imageAt(TImageFileList* list, long number) { return list ? list->At(number) : nullptr; }

void announceShown(TImageFileList* list, TImageFileObject* image) {
    if (!list || !image)
        return;
    // The notice that the choice was made by hand goes out first and carries no image; the second
    // names the image. The second also comes back to the strip's own ListChanged, which scrolls to
    // the image if it is off the page.
    list->Changed(cImageChosenByHand, nullptr);
    list->Changed(cImageSelectedForDisplay, image);
}

// The key is path, whole degrees, then width by height: a file turned by 90 at 320 wide and 240
// high ends in "|90|320x240". The path has to stay first and be followed by the bar, because
// ForgetPicture finds a file's pictures by that beginning.
std::string pictureKey(const std::filesystem::path& file, float rotation, Point size) {
    return file.string() + '|' + std::to_string(int(rotation)) + '|' + std::to_string(size.h) + 'x' +
           std::to_string(size.v);
}

// The name under a thumbnail: without its extension when the settings say so.
std::string slotFileName(const TImageFileObject& image, bool hideExtension) {
    std::string name = image.GetFileName().toUtf8();
    // Only the last extension goes: "A.001.jpg" becomes "A.001". A name whose only dot is its
    // first character is kept whole, since cutting there would leave nothing.
    if (const size_t dot = name.rfind('.'); hideExtension && dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// While the strip reads its pictures, Escape and Command-period (Control-period here) go to the
// pending keys, where the fill looks for them; the window that has the keys never sees them.
class CCancelKeys : public QObject {
public:
    // A filter on the application sees key events before the widget they are meant for. Qt takes
    // the filter off when this object is destroyed, so the object's lifetime is exactly the time
    // the keys are caught.
    CCancelKeys() {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // The key is handed on as a pending key event, and returning true stops Qt from
            // delivering it as well.
            postKeyEvent(kEscapeCharacter);
            return true;
        }
        if (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier)) {
            postKeyEvent('.', cmdKey);
            return true;
        }
        return false;
    }
};

// A thumbnail dragged out of the strip: its picture follows the mouse; released where it was
// pressed, it was a click, which shows the image.
class CThumbnailPackage : public TImagePackage {
public:
    CThumbnailPackage(TThumbnailView* view, QPoint where, short number, QImage picture)
        : TImagePackage(view, where, number), fPicture(std::move(picture)) {
        // The outline keeps the picture's proportions within 96 by 96: a picture of 160 by 120
        // gives 96 by 72, placed 48 left of and 36 above the mouse. A slot with no picture yet is
        // dragged as an empty 48 by 36 box.
        const QSize size = fPicture.isNull() ? QSize(48, 36) : fPicture.size().scaled(96, 96, Qt::KeepAspectRatio);
        fFrame = QRect(GetGlobalClickPoint() - QPoint(size.width() / 2, size.height() / 2), size);
    }
    void Offset(QPoint delta) override { fFrame.translate(delta); }
    QRect GetOutlineBounds() const override { return fFrame; }
    void Draw(QPainter& painter) const override {
        const QRect inside(QPoint(0, 0), fFrame.size());
        painter.setOpacity(0.75);
        if (!fPicture.isNull())
            painter.drawImage(inside, fPicture);
        painter.setOpacity(1);
        painter.setPen(QPen(Qt::darkGray, 1));
        // Qt draws a rectangle's right and bottom lines one pixel beyond its width and height, so
        // the box is made one smaller to stay inside the frame.
        painter.drawRect(inside.adjusted(0, 0, -1, -1));
    }

private:
    QImage fPicture;
    QRect fFrame;
};

// Tracks one press on a thumbnail until release and decides whether it was a drag or a click. It
// keeps the image number and not the view, because the slot may be renumbered or removed while the
// mouse is down.
class CThumbnailDragger : public TDataDragger {
public:
    CThumbnailDragger(std::unique_ptr<TDataPackage> package, long number)
        : TDataDragger(std::move(package)), fNumber(number) {}

    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool mouseDidMove) override {
        // Once set, this stays set: a drag that goes out and comes back to where it began is not
        // taken for a click.
        if (phase == trackMove && mouseDidMove)
            fMoved = true;
        TTracker* going = TDataDragger::TrackMouse(phase, anchor, previous, next, mouseDidMove);
        // The raised frame is taken off through a fresh lookup. If the strip has closed or turned
        // to another page there is nothing to find, and ShowSlot has already reset any slot it
        // renumbered.
        if (phase == trackRelease)
            if (TThumbnailStripWindow* strip = findThumbnailStrip())
                if (TThumbnailView* view = strip->FindThumbnail(fNumber))
                    view->SetPressed(false);
        // The list is fetched at release and not at press, so the number is looked up in the list
        // as it is now. A number without an image ends quietly in announceShown.
        if (phase == trackRelease && !fMoved) {
            TVORNFileHandler* handler = getCurrentInputHandler();
            TImageFileList* list = handler ? handler->GetFileList() : nullptr;
            announceShown(list, imageAt(list, fNumber));
        }
        return going;
    }

private:
    long fNumber;
    bool fMoved = false;
};

} // namespace

// --- One slot's picture ---

void TThumbnailView::ShowPicture(const QImage& picture) {
    // ShowPicture, ShowDamaged and ShowNothing each set the picture and the damage mark together,
    // so a slot is in one state at a time: picture, damaged with a name, or empty.
    fPicture = picture;
    fDamaged = false;
    fDamagedName.clear();
    Invalidate();
}

void TThumbnailView::ShowDamaged(const std::string& name) {
    fPicture = QImage();
    fDamaged = true;
    fDamagedName = name;
    Invalidate();
}

// The empty state is for a slot whose picture has not been read yet. It draws as plain dark
// background, which sets it apart from the crossed box of a damaged file.
void TThumbnailView::ShowNothing() {
    fPicture = QImage();
    fDamaged = false;
    fDamagedName.clear();
    Invalidate();
}

void TThumbnailView::SetPressed(bool pressed) {
    // ShowSlot clears the press on each slot it numbers, so leaving early here spares an immediate
    // repaint for every slot that was not pressed.
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    Invalidate();
    // Shown at once: the press may turn into a drag before the next redraw.
    if (QWidget* widget = widgetOf(*this))
        widget->repaint();
}

// Paints in layers, later ones over earlier: background, picture or damage box, coloured kind
// frame, bar of the shown image, pressed edge. The image is looked up by number on each draw, and
// a slot whose number has no image gets the background alone, even if it still holds a picture.
void TThumbnailView::Draw(QPainter& painter, const QRect&) {
    const QRect extent = GetExtent();
    painter.fillRect(extent, QColor(40, 40, 40));
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    const TImageFileObject* image = imageAt(list, fNumber);
    if (!image)
        return;
    if (!fPicture.isNull()) {
        // The picture is scaled to the largest size that fits, up as well as down, and centred:
        // 200 by 100 in a slot of 100 by 75 becomes 100 by 50.
        const QSize fitted = fPicture.size().scaled(extent.size(), Qt::KeepAspectRatio);
        const QRect target(extent.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, fPicture);
    } else if (fDamaged) {
        // A file that cannot be read: a crossed grey box and its name, so the operator sees which.
        const QRect box = extent.adjusted(3, 3, -4, -4);
        painter.fillRect(box, QColor(120, 120, 120));
        painter.setPen(QColor(170, 170, 170));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        QFont font = painter.font();
        font.setPointSize(7);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QString name =
            QFontMetrics(font).elidedText(QString::fromStdString(fDamagedName), Qt::ElideMiddle, box.width() - 2);
        painter.drawText(box, Qt::AlignCenter, name);
    }
    // Group photos green, yearbook images blue; the image shown below has an orange bar.
    QColor frame;
    // The order matters for an image that is both: the static test comes first, so its frame is
    // green.
    if (image->IsStaticImage())
        frame = QColor(0, 255, 0);
    else if (image->IsSpecialImage())
        frame = QColor(0, 0, 255);
    if (frame.isValid()) {
        painter.setPen(QPen(frame, 2));
        // A two-pixel pen straddles the rectangle's edge, so the inset of one pixel puts the frame
        // exactly at the slot's border without being cut off.
        painter.drawRect(extent.adjusted(1, 1, -1, -1));
    }
    // In Qt a rectangle's bottom is its last row inside, so starting two rows above it with a
    // height of three covers the last three rows: 72 to 74 in a slot 75 high.
    if (const TThumbnailStripWindow* strip = findThumbnailStrip(); strip && strip->GetShownNumber() == fNumber)
        painter.fillRect(QRect(extent.left(), extent.bottom() - 2, extent.width(), 3), QColor(255, 150, 0));
    if (fPressed) {
        // A raised frame: light above and left, dark below and right.
        const QRect edge = extent.adjusted(0, 0, -1, -1);
        painter.setPen(QPen(QColor(235, 235, 235), 2));
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        painter.setPen(QPen(QColor(60, 60, 60), 2));
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    }
}

// A number below 1 means the slot has not been given an image number. The second press of a double
// click is ignored because the first has already started its own tracking.
void TThumbnailView::DoMouseCommand(const tMouseDown& mouse) {
    if (fNumber < 1 || mouse.clickCount > 1 || !gApplication)
        return;
    // The menu is opened through Qt's event queue, so this mouse event is finished before the menu
    // starts taking events. The choice then arrives in the strip's DoEvent like one made from the
    // popup itself.
    if (mouse.secondaryButton) {
        // The image's commands under the mouse, as from its popup.
        if (TView* slot = GetSuperView())
            if (auto* popup = findSubViewAs<TPopup>(*slot, kImagePopup))
                if (QWidget* button = widgetOf(*popup))
                    QMetaObject::invokeMethod(button, "showMenu", Qt::QueuedConnection);
        return;
    }
    // The frame is raised before the tracker is posted; CThumbnailDragger takes it off again on
    // release.
    SetPressed(true);
    auto package = std::make_unique<CThumbnailPackage>(this, mouse.where, short(fNumber), fPicture);
    gApplication->PostCommand(new CThumbnailDragger(std::move(package), fNumber));
}

// Carries out the commands that concern one image, by the number this slot holds. Without an
// image, or for a command not listed here, the command goes on to the base class.
void TThumbnailView::DoMenuCommand(CommandNumber command) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    TImageFileObject* image = imageAt(list, fNumber);
    if (!image) {
        TDrawnView::DoMenuCommand(command);
        return;
    }
    const short number = short(std::min<long>(fNumber, 32767));
    switch (command) {
    case cRotate90:
    case cRotate180:
    case cRotate270:
    case cRotateToDefault:
        image->Rotate(command);
        // Rotate changes the image object; the notice is what tells the list's dependents, this
        // strip among them, that their picture is out of date.
        list->Changed(cImageRotationChanged, image);
        return;
    case kDeleteImageCommand:
        (void)handler->DeleteImage(number, true);
        return;
    case kRemoveImageCommand:
        (void)handler->RemoveImageFromList(number);
        return;
    case kTrashImageCommand:
        (void)handler->MoveImageToTrash(number, false);
        return;
    case cFullScreenPreview:
    case cHighResolutionFullScreen:
    case kOneToOneCommand:
        // The flag is false for the plain full screen preview alone, so the high resolution and
        // one-to-one commands ask for the same thing here.
        if (auto* review = dynamic_cast<TPreviewImageWindow*>(findWindowByIdentifier(kReviewWindow)))
            review->ShowFullScreenPreview(command != cFullScreenPreview, image);
        return;
    default:
        TDrawnView::DoMenuCommand(command);
    }
}

// --- The strip ---

class TThumbnailStripWindow::CListWatch : public MDependent_AC {
public:
    // Passes the list's notices on to the strip. It holds a plain reference, so it must not
    // outlive the strip, which owns it and takes it off the list in its destructor.
    explicit CListWatch(TThumbnailStripWindow& strip) : fStrip(strip) {}
    void DoUpdate(long change, MDependable_AC*, void* object) override { fStrip.ListChanged(change, object); }

private:
    TThumbnailStripWindow& fStrip;
};

// Looks the window up by identifier on every call instead of keeping a pointer, so callers get
// null once the strip is gone and have to test for it.
TThumbnailStripWindow* findThumbnailStrip() {
    return dynamic_cast<TThumbnailStripWindow*>(findWindowByIdentifier(kThumbnailStripWindowID));
}

TThumbnailStripWindow::TThumbnailStripWindow() { SetIdentifier(kThumbnailStripWindowID); }

// Clearing fAlive comes first. LoadPictures and the resize watch hold their own shared copies of
// the flag, so they can still read it after the window is destroyed and know to leave its members
// alone.
TThumbnailStripWindow::~TThumbnailStripWindow() {
    *fAlive = false;
    // A strip made for a new review window may already have the menu on the bar.
    const std::vector<TWindow*> windows = windowsFrontToBack();
    // This window may itself still be among the windows, so it is left out of the search;
    // otherwise it would count as another strip and the menu would stay on the bar.
    if (std::none_of(windows.begin(), windows.end(), [this](const TWindow* window) {
            return window != this && window->GetIdentifier() == kThumbnailStripWindowID;
        }))
        RemoveMenuFromBar(kThumbnailsMenuID);
    // The list keeps a pointer to the watch, so it must be taken off before fListWatch is
    // destroyed with the other members.
    if (fWatchedList && fListWatch)
        fWatchedList->RemoveDependent(fListWatch.get());
}

TImageFileList* TThumbnailStripWindow::List() const { return fWatchedList; }

void TThumbnailStripWindow::DoPostCreate() {
    TTopBarWindow::DoPostCreate();
    // Like the print toolbar, the strip leaves the keys with the review window.
    if (QWidget* widget = widgetOf(*this))
        widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    PlaceOnDisplay();
    // The menu has to be in place before the Reload at the end of this method, because
    // ShowAddChoices rewrites the text of one of its items.
    InstallNewMenu(kThumbnailsMenuID);
    if (TVORNFileHandler* handler = getCurrentInputHandler()) {
        // The list is taken once, here, and watched for the window's lifetime. With no handler or
        // no list the strip still opens and counts zero images.
        fWatchedList = handler->GetFileList();
        if (fWatchedList) {
            fListWatch = std::make_unique<CListWatch>(*this);
            fWatchedList->AddDependent(fListWatch.get());
        }
    }
    // The review window's main view takes a thumbnail dropped on it as the image to show.
    if (TWindow* review = findWindowByIdentifier(kReviewWindow))
        if (TView* holder = review->FindSubView(kMainViewHolder))
            fReviewDrop = std::make_unique<CShowDroppedImage>(
                holder,
                [](TView&, QPoint, TDataPackage& package) {
                    // The package carries an image number and not an image, so the number is
                    // looked up in the list at the moment of the drop. A package of another type
                    // gives null and is ignored.
                    auto* image = dynamic_cast<TImagePackage*>(&package);
                    TVORNFileHandler* handler = getCurrentInputHandler();
                    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
                    if (image)
                        announceShown(list, imageAt(list, image->GetImageNumber()));
                },
                kImagePackageType);
    if (TView* strip = FindSubView(kStripView))
        if (QWidget* row = widgetOf(*strip)) {
            // The slots sit side by side in the middle, not spread over the width.
            if (row->layout())
                row->layout()->setAlignment(Qt::AlignHCenter);
            // The flag is captured by value, so the callback has its own share of it and can test
            // it without going through the window.
            const std::shared_ptr<bool> alive = fAlive;
            // Tells the strip when its row of slots changed width.
            fResizeWatch = watchResize(*row, [this, alive] {
                if (*alive && fPages.GetSlotsPerPage() != 0)
                    Reload(false);
            });
        }
    // The first fill, done last because it needs the size, the menu and the list set up above.
    // Depending on the setting it opens on the last page, where the newest images are.
    Reload(getMyPreviewPrefs()->scrollToNewest != 0);
}

void TThumbnailStripWindow::PlaceOnDisplay() {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // The top bar placed it along the top of the review window's display; its height is the
    // thumbnail size's.
    const int height = thumbnailStripHeight(getMyPreviewPrefs()->thumbnailSize) - kTitleBarHeight;
    // The height set here leaves out the title bar, as Qt sizes a window without its frame: a
    // strip of 130 gets 108. The width stays as the top bar made it.
    widget->resize(widget->width(), height);
}

int TThumbnailStripWindow::StripWidth() const {
    // The cast is there because FindSubView is not a const method; nothing in the window is
    // changed through it.
    auto* self = const_cast<TThumbnailStripWindow*>(this);
    TView* strip = self->FindSubView(kStripView);
    const QWidget* row = strip ? widgetOf(*strip) : nullptr;
    const QWidget* window = widgetOf(*this);
    // A row in a window not yet visible has a width, but not the one the layout will give it. The
    // estimate then used turns a window 1280 wide into 1100, and one narrower than 180 into 0 and
    // not a negative width.
    if (row && row->width() > 0 && window && window->isVisible())
        return row->width();
    // Before the layout ran: the window less the two button columns.
    return window ? std::max(0, window->width() - 180) : 0;
}

void TThumbnailStripWindow::Recalculate() {
    // The two extra pixels match the fixed width ShowSlot gives a slot. If one changes without the
    // other, the number of slots on a page no longer fits the row.
    fPages.Calculate(fWatchedList ? fWatchedList->GetSize() : 0, StripWidth(), fThumbnailWidth + 2);
}

// The full refresh. The thumbnail width goes into Recalculate, the page it works out decides the
// numbers Renumber gives, and LoadPictures reads those numbers back from the slots, so no step can
// be moved ahead of the one before it.
void TThumbnailStripWindow::Reload(bool toEnd) {
    // Any other size setting keeps the width it had.
    if (const auto dimensions = thumbnailDimensionsFor(getMyPreviewPrefs()->thumbnailSize))
        fThumbnailWidth = dimensions->width;
    ShowAddChoices();
    Recalculate();
    // This has to follow Recalculate, since the number of pages is the one just worked out.
    if (toEnd)
        fPages.SetCurrentPage(fPages.GetNumberOfPages());
    fPages.LoadPage(0);
    Renumber();
    LoadPictures();
}

// A scroll that cannot go further beeps, but the page is numbered and filled again all the same;
// pictures still in memory are not read again. The result tells the caller whether the page moved.
bool TThumbnailStripWindow::ScrollTo(OSType code, bool toEnd) {
    const bool went = fPages.ScrollTo(code, toEnd);
    if (!went)
        SysBeep(1);
    Renumber();
    LoadPictures();
    return went;
}

// Unlike ScrollTo, a refused jump leaves the slots as they are and returns after the beep.
bool TThumbnailStripWindow::JumpTo(long n) {
    if (!fPages.JumpTo(n)) {
        SysBeep(1);
        return false;
    }
    Renumber();
    LoadPictures();
    return true;
}

// Finds the slot by the identifier ShowSlot gave it. The result is null for an image off the page
// and holds only until the next renumbering, so it should not be kept across anything that handles
// events.
TThumbnailView* TThumbnailStripWindow::FindThumbnail(long imageNumber) {
    if (!fPages.Shows(imageNumber))
        return nullptr;
    TView* slot = FindSubView(OSType(kFirstSlot + imageNumber));
    return slot ? findSubViewAs<TThumbnailView>(*slot, kPicture) : nullptr;
}

long TThumbnailStripWindow::GetShownNumber() const {
    // The review window holds the image it shows; the mark only reads it there, so that it follows
    // however the image came to be shown (a click, a key, a capture shown as it arrives).
    const TPreviewImageWindow* review = findPreviewImageWindow();
    // Zero means no image is shown, and is also the answer without a review window, so no slot
    // then gets the orange bar.
    return review ? review->GetShownPosition() : 0;
}

// All slots are redrawn, because both the slot losing the bar and the one gaining it change and
// the strip does not remember which one had it. The pictures are kept and nothing is read.
void TThumbnailStripWindow::ShownImageChanged() {
    TView* strip = FindSubView(kStripView);
    if (!strip)
        return;
    for (TView* slot : strip->GetSubViews())
        if (auto* picture = findSubViewAs<TThumbnailView>(*slot, kPicture))
            picture->Invalidate();
}

// Brings the row in line with fPages: the right kind of slot, the right number of them, and each
// with its image number. It leaves the slots without pictures; LoadPictures puts them in.
void TThumbnailStripWindow::Renumber() {
    TView* strip = FindSubView(kStripView);
    if (!strip)
        return;
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    // The slot template depends on both the thumbnail size and whether names are shown, so
    // changing either setting rebuilds the row.
    const short slotViewID = thumbnailSlotViewFor(prefs.thumbnailSize, prefs.showFileNames != 0);
    // Slots of another size or kind are made again.
    if (slotViewID != fSlotViewID) {
        for (TView* slot : strip->GetSubViews())
            (void)strip->RemoveSubView(slot);
        fSlotViewID = slotViewID;
    }
    std::vector<TView*> slotViews = strip->GetSubViews();
    // A negative count is raised to zero before the conversion; as an unsigned number it would
    // become huge and the loop below would try to make that many slots.
    const size_t wanted = size_t(std::max<short>(0, fPages.GetSlotsPerPage()));
    // Surplus slots go from the end, so those left keep their places: with 8 slots and 6 wanted,
    // indexes 7 and 6 are removed.
    for (size_t i = slotViews.size(); i > wanted; --i)
        (void)strip->RemoveSubView(slotViews[i - 1]);
    for (size_t i = slotViews.size(); i < wanted; ++i) {
        // If a slot cannot be made, the strip carries on with those it has instead of failing as a
        // whole.
        try {
            NewTemplateView(fSlotViewID, *strip);
        } catch (const TFailure&) {
            break;
        }
    }
    // The views are fetched again because slots were added or removed above; numbering then covers
    // those that really exist, starting at the first number of the page.
    slotViews = strip->GetSubViews();
    for (size_t i = 0; i < slotViews.size(); ++i)
        ShowSlot(*slotViews[i], fPages.GetFirstShown() + long(i));
    ShowTitle();
}

// Sets up one slot for an image number and can be called again on a slot already in use, so it
// resets everything a former image left behind. A number without an image gets no mark and an
// empty name.
void TThumbnailStripWindow::ShowSlot(TView& slot, long number) {
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    TImageFileObject* image = imageAt(fWatchedList, number);
    slot.SetIdentifier(OSType(kFirstSlot + number));
    if (QWidget* widget = widgetOf(slot))
        widget->setFixedWidth(fThumbnailWidth + 2);
    if (auto* label = findSubViewAs<TStaticText>(slot, kNumberLabel))
        label->SetText(std::to_string(number));
    if (auto* mark = findSubViewAs<TCheckBox>(slot, kMarkBox))
        mark->SetOn(image && image->IsImageMarked());
    if (auto* popup = findSubViewAs<TPopup>(slot, kImagePopup)) {
        // Nothing to move above the first image or below the last; no sitting folder to save into
        // outside a sitting.
        const TVORNFileHandler* handler = getCurrentInputHandler();
        popup->SetItemEnabled(kImageItemMoveToTop, number > 1);
        popup->SetItemEnabled(kImageItemMoveToBottom, number < fPages.GetCount());
        popup->SetItemEnabled(kImageItemSaveIntoSitting, handler && handler->IsStartSitting());
    }
    if (auto* file = findSubViewAs<TStaticText>(slot, kFileLabel)) {
        file->Show(prefs.showFileNames != 0);
        const std::string name = image ? slotFileName(*image, prefs.hideFileExtensions != 0) : "";
        // The font is set before the name is measured, since the shortening depends on its widths.
        // The middle of the name is cut, so both its beginning and its end stay readable, and the
        // tool tip holds it in full.
        if (auto* label = widgetOf<QLabel>(*file)) {
            QFont font = label->font();
            font.setPointSize(8);
            label->setFont(font);
            label->setText(
                QFontMetrics(font).elidedText(QString::fromStdString(name), Qt::ElideMiddle, fThumbnailWidth));
            label->setToolTip(QString::fromStdString(name));
        }
    }
    auto* picture = findSubViewAs<TThumbnailView>(slot, kPicture);
    if (!picture)
        return;
    picture->SetThumbnailNumber(number);
    // The slot may have been pressed for the image it showed before; the raised frame must not
    // pass to the new one.
    picture->SetPressed(false);
    if (QWidget* widget = widgetOf(*picture)) {
        widget->setFixedWidth(fThumbnailWidth);
        widget->setToolTip(image ? QString::fromStdString(image->GetFileName().toUtf8()) : QString());
    }
    // The old picture belongs to the former number, so it is cleared now and the slot stays dark
    // until LoadPictures reaches it.
    picture->ShowNothing();
}

// Fills the slots from left to right, from memory or from the files. Events can bring a second
// call while a picture is being read; that call just sets fLoadAgain and returns, and the pass
// already running stops and starts over with the new numbers.
void TThumbnailStripWindow::LoadPictures() {
    if (fLoading) {
        fLoadAgain = true;
        return;
    }
    const std::shared_ptr<bool> alive = fAlive;
    fLoading = true;
    const std::filesystem::path cacheFolder = thumbnailCacheFolder();
    auto cancelKeys = std::make_unique<CCancelKeys>();
    // Escape or Command-period, then the first button of alert 1036 (which has the keys meanwhile).
    const auto stopAsked = [&cancelKeys] {
        if (!checkForCmdDot())
            return false;
        // The key filter is taken away for as long as the alert is up, as it would otherwise
        // swallow the Escape meant for the alert. It is put back afterwards so that a later slot
        // can be interrupted too.
        cancelKeys.reset();
        const bool stop = Alert(kStopFillingStripAlert) == 1;
        cancelKeys = std::make_unique<CCancelKeys>();
        return stop;
    };
    do {
        // Cleared before the pass and not after it, so that a request arriving during the pass is
        // still seen by the loop condition.
        fLoadAgain = false;
        TView* strip = FindSubView(kStripView);
        const size_t count = strip ? strip->GetSubViews().size() : 0;
        // A new request ends the pass after the slot in hand. What was read so far is in memory,
        // so starting over costs little.
        for (size_t i = 0; i < count && !fLoadAgain; ++i) {
            // The slotViews are found again each time: the list may have changed while a picture was read.
            strip = FindSubView(kStripView);
            const std::vector<TView*> slotViews = strip ? strip->GetSubViews() : std::vector<TView*>();
            if (i >= slotViews.size())
                break;
            auto* view = findSubViewAs<TThumbnailView>(*slotViews[i], kPicture);
            TImageFileObject* image = view ? imageAt(fWatchedList, view->GetThumbnailNumber()) : nullptr;
            if (!image)
                continue;
            std::filesystem::path file;
            const FSSpec spec = image->GetFileSpec();
            // An image whose file cannot be turned into a path is shown as damaged, and the rest
            // of the page is still filled.
            if (pathFromFSSpec(&spec, &file) != noErr) {
                view->ShowDamaged(image->GetFileName().toUtf8());
                continue;
            }
            // A static image is read unturned whatever rotation it holds. The key uses the same
            // value, so a turn of such an image finds the same picture.
            const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
            const QWidget* widget = widgetOf(*view);
            const qreal ratio = widget ? widget->devicePixelRatioF() : 1;
            const QSize room =
                widget && widget->height() > 8 ? widget->size() : QSize(fThumbnailWidth, fThumbnailWidth * 3 / 4);
            // A Point holds the vertical part first, so height comes before width. The size is in
            // device pixels: 160 by 120 on a display with a ratio of 2 is read at 320 by 240, and
            // neither side falls below 1.
            const Point size{SInt16(std::max(1.0, room.height() * ratio)), SInt16(std::max(1.0, room.width() * ratio))};
            // Layout slots' thumbnails are read at the strip's size too.
            setThumbnailPictureSize(size);
            const std::string key = pictureKey(file, rotation, size);
            QImage picture;
            // Nothing waits on this path, so the view found above is still good. A null picture
            // can be found here as well; it stands for a file already tried and not readable.
            if (const auto kept = fPictures.find(key); kept != fPictures.end()) {
                picture = kept->second;
            } else {
                const long number = view->GetThumbnailNumber();
                // The method goes on when the read is done, but other events may have run
                // meanwhile. The window, the slot and the image are therefore all checked again
                // below before they are used.
                vorn::runOffEventThread([&] {
                    // The offscreen image is released at the end of this block, so the picture is
                    // copied to have pixels of its own.
                    vorn::tOwnedOffscreen read = loadThumbnailPicture(file, rotation, size, cacheFolder);
                    if (read)
                        picture = offscreenToImage(read.get()).copy();
                });
                // The window was destroyed during the read. Everything below, fLoading included,
                // is a member of it, so the only thing left to do is return.
                if (!*alive)
                    return;
                // A damaged file is remembered too: it is not read again on every page change.
                fPictures[key] = picture;
                // This branch runs only when the key was not in memory, so a key is queued once
                // and the queue matches the map. The queue is in order of reading, and using a
                // picture again does not move it back.
                fPictureOrder.push_back(key);
                // With 8 slots on a page, 32 pictures are kept. Taking at least one slot keeps the
                // limit at 4 or more when the page has none.
                const size_t keep = kPagesKept * size_t(std::max<short>(1, fPages.GetSlotsPerPage()));
                while (fPictureOrder.size() > keep) {
                    fPictures.erase(fPictureOrder.front());
                    fPictureOrder.pop_front();
                }
                // The slot may show another image by now: the next pass gives it its own.
                view = FindThumbnail(number);
                // The pointers are compared without looking into the old image, which may no
                // longer exist. The picture stays in memory under its key even when the slot has
                // moved on.
                if (!view || imageAt(fWatchedList, number) != image)
                    continue;
            }
            if (picture.isNull())
                view->ShowDamaged(image->GetFileName().toUtf8());
            else
                view->ShowPicture(picture);
            // Asked after each slot that gets a picture or a damage box, also when it came from
            // memory, so the operator never waits for more than one file.
            if (stopAsked()) {
                // The slots left keep no picture until the page is loaded again.
                strip = FindSubView(kStripView);
                const std::vector<TView*> left = strip ? strip->GetSubViews() : std::vector<TView*>();
                for (size_t rest = i + 1; rest < left.size(); ++rest)
                    if (auto* empty = findSubViewAs<TThumbnailView>(*left[rest], kPicture))
                        empty->ShowNothing();
                // This leaves the loop early, so the mark is cleared here too; left set, every
                // later call would merely ask for another pass and no picture would be read again.
                fLoading = false;
                return;
            }
        }
    } while (fLoadAgain);
    fLoading = false;
}

// Drops the file's pictures from memory at whatever size and rotation they were read, so the next
// LoadPictures has to read them again. An image without a usable path has nothing in memory, as
// LoadPictures never gets as far as a key for it.
void TThumbnailStripWindow::ForgetPicture(const TImageFileObject* image) {
    if (!image)
        return;
    std::filesystem::path file;
    const FSSpec spec = image->GetFileSpec();
    if (pathFromFSSpec(&spec, &file) != noErr)
        return;
    // The bar ends the path, so forgetting "a.jp" does not also drop the pictures of "a.jpg".
    const std::string prefix = file.string() + '|';
    for (auto it = fPictures.begin(); it != fPictures.end();)
        it = it->first.starts_with(prefix) ? fPictures.erase(it) : std::next(it);
    // The queue has to lose the same keys as the map. A key left behind would later push out the
    // picture read anew under it, long before its turn.
    std::erase_if(fPictureOrder, [&](const std::string& key) { return key.starts_with(prefix); });
}

// Receives every notice of the watched list. A change of the chosen image is dealt with first and
// returns; any other code is turned by fReactions into one of the actions below, so what a given
// change does to the strip is decided there.
void TThumbnailStripWindow::ListChanged(long change, void* object) {
    auto* image = static_cast<TImageFileObject*>(object);
    if (change == cImageSelectedForDisplay || change == cJumpToImage) {
        // The strip keeps the image chosen for showing in sight.
        const long chosen = fWatchedList && image ? fWatchedList->GetIdentityItemNo(image) : 0;
        // An image already on the page causes no scrolling, so clicking a thumbnail does not move
        // the strip under the mouse. A position of 0 stands for no list or no image.
        if (chosen > 0 && !fPages.Shows(chosen))
            JumpTo(chosen);
        return;
    }
    switch (fReactions.React(change)) {
    case tStripAction::none:
        return;
    case tStripAction::reloadAtEnd:
        // New images go in sight at the end of the strip, unless the settings ask for the page to
        // stay where it is.
        Reload(getMyPreviewPrefs()->keepThumbnailPage == 0);
        return;
    case tStripAction::reload:
        Reload(false);
        return;
    case tStripAction::recount:
        Recalculate();
        fPages.LoadPage(0);
        Renumber();
        return;
    case tStripAction::renewPicture:
        // The picture in memory has to go before the slot is set up again, or LoadPictures would
        // find the old one and show it. The rest is the same as for a plain redraw of the image.
        ForgetPicture(image);
        [[fallthrough]];
    case tStripAction::redrawImage:
        // Only the slot of this image is set up again, and only when it is on the page.
        // LoadPictures still goes through all the slots, but finds the others' pictures in memory.
        if (const long number = fWatchedList && image ? fWatchedList->GetIdentityItemNo(image) : 0;
            fPages.Shows(number))
            if (TView* slot = FindSubView(OSType(kFirstSlot + number)))
                ShowSlot(*slot, number);
        LoadPictures();
        return;
    case tStripAction::redraw:
        Renumber();
        LoadPictures();
        return;
    }
}

// Just one of the two popups is visible at a time, and the menu item is worded to match. Reload
// calls this each time, so the choices follow the handler into a sitting and out of it.
void TThumbnailStripWindow::ShowAddChoices() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    const bool sitting = handler && handler->IsStartSitting();
    if (auto* popup = findSubViewAs<TPopup>(*this, kStartSittingPopup))
        popup->Show(sitting);
    if (auto* popup = findSubViewAs<TPopup>(*this, kPreviewImagesPopup))
        popup->Show(!sitting);
    SetMenuItemText(GetMenu(kThumbnailsMenuID), kRepeatAddItem,
                    Str255(sitting ? "Repeat Start Sitting\xC9" : "Repeat Preview Images\xC9"));
}

void TThumbnailStripWindow::ShowTitle() {
    const long count = fPages.GetCount();
    if (count < 1) {
        SetTitle("Thumbnails: no images");
        return;
    }
    const long first = fPages.GetFirstShown();
    // The last page may be partly filled: with 12 images, 8 slots and 9 as the first number, 16 is
    // cut to 12 and the title reads "9 to 12 of 12".
    const long last = std::min(count, first + fPages.GetSlotsPerPage() - 1);
    SetTitle("Thumbnails: " + std::to_string(first) + " to " + std::to_string(last) + " of " + std::to_string(count));
}

// Sorts the events of the strip's controls by the identifier of the view they come from. A source
// that is not a view counts as 0, matches no case and goes to the base class with the rest.
void TThumbnailStripWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    // Holding Shift or Alt during the click makes the scroll buttons go all the way in their
    // direction.
    const bool toEnd = (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::AltModifier)) != 0;
    switch (identifier) {
    case fourCC("frst"):
    case fourCC("prev"):
    case fourCC("next"):
    case fourCC("last"):
    case fourCC("up  "):
    case fourCC("down"):
        ScrollTo(identifier, toEnd);
        return;
    case kFirstPopup:
    case kLastPopup:
    case kStartSittingPopup:
    case kPreviewImagesPopup:
        if (auto* popup = dynamic_cast<TPopup*>(source)) {
            const short item = popup->GetChosenItem();
            // The choice is read before the popup is set back to its first item, since setting it
            // back overwrites the choice. It is reset before the action, which may rebuild the
            // strip or open another window.
            popup->SetChosenItem(1);
            if (identifier == kStartSittingPopup) {
                // The choices begin at the popup's third item, so item 3 is choice 1 and item 6 is
                // choice 4. Items 1 and 2 give -1 and 0, which DoStartSittingChoice ignores.
                DoStartSittingChoice(short(item - 2));
            } else if (identifier == kPreviewImagesPopup) {
                DoPreviewImagesChoice(short(item - 2));
            } else if (item == 3 || item == 4) {
                // Items 3 and 4 scroll the same way as the buttons and differ only in the flag:
                // item 3 goes to the end, as Shift does. Item 5 asks for an image to jump to.
                ScrollTo(identifier == kFirstPopup ? fourCC("frst") : fourCC("last"), item == 3);
            } else if (item == 5) {
                JumpToImage();
            }
        }
        return;
    case fourCC("jump"):
        JumpToImage();
        return;
    case fourCC("adfl"):
        AddFiles();
        return;
    case kImagePopup:
        // The popup and the picture are neighbours in one slot, so the way to the image number
        // goes up to the slot and down again to its picture view. The mark box below is handled
        // the same way.
        if (auto* popup = dynamic_cast<TPopup*>(source); popup && view->GetSuperView())
            if (auto* picture = findSubViewAs<TThumbnailView>(*view->GetSuperView(), kPicture)) {
                const short item = popup->GetChosenItem();
                popup->SetChosenItem(1);
                ChooseImageItem(*picture, item);
            }
        return;
    case kMarkBox:
        if (const auto* box = dynamic_cast<const TCheckBox*>(view); box && view->GetSuperView())
            if (auto* picture = findSubViewAs<TThumbnailView>(*view->GetSuperView(), kPicture))
                if (TImageFileObject* image = imageAt(fWatchedList, picture->GetThumbnailNumber())) {
                    // The image is changed before the notice is sent, so whoever reacts to it
                    // reads the new mark.
                    image->MarkImage(box->IsOn());
                    fWatchedList->Changed(cImageStateChanged, image);
                }
        return;
    default:
        break;
    }
    TTopBarWindow::DoEvent(eventNumber, source);
}

void TThumbnailStripWindow::ChooseImageItem(TThumbnailView& picture, short item) {
    const long number = picture.GetThumbnailNumber();
    // Those that take the image out of the list run once the menu's event is over: the slot may
    // be renumbered or go with it.
    switch (item) {
    case kImageItemRemove:
        postViewMenuCommand(&picture, kRemoveImageCommand, kRemovalDelay);
        return;
    case kImageItemTrash:
        postViewMenuCommand(&picture, kTrashImageCommand, kRemovalDelay);
        return;
    case kImageItemDelete:
        postViewMenuCommand(&picture, kDeleteImageCommand, kRemovalDelay);
        return;
    default:
        break;
    }
    // Item 1 is the popup's resting item and does nothing. The commands shared with sittings get
    // the first try, and only what they do not take is looked at below.
    if (item <= 1 || chooseImageItemOfSitting(item, number))
        return;
    switch (item) {
    case kImageItemRotate90:
        picture.DoMenuCommand(cRotate90);
        break;
    case kImageItemRotate180:
        picture.DoMenuCommand(cRotate180);
        break;
    case kImageItemRotate270:
        picture.DoMenuCommand(cRotate270);
        break;
    case kImageItemDefaultRotation:
        picture.DoMenuCommand(cRotateToDefault);
        break;
    case kImageItemFullScreen:
        picture.DoMenuCommand(cFullScreenPreview);
        break;
    case kImageItemFullScreenAtFileSize:
        picture.DoMenuCommand(cHighResolutionFullScreen);
        break;
    case kImageItemOneToOne:
        picture.DoMenuCommand(kOneToOneCommand);
        break;
    case kShowInReviewItem:
        announceShown(fWatchedList, imageAt(fWatchedList, number));
        break;
    case kReadAgainItem:
        // The picture in memory must be forgotten first; LoadPictures would otherwise find it by
        // its key and never open the file.
        if (TImageFileObject* image = imageAt(fWatchedList, number)) {
            // Read from its file again (the cache file is checked against the file's dates).
            ForgetPicture(image);
            LoadPictures();
        }
        break;
    default:
        break;
    }
}

void TThumbnailStripWindow::JumpToImage() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    tJumpLookups lookups;
    lookups.bySpecialNumber = [handler](SInt32 special) { return long(handler->FindImageSpecialNumber(special)); };
    lookups.byName = [handler](const std::string& name) { return long(handler->FindImageName(Str255(name))); };
    const long target = askJumpTarget(lookups);
    // Zero ends quietly and a negative answer beeps. A number past the last image is passed on,
    // and JumpTo beeps if no page holds it.
    if (target == 0)
        return;
    if (target < 1)
        SysBeep(1);
    else
        JumpTo(target);
}

void TThumbnailStripWindow::AddFiles() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    // The settings hold the choice numbers themselves, counted from 1, so unlike the popup items
    // nothing is subtracted here.
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    if (handler->IsStartSitting())
        DoStartSittingChoice(prefs.startSittingChoice);
    else
        DoPreviewImagesChoice(prefs.previewImagesChoice);
}

namespace {

// The card read again (choice 3 of the start-sitting action). With the camera of a file source
// found in a running sitting, the camera side finishes with the card (its seventh function), the
// card is cleaned up and the new files are looked for. Otherwise the list is emptied and, but for
// the tethered Kodak, a sitting without card starts again; school photography then asks for the
// next student.
void readTheCardAgain(TVORNFileHandler& handler) {
    const tInputPrefs& input = *getMyInputPrefs();
    MSittingStartHooks* camera = getSittingStartHooks();
    // All four conditions must hold for this way, which keeps the list and adds to it. If any
    // fails, the list is emptied below.
    if (input.sourceKind == kFileSourceKind && handler.IsStartSitting() && camera && camera->FindCamera() == 0) {
        (void)camera->ProcessFunction7();
        getSittingFolders().DeletePCCardAndUnmount();
        (void)handler.Check4NewFiles();
        return;
    }
    handler.RemoveMarkedImages(cRemoveAllImages);
    if (input.inputType == kInputTypeKodakTethered) {
        SysBeep(1);
        return;
    }
    if (input.usePCCard == 0) {
        if (auto* cardInput = dynamic_cast<TDummyCameraHandler*>(&handler))
            cardInput->ClearDummyFileList();
        (void)StartDirectConnectWithoutCard();
        if (!IsSchoolPhotographyMode()) {
            // The handler is asked for again because starting without a card may have put another
            // one in place of the one passed in. Outside school photography the work ends here.
            if (TVORNFileHandler* now = getCurrentInputHandler())
                (void)now->InvalidateFolderModDate(false);
            return;
        }
    }
    // Reached in school photography, and whenever a card is in use. The command is posted with a
    // delay and not run directly, so the choice being handled is finished before a new sitting
    // begins.
    if (TWindow* review = findWindowByIdentifier(kReviewWindow))
        postWindowMenuCommand(review, kNewSchoolSittingCommand, kCardReadAgainDelay);
}

} // namespace

void TThumbnailStripWindow::DoStartSittingChoice(short choice) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    switch (choice) {
    case 1:
        handler->AddFilesFromOtherFolder(true);
        break;
    case 2:
        (void)gotoSelectImageWindow();
        break;
    case 3:
        readTheCardAgain(*handler);
        break;
    case 4: {
        // The new card's images go into the sitting folder in use.
        const FSSpec sitting = handler->GetStartSittingFSSpec();
        (void)NewPCCardSitting(2);
        // The folder was copied before the new sitting was made, and it is given to the handler
        // that is current afterwards, which need not be the one it came from.
        if (TVORNFileHandler* now = getCurrentInputHandler())
            now->SetStartSittingFSSpec(sitting);
        break;
    }
    default:
        break;
    }
}

void TThumbnailStripWindow::DoPreviewImagesChoice(short choice) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    // The alert appears only if the settings ask for both removing and asking. Its second button
    // keeps the images; any other answer removes them, and in either case the adding goes on.
    if (prefs.removeImagesFirst != 0 && (prefs.askBeforeRemoving == 0 || Alert(kRemoveBeforeAddingAlert) != 2))
        handler->RemoveAllImages();
    switch (choice) {
    case 1:
        handler->AddFilesFromOtherFolder(false);
        break;
    case 2:
        handler->AddFilesFromFolderAndSubFolder(false);
        break;
    case 3:
        (void)gotoSelectImageWindow();
        break;
    default:
        break;
    }
    // A review window left without an image shows the first of those added.
    if (auto* review = dynamic_cast<TPreviewImageWindow*>(findWindowByIdentifier(kReviewWindow)))
        if (review->GetShownPosition() < 1)
            review->SetNumberOfFiles(short(std::min<long>(handler->GetNumberOfFiles(), 32767)));
}

// Returns null if the window cannot be made from its template, so the caller has to be ready to go
// on without a strip. Otherwise the caller owns the window, and letting go of it destroys the
// strip.
std::unique_ptr<TWindow> openThumbnailStrip() {
    std::unique_ptr<TWindow> strip;
    try {
        strip = NewTemplateWindow(kThumbnailStripViewID);
    } catch (const TFailure&) {
        return nullptr;
    }
    strip->Show(true);
    return strip;
}

// Has to run before the strip is opened, since the window and its slots are made from templates
// through these registered classes. The jump window's classes are registered along with them
// because JumpToImage needs that window.
void registerThumbnailStripViewClasses() {
    registerViewClass<TThumbnailStripWindow>("TThumbnailStripWindow");
    registerViewClass<TThumbnailView>("TThumbnailView");
    registerJumpToViewClasses();
}
