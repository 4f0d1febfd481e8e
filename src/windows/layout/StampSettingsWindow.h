#pragma once
// The stamp's settings window (view resource 1109, 'stmp'): the stamp kind ('pstm', item number =
// kind), the file-name treatment of kind 3 ('hiex', 'hiin', 'swap' in the group 'vw02'), the date
// style of kind 1 ('dtfm' with today's date as a sample in 'dtst', in the group 'view'), the
// folder-name section of kind 4 ('fosc'), the file-name section of kind 9 ('fnch') and the
// rotation ('rota': 0, 90, 180, 270 degrees), with the text window's style controls. A kind choice
// only shows its controls; nothing reaches the stamp before Apply. Revert puts back the kind, style
// and hide flags the stamp had when the window was first attached to it, and the swap box shows
// the stamp's swap flag as last applied.

#include "layout/records/TextInfo.h"
#include "windows/layout/TextSettingsWindow.h"

class TStampObject;

inline constexpr short kStampSettingsViewID = 1109;

class TStampSettingsWindow : public TTextSettingsWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

protected:
    void FillControls() override;
    void Apply() override;
    void Revert() override;

private:
    TStampObject* Stamp() const;
    // Shows the controls that belong to `kind` and hides the others.
    void ShowKindControls(short kind);
    // Today's date in the style of 'dtfm' item `item`, in 'dtst'.
    void ShowSampleDate(short item);
    // The style sample shows what a stamp of the kind chosen prints: today's date in the date
    // style chosen, the time, or the kind's sample words.
    void ShowStyleSample();

    // What the stamp was when the window was first attached to it, for Revert.
    const TStampObject* fSavedFor = nullptr;
    SInt16 fSavedKind = 1;
    tTextInfo fSavedStyle{};
    bool fSavedHideExtension = false;
    bool fSavedHideNumber = false;
};
