#pragma once
// The input panel ("Input", view resource 1041): whether images come from files or a camera,
// which source and mode, the memory card, how new images are turned and treated, school
// photography, the input configuration and the camera application. The kind is written at the
// radio's click; the rest when the panel is stored. The station re-creates its input handler
// after OK when the input type changed; the panel only writes the record.
//
// 'conf' opens the Kodak options (1095) with "Kodak" shown, else the hot-folder options (1090).

#include "preferences/general/InputSettings.h"
#include "windows/preferences/PreferencesView.h"

#include <span>

class TPopup;

class TInputPreferences : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

    // Shows the record (the configuration shown is always the global record's).
    void SetSettings(const tInputPrefs& record);

private:
    OSType ShownKind();
    tSource ShownSource();
    void ShowSource(const tSource& source);
    void PrepareSourcePopup(OSType kind);
    void PrepareModePopup(OSType kind, SInt16 mode);
    void EnableModesForCamera();
    void ShowOptionsButtons();
    void ShowConfigurations();
    void ChooseKind(OSType kind);
    void RenameConfiguration();
    void ChooseCameraApplication();
    void ShowCameraTexts();
    void StoreSwitches();

    TPopup* Popup(OSType identifier);

    tInputPrefs fOpening{};
};
