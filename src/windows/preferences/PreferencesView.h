#pragma once
// The panel protocol of the preferences window: a panel is a view made from view resource
// 1040 + its built-in index, identifier 'dtel', shown in the window's 'view' area. It shows its
// record in its controls when made, answers Factory Settings and Revert, tells whether its
// controls differ from what it showed at first (Revert is enabled by that), checks its values and
// stores its controls into its record when the operator leaves it or presses OK. The window
// saves every record through the store on OK and gives every record its values from before the
// window opened on Cancel. A folder, file or program the operator chooses on a panel is held by
// the panel (HeldChoices.h): leaving it hands the choices to the window, whose OK stores them;
// Revert and a locked panel drop them, and Cancel drops all.

#include "platform/framework/Views.h"

#include <memory>
#include <optional>
#include <string>

class CHeldChoices;
class CSettingsSnapshot;
class TControl;

// A value the panel refuses: the field it is in and the one line that says why.
struct tPanelRefusal {
    OSType field = 0;
    std::string message;
};

inline constexpr OSType kPanelIdentifier = 0x6474656C; // 'dtel'

class TPreferencesView : public TView {
public:
    TPreferencesView();
    ~TPreferencesView() override;

    // Disables Revert (nothing changed yet) and a subview 'type', and shows the lock state of the
    // panel. A panel's override calls this first, then shows its record (SetSettings).
    void DoPostCreate() override;

    // Factory values into the record, then shown; the base does nothing.
    virtual void SetFactorySettings() {}
    // Shows again what the panel showed when it was made; the base does nothing.
    virtual void Revert() {}
    // Draws the panel's folder labels from the records as they are now: the choice held, or the
    // folder dropping it gave back. The window calls it after Revert and Factory Settings, so a
    // label never shows a folder other than the one OK keeps; the base has none.
    virtual void ShowFolders() {}
    // Enables Revert exactly when IsChanged or the panel holds a choice.
    virtual void CheckIfChanged();
    // Whether the controls differ from what the panel showed when it was made; the base answers
    // true (a panel without a record of its own).
    virtual bool IsChanged() { return true; }
    // Enables or disables what the panel lets the operator change (a locked panel: false);
    // the base sets Revert and Factory Settings and, to disable, dims every control of the panel
    // (but those TriesOutWhenLocked keeps); a panel's override then its own controls.
    virtual void ViewsEnable(bool enable);
    // Whether the panel's controls stay usable while it is locked, to try values out that are
    // never stored (the tone panels); the base answers false.
    virtual bool TriesOutWhenLocked() const { return false; }
    // The first value the panel refuses; nothing when it takes them all. The base asks the
    // panel's enabled, shown fields.
    virtual std::optional<tPanelRefusal> Validate();
    // Stores the controls into the record: when the operator leaves the panel and at OK, once
    // Validate took every value. The base stores nothing.
    virtual void StoreSettings() {}

    // A locked panel stores nothing: the records' values are taken when it locks (`before`: as
    // they were before the panel was made, else now) and given back when the operator leaves it
    // (HandOnChoices), whatever was done on it meanwhile.
    void Lock(bool locked, std::unique_ptr<CSettingsSnapshot> before = nullptr);
    bool IsLocked() const { return fLocked; }
    // Leaving the panel, after StoreSettings: its choices go to the window to be stored by its
    // OK; a locked panel instead drops them and gives every record back what it had when the
    // panel locked.
    void HandOnChoices();
    // Drops the choices made since the panel was made (Revert), each record back as it was.
    void DropChoices();
    // Whether the controls changed (IsChanged) or the panel holds a choice: what Revert undoes.
    bool IsChangedOrChosen();
    short GetPanelIndex() const { return fPanelIndex; }
    void SetPanelIndex(short index) { fPanelIndex = index; }

    // Takes the factory property list's value of the panel's settings key into its record (the
    // store is left alone until OK); true when the list supplied a sound one, which the panel
    // then shows.
    bool CopyFromDefaultPrefFile();

protected:
    // A control of the window around the panel (Revert, Factory Settings); null without one.
    TControl* WindowControl(OSType identifier);
    // Enables or disables the panel's own controls of these identifiers, skipping missing ones.
    void EnablePanelControls(std::initializer_list<OSType> identifiers, bool enable);

    // A value a panel may use to remember one choice of its controls for IsChanged.
    long fSavedChoice = 0;

private:
    bool fLocked = false;
    std::unique_ptr<CSettingsSnapshot> fRecordsWhenLocked;
    std::unique_ptr<CHeldChoices> fChoices;
    short fPanelIndex = 0;
};

// Registers TPreferencesView, the window and the list; safe to call again.
void registerPreferenceViewClasses();
