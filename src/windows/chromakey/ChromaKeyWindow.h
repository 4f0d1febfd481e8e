#pragma once
// The chroma-key editor's windows: the stand-alone editor (view 2120, menu command 1253), whose
// key view loads its two images from files, and the editor of a drop-page node (view 2122), which
// works on copies of the node's images scaled to the composite's size and, on OK, gives the block
// it shaped back to the node's manager. Cancel leaves the node's manager as it was. While the
// editor is up the floating windows are hidden.

#include "chromakey/KeyerManager.h"
#include "platform/framework/Views.h"
#include "windows/framework/HiddenFloatWindows.h"

#include <memory>

inline constexpr short kChromaKeyEditorViewID = 2120;
inline constexpr short kNodeChromaKeyEditorViewID = 2122;

class TChromaKeyView;

class TChromaKeyWindow : public TWindow {
public:
    ~TChromaKeyWindow() override;
    // Hides the floating windows that are shown.
    void DoPostCreate() override;
    // 'oka1' accepts and closes, 'canc' closes.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Shows the floating windows again, gives an accepted block to the caller's manager (and
    // offers it as the default key) and closes the colour tuning and chroma-key tool windows. The
    // editor is freed after the event.
    void Close() override;

    void SetVariables(TKeyerMgr2* mgr, TView* callerView);
    bool IsAccepted() const { return fAccepted; }
    TChromaKeyView* GetKeyView();

private:
    bool fAccepted = false;
    bool fClosed = false;
    TKeyerMgr2* fCallerMgr = nullptr;
    CHandlerRef fCallerView;
    bool fHasCaller = false;
    CHiddenFloatWindows fHiddenFloats;
};

// The floating windows shown now, hidden but for the extra display and slide-show windows
// ('vdeo', 'slwd', 'show'); the caller shows them again (ShowAgain, or by letting it go).
std::unique_ptr<CHiddenFloatWindows> getAndHideAllFloatWindows();

// Opens the stand-alone editor (view 2120); null when it cannot be made.
TChromaKeyWindow* TestChromaKey();
// Opens the editor for a drop-page node. Takes the foreground offscreen and disposes it; the
// background stays the caller's. Null (the foreground disposed all the same) when it cannot be
// made.
TChromaKeyWindow* TestChromaKey2(GWorldPtr foreground, GWorldPtr background, TKeyerMgr2* mgr, TView* callerView,
                                 short operationMode);
