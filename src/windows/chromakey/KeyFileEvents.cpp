/*
 * Carries a key between a key view's manager and files, the default settings or the defocus
 * dialog. The functions reach the key through MKeyDialogTarget. Defocus, inward flag and shrink
 * travel through the program-wide gDefocusValue, gInwardFlag and gShrinkValue, so the order of
 * copying between those and the manager matters in each function. Changes to the manager are
 * followed by SetReshaped and a refresh of the view.
 */
#include "windows/chromakey/KeyFileEvents.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyerManager.h"
#include "windows/chromakey/KeyDialogTarget.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"

#include <cmath>
#include <string>

namespace {

constexpr OSType kShrink = fourCC("shri");
constexpr OSType kInward = fourCC("inwa");
constexpr OSType kDefocus = fourCC("defo");

// Both images are needed before a key can be saved or read.
bool imagesPresent(const MKeyDialogTarget& view) {
    // The background is tested first, and only the first missing image is told.
    if (!view.HasBackground()) {
        DisplayFailureMessage("Please Select BG Image");
        return false;
    }
    if (!view.HasForeground()) {
        DisplayFailureMessage("Please Select ForeGround Image");
        return false;
    }
    return true;
}

} // namespace

bool saveKeyParameters(MKeyDialogTarget& view, bool asText, const std::filesystem::path& folder,
                       const tJunkMaskStructure& exclusionMask) {
    if (!imagesPresent(view))
        return false;
    tSaveFileRequest request;
    request.prompt = "Save Key Parameter";
    request.startFolder = folder;
    request.proposedName = asText ? kKeyTextFileDefaultName : kKeyFileDefaultName;
    const tFileDialogAnswer chosen = chooseWhereToSave(request);
    if (!chosen)
        return false;
    TKeyerMgr2& manager = view.KeyManager();
    // The file writer gets no defocus values as arguments, so the program-wide ones must hold this
    // manager's before it runs.
    manager.GetDefocusValues();
    return writeKeyParameterFile(*chosen, *manager.GetParameters(), asText, exclusionMask) == noErr;
}

std::optional<tKeyFileReadResult> readKeyParameters(MKeyDialogTarget& view, const std::filesystem::path& folder) {
    if (!imagesPresent(view))
        return std::nullopt;
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kReadKeyPromptIndex);
    request.startFolder = folder;
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return std::nullopt;
    TKeyerMgr2& manager = view.KeyManager();
    // Read into a local block, so that a failed read cannot leave half a key in the manager.
    fixcoef block;
    const tKeyFileReadResult read = readKeyParameterFile(*chosen, &block);
    if (read.result == noErr) {
        manager.SetParameters(block);
        // Passed on only when the file held them; otherwise the manager keeps its own values.
        if (read.defocusValuesRead)
            manager.SetDefocusValues(gDefocusValue, gInwardFlag, gShrinkValue);
    } else {
        DisplayFailureMessage("This file holds no key parameters that can be read. The key stays as it was.");
    }
    manager.SetReshaped(1);
    // Also runs after a failed read, where it sets the manager's own block again and so leaves the
    // key unchanged.
    manager.SetParameters(*manager.GetParameters());
    view.Refresh(true);
    return read;
}

bool storeKeyAsDefault(MKeyDialogTarget& view) {
    TKeyerMgr2& manager = view.KeyManager();
    manager.GetDefocusValues();
    // The settings call takes only the key block, so the mask goes through the program-wide
    // rectangle and must be copied first.
    gExclusionMaskRect = manager.GetExclusionMask();
    const bool stored = setDefaultChromaKeySettings(manager.GetParameters(), false);
    manager.SetReshaped(1);
    return stored;
}

bool runDefocusDialog(MKeyDialogTarget& view) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kDefocusDialogViewID);
    if (!window)
        return false;
    auto* shrink = findSubViewAs<TFloatText>(*window, kShrink);
    auto* inward = findSubViewAs<TCheckBox>(*window, kInward);
    auto* defocus = findSubViewAs<TCheckNumberText>(*window, kDefocus);
    // A template lacking one of the fields ends here, before any value has changed.
    if (!shrink || !inward || !defocus)
        return false;
    shrink->SetFormat("0.00");
    shrink->SetMin(0.0);
    // The limits are in place before the value is set; a stored shrink that is infinite or not a
    // number is shown as 0.
    shrink->SetMax(1.0);
    (void)shrink->SetValue(std::isfinite(gShrinkValue) ? double(gShrinkValue) : 0.0);
    inward->SetOn(gInwardFlag != 0);
    defocus->SetText(std::to_string(gDefocusValue));
    const bool ok = PoseModally(*window) == fourCC("ok  ");
    if (ok) {
        // The fields belong to the window, so they are read before it is freed below.
        gShrinkValue = float(shrink->GetValue());
        gInwardFlag = inward->IsOn() ? 1 : 0;
        gDefocusValue = SInt16(defocus->GetValue());
    }
    window->Show(false);
    window.reset();
    if (!ok)
        return false;
    TKeyerMgr2& manager = view.KeyManager();
    // The manager takes the values just accepted, and the dialog is gone before the view keys
    // again.
    manager.SetDefocusValues(gDefocusValue, gInwardFlag, gShrinkValue);
    manager.SetReshaped(1);
    view.Refresh(false);
    return true;
}
