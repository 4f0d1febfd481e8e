#pragma once
// The thumbnail strips of overlay graphics: one category of the graphics folder as a row of
// thumbnails (70 by 70) with the names below (12 high), one column per graphic in the folder's
// order. The operator picks a graphic for the drop page's overlay (click then Apply, double
// click, or a drag onto the overlay) or for the one-up preview.
//
// Thumbnails come from the graphics' " cache" files (made once when missing), read and reduced
// off the event thread a graphic at a time; the strip shows each as it comes and never decodes
// a full graphic while the operator waits.

#include "windows/framework/Balloons.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Grids.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/PascalString.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFileOverlayObject;
class TBehavior;
class TPopup;

inline constexpr OSType kOverlayPackageType = 0x6F766C79; // 'ovly'
inline constexpr short kOverlayThumbnailSize = 70;
inline constexpr short kOverlayNameHeight = 12;
// The column number that clears the target's graphic.
inline constexpr short kClearOverlayColumn = -99;

// The category last loaded into any category strip: an applied graphic's category.
extern Str31 gLastCategory;

// A graphic dragged from a category strip: the strip, the graphic's column and the cell's
// outline, which follows the mouse.
class TOverlayPackage : public TDataPackage {
public:
    // `localOutline` in the source view's coordinates.
    TOverlayPackage(TView* sourceView, QPoint localPoint, const QRect& localOutline, short overlayIndex);
    short GetOverlayIndex() const { return fOverlayIndex; }
    QRect GetGlobalRect() const { return fGlobalRect; }

    void Offset(QPoint delta) override { fGlobalRect.translate(delta); }
    QRect GetOutlineBounds() const override { return fGlobalRect; }
    void Draw(QPainter& painter) const override;

private:
    QRect fGlobalRect;
    short fOverlayIndex;
};

// What a category strip changes on the drop page: an overlay view and its file overlay object.
class MOverlayTarget {
public:
    virtual ~MOverlayTarget() = default;
    // The file overlay shown; null when the view shows another kind.
    virtual TFileOverlayObject* GetFileOverlayObject() const = 0;
    // Takes the offscreen (owned from now; null for none) and draws it in that mode.
    virtual void SetOffscreen(GWorldPtr offscreen, short drawMode) = 0;
    // The graphic shown (the view keeps it); null for none.
    virtual GWorldPtr GetOffscreen() const = 0;
    // The strip's window goes first: the view must not close it again.
    virtual void ForgetSettingsWindow() = 0;
    // The operator is done with the strip's window: the view lets it go when it can.
    virtual void SettingsWindowDone() {}
};

// What the one-up preview's strip changes: the preview's graphic, by category and name (both
// empty: none).
class MOneUpGraphicTarget {
public:
    virtual ~MOneUpGraphicTarget() = default;
    virtual void SetGraphicsOffscreen(const Str31& category, const Str255& fileName) = 0;
};

// The abstract strip: what the target shows now, a category and applying a column.
class TOverlayListView : public TGridView {
public:
    void DoPostCreate() override;

    virtual void SetCategory(const std::string& category);
    // Applies graphic number `column` to the target; kClearOverlayColumn clears it.
    virtual void SetNewOverlaySettings(short column);
    // What the target shows; kept upper-cased. Clear is enabled exactly while it shows one.
    virtual void SetCurrentFile(const std::string& fileName, const std::string& category);
    const Str31& GetCurrentFile() const { return fCurrentFile; }
    // The whole name: a file overlay's graphic may have up to 63 characters.
    const std::string& GetCurrentFileName() const { return fCurrentFileName; }
    const Str31& GetCurrentCategory() const { return fCurrentCategory; }

    // The column of the selected cell (either row), 0 when none is selected.
    short GetSelectedColumn() const;

    // A double click presses the window's Apply.
    void DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) override;

protected:
    // Sends the window the event of its Apply button, as a press would.
    void PressApply();
    // Enables or dims a control of the strip's window, when it has one.
    void EnableWindowControl(OSType identifier, bool enabled);

private:
    Str31 fCurrentFile;
    std::string fCurrentFileName;
    Str31 fCurrentCategory;
};

// The strip of one category. Clicks, the drag and the double click act only in the strip
// windows ('horo', 'ouol'); elsewhere the strip only shows the category.
class TFolderOverlayList : public TOverlayListView, public MBalloonGrid {
public:
    TFolderOverlayList();
    ~TFolderOverlayList() override;

    void DoPostCreate() override;
    void SetCategory(const std::string& category) override;
    // The strip as its window opens: on `category`, or on the category the window's popup shows
    // when the popup does not list that one, so that the two agree.
    void OpenOnCategory(const std::string& category);
    void SetNewOverlaySettings(short column) override;
    void DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) override;
    std::string GetText(short row, short column) const override;
    bool DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const override;

    void SetOverlayView(MOverlayTarget* target) { fOverlayView = target; }
    MOverlayTarget* GetOverlayView() const { return fOverlayView; }
    // Gives the target's file overlay graphic number `column` of the category (a graphic
    // dropped on it); false for a column out of range or a target without a file overlay.
    bool ApplyGraphicTo(MOverlayTarget& target, short column);

    // The graphics of the category by their names on disk, in the folder's order.
    size_t CountFiles() const { return fFiles.size(); }
    std::string GetFileName(short column) const;
    // The graphic's thumbnail as read so far; null before it is read or when it cannot be.
    QImage GetPicture(short column) const;
    // The size the thumbnail was read at (before it was reduced), which its cell fits.
    QSize GetPictureSize(short column) const;

    // Enables Apply when the column's graphic is not the one shown, Clear when one is shown.
    void CheckIfChanged(short column);
    // Adds the next column while the grid has fewer than the category has graphics; the
    // progressive strips (the chroma-key templates) call it between their turns.
    void DrawGraphicsThread();
    // Reads the thumbnails not read yet, each off the event thread; SetCategory starts it
    // through the event loop. Returns when they are read, or at once while a read is running.
    void LoadPictures();
    // Thumbnails still to read for the category shown.
    size_t PicturesPending() const;

    // Whether clicks act: in a strip window only.
    bool ActsOnClicks();

    // MBalloonGrid: the name under each thumbnail.
    QRect CellRect(QPoint cell) const override;
    std::string GetCellText(QPoint cell) const override;

protected:
    // What a category lists, in the strip's order: the names (Mac OS Roman). The graphics strip
    // lists the category's graphics by their names on disk.
    virtual std::vector<std::string> ListCategory(const std::string& category);
    // Whether the names show upper-cased, as the category menus show names (graphics do); the
    // names themselves stay as listed.
    virtual bool ShowsNamesUpperCased() const { return true; }
    // Rows and columns for the files listed: two rows and a column per file, with balloons.
    virtual void LayOutGrid();
    // The cell that shows file `index`'s (from 0) thumbnail.
    virtual tGridCell ThumbnailCell(size_t index) const;
    // Reads file `index`'s thumbnail off the event thread, giving the size it was read at.
    // Made on the event thread: it takes copies of what it needs, since the list may change
    // while it reads.
    virtual std::function<QImage(QSize&)> ThumbnailReader(size_t index) const;
    // The window's popup that follows the category.
    virtual OSType CategoryPopupID() const;
    TPopup* CategoryPopup();
    // Makes the popup show the category loaded; false (the popup unchanged) when it lists none.
    bool ShowCategoryInPopup(TPopup& popup) const;
    // Whether loading a category makes it gLastCategory.
    virtual bool SetsLastCategory() const { return true; }

    // A column more, with its balloon.
    void addColumn();
    // Starts a drag of the selected column's graphic when the press hits it again; true when
    // it started one.
    bool StartDragAt(QPoint viewportPoint);

private:
    friend class CStripPressWatch;
    struct tGraphic {
        std::string name;
        QImage picture; // reduced
        QSize size;     // as read: the cell fits this size
        bool read = false;
    };
    void dropBalloons();
    void scheduleLoad();

    MOverlayTarget* fOverlayView = nullptr;
    std::vector<tGraphic> fFiles;
    std::vector<TBehavior*> fBalloons; // owned by the view's behaviour list
    std::string fCategory;
    unsigned fGeneration = 0;
    bool fLoading = false;
    bool fLoadAgain = false;
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// The strip of the one-up preview: applies the graphic to the preview instead of an overlay.
class TOneUpOverlayList : public TFolderOverlayList {
public:
    void SetOwnerView(MOneUpGraphicTarget* owner) { fOwner = owner; }
    void SetNewOverlaySettings(short column) override;

private:
    MOneUpGraphicTarget* fOwner = nullptr;
};

// The strip that holds no graphics (the top strip window without a category).
class THorizontalOverlayList : public TOverlayListView {
public:
    ~THorizontalOverlayList() override;
    void DoPostCreate() override;
    void SetCategory(const std::string&) override {}
    void SetNewOverlaySettings(short) override {}
    void SetOverlayView(MOverlayTarget* target) { fOverlayView = target; }

private:
    MOverlayTarget* fOverlayView = nullptr;
};
