/*
 * Builds the drop page from its template and fills its nodes with the sitting's images. DrawViews
 * reads the template's objects and BuildSubviews makes the subviews; the nodes among them, in
 * subview order, are what filling, dragging, capturing and the arrangement work on. ShowImage and
 * emptyNode save the keying record of an image that leaves a node, and ShowImage loads that of the
 * one that enters. fCurrentPage and fNextMarkedImage carry the filling from page to page,
 * fNextNode remembers where the last capture went, and fFirstDragDone keeps the first drag from
 * being spread twice.
 */
#include "droppage/DropPage.h"

#include "droppage/DropImageKeying.h"
#include "imaging/ImageFileSettings.h"
#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateQueries.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "settings/CanvasModel.h"
#include "sittings/ChangeCodes.h"
#include "utilities/files/FileExistence.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr short kLayoutMessages = 4600;
constexpr short kLayoutFileMissing = 3;
constexpr short kConfirmFirstItem = 1;
constexpr short kOneUpMode = 5;
constexpr short kChromaKeyTemplateMode = 6;

// Sorts the template's object kinds into the three kinds of subview. 0 means that no subview is
// made, which BuildSubviews reports unless the object is an "attr".
OSType subviewIdOf(OSType kind) {
    switch (kind) {
    case fourCC("imag"):
    case fourCC("node"):
        return kDropNodeId;
    case fourCC("ovly"):
    case fourCC("bkco"):
    case fourCC("fovl"):
    case fourCC("grou"):
        return kDropOverlayId;
    case fourCC("text"):
    case fourCC("stmp"):
    case fourCC("edtx"):
    case fourCC("dtbs"):
        return kDropTextId;
    default:
        return 0;
    }
}

short conversionOf(const TNodeViewObject& node) {
    // Old-time goes ahead of sepia when a node object has both set.
    if (node.fOldTime)
        return kDropConversionOldTime;
    return node.fSepia ? kDropConversionSepia : kDropConversionPlain;
}

// An image's bounds inside a node placed at `node`, turned with the node.
CLongRect_AC boundsInNode(const CLongRect_AC& image, const CLongRect_AC& node, short rotation) {
    const auto points = [](SInt32 fixed) { return SInt16(FixedToInt(fixed)); };
    const Rect inNode{points(image.top), points(image.left), points(image.bottom), points(image.right)};
    // The node's own size before it was turned.
    const bool quarter = rotation == 1 || rotation == 2;
    // Rotation codes 1 and 2 are quarter turns, so the placed width was the height before. A node
    // placed 200 wide and 300 high with code 1 was 300 wide and 200 high, which is the size the
    // image's rectangle was laid out in.
    const SInt16 width = points(node.right - node.left), height = points(node.bottom - node.top);
    const Point size{quarter ? width : height, quarter ? height : width};
    const Rect turned = getNewRectInNodeWithRotation(inNode, size, rotation);
    // The turned rectangle is in whole points from the node's corner; it goes back to fixed point
    // before the node's place is added.
    return CLongRect_AC{node.top + IntToFixed(turned.top), node.left + IntToFixed(turned.left),
                        node.top + IntToFixed(turned.bottom), node.left + IntToFixed(turned.right)};
}

// The graphic a file overlay names; none for another kind.
tOverlayGraphic graphicOf(const TLayoutObject& object) {
    const auto* overlay = dynamic_cast<const TFileOverlayObject*>(&object);
    return overlay ? tOverlayGraphic{overlay->fGraphicFile.name, overlay->fCategory} : tOverlayGraphic{};
}

} // namespace

TDropPage::TDropPage(MDropSitting& sitting, MDropPictureSource& pictures) : fSitting(sitting), fPictures(pictures) {}

bool TDropPage::LocateTemplate(FSSpec* templateFile, bool chromaKeyTemplate) {
    return chromaKeyTemplate ? IsExistingTemplateFile2(templateFile) : IsExistingTemplateFile(templateFile);
}

short TDropPage::DrawViews(const FSSpec& templateFile, bool chromaKeyTemplate) {
    // The lookup takes a pointer to the file, so it works on a copy, and the steps after it use
    // that copy instead of the caller's file.
    FSSpec located = templateFile;
    if (!LocateTemplate(&located, chromaKeyTemplate)) {
        DisplayFailureMessage(kLayoutMessages, kLayoutFileMissing);
        return fnfErr;
    }
    if (const short result = ReadObjects(located, true); result != kPrintViewTemplateRead)
        return result;
    // The page is printed at the canvas's resolution: one it cannot hold is not built.
    if (RefusePageAt(currentCanvasResolution()))
        return kPrintViewTemplateRefused;
    // Set once the template has been read and accepted, so a failed call leaves the earlier file
    // in place.
    fTemplateFile = located;
    BuildSubviews();
    // The database texts show the student last looked up from the start.
    ResetEditTexts();
    return noErr;
}

void TDropPage::BuildSubviews() {
    // Objects that already have a subview are passed over, so a later call appends subviews just
    // for objects added since and leaves the existing nodes, with their images and editing, alone.
    std::vector<const TLayoutObject*> made;
    for (const tDropSubview& subview : fSubviews)
        made.push_back(subview.object);
    for (const std::unique_ptr<TLayoutObject>& object : fObjects) {
        if (std::find(made.begin(), made.end(), object.get()) != made.end())
            continue;
        const OSType kind = object->GetTypeCode();
        const OSType id = subviewIdOf(kind);
        if (id == kDropNodeId)
            addNodeSubviews(object.get());
        else if (id != 0)
            fSubviews.push_back(tDropSubview{id, object.get(), nullptr, graphicOf(*object)});
        else if (kind != fourCC("attr"))
            DisplayNormalMessage("Unknown Object!");
    }
}

void TDropPage::addNodeSubviews(TLayoutObject* object) {
    if (object->GetTypeCode() == fourCC("imag")) {
        auto* slot = static_cast<TImageObject*>(object);
        // An image object of the page itself is its own slot: its bounds need no turning, and the
        // default look gives it no rotation, no tone and no marked-image number.
        fSubviews.push_back(tDropSubview{kDropNodeId, object,
                                         std::make_unique<TDropNode>(slot, slot->Bounds(), tDropNodeLook{}),
                                         tOverlayGraphic{}});
        return;
    }
    const auto* node = static_cast<const TNodeViewObject*>(object);
    // The slots found here belong to this list, and the new nodes point into it. It is therefore
    // kept in fNodePages as soon as one slot became a node; moving the pointer leaves the objects
    // where they are. A template without image slots is dropped again.
    auto page = std::make_unique<tLayoutObjectList>();
    ReadLayoutObjectsFromFileToList(kNodeFileType, node->fNodeFile, page.get());
    const tDropNodeLook look{node->fRotationCode, node->fInColor, node->fMirror, conversionOf(*node), node->fImagePosition};
    bool any = false;
    // Only the node's image slots become nodes; what else its template holds the node draws
    // itself, and kinds it does not know are left alone.
    for (const std::unique_ptr<TLayoutObject>& inner : *page) {
        if (inner->GetTypeCode() != fourCC("imag"))
            continue;
        auto* slot = static_cast<TImageObject*>(inner.get());
        const CLongRect_AC bounds = boundsInNode(slot->Bounds(), node->Bounds(), node->fRotationCode);
        // A node object with several image slots gives several subviews with the same object and
        // look, and each slot can show an image of its own.
        fSubviews.push_back(
            tDropSubview{kDropNodeId, object, std::make_unique<TDropNode>(slot, bounds, look), tOverlayGraphic{}});
        any = true;
    }
    if (any)
        fNodePages.push_back(std::move(page));
}

void TDropPage::CleanUp() {
    // The subviews go first because their nodes and object pointers refer to slots and objects
    // that the next two lines free. With fNextNode at -1 the next capture starts from the front
    // again.
    fSubviews.clear();
    fNodePages.clear();
    fObjects.clear();
    fNextNode = -1;
}

// --- Queries ---

short TDropPage::GetNumberNodes() const {
    return short(std::count_if(fSubviews.begin(), fSubviews.end(), [](const tDropSubview& s) { return s.node != nullptr; }));
}

// The list is made anew on each call, in subview order, and this order is the node index used by
// Node and the arrangement. The pointers stay good while subviews are added, since the nodes are
// held by pointer, but not after CleanUp.
std::vector<TDropNode*> TDropPage::Nodes() const {
    std::vector<TDropNode*> nodes;
    for (const tDropSubview& subview : fSubviews)
        if (subview.node)
            nodes.push_back(subview.node.get());
    return nodes;
}

TDropNode* TDropPage::Node(short index) const {
    const std::vector<TDropNode*> nodes = Nodes();
    return index >= 0 && size_t(index) < nodes.size() ? nodes[size_t(index)] : nullptr;
}

// With several nodes selected this answers the first, whereas FillCapture takes the last.
TDropNode* TDropPage::GetSelectedView() const {
    for (TDropNode* node : Nodes())
        if (node->IsSelected())
            return node;
    return nullptr;
}

short TDropPage::GetFirstImageFile() {
    for (TDropNode* node : Nodes())
        if (node->HasImage())
            return node->ImagePosition();
    return 0;
}

// An image shown in two nodes is listed twice. Sorting loses which node showed which image;
// GetArrangement is the one that keeps it.
std::vector<long> TDropPage::GetCurrentImagesUsed() const {
    std::vector<long> positions;
    for (TDropNode* node : Nodes())
        if (node->HasImage())
            positions.push_back(node->ImagePosition());
    std::sort(positions.begin(), positions.end());
    return positions;
}

// The place in this list is how an arrangement names an overlay, so GetArrangement and
// SetArrangement must both count with it.
std::vector<const tDropSubview*> TDropPage::fileOverlays() const {
    std::vector<const tDropSubview*> overlays;
    for (const tDropSubview& subview : fSubviews)
        if (subview.object && subview.object->GetTypeCode() == fourCC("fovl"))
            overlays.push_back(&subview);
    return overlays;
}

tDropArrangement TDropPage::GetArrangement() const {
    tDropArrangement arrangement;
    for (TDropNode* node : Nodes()) {
        const TDropImagePicture& picture = node->Image();
        // An empty node still gets an entry, so that entry i stays with node i.
        arrangement.nodes.push_back(node->HasImage() ? tDropNodePlacement{node->ImagePosition(), picture.Shift(),
                                                                          picture.GetZoomValue(), picture.TurnGiven()}
                                                     : tDropNodePlacement{});
    }
    const std::vector<const tDropSubview*> overlays = fileOverlays();
    // A graphic is noted just when it differs from the one the template came with, and the
    // template's own is kept beside it for SetArrangement to compare.
    for (size_t i = 0; i < overlays.size(); ++i)
        if (const tOverlayGraphic shown = graphicOf(*overlays[i]->object); !(shown == overlays[i]->fromTemplate))
            arrangement.graphics.push_back(tDropGraphicChoice{i, overlays[i]->fromTemplate, shown});
    return arrangement;
}

std::vector<TLayoutObject*> TDropPage::SetArrangement(const tDropArrangement& arrangement) {
    const std::vector<tDropNodePlacement>& placements = arrangement.nodes;
    const std::vector<TDropNode*> nodes = Nodes();
    for (size_t i = 0; i < placements.size() && i < nodes.size(); ++i) {
        const tDropNodePlacement& placement = placements[i];
        // An image number outside 1 to the sitting's image count leaves the node as it is; the
        // entries after it still go to their own nodes.
        if (placement.image < 1 || placement.image > fSitting.ImageCount())
            continue;
        showImage(*nodes[i], short(placement.image));
        if (!nodes[i]->HasImage())
            continue;
        TDropImagePicture& picture = nodes[i]->Image();
        // The arrangement keeps the turn given on top of the start, while SetTurn takes the sum: a
        // start of 90 and a given turn of 90 ask for 180. The image must be shown first, since the
        // start is read from its picture.
        picture.SetTurn(short(picture.RotationStart() + placement.turnGiven));
        picture.SetOffset(placement.shift);
        picture.SetZoomValue(placement.zoomValue);
    }
    std::vector<TLayoutObject*> given;
    const std::vector<const tDropSubview*> overlays = fileOverlays();
    for (const tDropGraphicChoice& choice : arrangement.graphics) {
        // The choice is dropped when the page has no such overlay, or when the overlay there came
        // with another graphic, as after a change of the template.
        if (choice.overlay >= overlays.size() || !(overlays[choice.overlay]->fromTemplate == choice.fromTemplate))
            continue;
        // The cast holds because fileOverlays takes in just objects of kind "fovl".
        auto& overlay = static_cast<TFileOverlayObject&>(*overlays[choice.overlay]->object);
        overlay.SetNewFile(FSSpec{0, 0, choice.given.name}, choice.given.category);
        given.push_back(&overlay);
    }
    return given;
}

// Position i goes to node i. Since GetCurrentImagesUsed sorts and leaves out empty nodes, nodes
// showing 7, nothing and 3 give 3 and 7, which land here in the first two nodes. A position out of
// range leaves its node unchanged.
void TDropPage::SetCurrentImagesUsed(const std::vector<long>& positions) {
    const std::vector<TDropNode*> nodes = Nodes();
    for (size_t i = 0; i < positions.size() && i < nodes.size(); ++i)
        if (positions[i] >= 1 && positions[i] <= fSitting.ImageCount())
            showImage(*nodes[i], short(positions[i]));
}

// For a node object with several slots this is the image of the first slot that has one; -1 when
// none has.
long TDropPage::JobImageOf(const TLayoutObject& object) const {
    for (const tDropSubview& subview : fSubviews)
        if (subview.object == &object && subview.node && subview.node->HasImage())
            return subview.node->ImagePosition();
    return -1;
}

short TDropPage::GetNumberOfCertainObject(OSType kind) const {
    short count = 0;
    for (const std::unique_ptr<TLayoutObject>& object : fObjects) {
        if (object->GetTypeCode() == kind)
            ++count;
        // A node object counts itself when its kind is asked for and also adds the matching
        // objects of its template, one level deep. That template is read from its file again on
        // each call.
        if (object->GetTypeCode() == fourCC("node")) {
            tLayoutObjectList inner;
            ReadLayoutObjectsFromFileToList(kNodeFileType, static_cast<const TNodeViewObject&>(*object).fNodeFile, &inner);
            count += short(std::count_if(inner.begin(), inner.end(), [kind](const auto& o) { return o->GetTypeCode() == kind; }));
        }
    }
    return count;
}

// --- Filling ---

bool TDropPage::fillingStopped() { return checkForCmdDot() && Alert(kStopFillingAlert) == kConfirmFirstItem; }

void TDropPage::LoadPage(short page) {
    const std::vector<TDropNode*> nodes = Nodes();
    const short n = short(nodes.size());
    if (fCanvas.fillMode == kFillAllImages) {
        const short count = fSitting.ImageCount();
        // With 4 nodes page 3 starts at image 9.
        int p = n * (page - 1) + 1;
        for (TDropNode* node : nodes) {
            const auto inBounds = [&] {
                // Past the last image the filling ends, or starts over at image 1 with repeat: for
                // 5 images on 4 nodes, none static, page 2 shows 5, 1, 2 and 3.
                if (p > count) {
                    if (!fCanvas.repeat)
                        return false;
                    p = 1;
                }
                return true;
            };
            if (!inBounds())
                return;
            // One static image is passed over; a second in a row is shown.
            if (fSitting.IsStatic(short(p))) {
                // Passing over the last image can run off the end, hence the second bounds check.
                // When images 3 and 4 are both static, a node due for 3 shows 4.
                ++p;
                if (!inBounds())
                    return;
            }
            showImage(*node, short(p));
            // A picture that could not be read ends the whole filling instead of leaving one gap.
            if (!node->HasImage())
                return;
            ++p;
            // The alert comes up just when Command-period was pressed, and item 1 confirms the
            // stop. The images already shown stay.
            if (fillingStopped())
                return;
        }
        return;
    }
    if (fCanvas.fillMode != kFillMarkedImages)
        return;
    if (fSitting.MarkedCount() < 1) {
        SysBeep(1);
        DisplayFailureMessage("This canvas requires images to be marked\u2026");
        return;
    }
    for (TDropNode* node : nodes) {
        short found = 0;
        if (const short m = node->GetMarkedImageNumber(); m != 0) {
            // With 3 different numbers on the page, a node numbered 2 takes the 5th marked image
            // on page 2. Nodes with the same number show the same image, and past the last marked
            // image the node is left as it is, even with repeat.
            const int k = m + (page - 1) * GetNumberOfDifferentMarkedImageNumberNodes();
            found = k <= fSitting.MarkedCount() ? fSitting.MarkedImage(short(k)) : 0;
        } else {
            // A node without a number takes the next marked image from fNextMarkedImage on, which
            // is a position in the image list and not a count of marked images. With repeat the
            // search is tried once more from image 1.
            found = fSitting.NextMarked(fNextMarkedImage);
            if (found < 1 && fCanvas.repeat) {
                fNextMarkedImage = 1;
                found = fSitting.NextMarked(fNextMarkedImage);
            }
        }
        if (found >= 1) {
            showImage(*node, found);
            if (!node->HasImage())
                return;
            // Numbered nodes move this on too, so an unnumbered node continues after whatever the
            // node before it showed.
            fNextMarkedImage = short(found + 1);
        }
        if (fillingStopped())
            return;
    }
}

void TDropPage::FillAsDefault() {
    fCurrentPage = 1;
    // LoadPage goes on from fNextMarkedImage, so it must be back at 1 before the call. With the
    // flag set afterwards, a later drag changes its own target alone.
    fNextMarkedImage = 1;
    LoadPage(1);
    fFirstDragDone = true;
}

void TDropPage::LoadNextPage() {
    const long n = GetNumberNodes();
    long available = -1;
    if (fCanvas.fillMode == kFillAllImages)
        available = fSitting.ImageCount();
    else if (fCanvas.fillMode == kFillMarkedImages)
        available = fSitting.MarkedCount();
    else
        return;
    // With 4 nodes and 8 images, page 1 can go on since 8 is more than 4, but page 2 beeps. After
    // ResetTemplate the page is 0, and page 1 is loaded next.
    if (available <= fCurrentPage * n) {
        SysBeep(1);
        return;
    }
    ClearTemplate();
    ++fCurrentPage;
    LoadPage(fCurrentPage);
}

void TDropPage::LoadPreviousPage() {
    if (fCanvas.fillMode != kFillAllImages && fCanvas.fillMode != kFillMarkedImages)
        return;
    if (fCurrentPage < 2) {
        SysBeep(1);
        return;
    }
    ClearTemplate();
    --fCurrentPage;
    if (fCanvas.fillMode == kFillMarkedImages) {
        // The page number is already the earlier one here. Going back to page 2 with 3 nodes
        // starts the search at the 4th marked image; without this step it would go on from where
        // the later page ended.
        const short first = fSitting.MarkedImage(short(GetNumberNodes() * (fCurrentPage - 1) + 1));
        fNextMarkedImage = first >= 1 ? first : 1;
    }
    LoadPage(fCurrentPage);
}

// Unlike ClearTemplate, this asks first and also forgets the page count, the marked search, the
// capture place and the first drag, so the next drag can fill the page again.
void TDropPage::ResetTemplate() {
    if (Alert(kResetTemplateAlert) != kConfirmFirstItem)
        return;
    for (TDropNode* node : Nodes())
        emptyNode(*node);
    fFirstDragDone = false;
    fCurrentPage = 0;
    fNextMarkedImage = 1;
    fNextNode = -1;
}

void TDropPage::ClearTemplate() {
    for (TDropNode* node : Nodes())
        emptyNode(*node);
}

void TDropPage::SaveNodeRecords() {
    for (TDropNode* node : Nodes())
        if (node->HasImage())
            (void)node->Image().Keying().SaveCKPropertiesHere();
}

void TDropPage::emptyNode(TDropNode& node) {
    // The record must be saved before ResetView, which forgets the editing.
    if (node.HasImage())
        (void)node.Image().Keying().SaveCKPropertiesHere();
    node.ResetView();
}

// To be called after the image list has changed, since nodes hold list positions: with image 2
// removed, a node on image 5 moves to position 4. The answer is true when at least one node moved,
// was renamed or was emptied.
bool TDropPage::FollowImages() {
    bool changed = false;
    for (TDropNode* node : Nodes())
        switch (node->FollowImage(fSitting)) {
        case TDropNode::tFollowed::unchanged:
            break;
        case TDropNode::tFollowed::movedOrRenamed:
            changed = true;
            break;
        case TDropNode::tFollowed::gone:
            // Its file is gone or in the trash: no record is written for it.
            node->ResetView();
            changed = true;
            break;
        }
    return changed;
}

void TDropPage::CheckFirstDrag(TDropNode* dragged) {
    // The first drag is spread over the page just in the mode where images are chosen by hand,
    // outside window modes 5 and 6, and once until ResetTemplate.
    if (fFirstDragDone || !dragged || fWindowMode == kOneUpMode || fWindowMode == kChromaKeyTemplateMode ||
        fCanvas.fillMode != kFillChosenImage)
        return;
    fFirstDragDone = true;
    for (TDropNode* node : Nodes()) {
        if (node == dragged)
            continue;
        // An alike node can share the picture already read; one with another size, start, colour,
        // mirror or tone needs its own reading below.
        if (node->IsAlike(*dragged)) {
            // Shared without reading, but the image still enters the node as any other does.
            if (node->HasImage())
                (void)node->Image().Keying().SaveCKPropertiesHere();
            node->ShowSameAs(*dragged);
            if (node->HasImage())
                (void)node->Image().Keying().LoadCKPropertiesHere();
            continue;
        }
        showImage(*node, dragged->ImagePosition());
        if (!node->HasImage())
            return;
    }
}

bool TDropPage::DropNodeImage(TDropNode& source, TDropNode& target, bool copy,
                              const std::function<void()>& beforeNewPicture) {
    if (&source == &target)
        return false;
    // Taken before the source is emptied, as an empty node answers 0. An empty source still counts
    // as a drop: the change is announced and the answer is true, but the target keeps what it
    // shows.
    const short position = source.ImagePosition();
    // A moved image's record goes with it: saved as it leaves, loaded as it enters the target.
    if (copy)
        source.SetSelected(false);
    else
        emptyNode(source);
    fSitting.AnnounceChange(cImageChosenByHand);
    if (position < 1)
        return true;
    ShowImage(target, position, beforeNewPicture);
    CheckFirstDrag(&target);
    return true;
}

void TDropPage::ShowImage(TDropNode& node, short position, const std::function<void()>& beforeNewPicture) {
    // The old image's record and loading step are finished while the node still has its picture
    // and position; PreviewImage replaces both.
    if (node.HasImage()) {
        (void)node.Image().Keying().SaveCKPropertiesHere();
        if (fLoading)
            fLoading->EndSchoolPreview(node.ImagePosition());
    }
    // The caller's step runs between the two images: the old record is saved by now and the new
    // picture is not yet read.
    if (beforeNewPicture)
        beforeNewPicture();
    // The held picture goes along so that FollowImage can find the image again when the list
    // changes.
    node.PreviewImage(position, fPictures, fSitting.Rotation(position), tHeldPicture::At(fSitting, position));
    if (node.HasImage())
        (void)node.Image().Keying().LoadCKPropertiesHere();
    runLoadSteps(node);
}

TDropNode* TDropPage::FillCapture(short position, const tCaptureSituation& situation) {
    const int count = int(fSubviews.size());
    // The selected node, the last one when several are; else the subview after the last filled.
    int chosen = -1;
    for (int i = 0; i < count; ++i)
        if (fSubviews[size_t(i)].node && fSubviews[size_t(i)].node->IsSelected())
            chosen = i;
    // fNextNode counts subviews, not nodes, so overlays and texts are stepped over below. A
    // selected node is where the search starts, not always where it ends: with skipFilled a filled
    // one is passed by.
    if (chosen >= 0)
        fNextNode = chosen;
    else
        fNextNode = fNextNode < 0 ? 0 : fNextNode + 1;
    if (fNextNode >= count)
        fNextNode = -1;
    int wraps = 0;
    // The search runs from the start to the end, then once over the whole page from the front.
    // With 3 subviews and the last capture in subview 2, it starts over at 0. Reaching the end
    // again means that no node fits, which ends the loop with two beeps.
    while (wraps < 2) {
        if (fNextNode < 0) {
            fNextNode = 0;
            ++wraps;
            if (count == 0)
                break;
            if (wraps >= 2)
                break;
        }
        TDropNode* node = fSubviews[size_t(fNextNode)].node.get();
        if (node && (!situation.skipFilled || !node->HasImage()))
            break;
        fNextNode = fNextNode + 1 < count ? fNextNode + 1 : -1;
    }
    if (wraps >= 2 || count == 0) {
        SysBeep(1);
        SysBeep(1);
        fNextNode = -1;
        return nullptr;
    }
    TDropNode* node = fSubviews[size_t(fNextNode)].node.get();
    // The node is answered and remembered as the last filled even when the window is hidden or the
    // sitting not started; just the showing is left out.
    if (situation.windowVisible && situation.sittingStarted)
        showImage(*node, position);
    return node;
}

void TDropPage::DoUpdate(long change, const void* data, short addedPosition, const tCaptureSituation& situation) {
    if (change == cImageAdded) {
        // An added image counts when the change noted before it was cAcquiringImage. Returning
        // here leaves fLastChange as it was, while an image that is let through replaces it, so a
        // second one needs a new cAcquiringImage first.
        if (situation.progressVisible || fLastChange != cAcquiringImage)
            return;
        if (situation.inReviewWindow && situation.autoFill)
            FillCapture(addedPosition, situation);
    } else if (change == cDropPagePrintJobWritten && data == this) {
        // A print job of another page is ignored because data must be this page. The page number
        // steps back by one and stops at 0.
        fCurrentPage = short(std::max(0, fCurrentPage - 1));
    }
    fLastChange = change;
}

} // namespace vorn
