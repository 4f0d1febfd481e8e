#pragma once
// Help balloons: a one-line text shown beside a view (a thumbnail, a palette icon, an overlay
// preview, a barcode image, a cell of a folder grid) while the mouse rests on it. A balloon is a
// behaviour attached to the view (AddBehavior); it shows as the platform's tooltip when the
// platform says the mouse rests (no polling) and goes when the mouse leaves the view or cell.
// Its text is asked for only then, so a text that costs something (the file name of a
// thumbnail) is read only for the balloon shown.
//
// Placement ("where", 1 to 9) is beside the view's extent, or beside the mouse for 7 and 8;
// any other value shows nothing. The view must have its widget when the balloon is attached.

#include "platform/framework/Behaviors.h"
#include "platform/framework/Views.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <string>

inline constexpr OSType kBalloonBehavior = 0x626C6268; // 'blbh'
// Centred below the view: where the balloons of pictures in a list or grid show.
inline constexpr short kBalloonBelowCentred = 9;

// The balloon's box for a text `textHeight` high and `textWidth` wide beside `extent` (the view's
// extent in its window), the mouse at `mouse`, all in the window's coordinates. Empty for a
// `where` outside 1 to 9. Centred below (9) is moved into a window `windowWidth` wide.
QRect balloonTextBox(short where, int textHeight, int textWidth, const QRect& extent, QPoint mouse, int windowWidth);
// Where the view's top-left corner lies in its window.
QPoint findOffsetinWindow(const TView& view);

// A balloon with entry `stringIndex` of string list `stringListID`.
class TShowBalloonBehavior : public TBehavior {
public:
    TShowBalloonBehavior(TView* view, short stringListID, short stringIndex, short where);

    TView* GetView() const;
    short GetWhere() const { return fWhere; }
    // The text, UTF-8; asked for only when the balloon is about to show.
    virtual std::string GetInfoString();
    // Where the mouse must rest, in the view's coordinates: the whole view.
    virtual QRect GetHotArea() const;
    // Whether the balloon may show now.
    virtual bool MayShow() const { return true; }

protected:
    TShowBalloonBehavior(OSType identifier, TView* view, short stringListID, short stringIndex, short where);

    short fStringListID;
    short fStringIndex;

private:
    CHandlerRef fView;
    short fWhere;
};

// The file name of the image at a position of the current sitting; the lookup reads it without
// making that image the current one.
using BalloonImageName = std::function<std::string(short imagePosition)>;

class TShowThumbnailBalloonBehavior : public TShowBalloonBehavior {
public:
    TShowThumbnailBalloonBehavior(TView* view, short stringListID, short imagePosition, short where,
                                  BalloonImageName nameOf);
    std::string GetInfoString() override;

private:
    BalloonImageName fNameOf;
};

// A balloon with a text of its own (a barcode image's).
class TShowBCImageBalloonBehavior : public TShowBalloonBehavior {
public:
    TShowBCImageBalloonBehavior(TView* view, short where, std::string text);
    std::string GetInfoString() override { return fText; }

private:
    std::string fText;
};

// An overlay preview's balloon: a text of its own.
class TOverlayShowBalloonBehavior : public TShowBCImageBalloonBehavior {
public:
    TOverlayShowBalloonBehavior(TView* view, std::string text, short where)
        : TShowBCImageBalloonBehavior(view, where, std::move(text)) {
        fStringListID = fStringIndex = -1;
    }
};

// A palette icon's balloon: a string list entry, as the plain balloon.
class TIconShowBalloonBehavior : public TShowBalloonBehavior {
public:
    using TShowBalloonBehavior::TShowBalloonBehavior;
};

// What a grid view tells its cells' balloons; cells are (column, row).
class MBalloonGrid {
public:
    virtual ~MBalloonGrid() = default;
    // The cell's rectangle in the grid view's coordinates.
    virtual QRect CellRect(QPoint cell) const = 0;
    virtual std::string GetCellText(QPoint cell) const = 0;
};

// The balloon of one cell of a grid: centred below the cell, with the text of row 2 of the cell's
// column; never while a mouse button is held.
class THGridViewBalloonBehavior : public TShowBalloonBehavior {
public:
    THGridViewBalloonBehavior(TView* gridView, const MBalloonGrid& grid, unsigned short where, QPoint cell);
    std::string GetInfoString() override;
    QRect GetHotArea() const override;
    bool MayShow() const override;
    QPoint GetCell() const { return fCell; }

private:
    const MBalloonGrid& fGrid;
    QPoint fCell;
};
