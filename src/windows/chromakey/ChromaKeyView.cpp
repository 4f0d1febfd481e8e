/*
 * Runs the chroma key view: it holds a manager and three offscreens, shows them in pictures and
 * turns buttons and clicks into keying work. A new image goes through SetFGImagePtr or
 * SetBGImagePtr to the manager, and once both images are there the key is initialised or just
 * converted again. Refresh renders through fPreview, whose callbacks hand the result to
 * ShowOutput. Clicks climb from TKeyPicture to the view's DoMouseCommand, which maps them to image
 * pixels and acts by operation mode. OwnsImages separates a view with its own manager and images
 * from one that borrows them.
 */
#include "windows/chromakey/ChromaKeyView.h"

#include "windows/chromakey/KeyScreenPicture.h"
#include "windows/chromakey/KeyingCommands.h"
#include "imaging/ImageFileReading.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Balloons.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace {

constexpr OSType kOperationCluster = fourCC("clu1");
constexpr OSType kDisplayCluster = fourCC("clu2");
// Radio identifiers run on from the first, so a mode is the difference between two codes: 'rad3'
// less 'rad1' is mode 2, and 'radb' less 'rada' is display mode 1.
constexpr OSType kFirstOperationRadio = fourCC("rad1");
constexpr OSType kFirstDisplayRadio = fourCC("rada");
constexpr OSType kClusterText = fourCC("text");
constexpr short kOperationModeCount = 4;
constexpr short kDisplayModeCount = 2;
constexpr float kLeastZoom = 0.25f;
constexpr float kMostZoom = 16.0f;
constexpr short kImageFilePrompt = 7;

bool optionKeyFromKeyboard() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }

// A null world gives an empty rectangle, so sizeOf returns 0 by 0 and callers can test isEmpty()
// instead of the pointer.
Rect boundsOf(GWorldPtr world) {
    Rect bounds{};
    if (world)
        GetPortBounds(world, &bounds);
    return bounds;
}

QSize sizeOf(GWorldPtr world) {
    const Rect r = boundsOf(world);
    return QSize(r.right - r.left, r.bottom - r.top);
}

void setText(TView& view, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(view, identifier))
        label->SetText(text);
}

// Entry 1 to 4 names operation modes 0 to 3, entries 5 and 6 display modes 0 and 1.
std::string modeName(short mode, bool display) {
    const short count = display ? kDisplayModeCount : kOperationModeCount;
    if (mode < 0 || mode >= count)
        return "Unknown?";
    Str255 name;
    // Mode 1 gives entry 2 as an operation mode and 1 + 1 + 4 = 6 as a display mode.
    GetIndString(name, kKeyModeNames, short(mode + 1 + (display ? kOperationModeCount : 0)));
    return name.toUtf8();
}

// Closes a window after the event that asked for it (the command numbers 0 and 20 of the editor).
class TCloseKeyWindowCommand : public TCommand {
public:
    TCloseKeyWindowCommand(CommandNumber number, TWindow* window) : TCommand(number, window) {}
    void DoIt() override {
        if (auto* window = dynamic_cast<TWindow*>(GetContext()))
            window->Close();
    }
};

} // namespace

vorn::Installed<KeyViewEventHook> gKeyViewEventHook;
vorn::Installed<KeyFineTuneHook> gKeyFineTuneHook;
vorn::Installed<KeyViewModifierSource> gKeyViewOptionKeySource(optionKeyFromKeyboard);

QPoint tPictureMapping::ToImage(QPoint point) const {
    // A zoom of 0 or less counts as 1, which keeps the division defined. With origin (10, 20) and
    // zoom 2, the point (25, 31) gives 7.5 and 5.5, cut to the image pixel (7, 5).
    const float z = zoom > 0 ? zoom : 1.0f;
    return QPoint(int(float(point.x() - origin.x()) / z), int(float(point.y() - origin.y()) / z));
}

// ---- the pictures ----

void TKeyPicture::DoMouseCommand(const tMouseDown& mouse) {
    // The picture may lie several views deep, so the search climbs to the nearest key view.
    // Without one the click is dropped.
    for (TView* above = GetSuperView(); above; above = above->GetSuperView())
        if (auto* keyView = dynamic_cast<TChromaKeyView*>(above)) {
            keyView->DoMouseCommand(*this, mouse);
            return;
        }
}

std::unique_ptr<TOffscreenPicture> TKeyPicture::Clone() const {
    auto clone = std::make_unique<TKeyPicture>();
    CopyInto(*clone);
    return clone;
}

// An empty fPartScaled matches no size that Draw goes on to paint, so the next Draw makes its part
// afresh instead of copying from the old one.
void TKeyPicture::PictureDropped() {
    fPart = QImage();
    fPartRect = QRect();
    fPartScaled = QSize();
    fPixelsMade = 0;
}

// Paints from fPart, a kept piece of the scaled picture in device pixels. It works out which
// pixels are needed, makes those the kept piece lacks, then draws the piece back in view units.
void TKeyPicture::Draw(QPainter& painter, const QRect& area) {
    GWorldPtr world = GetOffscreen();
    const tPlacement placement = PlacePicture(painter);
    const QSize scaled = placement.devicePixels;
    // An enlargement that is not drawn as for printing is resampled by the base.
    if (!world || scaled.isEmpty() ||
        (!IsDrawingForPrinting() && (scaled.width() > sizeOf(world).width() || scaled.height() > sizeOf(world).height()))) {
        TOffscreenPicture::Draw(painter, area);
        return;
    }
    // Device pixels per view unit: a picture 200 device pixels wide shown 100 units wide gives 2.
    const qreal ratio = placement.inView.isEmpty() ? 1.0 : qreal(scaled.width()) / placement.inView.width();
    const QRect whole(QPoint(0, 0), scaled);
    // A view's rectangle as device pixels of the scaled picture.
    const auto inPicture = [&](const QRectF& r) {
        // At ratio 2 a rectangle 10 units right of the picture's left edge starts at pixel 20.
        // Rounding outward takes in pixels only partly covered, and the final intersection stops
        // that from passing the picture's edge.
        const QRectF local = r.intersected(placement.inView).translated(-placement.inView.topLeft());
        return QRectF(local.topLeft() * ratio, local.size() * ratio).toAlignedRect() & whole;
    };
    QRect needed = inPicture(QRectF(area));
    // On the screen only the part in sight is made, and kept, so that scrolling makes only what
    // comes into sight.
    QRect keep = needed;
    // Painting on another device skips this, and the kept piece is then just the area asked for.
    if (QWidget* widget = widgetOf(*this); widget && painter.device() == widget) {
        keep = inPicture(QRectF(widget->visibleRegion().boundingRect()));
        needed &= keep;
    }
    if (needed.isEmpty())
        return;
    // The kept piece serves only at the same scale and when it covers all that is needed;
    // otherwise a new one the size of keep is built.
    if (fPartScaled != scaled || !fPartRect.contains(needed)) {
        QImage made(keep.size(), QImage::Format_RGB32);
        if (made.isNull())
            return;
        // Starts as the whole new piece and loses what can be copied. If rows 0 to 99 were kept
        // and 20 to 119 are wanted, 80 rows are copied and only 20 made.
        QRegion missing(keep);
        if (fPartScaled == scaled && !fPartRect.isEmpty()) {
            const QRect shared = fPartRect & keep;
            if (!shared.isEmpty()) {
                // This painter ends with the block, before makeScreenPart writes into the same
                // image. Source mode copies the pixels without blending.
                QPainter copy(&made);
                copy.setCompositionMode(QPainter::CompositionMode_Source);
                copy.drawImage(shared.topLeft() - keep.topLeft(), fPart, shared.translated(-fPartRect.topLeft()));
                missing -= shared;
            }
        }
        for (const QRect& part : missing) {
            // A failure leaves before fPart is replaced, so the old piece still agrees with its
            // rectangle and scale.
            if (!vorn::makeScreenPart(world, scaled, part, made, part.topLeft() - keep.topLeft()))
                return;
            fPixelsMade += long(part.width()) * part.height();
        }
        // These three describe one piece and must change together, or a later Draw would copy
        // pixels from the wrong place.
        fPart = std::move(made);
        fPartRect = keep;
        fPartScaled = scaled;
    }
    const QRectF target(placement.inView.topLeft() + QPointF(needed.topLeft()) / ratio, QSizeF(needed.size()) / ratio);
    painter.drawImage(target, fPart, needed.translated(-fPartRect.topLeft()));
}

// ---- the key view ----

TChromaKeyView::TChromaKeyView() = default;

// The order matters: commands that know this view are forgotten and the tuning window is closed
// first, then the pictures let go, the worker stops, and only then are the manager and the
// offscreens freed.
TChromaKeyView::~TChromaKeyView() {
    forgetKeyCommandsOf(this);
    if (TWindow* tuning = findWindowByIdentifier(kColorTuningWindowID))
        tuning->Close();
    // The pictures go after this body: none may show an offscreen freed here.
    for (OSType id : {kCompositePicture, kForegroundPicture, kBackgroundPicture})
        if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, id))
            picture->DisposeOffscreen();
    // A worker keying into these offscreens lets go of them first.
    if (fMgr)
        fMgr->StopWorker();
    // An owned manager goes before the offscreens it was given, while one that is not owned has
    // only had its worker stopped.
    if (fOwnManager) {
        fOwnManager.reset();
        fMgr = nullptr;
    }
    myDisposeGWorld(fForeground);
    myDisposeGWorld(fBackground);
    myDisposeGWorld(fOutput);
}

// Lets go without disposing: the pictures drop what they show, then the pointers are set to null.
// The manager and offscreens stay with their owner.
void TChromaKeyView::ReleaseBorrowed() {
    for (OSType id : {kCompositePicture, kForegroundPicture, kBackgroundPicture})
        if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, id))
            picture->DisposeOffscreen();
    fForeground = fBackground = fOutput = nullptr;
    fMgr = nullptr;
    fPreview.Forget();
}

void TChromaKeyView::ForgetGoneOwner() {
    // A set pointer with a dead reference means the node has gone. A view that never had a node
    // has a null fOwnerImage and is left alone.
    if (fOwnerImage && !fOwnerRef) {
        forgetKeyCommandsOf(fOwnerImage);
        ReleaseBorrowed();
        fOwnerImage = nullptr;
    }
}

void TChromaKeyView::DoPostCreate() {
    TView::DoPostCreate();
    // A view that borrows its images gets no manager here, and InitializeModes does nothing while
    // fMgr is null.
    if (OwnsImages() && !fMgr) {
        fOwnManager = std::make_unique<TKeyerMgr2>();
        fMgr = fOwnManager.get();
    }
    InitializeBalloonBehavior();
    InitializeModes();
}

void TChromaKeyView::InitializeBalloonBehavior() {
    fBalloons.clear();
    auto add = [this](OSType id, short entry) {
        TView* button = FindSubView(id);
        if (!button || !button->GetWidgetObject())
            return;
        auto balloon = std::make_unique<TIconShowBalloonBehavior>(button, kKeyModeNames, entry, 9);
        // The button takes ownership in the next step, so fBalloons holds plain pointers that must
        // not be deleted through it.
        fBalloons.push_back(balloon.get());
        button->AddBehavior(std::move(balloon));
    };
    for (short mode = 0; mode < kOperationModeCount; ++mode)
        add(kFirstOperationRadio + mode, short(mode + 1));
    for (short mode = 0; mode < kDisplayModeCount; ++mode)
        add(kFirstDisplayRadio + mode, short(mode + 1 + kOperationModeCount));
}

void TChromaKeyView::InitializeModes() {
    if (!fMgr)
        return;
    fMgr->SetOperationMode(0);
    fMgr->SetDisplayMode(0);
    SetOperationMode(0);
    SetDisplayMode(fMgr->GetDisplayMode());
}

// Changes only the controls; telling the manager is up to the caller. A mode out of range leaves
// the radios as they were and shows "Unknown?".
void TChromaKeyView::SetOperationMode(short mode) {
    auto* cluster = findSubViewAs<TCluster>(*this, kOperationCluster);
    if (!cluster)
        return;
    if (mode >= 0 && mode < kOperationModeCount)
        cluster->SetChosen(kFirstOperationRadio + mode);
    setText(*cluster, kClusterText, modeName(mode, false));
}

void TChromaKeyView::SetDisplayMode(short mode) {
    auto* cluster = findSubViewAs<TCluster>(*this, kDisplayCluster);
    if (!cluster)
        return;
    if (mode >= 0 && mode < kDisplayModeCount)
        cluster->SetChosen(kFirstDisplayRadio + mode);
    setText(*cluster, kClusterText, modeName(mode, true));
    setText(*this, fourCC("txt1"), modeName(mode, true));
}

// Sets the manager as well as the controls, where SetDisplayMode sets the controls alone.
void TChromaKeyView::SwitchDisplayMode(short mode) {
    if (fMgr)
        fMgr->SetDisplayMode(mode);
    SetDisplayMode(mode);
}

void TChromaKeyView::SetModes(short mode) {
    if (!fMgr)
        return;
    fMgr->SetOperationMode(mode);
    SetOperationMode(mode);
    // Selecting the background and fine tuning use display mode 0, other modes use 1. Nothing is
    // rendered here, unlike a press on a mode radio in DoEvent.
    SwitchDisplayMode(mode == kKeySelectBackground || mode == kKeyFineTune ? 0 : 1);
}

void TChromaKeyView::SetFGImagePtr(GWorldPtr world, bool reconvertOnly) {
    fForeground = world;
    // The picture owns a duplicate, so disposing of its offscreen leaves fForeground intact.
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, kForegroundPicture))
        picture->SetOffscreen(vorn::tOwnedOffscreen(myDuplicateGWorld(world)));
    // The output is the foreground's size; a foreground of another size needs another output.
    if (world && OwnsImages() && (!fOutput || sizeOf(fOutput) != sizeOf(world))) {
        // The composite picture and the worker may both be using the old output, so both let go
        // before it is disposed.
        if (auto* composite = findSubViewAs<TOffscreenPicture>(*this, kCompositePicture))
            composite->DisposeOffscreen();
        if (fMgr)
            fMgr->StopWorker();
        myDisposeGWorld(fOutput);
        fOutput = myDuplicateGWorld(world);
    }
    ShowOutput(fOutput);
    if (fMgr) {
        fMgr->SetFGGWorldPtr(world);
        fMgr->SetOutGWorldPtr(fOutput);
    }
    // With one image still missing there is nothing to key yet. Leaving here also avoids the
    // message InitializeKey would show.
    if (!fMgr || !fForeground || !fBackground)
        return;
    // Converting alone keeps the key's modes; it only fits an image of the size keyed.
    const bool sameSize = sizeOf(world) == QSize(fMgr->GetImageSizeX(), fMgr->GetImageSizeY());
    // After a key of 640 by 480, a new 640 by 480 image is only converted and rendered. One of 720
    // by 480, or a failed conversion, falls through to InitializeKey, which starts the modes
    // again.
    if (reconvertOnly && sameSize && fMgr->ConvertFGGWorldToPIXELMap() == 0) {
        fPreview.Prepare(fForeground, fBackground);
        Refresh(false);
        return;
    }
    InitializeKey();
}

void TChromaKeyView::SetBGImagePtr(GWorldPtr world, bool reconvertOnly) {
    fBackground = world;
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, kBackgroundPicture))
        picture->SetOffscreen(vorn::tOwnedOffscreen(myDuplicateGWorld(world)));
    if (fMgr)
        fMgr->SetBGGWorldPtr(world);
    if (!fMgr || !fForeground || !fBackground)
        return;
    // Image sizes above 0 in the manager are taken as the sign of an earlier key. The output is
    // left alone because it follows the foreground's size.
    const bool keyed = fMgr->GetImageSizeX() > 0 && fMgr->GetImageSizeY() > 0;
    if (reconvertOnly && keyed && fMgr->ConvertBGGWorldToPIXELMap() == 0) {
        fPreview.Prepare(fForeground, fBackground);
        Refresh(false);
        return;
    }
    InitializeKey();
}

void TChromaKeyView::InitializeKey() {
    if (!fMgr)
        return;
    // The background is asked for first, so with both images missing only that message appears.
    if (!fBackground) {
        DisplayFailureMessage(kSelectBackgroundFirst);
        return;
    }
    if (!fForeground) {
        DisplayFailureMessage(kSelectForegroundFirst);
        return;
    }
    // On failure the buttons keep the modes they show and the preview is not prepared. Success
    // does not render either: that waits for a Refresh.
    if (fMgr->Initialize() != 0)
        return;
    // Initialising starts the key's modes again; the buttons show it.
    SetOperationMode(fMgr->GetOperationMode());
    SetDisplayMode(fMgr->GetDisplayMode());
    fPreview.Prepare(fForeground, fBackground);
}

void TChromaKeyView::ShowOutput(GWorldPtr shown) {
    auto* composite = findSubViewAs<TOffscreenPicture>(*this, kCompositePicture);
    if (!composite)
        return;
    composite->SetDrawForPrinting(true);
    composite->ShowOffscreen(shown);
    composite->OffscreenChanged();
    if (QWidget* widget = widgetOf(*composite)) {
        // The size comes from fOutput and not from the image shown, so a reduced preview does not
        // shrink the widget. An output of 640 by 480 at zoom 0.25 gives 160 by 120, and the lower
        // limit of 1 keeps a tiny image from vanishing.
        const QSize size = sizeOf(fOutput);
        if (!size.isEmpty())
            widget->setFixedSize(std::max(1, int(size.width() * fZoom)), std::max(1, int(size.height() * fZoom)));
        // repaint() draws at once, where update() would wait for the event loop.
        widget->repaint();
    }
}

void TChromaKeyView::Refresh(bool) {
    ForgetGoneOwner();
    if (!fMgr)
        return;
    // The first callback shows the reduced image it is handed, the second the full output.
    fPreview.Render(
        *fMgr, [this](GWorldPtr reduced) { ShowOutput(reduced); }, [this] { ShowOutput(fOutput); });
}

void TChromaKeyView::GotoFineTuneMode(pixeli pixel, QPoint imagePosition) {
    if (KeyFineTuneHook hook = gKeyFineTuneHook.get())
        hook(*this, pixel, imagePosition);
}

void TChromaKeyView::DefaultsLoaded(SInt16, SInt16, float) {}

void TChromaKeyView::ZoomComposite(bool out) {
    const float zoom = out ? fZoom / 2 : fZoom * 2;
    // The limit is tested on the present zoom: from 8 one more step in reaches 16, and the next
    // only beeps.
    if (out ? fZoom <= kLeastZoom : fZoom >= kMostZoom) {
        SysBeep(1);
        return;
    }
    fZoom = zoom;
    ShowOutput(GetOutput());
}

tPictureMapping TChromaKeyView::MappingOf(TKeyPicture& picture) {
    // The composite is drawn from its corner at fZoom, while the other two pictures are fitted
    // into their views, so their scale comes from the widths: 640 pixels shown 160 wide give 0.25,
    // and a click 40 from the left edge lands on image column 160.
    if (picture.GetIdentifier() == kCompositePicture)
        return tPictureMapping{QPoint(0, 0), fZoom};
    const QSize image = sizeOf(picture.GetIdentifier() == kBackgroundPicture ? fBackground : fForeground);
    const QRect shown = fitOffscreenRect(image, picture.GetSize());
    if (image.isEmpty() || shown.isEmpty())
        return tPictureMapping{};
    return tPictureMapping{shown.topLeft(), float(shown.width()) / float(image.width())};
}

void TChromaKeyView::DoMouseCommand(TKeyPicture& picture, const tMouseDown& mouse) {
    ForgetGoneOwner();
    // Clicks during a render are dropped, so no sample is posted and the output is not read while
    // it is being made.
    if (fPreview.IsRendering())
        return;
    const QPoint local = mouse.where;
    setText(*this, fourCC("xxx1"), std::to_string(local.x()));
    setText(*this, fourCC("yyy1"), std::to_string(local.y()));
    if (!fMgr)
        return;
    const tPictureMapping mapping = MappingOf(picture);
    const QPoint image = mapping.ToImage(local);
    const auto showPixel = [this, image](GWorldPtr world, const char* r, const char* g, const char* b) {
        pixeli pixel{};
        // A nonzero result, when no pixel could be read, leaves the three fields showing their
        // earlier values.
        if (TKeyerMgr::GetPixelValueFromGWorld(world, SInt16(image.x()), SInt16(image.y()), &pixel) != 0)
            return;
        setText(*this, fourCCFromString(r), std::to_string(pixel.r));
        setText(*this, fourCCFromString(g), std::to_string(pixel.g));
        setText(*this, fourCCFromString(b), std::to_string(pixel.b));
    };
    showPixel(fForeground, "rrr1", "ggg1", "bbb1");
    showPixel(fBackground, "rrr2", "ggg2", "bbb2");
    if (!gApplication)
        return;
    switch (fMgr->GetOperationMode()) {
    case kKeySelectBackground:
        // The point sample is handed over in image coordinates, already converted.
        gApplication->PostCommand(
            std::make_unique<TReshapeCommand>(cKeyPointSample, fMgr, ManagerOwner(), &picture, image, this));
        break;
    case kKeyCleanBackground:
    case kKeyCleanForeground:
        // The tracker gets the starting point in view coordinates together with the mapping, since
        // the rectangle is still to be dragged out.
        gApplication->PostCommand(std::make_unique<TReshapeTracker>(cKeyRectangleSample, fMgr, ManagerOwner(), &picture,
                                                                    local, this, mapping));
        break;
    case kKeyFineTune: {
        pixeli pixel{};
        // Fine tuning reads the keyed output instead of a source image, and is called directly
        // rather than posted.
        if (TKeyerMgr::GetPixelValueFromGWorld(fOutput, SInt16(image.x()), SInt16(image.y()), &pixel) == 0)
            GotoFineTuneMode(pixel, image);
        break;
    }
    default:
        break;
    }
}

// True means the event has been refused and the caller must stop. Display mode radios stay usable
// while the tuning window is open, as they only change what is shown.
bool TChromaKeyView::RefusedWhileTuning(OSType identifier) {
    if (!findWindowByIdentifier(kColorTuningWindowID))
        return false;
    if (identifier == kFirstDisplayRadio || identifier == kFirstDisplayRadio + 1)
        return false;
    SysBeep(1);
    DisplayFailureMessage(kCloseColorTuningFirst);
    // A radio the operator pressed shows the mode that stays.
    if (fMgr) {
        SetOperationMode(fMgr->GetOperationMode());
        SetDisplayMode(fMgr->GetDisplayMode());
    }
    return true;
}

// The context differs by caller: this view passes itself, the tool view passes its node.
void TChromaKeyView::PostLoadDefaults(TEventHandler* context) {
    if (!fMgr || !gApplication)
        return;
    gApplication->PostCommand(
        std::make_unique<TLoadDefaultCommand>(cKeyLoadDefault, fMgr, ManagerOwner(), context, this));
}

void TChromaKeyView::LoadImageFile(bool foreground) {
    GWorldPtr& slot = foreground ? fForeground : fBackground;
    // Noted before loading, because it decides the path afterwards: a first image initialises the
    // key, a replacement tries conversion alone and keeps the modes.
    const bool hadOne = slot != nullptr;
    GWorldPtr world = slot;
    FSSpec spec{};
    // Cancelling or a failed read leaves the slot and its image as they were.
    if (PromptAndLoadImage(world, spec) != noErr || !world)
        return;
    // The old image is gone: the view and the manager take the new one before anything draws.
    slot = world;
    if (foreground)
        SetFGImagePtr(world, hadOne);
    else
        SetBGImagePtr(world, hadOne);
}

void TChromaKeyView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    ForgetGoneOwner();
    auto* view = dynamic_cast<TView*>(source);
    OSType identifier = view ? view->GetIdentifier() : 0;
    // A cluster reports the radio chosen as its event number.
    if (dynamic_cast<TCluster*>(source))
        identifier = OSType(eventNumber);
    if (RefusedWhileTuning(identifier))
        return;
    // Checked ahead of the buttons, so no event can replace an image or start a second render
    // while one is running.
    if (fPreview.IsRendering()) {
        SysBeep(1);
        return;
    }
    if (identifier >= kFirstOperationRadio && identifier < kFirstOperationRadio + kOperationModeCount) {
        const short mode = short(identifier - kFirstOperationRadio);
        if (fMgr)
            fMgr->SetOperationMode(mode);
        SetOperationMode(mode);
        // The two cleaning modes switch to display mode 1 and the others to 0, before Refresh so
        // that the render uses the new mode.
        SwitchDisplayMode(mode == kKeyCleanBackground || mode == kKeyCleanForeground ? 1 : 0);
        Refresh(false);
        return;
    }
    if (identifier >= kFirstDisplayRadio && identifier < kFirstDisplayRadio + kDisplayModeCount) {
        const short mode = short(identifier - kFirstDisplayRadio);
        if (fMgr)
            fMgr->SetDisplayMode(mode);
        SetDisplayMode(mode);
        Refresh(false);
        return;
    }
    switch (identifier) {
    // With borrowed images the two file buttons do nothing, yet the event still ends here.
    case fourCC("butf"):
        if (OwnsImages())
            LoadImageFile(true);
        return;
    case fourCC("butb"):
        if (OwnsImages())
            LoadImageFile(false);
        return;
    case fourCC("init"):
        InitializeKey();
        return;
    case fourCC("draw"):
        Refresh(true);
        return;
    case fourCC("lddf"):
        PostLoadDefaults(this);
        return;
    case fourCC("zoom"):
        // With the Option key down the zoom goes out, otherwise in.
        ZoomComposite(gKeyViewOptionKeySource.get()());
        return;
    case fourCC("okay"):
        ShowMenuBar();
        // Posted instead of closed here, because the window holds this view and its DoEvent is
        // still running.
        if (gApplication)
            gApplication->PostCommand(std::make_unique<TCloseKeyWindowCommand>(0, GetWindow()));
        return;
    default:
        break;
    }
    // A hook that returns true has used the event; otherwise it goes on to the base view.
    if (KeyViewEventHook hook = gKeyViewEventHook.get(); hook && hook(*this, identifier))
        return;
    TView::DoEvent(eventNumber, source);
}

// The caller's world and spec change only on success: cancelling, a bad path or an unreadable file
// returns an error with both untouched.
OSErr PromptAndLoadImage(GWorldPtr& world, FSSpec& spec) {
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kImageFilePrompt);
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return userCanceledErr;
    FSSpec file{};
    if (const OSErr err = myMakeFSSpecFromPath(*chosen, &file); err != noErr)
        return err;
    GWorldPtr read = ReadFileNew(&file);
    if (!read)
        return ioErr;
    // The old image is disposed only once the new one has been read, so a failed read cannot leave
    // the caller without its picture.
    myDisposeGWorld(world);
    world = read;
    spec = file;
    return noErr;
}
