/*
 * Shows one image under a shift and zoom that the operator edits, and keeps those values with the
 * image and in its record. Shifts, zooms and resets end in EditsChanged, which drops the cached
 * composite and asks for a redraw; Draw then has Compose build a new one when none of the right
 * size is there. Compose also notes which part it showed and how large, and drags depend on that
 * to turn mouse distance into preview pixels. During a drag the record is not written and the
 * picture is only plainly scaled; SetDragging(false) makes up for both.
 */
#include "windows/review/OneUpPreviewView.h"

#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/OverlayView.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/ViewResources.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "windows/review/ShiftZoomPalette.h"
#include "settings/SettingsPasses.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr short kSmoothResample = 2;
constexpr short kMakeDefaultAlert = 1018;
constexpr short kMakeDefaultItem = 5;
constexpr CommandNumber kDragCommand = 1100;
const QColor kBackground(211, 211, 211);
constexpr const char* kShiftedTooFar = "Images might be shifted over too far; choose Adjust and Reset!";

// Rect is filled top, left, bottom, right, so the height goes in before the width.
Rect rectOf(QSize size) { return Rect{0, 0, SInt16(size.height()), SInt16(size.width())}; }
QRect qRectOf(Rect r) { return QRect(r.left, r.top, r.width(), r.height()); }

// Holds at the ends of the 16-bit range instead of wrapping: 40000 becomes 32767, where a bare
// cast would turn a far shift into one the other way.
SInt16 heldTo16(long value) { return SInt16(std::clamp<long>(value, -32768, 32767)); }

} // namespace

// A drag in the view: the picture follows the mouse from where it was at the press.
class TOneUpDragger : public TTracker {
public:
    TOneUpDragger(TOneUpPreviewView* view, QPoint anchor)
        : TTracker(kDragCommand, nullptr, false, false, view, anchor), fStart(view->GetShiftAndZoom().shift) {}

    // Each call works out the whole shift from the press instead of adding up steps, so rounding
    // does not build up. With 10 at the press and 30 pixels moved the target is 40; if the view
    // already stands at 35, ShiftBy gets 5.
    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint, QPoint next, bool) override {
        auto* view = dynamic_cast<TOneUpPreviewView*>(GetView());
        if (!view)
            return nullptr;
        // Set before the first shift, so that EditsChanged leaves the record alone while the mouse
        // moves.
        if (phase == trackPress)
            view->SetDragging(true);
        const Point moved = view->PreviewPixelsOf(next - anchor);
        const Point shift{heldTo16(long(fStart.v) + moved.v), heldTo16(long(fStart.h) + moved.h)};
        if (shift.v != view->fEdits.shift.v || shift.h != view->fEdits.shift.h)
            view->ShiftBy(Point{SInt16(shift.v - view->fEdits.shift.v), SInt16(shift.h - view->fEdits.shift.h)});
        // Comes after the last shift, because ending the drag writes the record and must find the
        // final position.
        if (phase == trackRelease)
            view->SetDragging(false);
        return this;
    }

private:
    Point fStart;
};

TOneUpPreviewView::TOneUpPreviewView() = default;

// The tool window lets the view go before any of it is taken down.
TOneUpPreviewView::~TOneUpPreviewView() { EndEditingAsViewGoes(); }

Str31 gMyCategory;
Str255 gMyName;

void TOneUpPreviewView::DoPostCreate() {
    TCameraPreviewView::DoPostCreate();
    // The arguments are the globals themselves, which the call assigns back unchanged; the effect
    // is that this view loads the graphic last chosen.
    SetGraphicsOffscreen(gMyCategory, gMyName);
}

void TOneUpPreviewView::SetGraphicsOffscreen(const Str31& category, const Str255& fileName) {
    gMyCategory = fGraphicCategory = category;
    gMyName = fGraphicName = fileName;
    // Empty names take the graphic away: the list's Clear.
    fGraphic.reset();
    if (!category.empty() && !fileName.empty())
        fGraphic.reset(getGraphicOnOffscreen(fileName, Str255(category.text()), true));
    // Compose paints the graphic into the composite, so a kept one would go on showing the old
    // graphic.
    fComposite = QImage();
    Invalidate();
}

TWindow* TOneUpPreviewView::ChangeGraphic() {
    if (!fGraphicsList)
        fGraphicsList = NewTemplateWindowOrNull(kOneUpGraphicsListViewID);
    if (!fGraphicsList)
        return nullptr;
    if (auto* list = findSubViewAs<TOneUpOverlayList>(*fGraphicsList, fourCC("smpc"))) {
        list->SetOwnerView(this);
        list->SetCurrentFile(std::string(fGraphicName.text()), std::string(fGraphicCategory.text()));
        // The list opens on the category from the preferences, while the current file is this
        // view's own graphic, so the two may name different categories.
        list->OpenOnCategory(std::string(getMySelectOverlayfolderPrefs()->defaultGraphicsCategory.text()));
    }
    fGraphicsList->Show(true);
    fGraphicsList->Select();
    return fGraphicsList.get();
}

TShiftZoomPalette* TOneUpPreviewView::OpenShiftAndZoomPalette() {
    if (!fPalette)
        fPalette = NewTemplateWindowOrNull(kShiftZoomPaletteViewID);
    // A window of another class stays in fPalette and is not built again, so later calls return
    // null too; a window that failed to build is tried again.
    auto* palette = dynamic_cast<TShiftZoomPalette*>(fPalette.get());
    if (!palette)
        return nullptr;
    palette->SetOwner(this);
    palette->Show(true);
    return palette;
}

Point TOneUpPreviewView::GetPreviewSize() const {
    const QSize size = offscreenSize(GetOffscreen());
    return Point{SInt16(size.height()), SInt16(size.width())};
}

short TOneUpPreviewView::GetResolution() const {
    const QSize size = offscreenSize(GetOffscreen());
    // Zero stands for no preview, and UpdateToolWindowSettings then leaves its values unscaled.
    return size.isEmpty() ? 0 : previewResolution(rectOf(size));
}

void TOneUpPreviewView::TakeFraming(const tImageProperties* record) {
    TCameraPreviewView::TakeFraming(record);
    // Cleared even when no record comes, or PreviewImage would frame this image with the values of
    // the one before.
    fRecord.reset();
    if (record)
        fRecord = *record;
}

bool TOneUpPreviewView::PreviewImage(TImageFileObject* image) {
    // The image being edited stays until the edit ends (the window ends it before it steps
    // away); the same image shown again (turned, its colour reset) is shown.
    if (IsEditing() && image != GetImage())
        return true;
    // Set directly, since SetDragging would also write the current edits into a record before the
    // new picture is in.
    fDragging = false;
    if (!TCameraPreviewView::PreviewImage(image))
        return false;
    // A show asked for while the picture was decoded took the view over.
    if (GetImage() != image)
        return true;
    // The composite of the picture shown before is not this picture's: a draw while the new one
    // was decoded made it of the old one.
    fComposite = QImage();
    // Compose recognises its converted picture by the offscreen's address alone, and a new
    // offscreen may get an old address, so the copy is dropped here.
    fPreviewPicture = QImage();
    fPreviewPictureOf = nullptr;
    const QSize size = offscreenSize(GetOffscreen());
    // The framing the picture keeps, else its record's, else the preview settings' defaults.
    std::optional<tImageFraming> kept = image ? image->GetFraming() : std::nullopt;
    // The record counts only when the image itself keeps no framing, as the image may hold newer
    // values than the record.
    if (!kept && fRecord)
        kept = tImageFraming{fRecord->shift, fRecord->zoom, fRecord->previewSize};
    if (kept) {
        fEdits = tShiftAndZoom{kept->shift, kept->zoom};
        // Kept in pixels of the preview they were made on: carried over to this one's size.
        const SInt16 madeOn = kept->previewSize.h;
        // Only the widths are compared. A shift of 30 and a zoom of 12 made on a preview 600 wide
        // become 45 and 18 on one 900 wide. Without a known width the values are taken as they
        // are.
        if (madeOn > 0 && !size.isEmpty() && madeOn != size.width()) {
            const double scale = double(size.width()) / double(madeOn);
            const auto scaled = [scale](SInt16 value) { return heldTo16(std::lround(value * scale)); };
            fEdits = tShiftAndZoom{Point{scaled(fEdits.shift.v), scaled(fEdits.shift.h)}, scaled(fEdits.zoom)};
        }
    } else {
        const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
        fEdits = scaledDefaults(tShiftAndZoom{prefs.defaultOffset, prefs.defaultZoom}, prefs.defaultOffsetResolution,
                                GetResolution());
    }
    // What the view shows the picture with is what prints it.
    KeepFramingWithImage();
    Invalidate();
    return true;
}

// Does nothing without an offscreen, because the shift and zoom mean nothing without the preview
// size that is kept beside them.
void TOneUpPreviewView::KeepFramingWithImage() {
    if (TImageFileObject* image = ShownImage(); image && GetOffscreen())
        image->KeepFraming(tImageFraming{fEdits.shift, fEdits.zoom, GetPreviewSize()});
}

// With 400 preview pixels shown across 800 device pixels at a ratio of 2, one view point covers 2
// * 400 / 800 = 1 preview pixel. Before the first composite the widths are 0 and so is the result,
// which makes a drag move nothing instead of dividing by zero.
double TOneUpPreviewView::PreviewPixelsPerPoint() const {
    // Preview pixels per device pixel of the shown part, times device pixels per view point.
    if (fShownDestination.width() < 1 || fShownSource.width() < 1)
        return 0;
    return fShownRatio * double(fShownSource.width()) / double(fShownDestination.width());
}

Point TOneUpPreviewView::PreviewPixelsOf(QPoint viewDistance) const {
    const double scale = PreviewPixelsPerPoint();
    // Point takes the vertical part first. At half a preview pixel per point, 15 points give 7.5,
    // which rounds to 8.
    return Point{heldTo16(std::lround(viewDistance.y() * scale)), heldTo16(std::lround(viewDistance.x() * scale))};
}

// A nudge is measured by the preview's resolution and not by the scale of the view, so resizing
// the window does not change how far it moves the picture.
void TOneUpPreviewView::OffsetRect(Point points) {
    const short resolution = GetResolution();
    ShiftBy(Point{previewPixels(points.v, resolution), previewPixels(points.h, resolution)});
}

void TOneUpPreviewView::ShiftBy(Point pixels) {
    if (!GetOffscreen() || (pixels.v == 0 && pixels.h == 0))
        return;
    // The sum is made in long and then held, as two 16-bit values can add up to more than 16 bits.
    fEdits.shift.v = heldTo16(long(fEdits.shift.v) + pixels.v);
    fEdits.shift.h = heldTo16(long(fEdits.shift.h) + pixels.h);
    EditsChanged();
}

void TOneUpPreviewView::Zoom(bool in) {
    if (!GetOffscreen())
        return;
    const short step = zoomStep(GetResolution());
    fEdits.zoom = heldTo16(long(fEdits.zoom) + (in ? step : -step));
    EditsChanged();
}

void TOneUpPreviewView::Reset() {
    if (!GetOffscreen())
        return;
    // The zeros are kept like any other edit, so the image does not fall back to the preferences'
    // defaults when it is shown again.
    fEdits = {};
    EditsChanged();
}

void TOneUpPreviewView::SetDragging(bool dragging) {
    // A repeated call with the same state neither saves nor redraws.
    if (dragging == fDragging)
        return;
    // Starting a drag leaves the resampled composite in place; the first shift drops it, and the
    // next draw makes the plain copy.
    fDragging = dragging;
    if (!dragging) {
        // The resampled composite, and the record, once the drag or the held button ends.
        fComposite = QImage();
        (void)SaveAllSettingsToImage();
        Invalidate();
    }
}

void TOneUpPreviewView::ColourChanged() { EditsChanged(); }

void TOneUpPreviewView::FramingChanged() { EditsChanged(); }

// The common end of the edits. The image is given its framing even during a drag, while the file
// write waits for the end, so that not every mouse step writes to disk.
void TOneUpPreviewView::EditsChanged() {
    fComposite = QImage();
    KeepFramingWithImage();
    if (auto* palette = dynamic_cast<TShiftZoomPalette*>(fPalette.get()))
        palette->ShowValues();
    UpdateToolWindowSettings();
    if (!fDragging)
        (void)SaveAllSettingsToImage();
    Invalidate();
}

bool TOneUpPreviewView::SaveAllSettingsToImage() {
    const TImageFileObject* image = GetImage();
    if (!image || !keepsImageProperties())
        return false;
    // Starts from the record already known, so fields that are not set below keep their values.
    tImageProperties record = fRecord.value_or(tImageProperties{});
    record.shift = fEdits.shift;
    record.zoom = fEdits.zoom;
    record.rotation = image->GetRotation();
    const tCropMarkSettings& marks = GetCropMarks();
    record.cropMode = marks.kind;
    record.cropRatio1 = float(marks.ratioA);
    record.cropRatio2 = float(marks.ratioB);
    record.cropPosition = marks.placement;
    record.colorAdjust = GetColorAdjust();
    record.previewSize = GetPreviewSize();
    if (savePropertiesToFile(image->GetFileSpec(), &record) != noErr)
        return false;
    // Updated only after the write succeeded, so a failed save does not leave values here that the
    // file lacks.
    fRecord = record;
    return true;
}

void TOneUpPreviewView::ApplyShiftAndZoomToAll() {
    ApplyToMany(false, [this, size = GetPreviewSize()](tImageProperties& record) {
        record.shift = fEdits.shift;
        record.zoom = fEdits.zoom;
        // The size goes along because PreviewImage needs it to carry the shift and zoom over to a
        // preview of another width.
        record.previewSize = size;
    });
}

void TOneUpPreviewView::ApplyColourToMany(bool markedOnly) {
    ApplyToMany(markedOnly, [colour = GetColorAdjust()](tImageProperties& record) { record.colorAdjust = colour; });
}

// Requires a shown picture, since the values handed out are those of this view. Each image's own
// record is loaded, changed by `take` and written back, so what `take` leaves alone stays as that
// image had it.
void TOneUpPreviewView::ApplyToMany(bool markedOnly, const std::function<void(tImageProperties&)>& take) {
    TImageFileList* list = GetWatchedList();
    if (!list || !GetOffscreen() || !keepsImageProperties())
        return;
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    // List positions run from 1 up to and including the size.
    for (long position = 1; position <= list->GetSize(); ++position) {
        TImageFileObject* image = list->At(position);
        if (!image || (markedOnly && !image->IsImageMarked()))
            continue;
        const FSSpec file = image->GetFileSpec();
        tImageProperties record;
        // Without a readable record, a new one gets the image's rotation and the preferences' crop
        // settings, and is validated before `take` adds its values.
        if (!loadPropertiesFromFile(file, &record)) {
            record.rotation = image->GetRotation();
            record.cropMode = prefs.cropMarkMode;
            record.cropRatio1 = float(prefs.cropRatioWidth);
            record.cropRatio2 = float(prefs.cropRatioHeight);
            record.cropPosition = prefs.cropPosition;
            validateProperties(&record);
        }
        take(record);
        (void)savePropertiesToFile(file, &record);
        // The pictures keep what their records were given.
        image->KeepFraming(tImageFraming{record.shift, record.zoom, record.previewSize});
        image->SetColorAdjustValue(&record.colorAdjust);
        // Without this the next save of the shown image would start from the older record and
        // write its values back.
        if (image == GetImage())
            fRecord = record;
    }
}

void TOneUpPreviewView::UpdateToolWindowSettings() {
    TWindow* tools = BoundToolWindow();
    if (!tools)
        return;
    const short defaults = getMyPreviewPrefs()->defaultOffsetResolution, resolution = GetResolution();
    // Integer arithmetic that cuts towards zero: with defaults made at 72 and a preview at 144, a
    // shift of 51 is shown as 25. If either resolution is 0 the value is shown unchanged, which
    // also avoids a division by zero.
    const auto shown = [defaults, resolution](SInt16 value) {
        return defaults > 0 && resolution > 0 && defaults != resolution
                   ? heldTo16(long(value) * defaults / resolution)
                   : value;
    };
    showToolWindowValues(*tools, Point{shown(fEdits.shift.v), shown(fEdits.shift.h)}, shown(fEdits.zoom),
                         GetColorAdjust(), true);
}

void TOneUpPreviewView::SetSettingsAsDefault() {
    if (!GetOffscreen() || Alert(kMakeDefaultAlert) != kMakeDefaultItem)
        return;
    tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    prefs.defaultOffset = fEdits.shift;
    prefs.defaultZoom = fEdits.zoom;
    // Stored with the offset and zoom because PreviewImage scales the defaults from this
    // resolution; the tool window's readouts are measured in it as well.
    prefs.defaultOffsetResolution = GetResolution();
    prefs.defaultColorAdjust = GetColorAdjust();
    SavePreferences();
}

// Builds the composite in device pixels, in the order background, picture, graphic, crop frame, so
// that each lies over the one before.
void TOneUpPreviewView::Compose(QSize device, qreal ratio) {
    GWorldPtr preview = GetOffscreen();
    const QSize size = offscreenSize(preview);
    const tOneUpPlacement placed = placeOneUp(rectOf(size), rectOf(device), GetCropMarks(), fEdits);
    // Noted even when the placement is empty, as Draw needs the flag for its message and the drag
    // needs the rectangles.
    fShownCropArea = placed.cropArea;
    fShownSource = placed.source;
    fShownDestination = placed.destination;
    fShownRatio = ratio;
    fShiftedTooFar = placed.empty;
    fComposite = QImage(device, QImage::Format_RGB32);
    fComposite.fill(kBackground);
    QPainter painter(&fComposite);
    if (!placed.empty) {
        const QRect destination = qRectOf(placed.destination), source = qRectOf(placed.source);
        if (fDragging) {
            // The conversion is made once per offscreen and reused for the following steps of the
            // drag.
            if (fPreviewPictureOf != preview) {
                fPreviewPicture = offscreenToImage(preview);
                fPreviewPictureOf = preview;
            }
            painter.drawImage(destination, fPreviewPicture, source);
        } else {
            const Rect bounds = rectOf(destination.size());
            // The temporary offscreen has exactly the destination's size and is freed at the end
            // of this block. If it cannot be made or the resampling fails, the background stays
            // visible there and the composite is not counted.
            vorn::tOwnedOffscreen part(myNewGWorld(&bounds));
            if (part &&
                betterResizeGworldToGworld(preview, placed.source, part.get(), bounds, kSmoothResample, false)) {
                painter.drawImage(destination.topLeft(), offscreenToImage(part.get()));
                ++fResampledComposites;
            }
        }
    }
    if (fGraphic && !placed.empty)
        painter.drawImage(qRectOf(placed.cropArea), vorn::overlayPicture(fGraphic.get(), true));
    if (GetCropMarks().kind != kCropMarkOff) {
        painter.setPen(GetCropMarkColor());
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one column and one row beyond the rectangle's size, so a frame for
        // 100 pixels is drawn with 99 to stay inside the crop area.
        painter.drawRect(qRectOf(placed.cropArea).adjusted(0, 0, -1, -1));
    }
}

void TOneUpPreviewView::Draw(QPainter& painter, const QRect&) {
    if (!GetOffscreen()) {
        DrawEmpty(painter);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A view of 400 by 300 points at a ratio of 2 gets a composite of 800 by 600 pixels.
    const QSize device = (QSizeF(GetSize()) * ratio).toSize();
    if (device.isEmpty())
        return;
    // The size test also catches a resized view and a move to a screen with another pixel ratio.
    if (fComposite.isNull() || fComposite.size() != device)
        Compose(device, ratio);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(GetSize())), fComposite);
    // Drawn over the composite and not into it; save and restore keep the caller's pen.
    if (fShiftedTooFar) {
        painter.save();
        painter.setPen(Qt::black);
        painter.drawText(GetExtent().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, kShiftedTooFar);
        painter.restore();
    }
}

void TOneUpPreviewView::DoMouseCommand(const tMouseDown& mouse) {
    // Until Edit the view answers the mouse as every preview view does.
    if (!IsEditing() || mouse.secondaryButton || (mouse.modifiers & ~alphaLock) == controlKey) {
        // Caps Lock is masked out, so a Control click still counts with it on. Control together
        // with another modifier does not match and is handled as an edit below.
        TCameraPreviewView::DoMouseCommand(mouse);
        return;
    }
    if (!GetOffscreen())
        return;
    if (mouse.clickCount > 1) {
        Zoom((mouse.modifiers & optionKey) == 0);
        return;
    }
    // The dragger reads the view's shift when it is built, so it has to be made at the press.
    if (gApplication)
        gApplication->PostCommand(new TOneUpDragger(this, mouse.where));
}
