#pragma once
// An overlay of the drop page (a graphic, a group photo, the background colour or a text): the
// object's rendered graphic, drawn into the view's frame by the draw mode. A graphic dragged
// from a category strip and dropped on the view becomes this overlay's graphic. Alt-click on a
// graphic that keeps its own category opens the strip window (1127) on its category and marks
// the view with a double frame until another overlay is changed or the window is done.
//
// On the drop page it is the page's subview for a file overlay ('ovly'): it composes its graphic
// into the page's offscreen at its frame and leaves its own widget to the frame; elsewhere it
// paints its widget itself.

#include "windows/droppage/DropView.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/layout/OverlayLists.h"
#include "windows/framework/Adorners.h"

#include <QImage>

#include <functional>
#include <memory>

class TLayoutObject;
class TSimpleDragHandler;

namespace vorn {

inline constexpr OSType kOverlayFrameAdorner = 0x66726D65; // 'frme'

// A graphic as the screen shows it over a picture: through its alpha with the mask copy (a
// graphic without alpha shows whole), else with its white left out.
QImage overlayPicture(GWorldPtr world, bool throughAlpha);

// A frame two pixels wide around the view: the overlay being changed.
class TDoubleSizeFrameAdorner : public TAdorner {
public:
    TDoubleSizeFrameAdorner() : TAdorner(kOverlayFrameAdorner) {}
    void Draw(QPainter& painter, const QRect& extent, const QRect& area) override;
};

class TOverlayView : public TDropSubview, public MOverlayTarget {
public:
    TOverlayView();
    ~TOverlayView() override;

    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    // On the page: the graphic by the draw mode into the page's offscreen at the frame.
    void DrawIntoPage(GWorldPtr page) override;
    // An Option-click makes the overlay the one being changed; a plain click goes on to the
    // views under it.
    bool HandleMouseDown(const tMouseDown& mouse) override;

    // Takes the offscreen (owned; null for none) and the draw mode; the page's node images that
    // composite the overlays build their pictures again.
    void SetOffscreen(GWorldPtr offscreen, short drawMode) override;
    // Takes the offscreen (a text's), keeping the draw mode.
    void SetNewOffscreen(GWorldPtr offscreen);
    GWorldPtr GetOffscreen() const override { return fOffscreen.get(); }
    short GetDrawMode() const { return fDrawMode; }
    bool HasChanged() const { return fChanged; }
    void SetMaskCopy(bool maskCopy) { fMaskCopy = maskCopy; }
    void SetOverlayObject(TLayoutObject* object) { SetObject(object); }
    TLayoutObject* GetOverlayObject() const { return GetObject(); }
    TFileOverlayObject* GetFileOverlayObject() const override;

    // The graphic of an overlay that follows the current category, loaded again for it.
    void UpdateRelativeGraphics();
    // The graphic the file overlay names now, loaded and shown.
    void ShowObjectsGraphic();
    // Composites the graphic into `destination` at the view's frame in it (`frame`, the
    // destination's coordinates): mode 4 fitted plainly, else through the graphic's alpha
    // (`useMask`) or with its white left out.
    void DrawWithOffset(GWorldPtr destination, const Rect& frame, bool useMask) const;

    // Opens the strip window on a graphic of its own category (once) and shows the double
    // frame; false for a text, which is never changed so.
    bool BecomeTarget();
    // Closes the strip window and takes the frame away.
    void ResignTarget();
    TWindow* GetSettingsWindow() const { return fSettingsWindow.get(); }
    bool IsFramed() const;

    void ForgetSettingsWindow() override;
    void SettingsWindowDone() override;

private:
    void pictureChanged();

    tOwnedOffscreen fOffscreen;
    QImage fPicture; // made once per offscreen and mode, for the screen
    bool fMaskCopy = false;
    std::unique_ptr<TWindow> fSettingsWindow;
    bool fChanged = false;
    std::unique_ptr<TSimpleDragHandler> fDragHandler;
    short fDrawMode = 10;
};

// A graphic dropped on an overlay view: it becomes that overlay's graphic.
void HandleDropOverlay(TView& view, QPoint where, TDataPackage& package);

} // namespace vorn
