#pragma once
// The white-balance test window (view resource 1136, 'whbl'): the operator chooses an image
// when it opens, it is shown fitted to the window, and a layout view of exactly the fitted size
// ('layo', over the picture 'vw01') holds one plain rectangle to be moved and sized over the
// part of the image to measure. 'test' takes the rectangle and the image shown and says which
// part of the image the rectangle covers; no correction follows from it.

#include "imaging/OwnedOffscreen.h"
#include "layout/objects/LayoutObject.h"
#include "windows/layout/LayoutView.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/SmallWindows.h"

#include <filesystem>

inline constexpr short kWhiteBalanceViewID = 1136;
inline constexpr short kWhiteBalanceImagePrompt = 7;

// The plain rectangle of the test window ('myob'): it draws, selects and sizes as any object.
class TMyObject : public TLayoutObject {
public:
    static std::unique_ptr<TMyObject> New(const CLongRect_AC& bounds);
    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TMyObject>(*this); }
};

// The picture 'vw01': the image as read, and a copy fitted to the view, over which the layout
// view 'layo' is laid at the fitted place and size.
class TChooseImageView : public TOffscreenPicture {
public:
    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;
    // Reads the image to show; false when it cannot be read (the view stays empty).
    bool ReadImage(const std::filesystem::path& file);
    // The image as read, or the fitted copy.
    GWorldPtr GetOffscreen(bool asRead) const { return asRead ? fImage.get() : fFitted; }
    // Where the fitted image lies in the view; empty before it is shown.
    QRect FittedRect() const { return fFittedRect; }

private:
    void FitImage();

    vorn::tOwnedOffscreen fImage;
    GWorldPtr fFitted = nullptr; // owned by the picture
    QRect fFittedRect;
};

// The layout view over the image: see-through, in inches, with the test rectangle from view
// pixel (150, 150) to (350, 350).
class TWhiteBalanceView : public TLayoutView {
public:
    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;
    TMyObject* GetMyObject() const { return fTestObject; }

private:
    TMyObject* fTestObject = nullptr;
};

class TWhiteBalanceWindow : public TResizeToScreenWindow {
public:
    // Escape closes it, as its Close button does.
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Hides it; one opened by runWhiteBalanceTestWindow is freed after the event.
    void Close() override;
    // The part of the image as read (pixels: left, top, width, height) under the test rectangle;
    // empty without an image.
    QRect MeasuredArea();
};

// Opens the test window (or brings the open one to the front), asking for the image first. It is
// modal to the program but holds no event loop of its own, so that its trackers and keys run as
// posted commands; it stays until the operator closes it. Null when it cannot be made.
TWindow* runWhiteBalanceTestWindow();
