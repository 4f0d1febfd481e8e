/*
 * Shows rendered pages full screen, before or instead of printing. DoPrintPreviewWithSlideWindow
 * matches the pages to the monitor proof, refuses while a slide show runs, then sends a single
 * page to DoPrintPreview2 and the other cases to showTwoPages. Both pose a modal window and
 * destroy it before they bring other windows forward. Ownership of the pages moves down this path,
 * so whatever needs the raw pointers, such as the extra displays, must be served before the move.
 */
#include "windows/printing/PrintPreview.h"

#include "imaging/ColorSyncMatching.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/HiddenFloatWindows.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "windows/printing/PreviewBackgrounds.h"
#include "windows/printing/PreviewWindows.h"
#include "windows/printing/PrintPreviewWindow.h"
#include "windows/printing/SlideShowMainView.h"
#include "sittings/ImageFileObject.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/PlatformHooks.h"

#include <QBoxLayout>

namespace {

MPreviewSurroundings gNoSurroundings;

constexpr OSType kPicture = fourCC("view");
constexpr OSType kStrip = fourCC("buts");

void tellOperator(const char* text) {
    Str255 message(text);
    DisplayNormalMessage(static_cast<StringPtr>(message), nullptr);
}

// The menu bar is hidden while the preview is up and shown again however it ends.
class CMenuBarHidden {
public:
    // The flag is kept so that the destructor shows the menu bar only if this object hid it; the
    // two calls stay paired on early returns and exceptions too.
    explicit CMenuBarHidden(bool hide) : fHidden(hide) {
        if (fHidden)
            HideMenuBar();
    }
    ~CMenuBarHidden() {
        if (fHidden)
            ShowMenuBar();
    }
    // A copy would show the menu bar a second time when it ends.
    CMenuBarHidden(const CMenuBarHidden&) = delete;
    CMenuBarHidden& operator=(const CMenuBarHidden&) = delete;

private:
    bool fHidden;
};

// A window that is not found or not shown is left alone, so this does not open one.
void bringToFront(OSType identifier) {
    if (TWindow* window = findWindowByIdentifier(identifier); window && window->IsShown())
        window->Select();
}

std::unique_ptr<TWindow> openPreviewWindow(short viewResource) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(viewResource);
    if (!window)
        tellOperator("Missing resource inside DoPrintPreviewNew");
    return window;
}

bool externalDisplaysOnly() {
    const tExternalVideoPrefStruct* prefs = getMyExternalVideoPref();
    // Without preferences the answer is false, which keeps the preview on the screen.
    return prefs && prefs->previewOnDisplays != 0;
}

short showTwoPages(vorn::tOwnedOffscreen page, vorn::tOwnedOffscreen second, short rows, short columns,
                   TImageFileObject* image, TImageFileObject* secondImage, bool onScreen) {
    CMenuBarHidden menuBar(onScreen);
    std::unique_ptr<TWindow> window = openPreviewWindow(kTwoPagePreviewViewID);
    if (!window)
        return 0;
    TSlideShowMainView* pages = nullptr;
    // A failed template and a view of another class both leave pages null, so the one check below
    // covers the two cases.
    try {
        pages = dynamic_cast<TSlideShowMainView*>(NewTemplateView(kSlideShowMainViewID, *window));
    } catch (const TFailure&) {
    }
    if (!pages) {
        tellOperator("Missing resource inside DoPrintPreviewNew");
        return 0;
    }
    pages->SetPreview(true);
    pages->Setup(rows, columns);
    // The displays borrow the pages here, because SetCurrentOffscreen takes them over and leaves
    // both variables empty.
    if (previewSurroundings().ExternalDisplaysInUse())
        previewSurroundings().ShowOnExternalDisplays(page.get(), second.get(), image, secondImage);
    pages->SetCurrentOffscreen(std::move(page), std::move(second), image, secondImage);
    // The page view takes the strip's place, which moves below it.
    QWidget* strip = window->FindSubView(kStrip) ? widgetOf(*window->FindSubView(kStrip)) : nullptr;
    if (auto* layout =
            strip && strip->parentWidget() ? qobject_cast<QBoxLayout*>(strip->parentWidget()->layout()) : nullptr) {
        if (QWidget* view = widgetOf(*pages); view && layout->indexOf(view) >= 0) {
            // The view is taken out before the strip's index is read, as its removal can shift
            // that index. With the strip at 0 and the view at 1, the view goes in at 0 and the
            // strip moves to 1. Stretch 1 gives the view the spare room.
            layout->removeWidget(view);
            layout->insertWidget(layout->indexOf(strip), view, 1);
        }
    }
    // When only the extra displays show the pages, the window is built but not posed, and the
    // reset below destroys it.
    if (onScreen) {
        CHiddenFloatWindows hidden;
        hidden.HideUnderAWholeDisplayWindow();
        window->Select();
        flushStickyFingers();
        (void)PoseModally(*window);
        window->Show(false);
    }
    window.reset();
    bringToFront(fourCC("pabu"));
    return 0;
}

} // namespace

// Constant initialisation sets the default before any dynamic initialiser runs, so another file's
// static set-up code can already use the pointer.
constinit vorn::Installed<MPreviewSurroundings*> gPreviewSurroundings{&gNoSurroundings};

short DoPrintPreview2(vorn::tOwnedOffscreen page, short viewResource, bool fitSmall, const std::string& title) {
    std::unique_ptr<TWindow> window = openPreviewWindow(viewResource);
    if (!window)
        return 0;
    if (!title.empty())
        window->SetTitle("Preview of " + title);
    CMenuBarHidden menuBar(true);
    // The size is read while page still holds the offscreen; SetOffscreen further down takes it
    // over.
    if (auto* preview = dynamic_cast<TPagePreviewWindow*>(window.get()))
        preview->SetPage(offscreenSize(page.get()), fitSmall);
    CHiddenFloatWindows hidden;
    hidden.HideUnderAWholeDisplayWindow();
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*window, kPicture))
        picture->SetOffscreen(std::move(page));
    window->Select();
    flushStickyFingers();
    // The answer is kept in a variable because the window is destroyed before the result is worked
    // out.
    const OSType answer = PoseModally(*window);
    window->Show(false);
    window.reset();
    // The floating windows come back only after the preview is gone. Of the two windows selected
    // next, 'pabu' comes last and so ends in front when both are shown.
    hidden.ShowAgain();
    bringToFront(fourCC("spho"));
    bringToFront(fourCC("pabu"));
    flushStickyFingers();
    return answer == kCancelPrintButton ? kPreviewCancelled : 0;
}

short DoPrintPreviewWithSlideWindow(vorn::tOwnedOffscreen page, vorn::tOwnedOffscreen second, short rows, short columns,
                                    TImageFileObject* image, TImageFileObject* secondImage) {
    MPreviewSurroundings& surroundings = previewSurroundings();
    const bool external = surroundings.ExternalDisplaysInUse();
    // The screen is left out only if the displays are in use and the preference asks for them
    // alone. With no display in use the preference has no effect, so a preview still appears
    // somewhere.
    const bool onScreen = !(external && externalDisplaysOnly());
    (void)matchImageToMonitorProof(page.get());
    (void)matchImageToMonitorProof(second.get());
    // The pages came in by value, so a refused preview frees them on return.
    if (surroundings.IsSlideShowActive()) {
        tellOperator("Please stop the slide show by clicking the stop-button on the slide show control window!");
        return 0;
    }
    // Only a first page without a second takes this branch; a missing first page goes on to
    // showTwoPages.
    if (page && !second) {
        const std::string title = image ? image->GetFileName().toUtf8() : std::string();
        if (external)
            surroundings.ShowOnExternalDisplays(page.get(), nullptr, image, nullptr);
        // If the screen is left out, page is not moved and is freed when this function returns 0.
        const short result = onScreen ? DoPrintPreview2(std::move(page), kPrintPreviewViewID, false, title) : 0;
        bringToFront(fourCC("pabu"));
        return result;
    }
    return showTwoPages(std::move(page), std::move(second), rows, columns, image, secondImage, onScreen);
}

short DoPrintPreviewNew(vorn::tOwnedOffscreen page) {
    (void)DoPrintPreviewWithSlideWindow(std::move(page), nullptr, 1, 1, nullptr, nullptr);
    return 0;
}

short DebugOutputToScreen(vorn::tOwnedOffscreen page) { return DoPrintPreviewNew(std::move(page)); }

// This must run before a preview opens, since the templates name these classes and the casts above
// look for them.
void registerPrintPreviewClasses() {
    registerPreviewBackgroundClasses();
    registerPreviewWindowClasses();
    registerPrintPreviewWindowClasses();
    registerViewClass<TSlideShowMainView>("TSlideShowMainView");
}
