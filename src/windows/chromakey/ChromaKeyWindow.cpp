/*
 * Opens the two chroma-key editors and carries an accepted key back to the node that asked for it.
 * TestChromaKey only shows the stand-alone window; TestChromaKey2 scales the node's images to one
 * working size, gives them and the node's key to the window's key view and records the caller. The
 * buttons post a close command, and Close writes the key back after an OK and posts a second
 * command that frees the window. Until then openEditors owns it. The caller's view is held by
 * reference, as it can go while the editor is up.
 */
#include "windows/chromakey/ChromaKeyWindow.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "imaging/CropGeometry.h"
#include "imaging/Offscreen.h"
#include "platform/framework/Application.h"
#include "windows/framework/DrawnView.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The editors that are open; each is freed after the event that closed it.
std::vector<std::unique_ptr<TWindow>>& openEditors() {
    static std::vector<std::unique_ptr<TWindow>> editors;
    return keptWindows(editors);
}

// The window pointer is only compared with the held ones, not followed, so the command does
// nothing when the window has already gone. One that is shown again by then stays.
class TFreeEditorCommand : public TCommand {
public:
    explicit TFreeEditorCommand(TWindow* window) : TCommand(0), fWindow(window) {}
    void DoIt() override {
        auto& editors = openEditors();
        editors.erase(std::remove_if(editors.begin(), editors.end(),
                                     [this](const std::unique_ptr<TWindow>& held) {
                                         return held.get() == fWindow && !held->IsShown();
                                     }),
                      editors.end());
    }

private:
    TWindow* fWindow;
};

class TCloseEditorCommand : public TCommand {
public:
    explicit TCloseEditorCommand(TWindow* window) : TCommand(cCloseKeyWindow, window) {}
    void DoIt() override {
        if (auto* window = dynamic_cast<TWindow*>(GetContext()))
            window->Close();
    }
};

Rect boundsOf(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    return bounds;
}

// Takes ownership. A window of another class is freed on return and gives null, as does a null
// argument.
TChromaKeyWindow* keep(std::unique_ptr<TWindow> made) {
    auto* window = dynamic_cast<TChromaKeyWindow*>(made.get());
    if (!window)
        return nullptr;
    openEditors().push_back(std::move(made));
    return window;
}

// The window fills the display it lies on most.
void fillDisplay(TWindow& window) {
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    if (QScreen* screen = widget->screen())
        widget->setGeometry(screen->availableGeometry());
}

} // namespace

std::unique_ptr<CHiddenFloatWindows> getAndHideAllFloatWindows() {
    auto hidden = std::make_unique<CHiddenFloatWindows>();
    hidden->HideUnderAWholeDisplayWindow();
    return hidden;
}

// Covers a window destroyed without Close, as when TestChromaKey2 gives up after making it.
TChromaKeyWindow::~TChromaKeyWindow() { fHiddenFloats.ShowAgain(); }

void TChromaKeyWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    fHiddenFloats.Hide();
    // The menu bar's Undo and Redo keys belong to the main window; here they undo and redo the
    // last keying change.
    if (QWidget* widget = widgetOf(*this))
        for (const auto& key : {std::pair{QKeySequence::Undo, cUndo}, std::pair{QKeySequence::Redo, cRedo}}) {
            // The shortcut is the widget's child and the widget is the connection's context, so
            // both end with the window. The command is copied into the lambda because `key` is
            // gone when the shortcut fires.
            auto* shortcut = new QShortcut(key.first, widget);
            QObject::connect(shortcut, &QShortcut::activated, widget, [command = key.second] {
                if (gApplication)
                    runAsEvent([command] { gApplication->MenuChoice(command); });
            });
        }
}

TChromaKeyView* TChromaKeyWindow::GetKeyView() { return findSubViewAs<TChromaKeyView>(*this, kKeyViewID); }

void TChromaKeyWindow::SetVariables(TKeyerMgr2* mgr, TView* callerView) {
    fCallerMgr = mgr;
    fCallerView = callerView ? callerView->Reference() : CHandlerRef();
    // Remembers that a view was given, so that Close can tell a caller that has gone from one that
    // never was.
    fHasCaller = callerView != nullptr;
}

void TChromaKeyWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == fourCC("oka1") || identifier == fourCC("canc")) {
        // An accept stays: a 'canc' that arrives after 'oka1' but before the posted close runs
        // does not take it back.
        fAccepted = fAccepted || identifier == fourCC("oka1");
        if (gApplication)
            gApplication->PostCommand(std::make_unique<TCloseEditorCommand>(this));
    }
    TWindow::DoEvent(eventNumber, source);
}

void TChromaKeyWindow::Close() {
    TWindow::Close();
    // TWindow::Close runs on each call, the rest once, so a second close neither writes the key
    // again nor posts another free.
    if (fClosed)
        return;
    fClosed = true;
    fHiddenFloats.ShowAgain();
    // The node (and its manager with it) may have gone while the editor was up.
    TChromaKeyView* keyView = GetKeyView();
    // A manager given without a view counts as there. With a view, the manager is used only while
    // the reference still finds that view; otherwise its pointer may be stale.
    const bool callerThere = fCallerMgr && (!fHasCaller || fCallerView);
    if (fAccepted && callerThere && keyView && keyView->GetManager()) {
        // The block goes in before DisplayImage, and the redraw comes last, so that the caller
        // draws from the new key.
        fCallerMgr->SetParameters(*keyView->GetManager()->GetParameters());
        fCallerMgr->SetReshaped(1);
        (void)fCallerMgr->DisplayImage();
        TEventHandler* caller = fCallerView.get();
        if (auto* node = dynamic_cast<MKeyedNode*>(caller))
            node->RedrawKeyed();
        else if (auto* drawn = dynamic_cast<TDrawnView*>(caller))
            drawn->Invalidate();
        setDefaultChromaKeySettings(fCallerMgr->GetParameters(), false);
    }
    for (OSType id : {kColorTuningWindowID, kChromaKeyToolWindowID})
        if (TWindow* window = findWindowByIdentifier(id))
            window->Close();
    // Freed by a later command, since this method still runs on the window.
    if (gApplication)
        gApplication->PostCommand(std::make_unique<TFreeEditorCommand>(this));
}

TChromaKeyWindow* TestChromaKey() {
    TChromaKeyWindow* window = keep(NewTemplateWindowOrNull(kChromaKeyEditorViewID));
    if (!window)
        return nullptr;
    window->Show(true);
    window->Select();
    return window;
}

TChromaKeyWindow* TestChromaKey2(GWorldPtr foreground, GWorldPtr background, TKeyerMgr2* mgr, TView* callerView,
                                 short operationMode) {
    // Owned from the first line, so that each early return disposes the foreground as the header
    // promises.
    vorn::tOwnedOffscreen given(foreground);
    if (!foreground || !background || !mgr)
        return nullptr;
    const fixcoef block = *mgr->GetParameters();
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kNodeChromaKeyEditorViewID);
    auto* window = dynamic_cast<TChromaKeyWindow*>(made.get());
    if (!window)
        return nullptr;
    // Sized before the composite is measured, because the working size below comes from its width
    // and height.
    fillDisplay(*window);
    TChromaKeyView* keyView = window->GetKeyView();
    auto* composite = findSubViewAs<TOffscreenPicture>(*window, kCompositePicture);
    QWidget* compositeWidget = composite ? widgetOf(*composite) : nullptr;
    if (!keyView || !compositeWidget || !keyView->GetManager())
        return nullptr;
    // The working size: the background's proportions in the composite's extent.
    const Rect extent{0, 0, SInt16(compositeWidget->height()), SInt16(compositeWidget->width())};
    const Rect backBounds = boundsOf(background);
    const Rect fitted = CalculateMaximumRect(extent, backBounds, true);
    // Moved to the origin and kept at least one pixel each way. A fitted rectangle with top 100,
    // bottom 500, left 0 and right 800 becomes 400 high and 800 wide; one with no height still
    // gives a row.
    const Rect working{0, 0, SInt16(std::max(1, fitted.bottom - fitted.top)),
                       SInt16(std::max(1, fitted.right - fitted.left))};
    vorn::tOwnedOffscreen front(myNewGWorld(&working));
    vorn::tOwnedOffscreen back(myNewGWorld(&working));
    // The foreground is cropped to the working proportions while the background is copied whole;
    // both offscreens end up the same size.
    const Rect crop = CropAndResize(boundsOf(foreground), working, kCropCentered);
    if (!front || !back || !myCopyBits(foreground, front.get(), &crop, &working, srcCopy, nullptr) ||
        !myCopyBits(background, back.get(), &backBounds, &working, srcCopy, nullptr))
        return nullptr;
    given.reset();
    keyView->GetManager()->SetParameters(block);
    // release hands each offscreen to the key view, which owns its images here; freeing them in
    // this function as well would free them twice.
    keyView->SetFGImagePtr(front.release(), false);
    keyView->SetBGImagePtr(back.release(), false);
    keyView->SetModes(operationMode);
    keyView->Refresh(false);
    for (OSType id : {kForegroundPicture, kBackgroundPicture, kCompositePicture})
        if (auto* picture = findSubViewAs<TOffscreenPicture>(*window, id))
            picture->SetDrawForPrinting(true);
    window->SetVariables(mgr, callerView);
    // Only the ownership moves, so `window` stays valid. Before this line a return frees the
    // window with `made`.
    keep(std::move(made));
    window->Show(true);
    window->Select();
    return window;
}
