/*
 * Shows one image in every picture node of a chroma-key template, lets the operator shift, zoom
 * and colour it, and saves the result only when asked. The caller sets the sources, then the
 * template and image, poses the window, and calls SaveChanges before freeing it, because the
 * destructor resets the nodes' views. The tools act on one node at a time, held by reference, and
 * the colour panel reaches that same node through them.
 */
#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"

#include "droppage/DropImagePicture.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/DropView.h"
#include "windows/framework/Controls.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QWidget>

#include <optional>
#include <string>

namespace {

constexpr OSType kContainer = fourCC("3vue");
constexpr OSType kFrame = fourCC("cont");
constexpr OSType kPage = fourCC("view");
constexpr OSType kTools = fourCC("imtl");
constexpr OSType kFileName = fourCC("file");
constexpr OSType kNodeKind = fourCC("pict");
constexpr OSType kColourPanel = fourCC("clad");
constexpr OSType kResetShiftZoom = fourCC("rshz");
constexpr OSType kZoomIn = fourCC("zmin");
constexpr OSType kZoomOut = fourCC("zmot");

// The event a node's settings may have changed by, which the readouts follow.
constexpr EventNumber kValuesChanged = 26;

// A step of a nudge or zoom: a push button's hit, a hold button's repeat, and its press, which
// our hold buttons send without a repeat so that a click steps once.
bool isStep(EventNumber eventNumber) {
    return eventNumber == mPictureButtonPass || eventNumber == mHoldRepeat || eventNumber == mHoldPressed ||
           eventNumber == mButtonHit;
}

// A readout the view resource does not have is passed over.
void showNumber(TView& within, OSType identifier, long value) {
    if (auto* text = findSubViewAs<TStaticText>(within, identifier))
        text->SetText(std::to_string(value));
}

} // namespace

// --- The tools ---

void TMyImageToolsView::SetPreviewImage(TDropPreviewImage* preview) {
    // Stored before the colour session starts, because the panel's TargetPicture asks these tools
    // for the node. Null detaches the tools and leaves the readouts as they were.
    fPreview = preview ? preview->Reference() : CHandlerRef();
    if (!preview)
        return;
    if (auto* panel = findSubViewAs<TColorAdjustView>(*this, kColourPanel))
        panel->StartColorAdjustSession();
    ShowShiftAndZoom();
}

// The node belongs to the page and may be gone, so callers test the result for null each time.
TDropPreviewImage* TMyImageToolsView::GetPreviewImage() const {
    return dynamic_cast<TDropPreviewImage*>(fPreview.get());
}

void TMyImageToolsView::ShowValues(long horizontal, long vertical, long zoom) {
    showNumber(*this, fourCC("hshi"), horizontal);
    showNumber(*this, fourCC("vshi"), vertical);
    showNumber(*this, fourCC("zmvl"), zoom);
}

void TMyImageToolsView::ShowShiftAndZoom() {
    TDropPreviewImage* node = GetPreviewImage();
    if (!node)
        return;
    // Starts at zero, so the readouts have a defined value to begin from before the picture fills
    // in its own.
    Point shift{0, 0};
    node->GetPicture().GetOffset(shift);
    ShowValues(shift.h, shift.v, node->GetPicture().Zoom());
}

void TMyImageToolsView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType control = view ? view->GetIdentifier() : 0;
    TDropPreviewImage* node = GetPreviewImage();
    // Handled before the controls are told apart, since a release is no step yet must still end
    // the dragging. The press goes on to step below: a hold with three repeats moves the node four
    // times, once for the press and once for each repeat.
    if (node && eventNumber == mHoldPressed)
        node->SetDragging(true);
    else if (node && eventNumber == mHoldReleased)
        node->SetDragging(false);

    const std::optional<QPoint> nudge = dropNudgeOf(control);
    const bool zoom = control == kZoomIn || control == kZoomOut;
    if (nudge || zoom || control == kResetShiftZoom) {
        // The tools act only on a node; without one they are not passed on either.
        if (!node)
            return;
        // Tested before isStep, so a reset does not depend on the kind of event; the readouts go
        // straight to zero.
        if (control == kResetShiftZoom) {
            node->GetPicture().Reset();
            ShowValues(0, 0, 0);
            return;
        }
        if (isStep(eventNumber)) {
            if (nudge)
                node->OffsetRect(*nudge);
            else
                node->GetPicture().Zoom(control == kZoomIn);
        }
        // Reads the values back from the picture, so the readouts show what the step really gave,
        // and passes the event no further.
        ShowShiftAndZoom();
        return;
    }
    // Only refreshes the readouts; the event still goes on to the inherited handling.
    if (node && eventNumber == kValuesChanged)
        ShowShiftAndZoom();
    TView::DoEvent(eventNumber, source);
}

// Climbs to the nearest tools view and takes its current node, so the colour sliders and the shift
// and zoom buttons change the same picture. Null when the tools hold no node or the panel sits
// outside them.
vorn::TDropImagePicture* TMyCKColorAdjustView::TargetPicture() {
    for (TView* view = GetSuperView(); view; view = view->GetSuperView())
        if (auto* tools = dynamic_cast<TMyImageToolsView*>(view))
            return tools->GetPreviewImage() ? &tools->GetPreviewImage()->GetPicture() : nullptr;
    return nullptr;
}

// --- The window ---

TModalPreviewImageWindow::~TModalPreviewImageWindow() {
    // The page saves a node's settings as its image leaves, which would write what Cancel
    // discarded.
    for (TDropPreviewImage* node : ImageNodes())
        node->GetNode().ResetView();
}

TDropView* TModalPreviewImageWindow::GetDropView() {
    TView* container = FindSubView(kContainer);
    return container ? findSubViewAs<TDropView>(*container, kPage) : nullptr;
}

void TModalPreviewImageWindow::SetSources(vorn::MDropSitting& sitting, vorn::MDropPictureSource& pictures) {
    if (TDropView* page = GetDropView())
        page->SetSources(sitting, pictures);
}

// Takes only views that have both the 'pict' identifier and the node class. Without a page the
// list is empty, so the loops over it do nothing.
std::vector<TDropPreviewImage*> TModalPreviewImageWindow::ImageNodes() {
    std::vector<TDropPreviewImage*> nodes;
    if (TDropView* page = GetDropView())
        for (TView* view : page->GetSubViews())
            if (view->GetIdentifier() == kNodeKind)
                if (auto* node = dynamic_cast<TDropPreviewImage*>(view))
                    nodes.push_back(node);
    return nodes;
}

void TModalPreviewImageWindow::SetNewCKTemplate(const FSSpec& ckTemplate, short imageNumber) {
    TDropView* page = GetDropView();
    if (!page)
        return;
    // Lays out the template and so creates the nodes that ImageNodes() finds below; if it fails,
    // the window is left without the image.
    if (page->DrawViews(ckTemplate, true) != noErr)
        return;
    if (TView* frame = FindSubView(kFrame))
        if (QWidget* widget = widgetOf(*frame))
            widget->setVisible(true);
    // Comes after the frame is shown, so the template appears even without a valid image. In a
    // sitting of 12 images, 0 and 13 both stop here.
    if (imageNumber < 1 || imageNumber > page->GetSitting().ImageCount())
        return;
    // Every node shows the image; the tools end on the last one.
    page->GetPage().fFirstDragDone = true;
    auto* tools = findSubViewAs<TMyImageToolsView>(*this, kTools);
    for (TDropPreviewImage* node : ImageNodes()) {
        // The node gets its image before the tools take the node, because the tools at once read
        // its shift and zoom into the readouts.
        node->PreviewImage(imageNumber);
        if (tools)
            tools->SetPreviewImage(node);
        if (auto* name = findSubViewAs<TStaticText>(*this, kFileName))
            name->SetText(std::string(page->GetSitting().FileName(imageNumber).text()));
        node->Select();
    }
}

// Call it while the window still exists and only once the changes are accepted, as the cell's
// EditCurrentTemplate does after 'ok  '.
void TModalPreviewImageWindow::SaveChanges() {
    for (TDropPreviewImage* node : ImageNodes())
        node->SaveCKPropertiesToFile();
}

// Needed before the preview is first made, since the opener casts the created window to
// TModalPreviewImageWindow and gives up when it is another class.
void registerChromaKeyTemplatePreviewClasses() {
    registerViewClass<TModalPreviewImageWindow>("TModalPreviewImageWindow");
    registerViewClass<TMyImageToolsView>("TMyImageToolsView");
    registerViewClass<TMyCKColorAdjustView>("TMyCKColorAdjustView");
}
