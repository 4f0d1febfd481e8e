#include "capture/tethered/BrandHandlers.h"
#include "capture/tethered/NikonCameraSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace vorn::tethered;

namespace {

// A stored EV this close to a listed compensation is that one; further off, none is.
constexpr float kEVTolerance = 0.17f;

int nearestCompensation(const std::vector<std::string>& choices, float ev) {
    int best = -1;
    float bestDistance = kEVTolerance;
    for (std::size_t n = 0; n < choices.size(); ++n) {
        char* end = nullptr;
        const float listed = std::strtof(choices[n].c_str(), &end);
        if (end == choices[n].c_str())
            continue;
        if (const float distance = std::fabs(listed - ev); distance <= bestDistance) {
            best = int(n);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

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
    fToApply.erase(pending);
    const std::vector<std::string>& choices = report.choices.choices;
    int choice = -1;
    if (report.setting == tCameraSetting::exposureCompensation)
        choice = nearestCompensation(choices, value);
    else if (report.setting == tCameraSetting::fileType)
        choice = std::clamp(int(value), 1, int(choices.size())) - 1; // the file type is always set
    else if (value >= 1 && value <= float(choices.size()))
        choice = int(value) - 1;
    if (choice >= 0 && choice != report.choices.current)
        GetSession()->writeSetting(report.setting, choice);
}
