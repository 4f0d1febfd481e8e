/*
 * Puts the stored Nikon settings into a camera after it connects, in two steps. CameraConnected()
 * notes the wanted values and asks for each setting's current list; each answer arrives in
 * SettingReported(), which turns the stored value into an index in that list and writes it if it
 * differs.
 */
#include "capture/tethered/BrandHandlers.h"
#include "capture/tethered/NikonCameraSettings.h"

#include <algorithm>

using namespace vorn::tethered;

void TNikonCameraHandler::CameraConnected() {
    const tNikonCameraSettings stored = readNikonCameraSettings();
    fToApply = {
        {tCameraSetting::fileType, stored.fileType},         {tCameraSetting::exposureCompensation, stored.EVValue},
        {tCameraSetting::whiteBalance, stored.whiteBalance}, {tCameraSetting::exposureMode, stored.exposureMode},
        {tCameraSetting::imageSize, stored.imageSize},       {tCameraSetting::shutterSpeed, stored.shutterSpeed},
        {tCameraSetting::aperture, stored.aperture},         {tCameraSetting::iso, stored.ISO}};
    for (const auto& [setting, value] : fToApply)
        GetSession()->readSetting(setting);
}

void TNikonCameraHandler::SettingReported(const tCameraReport& report) {
    const auto pending = fToApply.find(report.setting);
    if (report.kind != tReportKind::settingRead || pending == fToApply.end())
        return;
    const float value = pending->second;
    // Removed before anything is written, so each setting is applied once per connection and a
    // later read of it does not undo a choice made since.
    fToApply.erase(pending);
    const std::vector<std::string>& choices = report.choices.choices;
    int choice = -1;
    if (report.setting == tCameraSetting::exposureCompensation)
        choice = nearestCompensationChoice(choices, value);
    else if (report.setting == tCameraSetting::fileType)
        choice = std::clamp(int(value), 1, int(choices.size())) - 1; // the file type is always set
    else if (value >= 1 && value <= float(choices.size()))
        choice = int(value) - 1;
    if (choice >= 0 && choice != report.choices.current)
        GetSession()->writeSetting(report.setting, choice);
}
