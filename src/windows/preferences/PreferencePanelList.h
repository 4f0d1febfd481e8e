#pragma once
// What a preferences window shows: its rows, the panel of each row and the rules around the
// panels. The window and its panel protocol serve both programs; each program gives its own
// list: the photo station its built-in panel table (PreferencePanels.h), the spooler its five
// panels.

#include "platform/toolbox/MacTypes.h"
#include "preferences/PreferencePanels.h"

#include <span>
#include <string>

class MPreferencePanelList {
public:
    virtual ~MPreferencePanelList() = default;

    virtual short CountRows() const = 0;
    // The text of a row (from 1), UTF-8; empty past the last.
    virtual std::string RowText(short row) const = 0;
    // The panel index of a row; 0 for a row that names no panel.
    virtual short PanelOfRow(short row) const = 0;
    // The name the window shows above the panel.
    virtual std::string PanelName(short index) const = 0;
    // The view resource of the panel; 0 when the panel has none.
    virtual short PanelViewResource(short index) const = 0;
    // The row shown last; it outlives the window.
    virtual SInt16& LastSelectedRow() = 0;

    virtual bool IsPanelLocked(short) const { return false; }
    virtual void SetPanelLocked(short, bool) {}
    // Whether the panel may be changed now; when not, these of its controls are disabled.
    virtual bool IsAvailable(short) const { return true; }
    virtual std::span<const OSType> ControlsDisabledWhenUnavailable(short) const { return {}; }
    // The window was built (the photo station clears its canvas-changed flags).
    virtual void WindowBuilt() {}
};

// The photo station's list: string list 4000, the built-in panel table, gLastSelectedPreference,
// the lock flags and the availability rule under `now`.
class CStationPanelList final : public MPreferencePanelList {
public:
    explicit CStationPanelList(const tPanelAvailability& now) : fNow(now) {}

    short CountRows() const override { return countPanelRows(); }
    std::string RowText(short row) const override { return panelRowText(row); }
    short PanelOfRow(short row) const override { return panelIndexOfRow(row); }
    std::string PanelName(short index) const override;
    short PanelViewResource(short index) const override;
    SInt16& LastSelectedRow() override { return gLastSelectedPreference; }
    bool IsPanelLocked(short index) const override { return isPanelLocked(index); }
    void SetPanelLocked(short index, bool locked) override { setPanelLocked(index, locked); }
    bool IsAvailable(short index) const override { return checkIfOptionAvailable(index, fNow); }
    std::span<const OSType> ControlsDisabledWhenUnavailable(short index) const override {
        return controlsDisabledWhenUnavailable(index);
    }
    void WindowBuilt() override;

private:
    tPanelAvailability fNow;
};
