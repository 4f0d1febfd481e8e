#include "windows/chromakey/KeyViewDialogs.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/ColorTuningWindow.h"
#include "windows/chromakey/KeyDialogTarget.h"
#include "windows/chromakey/KeyFileEvents.h"
#include "windows/chromakey/MaskEditor.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"

vorn::Installed<KeyItemsFolderSource> gKeyItemsFolderSource;

namespace {

// Refreshes the view after the current event, when it is still there then.
class TRefreshKeyView : public TCommand {
public:
    explicit TRefreshKeyView(TChromaKeyView& view) : TCommand(0), fView(view.Reference()) {}
    void DoIt() override {
        if (auto* view = static_cast<TChromaKeyView*>(fView.get()))
            view->Refresh(false);
    }

private:
    CHandlerRef fView;
};

class CKeyViewTarget final : public MKeyDialogTarget {
public:
    explicit CKeyViewTarget(TChromaKeyView& view)
        : fView(&view), fViewRef(view.Reference()),
          fOwnerRef(view.ManagerOwner() ? view.ManagerOwner()->Reference() : CHandlerRef()),
          fManager(view.GetManager()) {}

    TKeyerMgr2& KeyManager() override { return *fManager; }
    bool HasForeground() const override { return IsAlive() && fView->GetForeground() != nullptr; }
    bool HasBackground() const override { return IsAlive() && fView->GetBackground() != nullptr; }
    void SwitchDisplayMode(SInt16 mode) override {
        if (IsAlive())
            fView->SwitchDisplayMode(mode);
    }
    void Refresh(bool full) override {
        if (IsAlive())
            fView->Refresh(full);
    }
    bool IsAlive() const override {
        return fManager != nullptr && fViewRef && fOwnerRef && fView->GetManager() == fManager;
    }
    void RefreshLater() override {
        if (IsAlive() && gApplication)
            gApplication->PostCommand(std::make_unique<TRefreshKeyView>(*fView));
    }
    TChromaKeyView* KeyView() override { return IsAlive() ? fView : nullptr; }

private:
    TChromaKeyView* fView;
    CHandlerRef fViewRef;
    CHandlerRef fOwnerRef;
    TKeyerMgr2* fManager;
};

std::filesystem::path keyItemsFolder() {
    KeyItemsFolderSource source = gKeyItemsFolderSource.get();
    return source ? source() : std::filesystem::path();
}

// The junk masks and the exclusion mask of the node the tool view keys. The dialog hides the
// floating windows; a keying tool window ('ckto', 'natw') lets its node go as it hides, so it
// takes the node up again afterwards, whatever the answer: the operator goes on keying there.
bool editNodeMasks(TChromaKeyTools& tools, OSType identifier) {
    auto* node = dynamic_cast<MMaskedNode*>(tools.GetOwnerImage());
    TKeyerMgr2* manager = tools.GetManager();
    if (!node || !manager)
        return false;
    const CHandlerRef toolsRef = tools.Reference();
    const CHandlerRef nodeRef = tools.GetOwnerImage()->Reference();
    const TWindow* toolsWindow = tools.GetWindow();
    const bool inKeyingWindow = toolsWindow && toolsWindow->GetIdentifier() != kDropToolWindowID;
    bool changed = false;
    if (identifier == fourCC("rdrw")) {
        tMaskSet masks = node->GetJunkMaskData();
        if (runJunkMaskDialog(node->MaskImage(), masks) && nodeRef) {
            node->SetJunkMaskData(masks);
            node->SaveCKPropertiesToFile();
            manager->SetDoExternalMask(isEmptyMask(masks[1]) ? 0 : 1);
            changed = true;
        }
    } else {
        tJunkMaskStructure mask = node->GetExclusionMask();
        if (runExclusionMaskDialog(node->MaskImage(), mask) && nodeRef) {
            node->SetExclusionMask(mask);
            changed = true;
        }
    }
    if (changed) {
        manager->SetReshaped(1);
        if (toolsRef)
            tools.Refresh(false);
    }
    if (inKeyingWindow && nodeRef)
        node->EditAgain();
    // The manager took the new exclusion mask from the node, but keeps the picture it was set up
    // with: the node's picture with new junk masks is keyed afresh when the page draws it, after
    // the refreshes above marked the older key shown.
    if (changed && nodeRef)
        node->Prepare4Drawing(false);
    // The floating windows the dialog hid come back as they stood, none brought over another.
    return true;
}

// A key file read on the tool view also gives its exclusion mask to the node, while a keying tool
// window edits it.
void giveReadMaskToNode(TChromaKeyView& view) {
    auto* tools = dynamic_cast<TChromaKeyTools*>(&view);
    auto* node = tools ? dynamic_cast<MMaskedNode*>(tools->GetOwnerImage()) : nullptr;
    if (!node || !(findWindowByIdentifier(kChromaKeyToolWindowID) || findWindowByIdentifier(kAllToolsWindowID)))
        return;
    node->SetExclusionMask(gExclusionMaskRect);
    node->Prepare4Drawing(false);
}

// The exclusion mask a saved key file carries: the stand-alone editor's own mask lives in its
// manager; a keying tool view keeps the program-wide mask it has always written.
tJunkMaskStructure maskToSave(TChromaKeyView& view) {
    if (dynamic_cast<TChromaKeyTools*>(&view))
        return gExclusionMaskRect;
    return view.GetManager()->GetExclusionMask();
}

} // namespace

std::unique_ptr<MKeyDialogTarget> keyDialogTarget(TChromaKeyView& view) {
    return std::make_unique<CKeyViewTarget>(view);
}

bool handleKeyViewDialogEvent(TChromaKeyView& view, OSType identifier) {
    if (!view.GetManager())
        return false;
    CKeyViewTarget target(view);
    switch (identifier) {
    case fourCC("wrky"):
    case fourCC("wrk2"):
        (void)saveKeyParameters(target, identifier == fourCC("wrk2"), keyItemsFolder(), maskToSave(view));
        return true;
    case fourCC("rdky"):
        if (const auto read = readKeyParameters(target, keyItemsFolder()); read && read->defocusValuesRead) {
            view.DefaultsLoaded(gDefocusValue, gInwardFlag, gShrinkValue);
            giveReadMaskToNode(view);
        }
        return true;
    case fourCC("dflt"):
        (void)storeKeyAsDefault(target);
        return true;
    case fourCC("test"):
        (void)runDefocusDialog(target);
        return true;
    case fourCC("rdrw"):
    case fourCC("excl"):
        if (auto* tools = dynamic_cast<TChromaKeyTools*>(&view))
            return editNodeMasks(*tools, identifier);
        if (identifier == fourCC("rdrw")) {
            // The editor's junk mask is the manager's mask, so it opens with what was drawn last.
            tJunkMaskStructure kept = view.GetManager()->GetExclusionMask();
            if (editKeyViewJunkMask(*view.GetManager(), view.GetOutput(), kept))
                view.Refresh(false);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void openTuningForKeyView(TChromaKeyView& view, pixeli pixel, QPoint imagePosition) {
    if (!view.GetManager())
        return;
    (void)openColorTuningWindow(keyDialogTarget(view), pixel,
                                Point{SInt16(imagePosition.y()), SInt16(imagePosition.x())});
}

void installKeyViewDialogs(vorn::CInstallations& installations) {
    installations.Install(gKeyViewEventHook, &handleKeyViewDialogEvent);
    installations.Install(gKeyFineTuneHook, &openTuningForKeyView);
}
