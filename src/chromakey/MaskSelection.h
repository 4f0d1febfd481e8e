#pragma once
// The masks an operator draws over a fitted image: the mapping between the image's pixels and
// the view that shows it fitted (proportions kept, centred), and the set of four mask records
// whose slots 1 and 2 are drawn and edited (slots 0 and 3 are carried through untouched).

#include "chromakey/ChromaKeySettings.h"
#include "platform/toolbox/Geometry.h"

#include <array>

inline constexpr OSType kRectMaskShape = fourCC("rect");

bool isEmptyMask(const tJunkMaskStructure& mask);

// Where an image lies fitted in a view: its top-left corner in the view and the image pixels a
// view pixel stands for (horizontally).
struct tMaskFit {
    float scale = 1.0f;
    Point origin{};
    Rect fitted{};
};

// The image of `imageBounds` fitted into `viewExtent`. An image or extent without area gives
// scale 1 at the extent's centre.
tMaskFit fitMaskImage(const Rect& viewExtent, const Rect& imageBounds);

// A mask from image to view coordinates: each coordinate divided by the scale (toward zero),
// then moved by the origin. An empty mask stays all zero, its shape kept.
tJunkMaskStructure maskImageToView(const tJunkMaskStructure& mask, const tMaskFit& fit);
// Back: moved by the origin, then multiplied by the scale (toward zero). Empty stays empty.
tJunkMaskStructure maskViewToImage(const tJunkMaskStructure& mask, const tMaskFit& fit);

// A mask is drawn on a picture, in its pixels: turned with the picture, it covers the same part of
// the subject. The mask drawn on a picture of `size` (v height, h width) as it lies on that picture
// turned clockwise by `degrees` (a multiple of 90; any other turn leaves it as it is). An empty
// mask stays empty; the shape is kept.
tJunkMaskStructure quarterTurnedMask(const tJunkMaskStructure& mask, short degrees, Point size);

using tMaskSet = std::array<tJunkMaskStructure, kSelectionMaskCount>;

// The slots as the editor holds them (slots 1 and 2 in view coordinates). A slot the operator
// did not touch reads back exactly as it was loaded, however often the view was refitted.
class CMaskSelection {
public:
    // Takes the four records; slots 1 and 2 go from image to view coordinates.
    void Load(const tMaskSet& masks, const tMaskFit& fit);
    // The four records with slots 1 and 2 back in image coordinates.
    tMaskSet Read(const tMaskFit& fit) const;
    // The view's fit changed (a new size): slots 1 and 2 follow it.
    void Refit(const tMaskFit& from, const tMaskFit& to);

    // A press starts a drag: with Shift the drag adds the second mask or replaces the one clicked
    // in; without, every mask goes and the drag sets slot 1. The slot to be set gets `shape`.
    void BeginDrag(Point click, bool shift, OSType shape);
    // The slot being set gets the rectangle (view coordinates); one without area clears it.
    void SetSelection(const Rect& area);
    // Both slots cleared, the next drag sets slot 1.
    void Reset();

    SInt16 CurrentSlot() const { return fCurrent; }
    const tJunkMaskStructure& Slot(int slot) const { return fMasks[std::size_t(slot)]; }

private:
    void Touch(int slot) { fTouched[std::size_t(slot)] = true; }

    tMaskSet fMasks{};
    tMaskSet fLoaded{};
    std::array<bool, kSelectionMaskCount> fTouched{};
    SInt16 fCurrent = 1;
};
