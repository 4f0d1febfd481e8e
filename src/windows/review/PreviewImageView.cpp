/*
 * Shows one image of the sitting, with its colour adjustment and crop marks, and answers the mouse
 * and the popup over it. PreviewImage is the way in: it finds the picture in a cache, among those
 * decoded ahead or by decoding it off the event thread, and then replaces picture, framing and
 * colour together. The unadjusted picture is kept in fOriginal, and each colour change is worked
 * out from it again. Decoding lets events through, so the view may be destroyed or asked for
 * another image meanwhile; fAlive and fRequested tell which happened.
 */
#include "windows/review/PreviewImageView.h"

#include "windows/review/CameraPreviewView.h"
#include "windows/review/OneUpPreviewView.h"
#include "windows/review/PreviewColourWindow.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/RGBValuesUnderMouse.h"
#include "windows/review/ShiftZoomPalette.h"

#include "windows/droppage/ChromaKeyToolWindow.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/PostedCommands.h"
#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "windows/preferences/output/CropMarkWindow.h"
#include "review/ImagePopupCommands.h"
#include "review/PreviewPicture.h"
#include "review/ReviewCommands.h"
#include "review/ReviewModes.h"
#include "review/ReviewPicture.h"
#include "settings/SettingsPasses.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/KeptImageAdjustments.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/VORNFileHandler.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

constexpr short kSmoothResample = 2;
constexpr OSType kFileLabel = fourCC("file");
constexpr OSType kImagePopup = fourCC("pop9");
constexpr OSType kSteppedPicture = fourCC("cpic");
const QColor kPlaceholderBackground(64, 64, 64);
const QColor kPlaceholderText(230, 230, 230);

// Rect takes top, left, bottom, right, so a size of 800 by 600 becomes {0, 0, 600, 800}.
Rect rectOf(QSize size) { return Rect{0, 0, SInt16(size.height()), SInt16(size.width())}; }

QColor colourOf(const RGBColor& colour) { return QColor(colour.red >> 8, colour.green >> 8, colour.blue >> 8); }
// Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535, and 128 becomes 32896,
// which colourOf shifts back to 128. An 8-bit colour therefore survives the round trip, while a
// 16-bit one keeps only its high byte.
RGBColor rgbOf(QColor colour) {
    return RGBColor{UInt16(colour.red() * 257), UInt16(colour.green() * 257), UInt16(colour.blue() * 257)};
}

tCropMarkSettings settingsMarks() {
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    return tCropMarkSettings{prefs.cropMarkMode, prefs.cropRatioWidth, prefs.cropRatioHeight, prefs.cropPosition};
}

} // namespace

// The list tells this small object of its changes, and it passes them to the view. It holds a
// plain reference, so it must not outlive the view, and the view's destructor takes it off the
// list.
class TPreviewImageView::CListWatch : public MDependent_AC {
public:
    explicit CListWatch(TPreviewImageView& view) : fView(view) {}
    void DoUpdate(long change, MDependable_AC*, void* object) override { fView.ListChanged(change, object); }

private:
    TPreviewImageView& fView;
};

// Marks and colour start from the preferences; an image with a record of its own replaces the
// marks in TakeFraming.
TPreviewImageView::TPreviewImageView()
    : fMarks(settingsMarks()), fCropMarkColor(colourOf(getMyPreviewPrefs()->cropMarkColor)) {}

// The flag goes down first, so that a PreviewImage still waiting for its decode returns without
// touching the view. Editing ends next, and the watch leaves the list before it is freed, as the
// list would otherwise notify an object that is gone.
TPreviewImageView::~TPreviewImageView() {
    *fAlive = false;
    EndEditingAsViewGoes();
    if (fWatchedList && fListWatch)
        fWatchedList->RemoveDependent(fListWatch.get());
}

// The list is taken once, from the handler current at this moment. Without a handler there is
// none, and then nothing is decoded ahead and Rotate does nothing.
void TPreviewImageView::DoPostCreate() {
    TOffscreenPicture::DoPostCreate();
    // Only the view of the image stepped through looks ahead; the pair shows marked images.
    if (GetIdentifier() == kSteppedPicture)
        fPrefetch = std::make_unique<CReviewPrefetch>();
    // The popup is only a menu: it is never shown over the picture.
    if (TPopup* popup = findPopupIn(*this, kImagePopup))
        popup->Show(false);
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        fWatchedList = handler->GetFileList();
    if (fWatchedList) {
        fListWatch = std::make_unique<CListWatch>(*this);
        fWatchedList->AddDependent(fListWatch.get());
    }
}

// Only a choice by hand is remembered. PreviewImage reads it at the next completed show and clears
// it.
void TPreviewImageView::ListChanged(long change, void*) {
    if (change == cImageChosenByHand)
        fLastChange = change;
}

// Gives the widget's size in device pixels, height first: 500 by 400 at ratio 2 becomes Point{800,
// 1000}. Until the widget has a size, 600 high by 800 wide stands in. Pictures decoded ahead are
// keyed with this room, so a resized view does not match the earlier ones.
Point TPreviewImageView::DeviceRoom() const {
    Point room{600, 800};
    if (const QWidget* widget = widgetOf(*this); widget && widget->width() > 0 && widget->height() > 0) {
        const qreal ratio = widget->devicePixelRatioF();
        room = Point{SInt16(std::min(32767.0, widget->height() * ratio)),
                     SInt16(std::min(32767.0, widget->width() * ratio))};
    }
    return room;
}

// False means the view was destroyed during the decode, and the caller must not touch it again.
// True covers the rest: a picture shown, an unreadable file, a cleared view, or a show overtaken
// by a later one.
bool TPreviewImageView::PreviewImage(TImageFileObject* image) {
    fRequested = image;
    if (!image) {
        // The image is cleared before TakeFraming, which would otherwise take its colour from the
        // image that is leaving.
        fImage = nullptr;
        fUnreadableName.clear();
        DisposeOffscreen();
        fOriginal.reset();
        PreviewChanged();
        TakeFraming(nullptr);
        Invalidate();
        return true;
    }
    // Nothing of the picture shown changes until the new one is ready: a draw meanwhile shows the
    // old picture with its own framing, never an empty view.
    const FSSpec file = image->GetFileSpec();
    tImageProperties record;
    const bool hasRecord = loadPropertiesFromFile(file, &record);
    const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
    const Point room = DeviceRoom();
    // The colour in the file's record wins; the image object's own value is used only when there
    // is no record.
    myImageColorAdjustInfo colour;
    if (hasRecord)
        colour = record.colorAdjust;
    else
        image->GetColorAdjustValue(&colour);
    const vorn::tImageAdjustments fine = keptImageAdjustments(file);
    // Without a key the picture can neither be looked up among those decoded ahead nor be offered
    // to them, and it is simply decoded.
    const std::optional<tPrefetchKey> key = reviewPictureKey(file, rotation, room);
    // The current-image cache first, then the pictures decoded ahead.
    vorn::tOwnedOffscreen ready = cachedPreviewPicture(file, rotation);
    // A cached picture was read for a print, through the adjustment already.
    const vorn::tImageAdjustments readyFine = ready ? vorn::tImageAdjustments{} : fine;
    // TakeReady is asked here, ahead of the off-thread work, so that a finished neighbour is shown
    // without that wait.
    if (!ready && fPrefetch && key)
        ready = fPrefetch->TakeReady(*key);
    tPreviewPictures pictures;
    if (ready) {
        pictures = finishPreviewPicture(std::move(ready), file, rotation, room, colour, readyFine);
    } else {
        const std::shared_ptr<bool> alive = fAlive;
        CReviewPrefetch* prefetch = fPrefetch.get();
        vorn::runOffEventThread([&] {
            // A neighbour's decode under way is waited for rather than done twice.
            vorn::tOwnedOffscreen decoded = prefetch && key ? prefetch->Take(*key) : nullptr;
            if (!decoded) {
                decoded = loadReviewPicture(file, rotation, room);
                // A picture decoded here is offered before finishPreviewPicture takes it, so what
                // is kept for a step back is the picture as decoded, without this show's colour.
                if (prefetch && key)
                    prefetch->Offer(*key, decoded.get());
            }
            pictures = finishPreviewPicture(std::move(decoded), file, rotation, room, colour, fine);
        });
        // Nothing of the view may be read before this test, not even fRequested.
        if (!*alive)
            return false;
    }
    // A show asked for meanwhile took the view over.
    if (fRequested != image)
        return true;
    // The image is set before TakeFraming, which asks it for the colour when there is no record.
    fImage = image;
    fUnreadableName.clear();
    TakeFraming(hasRecord ? &record : nullptr);
    fOriginal.reset();
    // Without an adjusted copy the view draws fOriginal itself, shared and not duplicated. When no
    // picture came at all, the file's name is kept for DrawEmpty to show.
    if (pictures.original) {
        fOriginal = tSharedOffscreen(std::move(pictures.original));
        if (pictures.adjusted)
            SetOffscreen(std::move(pictures.adjusted));
        else
            SetOffscreen(fOriginal);
    } else {
        DisposeOffscreen();
        fUnreadableName = image->GetFileName().toUtf8();
    }
    PreviewChanged();
    PrefetchNeighbours(image, key);
    // An image picked by hand (a thumbnail clicked or dropped) may open at full screen; only
    // the show that followed the pick does.
    const bool picked = fLastChange == cImageChosenByHand;
    // Cleared at each show that gets this far, so one pick opens the full screen once at most and
    // later steps through the list do not.
    fLastChange = 0;
    // The command is posted and not called directly, so that this show is finished before the
    // full-screen preview begins.
    if (picked && GetOffscreen() && getMyPreviewPrefs()->zoomAfterSelecting != 0)
        postWindowMenuCommand(GetWindow(), getMyPreviewPrefs()->zoomToFullResolution != 0 ? cHighResolutionFullScreen
                                                                                          : cFullScreenPreview);
    Invalidate();
    return true;
}

// Wishes are listed in order of need and handed over together. Going from 4 to 5 asks for 5, 6, 7
// and 4; going back from 6 to 5 asks for 5, 4, 3 and 6.
void TPreviewImageView::PrefetchNeighbours(TImageFileObject* image, const std::optional<tPrefetchKey>& shown) {
    if (!fPrefetch || !fWatchedList)
        return;
    const long position = fWatchedList->GetIdentityItemNo(image);
    if (position < 1)
        return;
    // The direction of travel: back when the image stands before the one shown last.
    const long step = position < fShownPosition ? -1 : 1;
    fShownPosition = position;
    const Point room = DeviceRoom();
    std::vector<tPrefetchKey> wished;
    // The image shown stays, for a step back; then the two ahead, then the one behind.
    if (shown)
        wished.push_back(*shown);
    for (const long at : {position + step, position + 2 * step, position - step}) {
        // Positions run from 1 to the list's size, and those outside are left out: on reaching 10
        // of 10 from 9, only 10 and 9 are asked for.
        const TImageFileObject* neighbour = at >= 1 && at <= fWatchedList->GetSize() ? fWatchedList->At(at) : nullptr;
        if (!neighbour)
            continue;
        const float rotation = neighbour->IsStaticImage() ? 0 : neighbour->GetRotation();
        if (std::optional<tPrefetchKey> key = reviewPictureKey(neighbour->GetFileSpec(), rotation, room))
            wished.push_back(std::move(*key));
    }
    fPrefetch->Want(std::move(wished));
}

// Without a record the marks come from the preferences, and the colour from fImage, or neutral
// when that is null. The callers must therefore have set fImage already.
void TPreviewImageView::TakeFraming(const tImageProperties* record) {
    if (!record) {
        fMarks = settingsMarks();
        fColorAdjust = {};
        if (fImage)
            fImage->GetColorAdjustValue(&fColorAdjust);
        return;
    }
    fMarks = tCropMarkSettings{record->cropMode, record->cropRatio1, record->cropRatio2, record->cropPosition};
    fColorAdjust = record->colorAdjust;
}

// The new colour is applied to fOriginal and not to the picture on show, so that moving a slider
// back and forth does not pile one adjustment on another. With no original, the colour is still
// kept with the image.
void TPreviewImageView::SetColorAdjustment(const myImageColorAdjustInfo& colour) {
    fColorAdjust = colour;
    // The picture keeps it: another view, a later show and every print take it from there.
    if (fImage)
        fImage->KeepColour(colour);
    if (!fOriginal)
        return;
    // When no adjusted copy is made, the original itself is shown.
    if (vorn::tOwnedOffscreen adjusted = adjustedPreviewCopy(fOriginal.get(), colour))
        SetOffscreen(std::move(adjusted));
    else
        SetOffscreen(fOriginal);
    PreviewChanged();
    ColourChanged();
    Invalidate();
}

TStaticText* TPreviewImageView::FindFileLabel() {
    // The label sits beside the view in its main view, or one level further out.
    TView* within = GetSuperView();
    // Two levels are searched, the parent and its parent; a label further out is not found and the
    // answer is null.
    for (int level = 0; within && level < 2; ++level, within = within->GetSuperView())
        if (auto* label = findSubViewAs<TStaticText>(*within, kFileLabel))
            return label;
    return nullptr;
}

// The filled picture must be dropped here. DrawFilled knows its source by address alone, and a new
// offscreen may be given the address of a freed one, so the old picture could pass for the new.
void TPreviewImageView::PreviewChanged() {
    OffscreenChanged();
    fFillPicture = QImage();
    fFillMadeFrom = nullptr;
    fFillSize = QSize();
}

void TPreviewImageView::SetResizeMode(short mode) {
    if (mode == fResizeMode)
        return;
    fResizeMode = mode;
    Invalidate();
}

// The title is set even when the marks are the same, but the redraw waits for a real change.
// Storing writes the ratio only for ratio marks, so that choosing another kind keeps the last
// ratio; the placement is stored by ChangeCropping.
void TPreviewImageView::SetCropping(const tCropMarkSettings& marks, bool store) {
    const bool changed = marks.kind != fMarks.kind || marks.ratioA != fMarks.ratioA || marks.ratioB != fMarks.ratioB ||
                         marks.placement != fMarks.placement;
    fMarks = marks;
    if (const std::optional<std::string> title = cropMarkTitle(marks))
        if (TWindow* window = GetWindow())
            window->SetTitle(*title);
    if (store) {
        tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
        prefs.cropMarkMode = marks.kind;
        if (marks.kind == kCropMarkRatio)
            prefs.cropRatioWidth = marks.ratioA, prefs.cropRatioHeight = marks.ratioB;
    }
    if (changed)
        Invalidate();
}

// The rectangle is in the picture's own pixels, not the view's; without a picture it is empty.
Rect TPreviewImageView::GetCropRect() const {
    const QSize size = offscreenSize(GetOffscreen());
    return size.isEmpty() ? Rect{} : previewCropRect(rectOf(size), fMarks);
}

// The dialog works on a copy of the preferences that carries this view's own marks and colour, so
// it opens with what is on screen, and cancelling leaves the preferences alone.
void TPreviewImageView::ChangeCropping() {
    tPreviewPrefStruct shown = *getMyPreviewPrefs();
    shown.cropMarkMode = fMarks.kind;
    shown.cropRatioWidth = fMarks.ratioA;
    shown.cropRatioHeight = fMarks.ratioB;
    shown.cropPosition = fMarks.placement;
    shown.cropMarkColor = rgbOf(fCropMarkColor);
    std::unique_ptr<TWindow> window;
    try {
        window = NewCropMarkWindow(shown);
    } catch (const TFailure&) {
        return;
    }
    const OSType answer = PoseModally(*window);
    tPreviewPrefStruct chosen = shown;
    // The answer is read out of the window before it is freed. Only then does the review window
    // take control back, whether or not the answer is used.
    const bool taken = takeCropMarkAnswer(*window, answer, chosen);
    window.reset();
    if (auto* review = dynamic_cast<TPreviewImageWindow*>(GetWindow()))
        review->RegainControl();
    if (!taken)
        return;
    tCropMarkSettings marks{chosen.cropMarkMode, chosen.cropRatioWidth, chosen.cropRatioHeight, chosen.cropPosition};
    // SavePreferences comes after the marks and the placement are in the preferences, so that both
    // are written.
    SetCropping(marks, true);
    getMyPreviewPrefs()->cropPosition = marks.placement;
    SetCropMarkColor(colourOf(chosen.cropMarkColor));
    SavePreferences();
    FramingChanged();
}

void TPreviewImageView::SetCropMarkColor(QColor colour) {
    fCropMarkColor = colour;
    Invalidate();
}

void TPreviewImageView::Draw(QPainter& painter, const QRect&) {
    // Emptied first, so that a draw without a frame does not leave the last one's rectangle
    // behind.
    fDrawnFrame = QRectF();
    if (!GetOffscreen()) {
        // Counts the draws made while an image has been asked for but no picture is there yet; a
        // view showing an unreadable file does not count.
        if (fRequested && fUnreadableName.empty())
            ++fBlankDraws;
        DrawEmpty(painter);
        return;
    }
    if (fResizeMode == kPreviewFill) {
        DrawFilled(painter);
        return;
    }
    const tPlacement placement = PlacePicture(painter);
    DrawPicture(painter, placement, true);
    DrawCropFrame(painter, placement);
}

// The frame is worked out in device pixels and divided by the ratio for the painter.
void TPreviewImageView::DrawCropFrame(QPainter& painter, const tPlacement& placement) {
    if (fMarks.kind == kCropMarkOff || placement.devicePixels.isEmpty())
        return;
    const Rect frame = cropFrameIn(rectOf(placement.devicePixels), GetCropRect(), fMarks.placement);
    if (frame.width() < 1 || frame.height() < 1)
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // One device pixel inside the frame's edges.
    fDrawnFrame = QRectF(placement.inView.topLeft() + QPointF(frame.left, frame.top) / ratio,
                         QSizeF(frame.width(), frame.height()) / ratio);
    painter.save();
    QPen pen(fCropMarkColor);
    // A cosmetic pen keeps its width in device pixels, whatever scale the painter has.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The inset of half a device pixel puts the line's centre in the middle of the outermost
    // pixels: at ratio 2 each edge moves in by 0.25.
    painter.drawRect(fDrawnFrame.adjusted(0.5 / ratio, 0.5 / ratio, -0.5 / ratio, -0.5 / ratio));
    painter.restore();
}

void TPreviewImageView::DrawFilled(QPainter& painter) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device = (QSizeF(GetSize()) * ratio).toSize();
    if (device.isEmpty())
        return;
    GWorldPtr preview = GetOffscreen();
    // The filled picture is made again only for another offscreen or another size, so repeated
    // draws just copy it.
    if (fFillMadeFrom != preview || fFillSize != device) {
        const QSize size = offscreenSize(preview);
        const Rect part = fillSourceRect(rectOf(size), rectOf(device), settingsMarks().placement);
        fFillPicture = QImage();
        // A part at least as large as the view both ways is scaled down by Qt; if either side is
        // smaller, it goes to the resampler below.
        if (part.width() >= device.width() && part.height() >= device.height()) {
            fFillPicture = offscreenToImage(preview)
                               .copy(part.left, part.top, part.width(), part.height())
                               .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            // Smaller than the view: the part is resampled up, into a picture of its own.
            const Rect bounds = rectOf(device);
            vorn::tOwnedOffscreen filled(myNewGWorld(&bounds));
            if (filled && betterResizeGworldToGworld(preview, part, filled.get(), bounds, kSmoothResample, false))
                fFillPicture = offscreenToImage(filled.get());
        }
        // Source and size are noted even when no picture came out, so that a failure is not tried
        // again at each draw.
        fFillMadeFrom = preview;
        fFillSize = device;
        fFillPicturesMade += !fFillPicture.isNull();
    }
    if (!fFillPicture.isNull())
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(device) / ratio), fFillPicture);
}

void TPreviewImageView::ConnectWidget() {
    TOffscreenPicture::ConnectWidget();
    watchHeldPresses(*this);
    if (QWidget* widget = widgetOf(*this))
        fValuesFollow = followMouseForRGBValues(*widget);
}

void TPreviewImageView::PopupHeld(QPoint where) {
    if (findPopupIn(*this, kImagePopup))
        (void)ShowPopupIfAvailable(this, GetIdentifier(), where);
}

void TPreviewImageView::DoMouseCommand(const tMouseDown& mouse) {
    if (mouse.secondaryButton)
        return; // the context menu event opens the popup
    // Caps Lock is masked out, so it does not get in the way. The rest must be Control alone:
    // Control with Shift is not taken as a request for the popup.
    if ((mouse.modifiers & ~alphaLock) == controlKey) {
        if (const QWidget* widget = widgetOf(*this))
            PopupHeld(widget->mapToGlobal(mouse.where));
        return;
    }
    // A double click opens the full screen. In the two-image mode, with the Option key, it opens
    // both images side by side.
    if (mouse.clickCount == 2 && GetOffscreen() && fImage) {
        auto* review = dynamic_cast<TPreviewImageWindow*>(GetWindow());
        const bool highRes = getMyPreviewPrefs()->zoomToFullResolution != 0;
        if (review && review->GetMode() == kTwoImagesReviewMode && (mouse.modifiers & optionKey) != 0)
            review->ShowTwoSideBySide(highRes);
        else if (review)
            review->ShowFullScreenPreview(highRes, fImage);
        return;
    }
    TOffscreenPicture::DoMouseCommand(mouse);
}

void TPreviewImageView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* popup = dynamic_cast<const TPopup*>(source);
    if (eventNumber == mPopupHit && popup && popup->GetIdentifier() == kImagePopup) {
        ChooseImageItem(popup->GetChosenItem());
        return;
    }
    TOffscreenPicture::DoEvent(eventNumber, source);
}

void TPreviewImageView::ChooseImageItem(short item) {
    if (item <= 1)
        return;
    // The position is -1 without an image or a list. The sitting's items are tried first, and the
    // switch sees only what chooseImageItemOfSitting did not take.
    const long position = fImage && fWatchedList ? fWatchedList->GetIdentityItemNo(fImage) : -1;
    if (chooseImageItemOfSitting(item, position)) {
        Invalidate();
        return;
    }
    auto* review = dynamic_cast<TPreviewImageWindow*>(GetWindow());
    switch (item) {
    case kImageItemRotate90:
        Rotate(cRotate90);
        break;
    case kImageItemRotate180:
        Rotate(cRotate180);
        break;
    case kImageItemRotate270:
        Rotate(cRotate270);
        break;
    case kImageItemDefaultRotation:
        Rotate(cRotateToDefault);
        break;
    case kImageItemFullScreen:
    case kImageItemFullScreenAtFileSize:
    case kImageItemOneToOne:
        // Three items share this call, and only the plain full-screen one leaves the size to the
        // preference; the other two ask for the file's own size.
        if (review && GetOffscreen())
            review->ShowFullScreenPreview(item != kImageItemFullScreen, fImage);
        break;
    case kImageItemSideBySide:
    case kImageItemSideBySideAlso:
        if (review)
            review->ShowTwoSideBySide(true);
        break;
    case kImageItemCropMarks:
        ChangeCropping();
        break;
    default:
        return;
    }
    Invalidate();
}

// An image that has left the list is not turned. The image is turned first and announced after, so
// that listeners find the new rotation.
void TPreviewImageView::Rotate(long command) {
    if (!fImage || !fWatchedList || fWatchedList->GetIdentityItemNo(fImage) < 1)
        return;
    fImage->Rotate(command);
    // The window shows the image again turned; the strip reads its thumbnail again.
    fWatchedList->Changed(cImageRotationChanged, fImage);
}

// Draws nothing until a file has proved unreadable, so a view still waiting for its picture shows
// no error.
void TPreviewImageView::DrawEmpty(QPainter& painter) {
    if (fUnreadableName.empty())
        return;
    const QRect extent = GetExtent();
    painter.save();
    painter.fillRect(extent, kPlaceholderBackground);
    // A picture frame crossed out, and the file's name under it.
    const int side = std::max(24, std::min(extent.width(), extent.height()) / 4);
    const QRect mark(extent.center().x() - side / 2, extent.center().y() - side, side, side * 3 / 4);
    QPen pen(kPlaceholderText);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(mark);
    painter.drawLine(mark.topLeft(), mark.bottomRight());
    painter.drawLine(mark.topRight(), mark.bottomLeft());
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    const QRect text(extent.left() + 10, mark.bottom() + 12, extent.width() - 20, 60);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString("Cannot read " + fUnreadableName));
    painter.restore();
}

// Also registers the classes of the windows these views open, so that one call is enough for the
// views and their tools.
void registerPreviewImageViewClasses() {
    registerViewClass<TPreviewImageView>("TPreviewImageView");
    registerViewClass<TCameraPreviewView>("TCameraPreviewView");
    registerViewClass<TOneUpPreviewView>("TOneUpPreviewView");
    registerShiftZoomPaletteClass();
    registerPreviewColourWindowClass();
    // Edit opens the chroma-key tool window.
    registerChromaKeyToolWindowClasses();
}
