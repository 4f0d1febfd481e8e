#pragma once
// The slide show's page view ('ssvw', view resource 1030), as far as the two-page print preview
// needs it: a grid of cells 5 pixels apart over a black ground (grey in preview, which also
// leaves 30 pixels free at the bottom), each cell showing one page fitted and centred. The
// slide show itself fills the cells from the image list; that comes with the slide show.

#include "imaging/OwnedOffscreen.h"
#include "platform/framework/windows/DrawnView.h"

#include <QImage>

#include <array>
#include <vector>

class TImageFileObject;

inline constexpr short kSlideShowMainViewID = 1030;

// The cells of a page view of `extent`: rows and columns below 1 count as 1, integer sizes.
std::vector<QRect> slideShowCells(QSize extent, short rows, short columns);

class TSlideShowMainView : public TDrawnView {
public:
    void SetPreview(bool preview);
    bool IsPreview() const { return fPreview; }
    void Setup(short rows, short columns);
    // The pages shown in the first two cells; the view owns them (either may be empty).
    void SetCurrentOffscreen(vorn::tOwnedOffscreen first, vorn::tOwnedOffscreen second, TImageFileObject* firstImage,
                             TImageFileObject* secondImage);
    GWorldPtr GetPage(int index) const { return fPages[index].get(); }
    // The cells in the view's coordinates.
    std::vector<QRect> Cells() const;

    void Draw(QPainter& painter, const QRect& area) override;

private:
    bool fPreview = false;
    short fRows = 1;
    short fColumns = 1;
    std::array<vorn::tOwnedOffscreen, 2> fPages;
    std::array<QImage, 2> fPictures;
    std::array<QImage, 2> fScaled;
};
