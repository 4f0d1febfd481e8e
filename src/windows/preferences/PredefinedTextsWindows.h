#pragma once
// The predefined texts in the preferences window: the panel "Editable Text" (view resource
// 1046) with its two buttons, and the windows that edit all 20 texts (1223) or all 20 labels
// (1224) at once, each able to save its fields to a text file and load them from one. Edits made
// in the preferences window are stored when the preferences window is confirmed, with the
// settings, and dropped on its Cancel.

#include "platform/framework/Views.h"
#include "windows/preferences/PreferencesView.h"
#include "settings/PredefinedTextsSheet.h"

#include <memory>
#include <optional>

class TPredefinedStringHandler;

class TEditPredefinedTextsWindow : public TWindow {
public:
    // Shows the sheet's fields and captions.
    void SetSheet(const CPredefinedTextsSheet& sheet);
    // The sheet with the fields as typed.
    CPredefinedTextsSheet& ReadSheet();

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void ShowFields();
    void SaveToFile();
    void LoadFromFile();

    std::optional<CPredefinedTextsSheet> fSheet;
};

// The window of the kind showing the handler's entries, hidden.
std::unique_ptr<TEditPredefinedTextsWindow> NewPredefinedTextsWindow(PredefinedSheetKind kind,
                                                                     const TPredefinedStringHandler& handler);
// After the pose: a window confirmed with 'ok  ' gives its fields to the handler; true then.
bool takePredefinedTextsAnswer(TEditPredefinedTextsWindow& window, OSType dismisser, TPredefinedStringHandler& handler);
// Makes, poses and takes the answer.
bool editPredefinedTexts(PredefinedSheetKind kind, TPredefinedStringHandler& handler);
// The stored texts (or labels) edited in their window and stored again when confirmed; true then.
bool editStoredPredefinedTexts(PredefinedSheetKind kind);

// The panel: 'edst' edits the texts, 'edlb' the labels; nothing to reset or store of its own.
class TPredefinedTextPrefs : public TPreferencesView {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void ViewsEnable(bool enable) override;
};
