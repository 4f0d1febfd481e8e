#include "spooler/drawing/SpoolerNodeDrawing.h"

#include "imaging/ColorAdjust.h"
#include "imaging/Grey.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "printing/jobs/JobFileReader.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerImageKeying.h"
#include "spooler/drawing/SpoolerKeying.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/files/SpoolerImageUtils.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr OSType kNodeKind = fourCC("node");

bool isQuarterTurn(short code) { return code == 1 || code == 2; }

// The turn that undoes a quarter turn: counter-clockwise (1) against clockwise (2).
short reverseQuarterTurn(short code) { return code == 1 ? 2 : 1; }

// The photo station marks a node without a picture by a first image slot named "No File".
bool isBlankNode(const tJobObjectList& objects) {
    const auto* slot = dynamic_cast<const TImageObject*>(objects.front().object.get());
    return slot && slot->fImageFSSpec.name.text() == "No File";
}

// The node's place on the page. A quarter-turned node is drawn with width and height exchanged
// from the same top left corner, and lands at the turned size of that.
bool nodeRect(const TNodeViewObject& node, short dpi, Rect* onPage, std::string* reason) {
    if (!isQuarterTurn(node.fRotationCode))
        return spoolerPrintRect(node, dpi, onPage, reason);
    Rect exchanged;
    if (!spoolerPrintRect(node.InchLeft(), node.InchTop(), node.InchHeight(), node.InchWidth(), dpi, &exchanged,
                          reason))
        return false;
    const long bottom = long(exchanged.top) + exchanged.width();
    const long right = long(exchanged.left) + exchanged.height();
    if (bottom > 32767 || right > 32767) {
        *reason = "its turned rectangle is larger than an offscreen can hold";
        return false;
    }
    *onPage = Rect{exchanged.top, exchanged.left, SInt16(bottom), SInt16(right)};
    return true;
}

// Copies the part of `area` (page coordinates) that lies on the page between the page and an
// offscreen of the area's size.
bool copyPageArea(GWorldPtr page, GWorldPtr layer, const Rect& area, bool fromPage) {
    Rect bounds;
    GetPortBounds(page, &bounds);
    const Rect onPage{std::max(area.top, bounds.top), std::max(area.left, bounds.left),
                      std::min(area.bottom, bounds.bottom), std::min(area.right, bounds.right)};
    if (onPage.isEmpty())
        return true;
    const Rect inLayer{SInt16(onPage.top - area.top), SInt16(onPage.left - area.left), SInt16(onPage.bottom - area.top),
                       SInt16(onPage.right - area.left)};
    return fromPage ? copyGWorldToGWorld(page, layer, &onPage, &inLayer)
                    : copyGWorldToGWorld(layer, page, &inLayer, &onPage);
}

// What the node's objects are drawn into: an offscreen of its own, or the page, borrowed.
struct tNodeLayer {
    vorn::tOwnedOffscreen own;
    GWorldPtr world = nullptr;
};

// A quarter turn into a new offscreen of the node's own, which replaces the one it had.
bool turnQuarter(short code, tNodeLayer& layer) {
    GWorldPtr turned = rotateGWorld90DegreesDoNotDispose(code, layer.world);
    if (!turned)
        return false;
    layer.own.reset(turned);
    layer.world = turned;
    return true;
}

// The node's turn and mirror undone on the page under it, so that its objects are drawn over
// that page upright and whatever they leave uncovered is back in place once the node is turned.
bool undoTurnAndMirror(const TNodeViewObject& node, tNodeLayer& layer) {
    if (node.fMirror && !doMirrorTheImageInGWorld(layer.world))
        return false;
    if (isQuarterTurn(node.fRotationCode))
        return turnQuarter(reverseQuarterTurn(node.fRotationCode), layer);
    if (node.fRotationCode == 4)
        return rotateImage180Degrees(layer.world);
    return true;
}

bool turnAndMirror(const TNodeViewObject& node, tNodeLayer& layer) {
    bool turned = true;
    if (isQuarterTurn(node.fRotationCode))
        turned = turnQuarter(node.fRotationCode, layer);
    else if (node.fRotationCode == 4)
        turned = rotateImage180Degrees(layer.world);
    return turned && (!node.fMirror || doMirrorTheImageInGWorld(layer.world));
}

bool turnMirrorAndTone(const TNodeViewObject& node, tNodeLayer& layer, const tJobFileHeader& header,
                       std::string* reason) {
    if (!turnAndMirror(node, layer)) {
        *reason = "it could not be turned or mirrored";
        return false;
    }
    if (!node.fInColor && doGrayScaleTheImageInGWorld(layer.world) != 0) {
        *reason = "it could not be greyed";
        return false;
    }
    const short tone = node.fOldTime ? kOldTimePhotoMode : node.fSepia ? kSepiaToneMode : 0;
    // The job's toning values: the spooler's own settings may differ from the station's.
    if (tone &&
        !ConvertOffscreenToSepiaSpooler(layer.world, header.sepiaColor, layer.world, tone, header.oldTimeColor)) {
        *reason = "it could not be toned";
        return false;
    }
    return true;
}

// The mattes of the node's keyed slots, gathered upright in the node's own offscreen while its
// objects draw, then turned and mirrored as the node is and added to the mattes outside it.
class CNodeMattes {
public:
    CNodeMattes(GWorldPtr outer, GWorldPtr layer) : fOuter(outer) {
        if (!outer)
            return;
        fMattes.own = newSpoolerMattes(layer);
        fMattes.world = fMattes.own.get();
        if (fMattes.world)
            fTarget.emplace(fMattes.world);
    }
    // False when the node's mattes were asked for but could not be made.
    bool isReady() const { return !fOuter || fMattes.world; }
    bool addToOuter(const TNodeViewObject& node, const Rect& onPage) {
        fTarget.reset();
        if (!fOuter)
            return true;
        if (!turnAndMirror(node, fMattes))
            return false;
        Rect local;
        GetPortBounds(fMattes.world, &local);
        return orAlphaChannel(fMattes.world, local, fOuter, onPage);
    }

private:
    GWorldPtr fOuter;
    tNodeLayer fMattes;
    std::optional<CSpoolerMatteTarget> fTarget;
};

} // namespace

bool spoolerDrawNode(const tJobObject& entry, GWorldPtr page, short dpi, TBGPrintView& view) {
    const auto& node = static_cast<const TNodeViewObject&>(*entry.object);
    const std::string name(node.fNodeFile.name.text());
    if (entry.nodeObjects.empty()) {
        // A node that names no file carried nothing to draw: the page prints without it, and the
        // log says where it was rather than leaving it out unseen. One with a file and nothing in
        // it is a node with no image for this page.
        if (name.empty()) {
            char place[100];
            std::snprintf(place, sizeof place,
                          "a node without a node file, %.2f in from the left and %.2f in from the top",
                          double(node.InchLeft()), double(node.InchTop()));
            (void)spoolerDrawFailed(kNodeKind, place);
        }
        return true;
    }
    if (isBlankNode(entry.nodeObjects))
        return true;
    // The failures below name the node.
    const auto failed = [&name](const std::string& why) {
        return spoolerDrawFailed(kNodeKind, name.empty() ? why : "the node \"" + name + "\": " + why);
    };
    Rect onPage;
    std::string reason;
    if (!nodeRect(node, dpi, &onPage, &reason))
        return failed(reason);
    if (onPage.isEmpty())
        return failed("its rectangle is empty");

    // A node that covers the page exactly, unturned, is drawn on the page itself.
    Rect pageBounds;
    GetPortBounds(page, &pageBounds);
    tNodeLayer layer;
    if (onPage == pageBounds && !isQuarterTurn(node.fRotationCode)) {
        layer.world = page;
    } else {
        const Rect local{0, 0, SInt16(onPage.height()), SInt16(onPage.width())};
        layer.own.reset(myNewGWorld(&local, 32));
        layer.world = layer.own.get();
        if (!layer.world || !protectAndLockGworld(layer.world))
            return failed("no offscreen of " + std::to_string(local.right) + " x " + std::to_string(local.bottom) +
                          " pixels could be made");
        // Nodes are always transparent: they start from the page under them.
        if (!copyPageArea(page, layer.world, onPage, true))
            return failed("the page under it could not be copied");
    }

    bool done = undoTurnAndMirror(node, layer);
    if (!done)
        reason = "the page under it could not be turned";
    CNodeMattes mattes(spoolerInnermostMattes(), layer.world);
    if (done && !mattes.isReady()) {
        done = false;
        reason = "no offscreen for its mattes could be made";
    }
    for (size_t i = 0; done && i < entry.nodeObjects.size(); ++i) {
        done = spoolerDraw4Printing(entry.nodeObjects[i], layer.world, dpi, view);
        if (!done)
            reason = "its object " + std::to_string(i + 1) + " failed";
    }
    if (done && !mattes.addToOuter(node, onPage)) {
        done = false;
        reason = "its mattes could not be added to the page's";
    }
    if (done)
        done = turnMirrorAndTone(node, layer, view.Header(), &reason);
    if (done && layer.world != page && !copyPageArea(page, layer.world, onPage, false)) {
        done = false;
        reason = "it could not be copied onto the page";
    }
    return done ? true : failed(reason);
}
