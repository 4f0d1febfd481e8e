// The drop page rendered into an offscreen: for printing it directly and for previews, for the
// chroma-key tools, for a node's own page, and as a picture for the clipboard. Every slot, and
// every image of a node object, shows the image the operator put there.
#include "droppage/DropPage.h"

#include "imaging/ColorAdjust.h"
#include "imaging/Grey.h"
#include "imaging/ImageCache.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "layout/drawing/ChromaKeyPreview.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/NodeLayer.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/StampObject.h"
#include "platform/framework/Alerts.h"
#include "platform/graphics/Pictures.h"
#include "platform/graphics/PortStateGuard.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "printing/view/SittingImages.h"
#include "settings/CanvasModel.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <cmath>

namespace vorn {

namespace {

constexpr short kStopPrintingAlert = 1035;
constexpr short kCKPreviewResolution = 72;
constexpr short kCKPrintResolution = 300;
constexpr OSType kImageSlotType = fourCC("imag");
constexpr OSType kNodeType = fourCC("node");
constexpr OSType kStampType = fourCC("stmp");
constexpr OSType kFileOverlayType = fourCC("fovl");

// Turns the page's points into pixels, rounding to the nearest. A page 288 points wide and 432
// high becomes 1200 by 1800 pixels at 300 dpi, and keeps its numbers at 72. The Rect takes the
// bottom before the right, so the height comes first.
Rect pageBounds(const TPrintView& page, short resolution) {
    const auto pixels = [resolution](SInt32 points) { return SInt16(std::lround(double(points) * resolution / 72)); };
    return Rect{0, 0, pixels(page.fPageHeightPoints), pixels(page.fPageWidthPoints)};
}

// An empty page gives null, just as a failed allocation does, so callers have one test to make.
// The pixels are locked here because the drawing that follows needs them in place.
tOwnedOffscreen newPage(const Rect& bounds) {
    if (bounds.right <= 0 || bounds.bottom <= 0)
        return nullptr;
    tOwnedOffscreen page(myNewGWorld(&bounds));
    if (page)
        protectAndLockGworld(page.get());
    return page;
}

// Escape, Command-period or the progress window's Stop: alert 1035 with the progress's current
// action; its first item stops. Otherwise the bar moves again and the stop is forgotten.
bool operatorStops() {
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    if (!(checkForCmdDot() || progress->StopRequested()))
        return false;
    // The bar rests while the alert is up. It starts again only when the operator chooses to go
    // on; after a stop it stays at rest.
    progress->StopIdling();
    ParamText(progress->Text(4), nullptr, nullptr, nullptr);
    if (Alert(kStopPrintingAlert) == 1)
        return true;
    progress->StartIdling();
    // A request left standing would bring the alert up again before the next object.
    progress->ClearStopRequest();
    return false;
}

// Draws the objects of the page, or of one of its node pages, in order; the page has given its
// stamps the names of their slots' images (TDropPage::NameStamps).
class CDropPageWalk {
public:
    CDropPageWalk(TDropPage& page, short resolution) : fPage(page), fResolution(resolution) {}

    // A slot without an image draws nothing.
    bool Draw(TLayoutObject& object, GWorldPtr target) {
        // The static casts below rest on the type code alone, so a code must belong to the class
        // it is cast to. True means the walk may go on, even when nothing was drawn; false ends
        // the whole page.
        switch (object.GetTypeCode()) {
        case kImageSlotType: {
            const long image = fPage.SlotImageOf(object);
            if (image < 1)
                return true;
            setCurrentSittingImage(short(image));
            return DrawSlot(static_cast<TImageObject&>(object), image, target);
        }
        case kNodeType:
            return DrawNode(static_cast<TNodeViewObject&>(object), target);
        default:
            return object.Draw4Printing(target, fResolution, &fPage);
        }
    }

    // A slot showing its node's image: drawn as the node shows it and as the spooled job prints
    // it, from a copy that takes the node's look.
    bool DrawSlot(TImageObject& slot, long image, GWorldPtr target) {
        // Without a picture source, without a picture for this image, or when the page has no node
        // look to give, the slot prints as an ordinary one. Only a failed drawing gives false.
        MSlotPictureSource* source = gSlotPictureSource.get();
        tSlotImage found;
        if (!source || !source->GetImage(image, found))
            return slot.Draw4Printing(target, fResolution, &fPage);
        // The look is written into the copy, so the slot on the page keeps its own rotation,
        // offset, zoom and colour for the next drawing.
        const std::unique_ptr<TLayoutObject> copy = slot.Clone();
        auto& looked = static_cast<TImageObject&>(*copy);
        if (!fPage.GiveSlotItsNodeLook(slot, image, looked, found.file, fResolution))
            return slot.Draw4Printing(target, fResolution, &fPage);
        if (!drawSlotByOwnFraming(looked, found.file, target, fResolution))
            return false;
        // Reached only once the picture is on the page; a failed drawing returns before it.
        source->PostProcessFile(image);
        return true;
    }

    // A node of the page: its own page as a layer of what lies under it, turned and toned as
    // the node asks. A node with an empty image is left out whole; one without images of its
    // own draws as on any page.
    bool DrawNode(TNodeViewObject& node, GWorldPtr target) {
        tLayoutObjectList* own = fPage.NodePageOf(node);
        if (!own)
            return node.Draw4Printing(target, fResolution, &fPage);
        // Looked for before any layer is made, so one empty slot leaves the node out and the page
        // still succeeds. Only slots directly on the node's page count here.
        for (const auto& object : *own)
            if (object->GetTypeCode() == kImageSlotType && fPage.SlotImageOf(*object) < 1)
                return true;
        const Rect r = truncatedPrintRect(node, fResolution);
        // Codes 1 and 2 are the quarter turns. The layer is drawn upright and turned afterwards,
        // so its sides are swapped beforehand: a node 600 wide and 400 high on the page gets a
        // layer 400 wide and 600 high, which fills the node's place once turned.
        const bool quarter = node.fRotationCode == 1 || node.fRotationCode == 2;
        const SInt16 height = SInt16(r.bottom - r.top), width = SInt16(r.right - r.left);
        const Rect size{0, 0, quarter ? width : height, quarter ? height : width};
        // The node's objects go through the same walk, so its slots take their node look and a
        // node inside it becomes a layer of its own.
        CDropPageWalk inner(fPage, fResolution);
        bool drawn = false;
        GWorldPtr layer = renderNodeLayer(
            *own, size,
            [&inner](TLayoutObject& object, GWorldPtr layerTarget) { return inner.Draw(object, layerTarget); },
            drawn);
        // Owned before the check below, so a layer whose drawing failed is disposed on the way
        // out.
        tOwnedOffscreen owned(layer);
        if (!layer || !drawn)
            return false;
        const bool turned = turnAndToneNodeLayer(node, layer);
        // The turn may put a different offscreen into the layer variable. The owner therefore lets
        // go of the old pointer without disposing it and takes whatever the variable now holds; a
        // reset alone would dispose the world that was just handed to the turn.
        owned.release();
        owned.reset(layer);
        // The layer is placed even when the turn failed, but the result is then still false and
        // the page is given up.
        return compositeLayer(layer, target, Point{r.top, r.left}) && turned;
    }

private:
    TDropPage& fPage;
    short fResolution;
};

// The walk of Draw4Printing and Draw4CKPrinting; null when an object failed or the operator
// stopped.
tOwnedOffscreen renderPage(TDropPage& page, short resolution) {
    tOwnedOffscreen world = newPage(pageBounds(page, resolution));
    if (!world)
        return nullptr;
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    (void)page.NameStamps();
    CDropPageWalk walk(page, resolution);
    // The stop is asked for before each object, so an object already begun is finished first.
    // Leaving early disposes the half-drawn page, and the caller sees null.
    for (const auto& object : page.Objects()) {
        if (operatorStops())
            return nullptr;
        progress->Continue(0);
        if (!walk.Draw(*object, world.get()))
            return nullptr;
    }
    return world;
}

// The canvas's effects on the whole page, in this order: mirrored, greyed, then toned.
void finishPage(GWorldPtr page, const tNewCanvasSizesVersion14& canvas) {
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    if (canvas.mirror)
        doMirrorTheImageInGWorld(page);
    // Greying comes before toning because the other order would take the tone's colour out again.
    if (!canvas.color)
        doGrayScaleTheImageInGWorld(page);
    if (canvas.layoutCode == kSepiaToneMode || canvas.layoutCode == kOldTimePhotoMode) {
        progress->SetStatus(Str255::fromUtf8("Converting to SepiaTone\u2026"));
        ConvertOffscreenToSepiaNew(page, getMySepiatonePrefs()->sepiaColor, page, canvas.layoutCode);
    }
    progress->Continue(0);
}

// The input handler in preview state for the scope of a preview print, out of it afterwards
// in any case; a page drawn inside another print's rendering leaves that print's state alone.
class CPreviewPrint {
public:
    explicit CPreviewPrint(bool preview) : fPreview(preview) {
        if (fPreview)
            if (TVORNFileHandler* handler = getCurrentInputHandler())
                handler->SetPreview(true);
    }
    ~CPreviewPrint() {
        // The handler is asked for anew instead of being kept from the constructor, so this never
        // reaches through a stored pointer to a handler that has since gone.
        if (fPreview)
            if (TVORNFileHandler* handler = getCurrentInputHandler())
                handler->SetPreview(false);
    }
    // A copy would take the handler out of preview state when it ended, while the original was
    // still drawing.
    CPreviewPrint(const CPreviewPrint&) = delete;
    CPreviewPrint& operator=(const CPreviewPrint&) = delete;

private:
    bool fPreview;
};

// The page rendered for a print; `finished` with the canvas's effects, else as a sub-job draws
// it (the page it goes into takes them).
GWorldPtr renderForPrinting(TDropPage& page, short resolution, bool preview, bool finished = true) {
    // Declared outside the try, so the caller's port comes back on the normal return and after an
    // exception alike.
    CPortStateGuard saved;
    try {
        tOwnedOffscreen world;
        {
            // The inner block ends the preview state as soon as the objects are drawn, before the
            // canvas's effects begin, and also when the rendering throws.
            CPreviewPrint state(preview);
            world = renderPage(page, resolution);
        }
        if (world && finished)
            if (const tNewCanvasSizesVersion14* canvas = getCurrentCanvas())
                finishPage(world.get(), *canvas);
        DisposeCurrentImageGWorldPtr();
        // The caller owns the offscreen from here on. A stopped or failed page arrives as null
        // without a message from this function; only an exception shows one and stops the
        // progress.
        return world.release();
    } catch (const std::exception&) {
        DisposeCurrentImageGWorldPtr();
        getTMyProgressIndicator()->Stop();
        DisplayFailureMessage(kDropPrintingFailedMessage);
        return nullptr;
    }
}

} // namespace

// Prints at the canvas's resolution. A preview takes the operator's setting only when it is
// switched on and above zero, and 72 otherwise: switched on with 150 gives 150, switched on with 0
// gives 72.
GWorldPtr TDropPage::Draw4Printing(bool preview) {
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    if (!canvas)
        return nullptr;
    short resolution = canvas->resolution;
    if (preview) {
        const tPreviewPrefStruct* prefs = getMyPreviewPrefs();
        resolution =
            prefs->useSetPrintResolution && prefs->systemPrintResolution > 0 ? prefs->systemPrintResolution : 72;
    }
    return renderForPrinting(*this, resolution, preview);
}

GWorldPtr TDropPage::DrawAsSubJob(short resolution) {
    if (resolution <= 0)
        return nullptr;
    // Unfinished, because the effects of the receiving page cover this one too: mirroring it here
    // as well would turn it back.
    return renderForPrinting(*this, resolution, false, false);
}

GWorldPtr TDropPage::Draw4CKPrinting(short resolution) {
    if (resolution <= 0)
        return nullptr;
    return renderForPrinting(*this, resolution, false);
}

// Renders the node's own page alone, at the size it has before its turn; neither turn nor tone is
// applied here. Unlike the node drawn on its page, one with an empty slot is still rendered, with
// nothing in that slot. The caller owns the result.
GWorldPtr TDropPage::Draw4DragAndDropPrinting(const TLayoutObject& node, GWorldPtr parentPage, short resolution,
                                              const Rect& parentArea, bool withParent) {
    tLayoutObjectList* own = NodePageOf(node);
    // The type is checked before the cast below, which relies on it.
    if (!own || resolution <= 0 || node.GetTypeCode() != kNodeType)
        return nullptr;
    CPortStateGuard saved;
    const auto& nodeObject = static_cast<const TNodeViewObject&>(node);
    const Rect r = truncatedPrintRect(node, resolution);
    const bool quarter = nodeObject.fRotationCode == 1 || nodeObject.fRotationCode == 2;
    const SInt16 height = SInt16(r.bottom - r.top), width = SInt16(r.right - r.left);
    const Rect size{0, 0, quarter ? width : height, quarter ? height : width};
    tOwnedOffscreen world = newPage(size);
    if (!world)
        return nullptr;
    // The parent's area is scaled to the node's size and laid down first, so the node's objects
    // come to lie over it.
    if (withParent && parentPage && !myCopyBits(parentPage, world.get(), &parentArea, &size, srcCopy, nullptr))
        return nullptr;
    (void)NameStamps();
    CDropPageWalk walk(*this, resolution);
    for (const auto& object : *own)
        if (!walk.Draw(*object, world.get()))
            return nullptr;
    return world.release();
}

// Every slot on the page shows the one image given, and every stamp on it the one name, whatever
// the operator put in the nodes. With readTemplate false, the objects the page already holds are
// drawn.
GWorldPtr TDropPage::DrawPreviewForCKWithImage(const FSSpec& templateFile, short imagePosition, const Str255& stampName,
                                               bool readTemplate, bool highResolution) {
    CPortStateGuard saved;
    try {
        FSSpec located = templateFile;
        if (!LocateTemplate(&located, true)) {
            DisplayFailureMessage("Could not find template\u2026");
            return nullptr;
        }
        if (readTemplate && ReadObjects(located, false) != kPrintViewTemplateRead)
            return nullptr;
        const short resolution = highResolution ? kCKPrintResolution : kCKPreviewResolution;
        if (RefusePageAt(resolution))
            return nullptr;
        tOwnedOffscreen world = newPage(pageBounds(*this, resolution));
        if (!world)
            return nullptr;
        TMyProgressIndicator* progress = getTMyProgressIndicator();
        for (const auto& object : fObjects) {
            switch (object->GetTypeCode()) {
            case kStampType:
                static_cast<TStampObject&>(*object).SetFileName(stampName);
                // The results for stamps, slots and overlays are not looked at, so one of them
                // failing leaves the rest of the preview standing. Any other object that fails
                // gives up the page.
                object->Draw4Printing(world.get(), resolution, this);
                break;
            case kImageSlotType:
                Draw4CKPreview(static_cast<TImageObject&>(*object), world.get(), imagePosition, resolution);
                progress->Continue(0);
                break;
            case kFileOverlayType:
                if (highResolution)
                    object->Draw4Printing(world.get(), resolution, nullptr);
                else
                    object->Draw4Preview(world.get());
                break;
            default:
                if (!object->Draw4Printing(world.get(), resolution, this))
                    return nullptr;
            }
        }
        DisposeCurrentImageGWorldPtr();
        return world.release();
    } catch (const std::exception&) {
        DisposeCurrentImageGWorldPtr();
        DisplayFailureMessage(kDropPrintingFailedMessage);
        return nullptr;
    }
}

// Works on a second page with the same sitting, pictures, canvas and window mode, so the names and
// image given for the composite do not touch the objects of this one.
GWorldPtr TDropPage::DrawCompositeWithImage(short imagePosition, const Str255& stampName) {
    if (imagePosition < 1)
        return nullptr;
    TDropPage fresh(fSitting, fPictures);
    fresh.SetCanvas(fCanvas);
    fresh.SetWindowMode(fWindowMode);
    if (fresh.DrawViews(fTemplateFile, true) != noErr)
        return nullptr;
    // The template was loaded into the new page just above, so it is not read again; the drawing
    // is at 300 dpi.
    return fresh.DrawPreviewForCKWithImage(fresh.fTemplateFile, imagePosition, stampName, false, true);
}

// A stamp takes the name of the last slot before it in drawing order. With a slot showing image 3,
// a stamp, an empty slot and another stamp, the first stamp gets the file name of image 3; the
// second gets an empty name on the page itself and "No File" on a node's page. The result tells
// whether a stamp changed.
bool TDropPage::NameStamps() {
    bool renamed = false;
    const auto name = [this, &renamed](const tLayoutObjectList& objects, const Str255& afterEmptySlot) {
        // Begins empty for each list, so a stamp ahead of the first slot gets an empty name and no
        // name carries over from the page into a node.
        Str255 slotImage;
        for (const auto& object : objects) {
            if (object->GetTypeCode() == kImageSlotType) {
                const long image = SlotImageOf(*object);
                slotImage = image >= 1 ? fSitting.FileName(short(image)) : afterEmptySlot;
            } else if (object->GetTypeCode() == kStampType) {
                auto& stamp = static_cast<TStampObject&>(*object);
                // A stamp that had not been given a name counts as changed even if its text
                // already matches.
                renamed = renamed || !stamp.fFileNameGiven || !(stamp.fStampText == slotImage);
                stamp.SetFileName(slotImage);
            }
        }
    };
    name(fObjects, Str255());
    for (const auto& object : fObjects)
        if (const tLayoutObjectList* own = NodePageOf(*object))
            name(*own, Str255("No File"));
    return renamed;
}

// Draws the node on screen through the same layer steps as for print, but each object draws itself
// in its drop page form and cannot fail the layer. Anything that is not a node with its own page,
// or has no usable port or resolution, falls back to the object's own preview.
void TDropPage::DrawNodePreview(TLayoutObject& node, GWorldPtr port, short resolution) {
    tLayoutObjectList* own = NodePageOf(node);
    if (!own || !port || resolution <= 0 || node.GetTypeCode() != kNodeType) {
        node.Draw4PreviewAt(port, resolution);
        return;
    }
    auto& nodeObject = static_cast<TNodeViewObject&>(node);
    const Rect r = truncatedPrintRect(node, resolution);
    const bool quarter = nodeObject.fRotationCode == 1 || nodeObject.fRotationCode == 2;
    const SInt16 height = SInt16(r.bottom - r.top), width = SInt16(r.right - r.left);
    const Rect size{0, 0, quarter ? width : height, quarter ? height : width};
    bool drawn = false;
    GWorldPtr layer = renderNodeLayer(
        *own, size,
        [resolution](TLayoutObject& object, GWorldPtr target) {
            object.Draw4DropPageAt(target, resolution);
            return true;
        },
        drawn);
    if (!layer)
        return;
    turnAndToneNodeLayer(nodeObject, layer);
    compositeLayer(layer, port, Point{r.top, r.left});
    // Disposes the world the variable names now, which the turn may have replaced.
    myDisposeGWorld(layer);
}

// Rendered at 72 dpi, one pixel to the point, and without the canvas's mirroring, grey or tone,
// since those are applied outside the page walk. The offscreen goes when this returns; the picture
// belongs to the caller.
PicHandle TDropPage::AsPict() {
    CPortStateGuard saved;
    tOwnedOffscreen world = renderPage(*this, 72);
    if (!world)
        return nullptr;
    const Rect bounds = pageBounds(*this, 72);
    PicHandle picture = NewPictureFromGWorld(world.get(), &bounds);
    Rect frame{};
    // A picture without a readable frame, or with an empty one, is disposed here and reported as
    // none.
    if (picture && (!GetPictureFrame(picture, &frame) || frame.right <= frame.left || frame.bottom <= frame.top)) {
        KillPicture(picture);
        return nullptr;
    }
    return picture;
}

} // namespace vorn
