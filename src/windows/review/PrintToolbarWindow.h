#pragma once
// The review window's print toolbar ('swmd'): a floating window under the thumbnail strip whose
// buttons and menus print from the review window (the print options of its mode), switch its mode,
// choose the printer and canvas ('layo'), the package and, on the package tab 'tab1', print
// packages (also chosen by the popup 'chse', all the toolbar without tabs has for it); its texts
// menu 'pop7' edits the page's texts and the customer's record, and 'test' opens the images'
// folder in the image editor. The review window makes it by the preview settings' toolbar kind
// (view resources 1210, 1206 and 1233) and frees it.

#include "windows/framework/AlignWindow.h"

#include <memory>

class TPreviewImageWindow;

inline constexpr OSType kPrintToolbarWindowID = 0x73776d64; // 'swmd'

class TPrintToolbarWindow : public TAlignWindow {
public:
    TPrintToolbarWindow();

    void DoPostCreate() override;
    // Under the thumbnail strip.
    tFrameOffset GetOffset() const override;
    void SetPreviewImagesWindow(TPreviewImageWindow* window) { fPreviewImagesWindow = window; }
    TPreviewImageWindow* GetPreviewImagesWindow() const { return fPreviewImagesWindow; }
    // Fills the package popup and shows the package tab when the settings print packages.
    virtual void Setup();

    // The mode popup shows the review window's mode.
    void ShowMode();
    // The canvas-or-package choice 'chse' and the tab 'tab1' show whether packages print.
    void ShowPackageMode();
    // The canvas chooser's template thumbnail drawn again (the template may have been edited).
    void RedrawCanvasThumbnail();

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void SetPackageMode(bool on);
    // The predefined texts edited; the drop page shows them at once once they are confirmed.
    void EditTexts(TPreviewImageWindow& review);

    TPreviewImageWindow* fPreviewImagesWindow = nullptr;
};

// Makes, sets up, links and shows the toolbar of the preview settings' kind for `review`; null for
// a kind without one or a view resource that does not build.
std::unique_ptr<TWindow> openPrintToolbar(TPreviewImageWindow& review);

void registerPrintToolbarViewClasses();
