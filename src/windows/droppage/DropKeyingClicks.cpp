/*
 * Turns a press on a keyed node into a keying action. doKeyingClick rules out presses that must
 * not sample, finds the shown keying window, binds its key view to the node and turns the mouse
 * point into a pixel of the node's picture. It then picks the backdrop, keys again over overlapped
 * nodes, and lastly posts a sampling command or opens the fine tuning. A rectangle sample goes on
 * in TNodeReshapeTracker, which converts the dragged corners when it posts its command.
 */
#include "windows/droppage/DropKeyingClicks.h"

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropToolWindows.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Application.h"
#include "platform/toolbox/FourCharCode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The keying tools of the window, bound to `node` so that their refresh keys and redraws this
// node; their modes stay as the operator set them.
TChromaKeyTools* boundKeyView(TWindow& window, TDropPreviewImage& node) {
    // Null tells the caller that there is nothing to sample with: the window has no keying tools,
    // or after following the node they still hold another manager than the node's.
    TChromaKeyTools* tools = keyingToolsOf(window);
    if (!tools)
        return nullptr;
    if (tools->GetOwnerImage() != &node)
        tools->SetWorkingEnvironMent(node.GetChromaKeyMgr(), nullptr, nullptr, nullptr, &node);
    tools->FollowNode();
    return tools->GetManager() == node.GetChromaKeyMgr() ? tools : nullptr;
}

bool overlapsAnotherNode(TDropView& page, const TDropPreviewImage& node) {
    const Rect& frame = node.GetFrame();
    for (TDropSubview* view : page.GetDropSubviews()) {
        if (view == &node || view->GetKind() != vorn::kDropNodeId)
            continue;
        const Rect& other = view->GetFrame();
        // The comparisons are strict, so frames that only share an edge do not overlap: with a
        // right edge at 100 and a neighbour's left edge at 100, 100 < 100 fails.
        if (other.left < frame.right && frame.left < other.right && other.top < frame.bottom && frame.top < other.bottom)
            return true;
    }
    return false;
}

// The node keys over what lies beneath it now; the operator's modes stay.
void keyOverWhatLiesBeneath(TDropView& page, TDropPreviewImage& node, TKeyerMgr2& manager) {
    GWorldPtr shown = page.GetDrawOffscreen();
    if (!shown)
        return;
    // The page's offscreen gives only the size here; the composing goes into a separate offscreen,
    // which is freed on return.
    Rect bounds{};
    GetPortBounds(shown, &bounds);
    vorn::tOwnedOffscreen beneath(myNewGWorld(&bounds));
    if (!beneath)
        return;
    page.ComposeInto(beneath.get(), &node);
    // Keying afresh resets the manager's modes, so they are read before KeyOverPage and put back
    // after it. Without this the switch in doKeyingClick would act on the reset mode instead of
    // the operator's.
    const SInt16 operation = manager.GetOperationMode(), display = manager.GetDisplayMode();
    (void)node.GetPicture().KeyOverPage(beneath.get(), node.GetFrame());
    manager.SetOperationMode(operation);
    manager.SetDisplayMode(display);
}

RGBColor colourOf(const pixeli& pixel) {
    // Multiplying by 257 repeats the byte in both halves of the 16-bit channel, so 255 becomes
    // 65535 and 128 becomes 32896 (0x8080).
    return RGBColor{UInt16(pixel.r * 257), UInt16(pixel.g * 257), UInt16(pixel.b * 257)};
}

} // namespace

TWindow* keyingClickWindow(TDropView& page) {
    TWindow* window = nullptr;
    switch (page.GetWindowMode()) {
    case kOneUpPageMode:
        window = findWindowByIdentifier(kChromaKeyToolWindowId);
        break;
    case kChromaKeyTemplatePageMode:
        window = findWindowByIdentifier(kAllToolsWindowId);
        break;
    default:
        window = page.GetToolWindow() ? page.GetToolWindow() : findWindowByIdentifier(kDropToolWindowId);
        break;
    }
    // A window that exists but is hidden counts as none, and the click then does no keying.
    return window && window->IsShown() ? window : nullptr;
}

QPoint dropNodePicturePoint(QPoint local, const Rect& extent, short drawingAngle) {
    // The remainder keeps its sign and drops whole turns: 450 becomes 90, and -90 stays -90, which
    // the sine handles.
    const int degrees = drawingAngle % 360;
    if (degrees == 0)
        return local;
    // As the node's turned drawing takes its pixels: about the frame's centre, whole halves from
    // the left and from the bottom, pixel centres turned back.
    const int w = extent.width(), h = extent.height();
    // The halves are integer divisions, so odd sizes are not symmetrical: in a frame from 0 to 101
    // the centre is 50 across, but 101 - 50 = 51 down.
    const double cx = extent.left + w / 2;
    const double cy = extent.bottom - h / 2;
    const double radians = double(degrees) * std::numbers::pi / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    // Cosine and sine of quarter turns come out a hair off 0 or 1; rounding them keeps floor from
    // slipping to the neighbouring pixel.
    if (degrees % 90 == 0) {
        c = std::round(c);
        s = std::round(s);
    }
    const double dx = local.x() + 0.5 - cx, dy = local.y() + 0.5 - cy;
    // In a 100 by 100 frame turned by 90, the point (10, 20) gives dx -39.5 and dy -29.5, and so
    // the pixel (20, 89). In a frame that is not square the result can lie outside the picture:
    // with 200 by 100, (0, 50) becomes (100, 149).
    return QPoint(int(std::floor(cx + dx * c + dy * s)), int(std::floor(cy - dx * s + dy * c)));
}

eKeyingClick doKeyingClick(TDropPreviewImage& node, const tMouseDown& mouse) {
    TDropView* page = node.GetDropView();
    vorn::TDropImagePicture& picture = node.GetPicture();
    // The press that opens the node's menu (the secondary button) samples nothing.
    if (mouse.secondaryButton || !page || !picture.IsComposite() || !node.GetNode().HasImage() ||
        page->GetCurrentTool() != kKeyingTool)
        return eKeyingClick::kNone;
    // The modal preview's nodes are only selected and dragged.
    if (const TWindow* own = node.GetWindow(); own && own->GetIdentifier() == kModalPreviewWindowId)
        return eKeyingClick::kNone;
    TWindow* window = keyingClickWindow(*page);
    TKeyerMgr2* manager = node.GetChromaKeyMgr();
    if (!window || !manager || !picture.ViewWorld())
        return eKeyingClick::kNone;
    // A null key view does not end the click: the backdrop pick and the keying over other nodes
    // still run, and only the sampling is left out.
    TChromaKeyTools* keyView = boundKeyView(*window, node);
    // The key is being made off the event thread: a sample now would change it under the work.
    if (keyView && keyView->Preview().IsRendering())
        return eKeyingClick::kNone;
    const short angle = picture.UseAnyAngle() ? picture.DrawingAngle() : 0;
    const QPoint at = dropNodePicturePoint(mouse.where, picture.Extent(), angle);
    // The backdrop colour comes from the node's unkeyed picture, and is left as it was when the
    // pixel cannot be read. It is picked before the overlap step keys the node again.
    if (manager->GetOperationMode() == kKeySelectBackground) {
        pixeli pixel{};
        if (TKeyerMgr::GetPixelValueFromGWorld(picture.ViewWorld(), SInt16(at.x()), SInt16(at.y()), &pixel) == 0)
            node.GetKeying().PickBackdrop(colourOf(pixel));
    }
    if (overlapsAnotherNode(*page, node)) {
        keyOverWhatLiesBeneath(*page, node, *manager);
        // The view is bound again after the keying, and may now come back null, which ends the
        // click as kBackdropOnly.
        if (keyView)
            keyView = boundKeyView(*window, node);
    }
    // The second press of a double click stops here, so it posts no second sample.
    if (mouse.clickCount != 1 || !keyView || !gApplication)
        return eKeyingClick::kBackdropOnly;
    switch (manager->GetOperationMode()) {
    case kKeySelectBackground:
        // The point command gets the point already turned back into the picture, while the tracker
        // below gets the raw mouse point, because it turns the corners itself.
        gApplication->PostCommand(std::make_unique<TReshapeCommand>(cKeyPointSample, manager, &node, &node, at, keyView));
        return eKeyingClick::kPointSample;
    case kKeyCleanBackground:
    case kKeyCleanForeground:
        gApplication->PostCommand(std::make_unique<TNodeReshapeTracker>(manager, node, mouse.where, *keyView));
        return eKeyingClick::kDragSample;
    case kKeyFineTune: {
        pixeli pixel{};
        // Fine tuning reads the keyed result, not the source picture; a point outside it opens
        // nothing.
        if (TKeyerMgr::GetPixelValueFromGWorld(picture.CompositeWorld(), SInt16(at.x()), SInt16(at.y()), &pixel) != 0)
            return eKeyingClick::kBackdropOnly;
        keyView->GotoFineTuneMode(pixel, at);
        return eKeyingClick::kFineTune;
    }
    default:
        return eKeyingClick::kBackdropOnly;
    }
}

// Extent and angle are copied at the press, so the whole drag is converted with the same geometry.
// The base class gets a default mapping, as PictureRect does the conversion.
TNodeReshapeTracker::TNodeReshapeTracker(TKeyerMgr2* mgr, TDropPreviewImage& node, QPoint anchor,
                                         TChromaKeyView& keyView)
    : TReshapeTracker(cKeyRectangleSample, mgr, &node, &node, anchor, &keyView, tPictureMapping{}), fNodeMgr(mgr),
      fNodeRef(node.Reference()), fKeyViewRef(keyView.Reference()), fExtent(node.GetPicture().Extent()),
      fAngle(node.GetPicture().UseAnyAngle() ? node.GetPicture().DrawingAngle() : 0) {}

Rect TNodeReshapeTracker::PictureRect() const {
    const QRect dragged = GetDragRect();
    // Each limit starts at the far end of the 16-bit range, so the first corner replaces all four.
    int top = 32767, left = 32767, bottom = -32768, right = -32768;
    // All four corners are needed, since a turn changes which one is outermost. In a 100 by 100
    // frame turned by 90, corners (10, 20) and (39, 59) become (20, 89) and (59, 60), giving left
    // 20, top 60, right 59, bottom 89.
    for (const QPoint corner : {dragged.topLeft(), dragged.topRight(), dragged.bottomLeft(), dragged.bottomRight()}) {
        const QPoint p = dropNodePicturePoint(corner, fExtent, fAngle);
        top = std::min(top, p.y()), left = std::min(left, p.x());
        bottom = std::max(bottom, p.y()), right = std::max(right, p.x());
    }
    // Clamped before narrowing, because a value beyond 16 bits would otherwise wrap to the
    // opposite side.
    const auto clamp16 = [](int value) { return SInt16(std::clamp(value, -32768, 32767)); };
    return Rect{clamp16(top), clamp16(left), clamp16(bottom), clamp16(right)};
}

void TNodeReshapeTracker::DoIt() {
    // The node may go before the drag ends; its reference is tested before the plain manager
    // pointer is passed on.
    if (!gApplication || !fNodeRef)
        return;
    auto* keyView = dynamic_cast<TView*>(fKeyViewRef.get());
    gApplication->PostCommand(std::make_unique<TReshapeRectCommand>(cKeyRectangleSample, fNodeMgr, fNodeRef.get(),
                                                                    GetView(), PictureRect(), keyView));
}
