#pragma once
// The mask editor: a picture of an image on which the operator draws up to two masks, each a
// rectangle or an oval ('view', TCompositeMaskPicture), in the junk-mask dialog (view resource
// 2152) and the exclusion-mask dialog (2158). A plain drag replaces every mask by one; a Shift
// drag adds the second mask or replaces the one it starts in. 'prim' chooses the shape of new
// masks, 'clma' clears them. The masks travel in image coordinates; the picture holds them in
// its own while they are edited.

#include "chromakey/MaskSelection.h"
#include "imaging/Offscreen.h"
#include "windows/framework/DrawnView.h"
#include "windows/framework/Tracker.h"

#include <QImage>

#include <memory>

class TKeyerMgr2;

inline constexpr short kJunkMaskViewID = 2152;
inline constexpr short kExclusionMaskViewID = 2158;
inline constexpr CommandNumber cSelectMask = 1000;
inline constexpr short kMaskCursor = 1470;
inline constexpr short kAddMaskCursor = 1471;

class TSelectionTracker;

class TCompositeMaskPicture : public TDrawnView {
public:
    ~TCompositeMaskPicture() override;
    // Shows the image (not owned: it must outlive the picture or be replaced first).
    void SetOffscreen(GWorldPtr image);
    GWorldPtr GetOffscreen() const { return fImage; }
    // The four records, slots 1 and 2 in image coordinates; slot 1's shape chooses the radio
    // button of the window's 'prim'.
    void SetSelection2(const tMaskSet& masks);
    tMaskSet GetSelectionData();
    // The slot being drawn gets the rectangle (view coordinates).
    void SetSelection(const Rect& area);
    void ResetMasks();

    const CMaskSelection& Selection() const { return fSelection; }
    const tMaskFit& Fit();
    short GetCursorID(bool shiftHeld) const { return shiftHeld ? kAddMaskCursor : kMaskCursor; }

    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    void DoPostCreate() override;

    // Shows the cursor for the keys held while the mouse is over the picture.
    void ShowCursor(bool shiftHeld) const;

private:
    // Follows the view's size: the masks drawn keep their place on the image.
    void UpdateFit();
    OSType ChosenShape();

    GWorldPtr fImage = nullptr;
    // The image as shown at the fitted size, made once: the picture is drawn again at every
    // step of a drag.
    QImage fShown;
    tMaskFit fFit;
    CMaskSelection fSelection;
    std::unique_ptr<TSelectionTracker> fTracker;
};

class TSelectionTracker : public TTracker {
public:
    TSelectionTracker(TCompositeMaskPicture* picture, QPoint anchor, OSType shape);
    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool mouseDidMove) override;
    void TrackFeedback(QPainter& painter, TrackPhase phase, QPoint anchor, QPoint previous, QPoint next,
                       bool mouseDidMove) override;
    void DoIt() override;

private:
    TCompositeMaskPicture* fPicture;
    QRect fArea;
    bool fMoved = false;
    OSType fShape;
};

class TExclusionMaskWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// The junk masks of an image (2152): true after OK, `masks` then holding what was drawn (image
// coordinates); Cancel leaves them. The floating windows are hidden meanwhile.
bool runJunkMaskDialog(GWorldPtr image, tMaskSet& masks);
// The exclusion mask (2158), drawn as slot 1; a shape other than 'oval' comes back 'rect'.
bool runExclusionMaskDialog(GWorldPtr image, tJunkMaskStructure& mask);
// The key view's junk mask over its output: after OK the mask drawn first becomes `kept` and the
// manager's external mask (none when nothing is drawn), so the key changes where it was drawn.
bool editKeyViewJunkMask(TKeyerMgr2& manager, GWorldPtr output, tJunkMaskStructure& kept);

void registerMaskEditorClasses();
