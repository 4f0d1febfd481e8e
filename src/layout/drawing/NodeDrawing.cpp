// The node's print and preview drawing: its node file's objects rendered as a layer, turned,
// mirrored and toned, and laid over the page.
#include "imaging/ColorAdjust.h"
#include "imaging/Grey.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "layout/drawing/NodeCache.h"
#include "layout/drawing/NodeLayer.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/PrintSituation.h"
#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateQueries.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/NodeViewObject.h"
#include "platform/files/FileSpecs.h"
#include "utilities/files/FolderGlobals.h"

#include <cmath>
#include <optional>

namespace {

struct tNodeFile {
    tLayoutObjectList objects;
    Rect size; // the node layout's page at the resolution, unturned
    tNodeCacheKey key;
};

// The node definition of that name in the nodes folder, read for drawing at the resolution.
std::optional<tNodeFile> readNodeFile(const FSSpec& nodeFile, short resolution) {
    const std::optional<CLongPoint_AC> points = nodeLayoutSize(nodeFile);
    if (!points)
        return std::nullopt;
    tNodeFile node;
    if (!ReadLayoutObjectsFromFileToList(kNodeFileType, nodeFile, &node.objects))
        return std::nullopt;
    // Layout sizes are in points, 72 to the inch: 144 points at 300 dpi give 300 * 2.0 = 600
    // pixels, rounded to the nearest.
    const auto pixels = [&](SInt32 pointsValue) { return SInt16(std::lround(resolution * (pointsValue / 72.0))); };
    node.size = Rect{0, 0, pixels(points->v), pixels(points->h)};
    const FSSpec located{gNodeFSSpec.vRefNum, gNodeFSSpec.parID, nodeFile.name};
    std::filesystem::path path;
    if (pathFromFSSpec(&located, &path) == noErr)
        node.key.nodePath = path.string();
    UInt32 created = 0;
    long length = 0;
    // Only the modification date goes into the key, so that a node file saved again no longer
    // matches the layer rendered from its earlier state.
    getCreationAndModDate(located, created, node.key.modificationDate, length);
    node.key.resolution = resolution;
    return node;
}

} // namespace

// A quarter turn puts another offscreen into `layer`, while the other steps work on the one given,
// so callers must go on with the pointer left there. An unchanged pointer after the quarter turn
// is taken as its failure; mirror and tones are still applied then.
bool turnAndToneNodeLayer(const TNodeViewObject& node, GWorldPtr& layer) {
    bool turned = true;
    if (node.fRotationCode == 1 || node.fRotationCode == 2) {
        GWorldPtr quarter = rotateGWorld90Degrees(node.fRotationCode, layer);
        turned = quarter != layer;
        layer = quarter;
    } else if (node.fRotationCode == 4) {
        rotateImage180Degrees(layer);
    }
    if (node.fMirror)
        doMirrorTheImageInGWorld(layer);
    if (!node.fInColor)
        doGrayScaleTheImageInGWorld(layer);
    const short tone = node.fOldTime ? kOldTimePhotoMode : node.fSepia ? kSepiaToneMode : 0;
    if (tone)
        ConvertOffscreenToSepiaNew(layer, printSituation().SepiaToneValues(), layer, tone);
    return turned;
}

// Finds or renders the node's layer, then turns, tones and composites it. The cached layer is the
// plain one, before turn and tone, so nodes that differ only in rotation, mirror or colour mode
// can share it.
bool TNodeViewObject::Draw4Printing(GWorld* page, short resolution, TPrintView* view) {
    if (!page)
        return false;
    const Rect r = truncatedPrintRect(*this, resolution);
    std::optional<tNodeFile> node = readNodeFile(fNodeFile, resolution);
    if (!node)
        return false;
    const MPrintSituation& situation = printSituation();
    // Only where every slot shows the one current image does another node of the same file
    // show the same picture.
    const bool cacheable = situation.CurrentFillMode() == 1;
    // Has to be set before the lookup and the store below, since both compare or keep the whole
    // key.
    node->key.imageKey = situation.CurrentImageKey();

    vorn::tOwnedOffscreen layer;
    if (cacheable)
        layer.reset(getCurrentNodeGWorldPtr(node->key));
    if (!layer) {
        bool drawn = false;
        const auto print = [&](TLayoutObject& object, GWorldPtr target) {
            return object.Draw4Printing(target, resolution, view);
        };
        // A layer with a failed object is dropped here, before the store, so that a partial
        // picture never reaches the cache.
        layer.reset(renderNodeLayer(node->objects, node->size, print, drawn));
        if (!layer || !drawn)
            return false;
        // The cache takes ownership of what it is given, and this layer is about to be altered, so
        // it gets a duplicate.
        if (cacheable)
            setCurrentNodeGWorldPtr(myDuplicateGWorldWithMask(layer.get()), node->key);
    }
    // Ownership is let go during the turn because the pointer may be exchanged; the owner then
    // takes back whichever offscreen results.
    GWorldPtr turned = layer.release();
    const bool quarterTurned = turnAndToneNodeLayer(*this, turned);
    layer.reset(turned);
    // Compositing stands first so that it runs even when the quarter turn failed: the node is then
    // laid down unturned and the result is still false.
    return compositeLayer(layer.get(), page, Point{r.top, r.left}) && quarterTurned;
}

// Follows the print path without the cache. The drawer reports true for each object, so `drawn`
// tells nothing here, and a failed quarter turn still leaves a layer to show.
void TNodeViewObject::Draw4PreviewAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    const Rect r = truncatedPrintRect(*this, resolution);
    std::optional<tNodeFile> node = readNodeFile(fNodeFile, resolution);
    if (!node)
        return;
    bool drawn = false;
    const auto preview = [resolution](TLayoutObject& object, GWorldPtr target) {
        object.Draw4PreviewAt(target, resolution);
        return true;
    };
    GWorldPtr layer = renderNodeLayer(node->objects, node->size, preview, drawn);
    if (!layer)
        return;
    turnAndToneNodeLayer(*this, layer);
    compositeLayer(layer, port, Point{r.top, r.left});
    myDisposeGWorld(layer);
}
