#pragma once
// The tethered cameras' control windows: Nikon (view resource 2145) with its white-balance fine
// tune (2146), and Canon (2153). Each popup is filled from what the camera lists and a choice goes
// to the camera at once; the camera answers through the session's worker, which the window polls
// on a timer, so it never waits on the camera. A setting the camera does not answer in time, or
// refuses, shows the one disabled item "N/A...". Set as Default stores the choices.

#include "capture/tethered/CameraControls.h"
#include "capture/tethered/CanonCameraSettings.h"
#include "capture/tethered/NikonCameraSettings.h"
#include "platform/framework/Views.h"

#include <memory>
#include <vector>

class QTimer;
class TPopup;

inline constexpr short kNikonControlsViewID = 2145;
inline constexpr short kFineTuneViewID = 2146;
inline constexpr short kCanonControlsViewID = 2153;
inline constexpr const char* kUnavailableItem = "N/A...";

// What both control windows share: the popups, each showing one camera setting.
class TCameraControlsWindow : public TWindow {
public:
    ~TCameraControlsWindow() override;
    // Starts asking the camera; the popups fill as it answers.
    void Attach(TTetheredCameraHandler& handler);
    // Takes the camera's answers now (the timer does it every few ticks).
    void Poll();
    vorn::tethered::CCameraControls* Controls() { return fControls.get(); }

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

protected:
    struct tPopupSetting {
        OSType popup;
        vorn::tethered::tCameraSetting setting;
    };
    virtual std::vector<tPopupSetting> Popups() const = 0;
    virtual vorn::tethered::CCameraControls::tBy By() const = 0;
    // The camera answered something: the window shows it.
    virtual void ShowSettings();
    // A popup's choice went to the camera.
    virtual void Chosen(vorn::tethered::tCameraSetting setting) { (void)setting; }
    virtual void SetAsDefault() = 0;
    // The chosen 0-based item of the setting's popup, -1 when it shows none of the camera's.
    int ChosenIndex(vorn::tethered::tCameraSetting setting);

private:
    std::unique_ptr<vorn::tethered::CCameraControls> fControls;
    QTimer* fTimer = nullptr;
};

class TNikonCameraControlWindow : public TCameraControlsWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The settings the window stores (the fine tune changes them too).
    tNikonCameraSettings& Record() { return fRecord; }

protected:
    std::vector<tPopupSetting> Popups() const override;
    vorn::tethered::CCameraControls::tBy By() const override { return vorn::tethered::CCameraControls::tBy::choice; }
    void ShowSettings() override;
    void Chosen(vorn::tethered::tCameraSetting setting) override;
    void SetAsDefault() override;

private:
    void showEV(int position);
    void sendCompensation(int position);
    void goToFineTune();

    tNikonCameraSettings fRecord;
};

class TFineTuneWindow : public TWindow {
public:
    // The values come from and go into the control window's record; each move goes to the camera.
    void Attach(vorn::tethered::CCameraControls& controls, tNikonCameraSettings& record);

private:
    void moved(int preset, int value);

    vorn::tethered::CCameraControls* fControls = nullptr;
    tNikonCameraSettings* fRecord = nullptr;
};

class TMyCanonCameraControlWindow : public TCameraControlsWindow {
protected:
    std::vector<tPopupSetting> Popups() const override;
    vorn::tethered::CCameraControls::tBy By() const override { return vorn::tethered::CCameraControls::tBy::code; }
    void SetAsDefault() override;
};

void registerTetheredViewClasses();
// Opens the brand's control window over the handler, modally (the review window's command).
void openTetheredCameraControls(TTetheredCameraHandler& handler);
