#pragma once
// The drop page on screen ('view' in the review window's page modes): a template shown live at
// screen size, one view per layout object. Image slots (and the images of node objects) are
// node views that the operator fills by dropping thumbnails on them, overlays and texts draw
// their object. The page itself is the headless `TDropPage`; this view fits it into its extent
// (`GetFactor` screen points per template point) and composes the page in one offscreen, into
// which every subview draws in template order (`GetDrawOffscreen`), and shows that offscreen.
//
// Subview coordinates: each subview's frame is in page pixels, (0, 0) the page's top left
// corner inside the view; the offscreen has the same coordinates.

#include "droppage/DropPage.h"
#include "droppage/DropPagePrinter.h"
#include "platform/framework/Dependencies.h"
#include "windows/framework/DrawnView.h"
#include "printing/request/GeneralPrintHandler.h"
#include "droppage/OrientationTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

class TDropView;
namespace vorn {
class TOverlayView;
}

// The tool codes the page answers with (GetCurrentTool).
inline constexpr OSType kMouseTool = 0x6D6F7573;      // 'mous' select and drag images
inline constexpr OSType kShiftZoomTool = 0x7A6D7368;  // 'zmsh'
inline constexpr OSType kMoveTool = 0x6D6F7665;       // 'move'
inline constexpr OSType kDropZoomTool = 0x7A6F6F6D;   // 'zoom'
inline constexpr OSType kColourAdjustTool = 0x636C6164; // 'clad'
inline constexpr OSType kKeyingTool = 0x6B657969;     // 'keyi'

// The page's identifier in the review window's main view.
inline constexpr OSType kDropViewId = 0x76696577; // 'view'

// One subview of the page: it draws its part of the page into the page's offscreen.
class TDropSubview : public TDrawnView {
public:
    TDropView* GetDropView() const;
    // The frame on the page, in page pixels.
    const Rect& GetFrame() const { return fFrame; }
    void SetFrame(const Rect& frame);
    // Draws the view's part of the page into `page` (the page's offscreen) at its frame.
    virtual void DrawIntoPage(GWorldPtr page) = 0;
    // The page was fitted anew: the frame changed size.
    virtual void FrameChanged() {}
    // A click on the view (its own coordinates), offered by the page to the views under the
    // mouse from the front one back; false lets it go on to the views beneath. A node takes it.
    virtual bool HandleMouseDown(const tMouseDown& mouse);
    // What the view was made for: 'pict', 'ovly' or 'text'.
    OSType GetKind() const { return GetIdentifier(); }
    // The layout object it was made for (a node object's for the images inside a node).
    TLayoutObject* GetObject() const { return fObject; }
    void SetObject(TLayoutObject* object) { fObject = object; }

private:
    Rect fFrame{};
    TLayoutObject* fObject = nullptr;
};

class TDropView : public TDrawnView, public MOrientationTemplatePage {
public:
    TDropView();
    ~TDropView() override;
    TDropView(const TDropView&) = delete;
    TDropView& operator=(const TDropView&) = delete;

    void DoPostCreate() override;

    // The sitting and pictures the page fills from; the current sitting's unless a test gives
    // its own (before DrawViews; the page does not own them).
    void SetSources(vorn::MDropSitting& sitting, vorn::MDropPictureSource& pictures);
    vorn::MDropPictureSource& GetPictureSource() const { return *fPictures; }
    vorn::MDropSitting& GetSitting() const { return *fSitting; }
    vorn::TDropPage& GetPage() { return *fPage; }
    const vorn::TDropPage& GetPage() const { return *fPage; }

    // --- Building and drawing ---
    // Reads the template and builds the page fitted into the view (the area it is given to show
    // in is its extent); the result of TDropPage::DrawViews. Adds to what the page holds.
    short DrawViews(const FSSpec& templateFile, bool chromaKeyTemplate = false);
    // The page emptied: no objects, no subviews, no offscreen.
    void CleanUp();
    // The template the page was last built from.
    const FSSpec& GetTemplateSpec() const { return fTemplateSpec; }
    // The review window's mode (1 to 6): 5 and 6 zoom on a double click and copy no first drag.
    void SetWindowMode(short mode);
    short GetWindowMode() const { return fWindowMode; }

    // Screen points per template point; 0 before the page is built.
    float GetFactor() const { return fFactor; }
    // Where the page lies in the view (its fitted frame), in view coordinates.
    QRect GetPageFrame() const { return fPageFrame; }
    // The offscreen the subviews compose the page in; null before the first drawing.
    GWorldPtr GetDrawOffscreen();
    // The page composed into `page` (an offscreen of the page's size) as it is drawn, the views
    // from `upTo` on left out: what lies beneath that view.
    void ComposeInto(GWorldPtr page, const TDropSubview* upTo = nullptr);
    // Erases the rectangle (page pixels) in the page's offscreen and has it drawn again.
    void MyInvalidate(const Rect& area);
    // Everything drawn again.
    void InvalidatePage();

    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;

    // --- Subviews ---
    std::vector<TDropSubview*> GetDropSubviews() const;
    // The first subview of that kind ('pict', 'ovly', 'text'), or null.
    TDropSubview* GetFirstViewOfType(OSType kind) const;
    // The node view showing `node`, or null.
    TDropSubview* ViewOfNode(const vorn::TDropNode* node) const;
    // The subview under a point of the view, the last one first; null for none.
    TDropSubview* SubviewAt(QPoint where) const;
    // Every subview under a point of the view, the front one first.
    std::vector<TDropSubview*> SubviewsAt(QPoint where) const;
    // Only `node` selected (none: no node selected).
    void SelectNode(vorn::TDropNode* node);

    // What the operator arranged on a page before (TDropPage::GetArrangement) given to this one,
    // shown: the images in their nodes, the graphics in their overlays.
    void SetArrangement(const vorn::tDropArrangement& arrangement);

    // --- Overlays and colours ---
    // The current graphics category changed: overlays that follow it load their graphic again.
    void UpdateRelativeGraphics();
    // The file overlay being changed (framed, its strip window open); null for none.
    vorn::TOverlayView* GetTargetOverlay() const;
    // The overlay that is to take a new graphic becomes the one being changed: the only
    // changeable overlay outside the cut-out category, or the one the operator picks among
    // several (window 1130); nothing when there is none.
    void GetGraphicToChange();
    // With the colour values window open, it shows the point (view coordinates) and the
    // colour of the page there.
    void ShowColourAt(QPoint where);
    // The cursor over a point of the view: the node's there for the current tool and the
    // modifiers held, else the arrow.
    void ShowCursorAt(QPoint where, UInt16 modifiers);
    // The mouse button went down on the page and has not come up yet.
    bool IsMouseDown() const { return fMouseDown; }

    // --- Filling and paging, through the page ---
    void CheckFirstDrag(vorn::TDropNode* dragged);
    void FillAsDefault();
    void LoadNextPage();
    void LoadPreviousPage();
    void ResetTemplate();
    void ClearTemplate();
    // The 'rset' popup's items: 3 reset, 4 fill as default, 5 previous, 6 next page.
    void DoPageCommand(short item);
    short GetNumberOfCertainObject(OSType kind) const { return fPage->GetNumberOfCertainObject(kind); }
    // Editable and database texts take their predefined texts again, and show them.
    void ResetEditText();
    // What the page's overlays and texts show changed (the texts taken again): they are drawn
    // again.
    void ObjectsChanged();

    // --- New captures ---
    // Follows the sitting's image list (the page listens while the preview settings' auto-fill
    // flag is on): a capture (1320 after 1323) goes into the selected or next free node, the
    // template first switched to the image's orientation when the window asks for it.
    void ListChanged(long change, void* object);

    // --- Tools ---
    // The current editing tool by the tool windows that are open; 'mous' with none.
    OSType GetCurrentTool() const;
    // The page's tool window ('ddtw', view resource 1204), made on first use and brought to
    // the front; nothing when it cannot be made.
    void ShowToolWindow();
    TWindow* GetToolWindow() const { return fToolWindow.get(); }
    // The keying tool window of that identifier, made from its view resource the first time and
    // kept by the page; null when there is none.
    TWindow* GetEditingWindow(OSType identifier, short viewResourceID);
    // Closes and frees the keying tool window of that identifier when the page made it.
    void FreeEditingWindow(OSType identifier);
    // The tool window, when shown, tells what the selected node shows now.
    void UpdateToolWindow();

    // --- The orientation switch ---
    bool UsesOrientationTemplates() override;
    std::string CurrentTemplateName() override;
    bool TemplateExists(const std::string& name) override;
    void SwitchTemplate(const std::string& name) override;
    int CountImageSlots() override;
    bool ShowInImageView(TImageFileObject& image) override;
    // Told after the page switched to another template (the window's title and template follow).
    void SetTemplateSwitched(std::function<void(const FSSpec&)> told) { fTemplateSwitched = std::move(told); }

    // The subviews' pictures and the page changed under them: every node view draws again.
    void NodesChanged();

    // In modes 5 and 6 the page is the sub-job of the canvases printed meanwhile (made known
    // to the print handlers; withdrawn in other modes and when the view goes).
    void FollowSubJobSource(bool known);

private:
    class CListWatch;
    void BuildSubviewViews();
    void FitPage();
    void Compose();
    // The overlays and texts draw themselves again at the next compose.
    void forgetObjectDrawings();
    bool HandleMouseDown(const tMouseDown& mouse);
    // Option-click: the changeable overlays under the mouse; false when there is none.
    bool PickOverlayAt(QPoint where);
    vorn::tCaptureSituation CaptureSituation() const;

    std::unique_ptr<vorn::MDropSitting> fOwnSitting;
    std::unique_ptr<vorn::MDropPictureSource> fOwnPictures;
    vorn::MDropSitting* fSitting = nullptr;
    vorn::MDropPictureSource* fPictures = nullptr;
    std::unique_ptr<vorn::TDropPage> fPage;
    std::unique_ptr<TWindow> fToolWindow;
    std::vector<std::unique_ptr<TWindow>> fEditingWindows;
    std::unique_ptr<CListWatch> fListWatch;
    MDependable_AC* fWatchedList = nullptr;
    // The page fills itself with new captures: the preview settings' auto-fill at its making.
    bool fFillsWithCaptures = false;
    FSSpec fTemplateSpec{};
    bool fChromaKeyTemplate = false;
    short fWindowMode = 3;
    float fFactor = 0;
    QRect fPageFrame;
    GWorldPtr fDrawOffscreen = nullptr;
    bool fComposed = false;
    std::function<void(const FSSpec&)> fTemplateSwitched;
    std::unique_ptr<QObject> fResizeWatch;
    std::unique_ptr<QObject> fMouseWatch;
    bool fMouseDown = false;
    MComposedSubJobSource* fKnownSubJob = nullptr;
    MComposedSubJobSource* fSubJobBefore = nullptr;
};

// Where a node's picture comes from: the preview decoded for the page, the thumbnail the sitting
// keeps of the image, or the thumbnail the input handler reads.
enum class eDropPictureFrom { kPreview, kKeptThumbnail, kHandlerThumbnail };
// For a slot's picture size (2 thumbnail), the preview settings' thumbnail size, the input type
// and whether the image's thumbnail is kept: only the largest thumbnails are kept sharp enough
// to show, and only the handlers of all readable files and Kodak files read one of their own.
eDropPictureFrom dropPictureFrom(short imageSize, short thumbnailSize, short inputType, bool thumbnailKept);

// The page as a print request prints it (TGeneralPrintHandler::SetDragAndDropView).
using TDropPagePrinter = vorn::CDropPagePrinter;

// The subview made for a layout object of the page: a node view for 'pict', the object's own
// drawing for 'ovly' and 'text'. One function, so that another overlay view can take its place.
std::unique_ptr<TDropSubview> makeDropSubview(const vorn::tDropSubview& subview);

// The page of the window's main view, or null.
TDropView* findDropView(TView& within);
