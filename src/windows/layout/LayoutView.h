#pragma once
// The layout view of the designer ('layo'): it owns the layout being edited (its objects in
// drawing order, size, kind, file and resolution), the selection, the two guides, the unit the
// sizes are shown in and the tool in use, draws the page at the zoom through the layout's own
// drawing, and takes the operator's menu commands, clicks and keys. The changes that can be
// undone go through the commands of LayoutCommands.h.
//
// Real units are page points (16.16 fixed point): 100 % shows one point as one pixel.
//
// The page is drawn for the zoom: above 100 % (or on a high-density screen) at the resolution of
// the pixels it is shown in, so it stays sharp however far it is enlarged; at 100 % and below at
// 72 pixels to the inch, reduced smoothly.

#include "layout/design/DesignTools.h"
#include "layout/files/TemplateSaving.h"
#include "windows/layout/ScalableView.h"
#include "platform/framework/Dependencies.h"

#include <QImage>
#include <QTimer>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Menu commands of the layout view.
enum : CommandNumber {
    cLayoutSave = 30,
    cSelectAllObjects = 110,
    cDeselectAllObjects = 1113,
    cLayoutSaveAs = 1056,
    cBringForward = 1100,
    cBringToFront = 1101,
    cSendBackward = 1102,
    cSendToBack = 1103,
    cShowInfo = 1104,
    cFillPage = 1105,
    cUnitsPixels = 1109,
    cUnitsInches = 1110,
    cUnitsCentimetres = 1111,
    cDuplicateObject = 1112,
    cRealSize = 1114,
    cShowLayoutSize = 1115,
    cShowGuides = 1195,
    cChangePageSize = 1117,
    cShowObjectList = 1120,
    cZoomToFit = 1334,
};

enum : short { kUnitsPixels = 1, kUnitsInches = 2, kUnitsCentimetres = 3 };

// The designer's cursors (resources/cursors).
enum : short {
    kHorizontalGuideCursor = 510,
    kVerticalGuideCursor = 511,
    kResizeCursor = 2004,
    kArrowCursorID = -1,
};

// What the layout view announces to its dependents (Changed(code, object)): the windows that
// show its objects follow every change through these, whoever made it (a tracker, a command, its
// undo).
enum : long {
    kObjectChanged = 1000,   // the object moved, was resized or changed its settings
    kObjectDeleted = 1006,   // the object is out of the layout (it may still be alive)
    kObjectsReplaced = 1008, // another layout, or the same objects in another order
    kAllSelected = 1010,
    kAllDeselected = 1011,
    kObjectSelected = 1012,
    kObjectDeselected = 1013,
    kObjectAdded = 1014,
};

inline constexpr OSType kLayoutViewID = fourCC("layo");
// The designer window's units popup (Pixels, Inches, cm), which shows the view's unit.
inline constexpr OSType kUnitsPopupID = fourCC("unit");
inline constexpr short kLayoutSizeInfoViewID = 1117;

// The window title for a layout of that kind, name (UTF-8) and zoom (1.0 = 100 %).
std::string layoutWindowTitle(OSType layoutType, const std::string& name, double zoom);

class TDragHandler;
class TLayoutView : public TScalableView, public MLayoutSaveHost, public MDependable_AC {
public:
    TLayoutView();
    ~TLayoutView() override;

    // The layout: taking one over drops the selection and sizes the view to its page.
    void SetLayout(tTemplateLayout layout);
    const tTemplateLayout& GetLayout() const { return fLayout; }
    tTemplateLayout& GetLayout() { return fLayout; }
    // The page size in points (v height, h width).
    void SetViewSize(const CLongPoint_AC& points);
    CLongPoint_AC GetRealSize() const override;
    OSType GetLayoutType() const { return fLayout.layoutType; }
    bool IsChanged() const { return fChanged; }
    // Asks to save the changes before the window closes: SaveChanges's answer
    // (kLayoutSaveCancelled keeps the window open).
    short SaveChangesOnClosing();
    void SetChanged(bool changed) { fChanged = changed; }
    // Whether the layout was written to a file since the view took it over, by any save (the
    // menu's, Save As or the one on closing): what was built from that file is out of date.
    bool WasSaved() const { return fSaved; }

    // Objects, in drawing order (first drawn first). AddObject answers the object added.
    const tLayoutObjectList& GetLayoutObjects() const { return fLayout.objects; }
    TLayoutObject* AddObject(std::unique_ptr<TLayoutObject> object);
    // Puts the object back at a place in the drawing order (an undone clear).
    TLayoutObject* InsertObject(size_t place, std::unique_ptr<TLayoutObject> object);
    // Takes the object out of the layout and hands it over; null when the view does not hold it.
    std::unique_ptr<TLayoutObject> DelObject(TLayoutObject* object);
    bool HoldsObject(const TLayoutObject* object) const;
    // The place of the object in the drawing order; the object count when it is not held.
    size_t PlaceOf(const TLayoutObject* object) const;
    // Puts the objects in that drawing order (the same objects, another order).
    void SetObjectOrder(const std::vector<TLayoutObject*>& order);
    std::vector<TLayoutObject*> ObjectOrder() const;
    // The topmost object under the real point; with a tool other than the arrow, only objects of
    // that kind.
    TLayoutObject* ObjectAt(const CLongPoint_AC& real, OSType tool = kArrowTool) const;

    // Selection.
    bool IsAnyObjectSelected() const { return !fSelection.empty(); }
    bool IsObjectSelected(const TLayoutObject* object) const;
    // The selected objects in drawing order.
    std::vector<TLayoutObject*> GetSelection() const;
    void SelectObject(TLayoutObject* object, bool select);
    void ToggleSelectObject(TLayoutObject* object);
    void SelectAll(bool select);
    // The rectangle around the selected objects; empty when nothing is selected.
    CLongRect_AC SelectionBounds() const;

    void OffsetObjects(const std::vector<TLayoutObject*>& objects, const CLongPoint_AC& offset);
    void ResizeObject(TLayoutObject* object, const CLongRect_AC& bounds);
    // Moves the selection by one view pixel that way (dh, dv of -1, 0 or 1) as an undoable
    // command, unless it would leave the page.
    void NudgeSelection(int dh, int dv);
    // Clears the selection as an undoable command.
    void ClearSelection();

    short GetUnits() const { return fUnits; }
    bool GuidesShown() const { return fGuidesShown; }
    // The guide strips in real points, and the strip (if any) under a view point.
    const QRect& HorizontalGuide() const { return fHorizontalGuide; }
    const QRect& VerticalGuide() const { return fVerticalGuide; }
    // Moves the horizontal guide down by delta.y() view pixels, or the vertical one right by
    // delta.x(), each at the present zoom.
    void OffsetGuides(QPoint delta, bool horizontal);
    OSType GetCurrentTool() const { return fTool; }
    void SetCurrentTool(OSType tool) { fTool = tool; }
    // Back to the arrow, in the view and in the tool palette.
    void ChooseArrowTool();
    // The first object of the kind in drawing order; null when there is none.
    TLayoutObject* FirstObjectOfKind(OSType kind) const;
    // The object an object tool draws at `bounds` (real units), made by its kind's rules: a page
    // has one attribute object and a node layout one image slot, so a second is not made and the
    // one there is selected instead; a background colour covers the whole page (`bounds` become
    // the page's). A node needs its node file: the template view asks for it (TemplateView.h),
    // here none is made. Null when nothing is to be added.
    virtual std::unique_ptr<TLayoutObject> MakeDrawnObject(OSType kind, CLongRect_AC& bounds);
    // The first image slot of a layout: its size asked in window 1116 (from 200 by 200 points at
    // the corner) and, but in a node layout, rows and columns in window 1115 ("Duplicate Image
    // Object"); the grid laid evenly over the page, or "Does not fit!" and nothing. Answers the
    // slots made, in rows.
    std::vector<TLayoutObject*> DropImageObject();
    std::string WindowTitle() const;
    void SetWindowTitle();
    // The page is drawn again at the next redraw (after an object changed).
    void PageChanged();

    // The cursor over a view point: 511 on the vertical guide, 510 on the horizontal one (when
    // shown); 2004 over a corner handle the tool can resize by (the 'resi' tool: anywhere); the
    // zoom tool's cursor for it; -1 (the arrow) elsewhere. The view shows it as the mouse moves.
    short GetCursorID(QPoint where, bool optionDown) const;
    bool DoZoom(bool zoomOut, QPoint where) override;
    void ZoomToFit(QSize room);
    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    void DoKeyEvent(const tKeyEvent& event) override;
    void DoMenuCommand(CommandNumber command) override;
    void DoSetupMenus() override;
    void DeselectAll() override { SelectAll(false); }

    // Shows a rectangle and a change (real units) in the mouse tool's information window in the
    // view's unit: the trackers show what the mouse reaches as it moves.
    void ShowInfo(const CLongRect_AC& rect, const CLongPoint_AC& change) const;
    // Shows the selection's bounds there with no change (zeros when nothing is selected).
    void ShowSelectionInfo() const;

    // The object settings window (SettingsWindow.h): the object's kind's window, attached to it,
    // in place of any other; nothing for a kind without one.
    void OpenObjectSettings(TLayoutObject* object);
    TWindow* GetObjectSettingsWindow() const { return fObjectSettingsWindow.get(); }
    void CloseObjectSettingsWindow() override;
    // After a new template's first save, alert 1037 leads to the output canvases panel: the
    // preferences window opens on it once the save is over.
    void OpenOutputCanvasesPanel() override;
    // Not a question: modal dialogs stand above the floating windows without hiding them.
    void HideFloatingWindows() override { MLayoutSaveHost::HideFloatingWindows(); }
    // Not a question: nothing was hidden.
    void ShowFloatingWindows() override { MLayoutSaveHost::ShowFloatingWindows(); }
    // An object the operator has just drawn is in place: its settings window opens. A file
    // overlay's window asks for its graphic at once, applied as part of the drawing; false when none was given,
    // and the object must go again.
    bool NewObjectPlaced(TLayoutObject* object);
    // A settings window changed the object (or its change was undone): the page is drawn again
    // and the window shows the object's fields.
    void ObjectSettingsChanged(TLayoutObject* object);

    // The object list window (view resource 1120), made on first use; it follows this view.
    void ShowObjectList();
    TWindow* GetObjectListWindow() const { return fObjectListWindow.get(); }
    // Hides the windows that go with the designer window (the object list, the layout size
    // window, the settings window) with it, and shows again those that were showing.
    void ShowCompanionWindows(bool show);
    // The layout size window (view resource 1117, made on first use): the page's width and height
    // in the unit shown ('widt', 'heig'; the unit's name in 'unt1', 'unt2'), then opened. A
    // layout taken over, a new page size and View > Layout Size show it; nothing while the
    // designer window is hidden, unless it is `opening`.
    void ShowLayoutInfo(bool opening = false);
    TWindow* GetLayoutSizeWindow() const { return fLayoutSizeWindow.get(); }

    // The view rectangle of a real rectangle.
    QRect ViewRect(const CLongRect_AC& real) const;

    // The page and the automatic node (LayoutViewPage.cpp).
    // A node made by the template designer's automatic node: its file name goes back to the
    // template designer when its window closes.
    bool IsAutoNode() const { return fAutoNode; }
    void SetIsAutoNode(bool autoNode) { fAutoNode = autoNode; }
    // Command 1117: asks the page size in window 1101; a size that would leave an object off the
    // page changes nothing and says so.
    void ChangePageSize();
    // Sizes the first selected object to the largest rectangle of 350 by 250 proportions (250 by
    // 350 on a page taller than wide) centred on the page, the bottom 20 points left free with
    // `leaveStampStrip`.
    void ResizeObjectRelativeToNodeSize(bool leaveStampStrip);
    // Moves every object lying partly off the page back onto it (one sticking out past the right
    // or bottom edge is cut there when it is larger than the page); what still does not fit is
    // taken out, the object settings window closed first, and the operator told. Answers how
    // many were taken out.
    int ValidateLayoutObjectCoordinates();

private:
    // SaveChanges on the view's layout, the title brought up to date.
    short Save(bool ask, bool saveAs);
    void Duplicate();
    void FillPage();
    // The selected file overlay at its graphic's own size, kept on the page.
    void GiveOverlayItsRealSize();
    void DrawSlotsAndOutlines(QPainter& painter) const;
    void DrawSelection(QPainter& painter) const;
    void DrawGuides(QPainter& painter) const;
    // A guide strip at the zoom (each coordinate scaled and cut to whole pixels).
    QRect ScaledGuide(const QRect& guide) const;
    void ClickWithTool(const tMouseDown& mouse, const CLongPoint_AC& real);
    // The selected object (of the tool's kind) whose corner handle lies under the view point.
    std::pair<TLayoutObject*, short> HandleAt(QPoint where) const;
    // Tells the dependents of a change and shows the selection's place after it.
    void Announce(long change, void* object);
    // One step of the marching ants: the selection's frames and a tracker's outline move.
    void MarchAnts();

    tTemplateLayout fLayout;
    std::vector<TLayoutObject*> fSelection;
    bool fChanged = false;
    bool fSaved = false;
    short fUnits = kUnitsInches;
    bool fGuidesShown = false;
    // The guide strips in real points: 4 high across the page, 4 wide down it.
    QRect fHorizontalGuide{0, 18, 4000, 4};
    QRect fVerticalGuide{18, 0, 4, 4000};
    OSType fTool = kArrowTool;
    bool fAutoNode = false;
    // The page's picture for the zoom level shown (see PagePicture).
    const QImage& PagePicture();
    // The page's pictures by zoom level and the screen's pixel ratio, each drawn at the resolution
    // of its zoom; emptied when the page changes.
    std::map<std::pair<short, qreal>, QImage> fPages;
    // Steps the ants while something is selected or a tracker follows the mouse here.
    QTimer fAntsTimer;
    std::unique_ptr<QObject> fCursorWatch;
    // Takes the tools dragged from the palette.
    std::unique_ptr<TDragHandler> fToolDrop;
    std::unique_ptr<TWindow> fObjectListWindow;
    bool fCompanionsToShow = false;
    std::unique_ptr<TWindow> fLayoutSizeWindow;
    bool fLayoutSizeToShow = false;
    std::unique_ptr<TWindow> fObjectSettingsWindow;
    bool fSettingsToShow = false;
};
