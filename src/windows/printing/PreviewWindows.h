#pragma once
// The windows of the print previews: each covers the display that holds most of it, without a
// frame, on black. The one-page window (1027) places its button strip 'buts' at the bottom,
// centred, and its picture 'view' above it, full width; with the fit-small rule a page smaller
// than that area is shown at its own size, centred. The two-page window (1032) holds the slide
// show's page view above its strip.

#include "windows/framework/SmallWindows.h"

#include <QRect>
#include <QSize>

#include <memory>

class QObject;

// Where the strip and the picture go in a window of `window` size.
struct tPreviewPlacement {
    QRect strip;
    QRect picture;
    friend bool operator==(const tPreviewPlacement&, const tPreviewPlacement&) = default;
};
tPreviewPlacement placePreview(QSize window, QSize strip, QSize page, bool fitSmall);

class TFullScreenPreviewWindow : public TResizeToScreenWindow {
public:
    void DoPostCreate() override;
};

class TPagePreviewWindow : public TFullScreenPreviewWindow {
public:
    TPagePreviewWindow();
    ~TPagePreviewWindow() override;
    void DoPostCreate() override;
    // The page's size in pixels and the fit-small rule; the views are placed again.
    void SetPage(QSize page, bool fitSmall);
    // Places the strip and the picture for the window's size (again after every resize).
    void Place();

private:
    QSize fPage;
    bool fFitSmall = false;
    std::unique_ptr<QObject> fResizeWatcher;
};

class TShowPreviewWindow : public TFullScreenPreviewWindow {};

// Registers the classes above by name; safe to call again.
void registerPreviewWindowClasses();
