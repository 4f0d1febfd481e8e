#pragma once
// The tethered Nikon (input type 17) and Canon (input type 18) handlers. They differ only in
// what they are called, the extension of a picture before the camera names one, and that a
// Nikon capture is added to the print counts (kind 8) where a Canon one is not.

#include "capture/tethered/CanonCameraSettings.h"
#include "capture/tethered/TetheredCameraHandler.h"

#include <map>
#include <optional>

// A Nikon camera takes the stored settings (NikonCameraSettings.h) when it connects; a stored
// index the camera does not list leaves that setting as it is.
class TNikonCameraHandler : public TTetheredCameraHandler {
public:
    TNikonCameraHandler() : TTetheredCameraHandler(tTetheredBrand::nikon, "Nikon", ".NEF", true) {}

protected:
    void CameraConnected() override;
    void SettingReported(const vorn::tethered::tCameraReport& report) override;

private:
    // What is still to go into the camera once its list is read: a 1-based index, or for the
    // exposure compensation the EV.
    std::map<vorn::tethered::tCameraSetting, float> fToApply;
};

// A Canon camera takes the stored settings (CanonCameraSettings.h) when it connects, unless none
// were stored; the stored quality only when it was stored from a body of the same line.
class TMyCanonCameraHandler : public TTetheredCameraHandler {
public:
    TMyCanonCameraHandler() : TTetheredCameraHandler(tTetheredBrand::canon, "Canon", ".JPG", false) {}

protected:
    void CameraConnected() override;
    void SettingReported(const vorn::tethered::tCameraReport& report) override;

private:
    // The stored settings while the camera's qualities are being read; the compensation and
    // white balance follow the quality.
    std::optional<tCanonCameraSettings> fApplying;
};
