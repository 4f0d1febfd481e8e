#pragma once
// The key view's dialogs, wired in: the colour tuning window for fine-tune clicks, the key files
// ('wrky', 'wrk2', 'rdky'), the default key ('dflt'), the defocus dialog ('test') and the mask
// dialogs ('rdrw' junk masks, 'excl' the exclusion mask). installKeyViewDialogs puts them into
// the key view's hooks; the program's wiring calls it once, tests with their own installations.

#include "chromakey/MaskSelection.h"
#include "imaging/Offscreen.h"
#include "platform/toolbox/Installed.h"

#include <QPoint>

#include <filesystem>
#include <memory>

class MKeyDialogTarget;
class TChromaKeyView;

// The chroma-key items folder the key files are chosen in; empty: the dialogs' default folder.
using KeyItemsFolderSource = std::filesystem::path (*)();
extern vorn::Installed<KeyItemsFolderSource> gKeyItemsFolderSource;

// What the mask dialogs of the drop page's tool view need of the image node it keys. A node
// that is none has no masks to edit: the events do nothing for it.
class MMaskedNode {
public:
    virtual ~MMaskedNode() = default;
    virtual tMaskSet GetJunkMaskData() const = 0;
    virtual void SetJunkMaskData(const tMaskSet& masks) = 0;
    virtual tJunkMaskStructure GetExclusionMask() const = 0;
    virtual void SetExclusionMask(const tJunkMaskStructure& mask) = 0;
    virtual void SaveCKPropertiesToFile() = 0;
    // The node's picture made again with its masks; its key follows when the page draws it.
    virtual void Prepare4Drawing(bool full) = 0;
    // The picture the masks are drawn on, in the masks' own pixels.
    virtual GWorldPtr MaskImage() const = 0;
    // The keying tool window the dialog hid (which let the node go) takes the node up again.
    virtual void EditAgain() {}
};

// The key view as the dialogs see it; it knows when the view or the manager's owner went.
std::unique_ptr<MKeyDialogTarget> keyDialogTarget(TChromaKeyView& view);

// The hooks: true when the event was one of the dialogs'.
bool handleKeyViewDialogEvent(TChromaKeyView& view, OSType identifier);
void openTuningForKeyView(TChromaKeyView& view, pixeli pixel, QPoint imagePosition);

// Installs both hooks for as long as the installations live.
void installKeyViewDialogs(vorn::CInstallations& installations);
