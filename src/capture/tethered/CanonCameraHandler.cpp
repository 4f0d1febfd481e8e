/*
 * Puts the stored Canon settings into a camera that has just connected, in two steps.
 * CameraConnected() queues aperture, shutter speed and ISO, then asks for the camera's quality
 * codes. The answer reaches SettingReported(), which decides about the quality and queues the
 * remaining two settings. fApplying carries the record from the first step to the second.
 */
#include "capture/tethered/BrandHandlers.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

using namespace vorn::tethered;

void TMyCanonCameraHandler::CameraConnected() {
    const tCanonCameraSettings stored = readCanonCameraSettings();
    if (stored.fileType == 0) {
        fApplying.reset(); // nothing stored: the camera keeps its own settings
        return;
    }
    fApplying = stored;
    CCameraSession* session = GetSession();
    session->writeCode(tCameraSetting::aperture, stored.aperture);
    session->writeCode(tCameraSetting::shutterSpeed, stored.shutterSpeed);
    session->writeCode(tCameraSetting::iso, stored.ISO);
    // Whether the camera takes its quality from the station shows in what it lists.
    session->readCodes(tCameraSetting::fileType);
}

void TMyCanonCameraHandler::SettingReported(const tCameraReport& report) {
    const bool qualities = report.setting == tCameraSetting::fileType &&
                           (report.kind == tReportKind::codesRead || report.kind == tReportKind::codeFailed);
    if (!fApplying || !qualities)
        return;
    const tCanonCameraSettings stored = *fApplying;
    // Cleared before anything more is queued, so a later read of the quality codes does not apply
    // the record a second time.
    fApplying.reset();
    CCameraSession* session = GetSession();
    if (report.kind == tReportKind::codeFailed || report.codes.codes.empty())
        writeToLogFile("The Canon camera does not take its quality from the station; the stored quality is not set");
    else if (canonQualityFits(stored, IsLegacyCamera()))
        session->writeCode(tCameraSetting::fileType, stored.fileType);
    else
        DisplayNormalMessage("Your Saved Canon Defaults May Not Be Used For this Camera!\n\nPlease Go To Camera "
                             "Controls and Re-Save...");
    // These two go out whichever way the quality was decided, even when the camera failed to list
    // its codes.
    session->writeCode(tCameraSetting::exposureCompensation, stored.EVValue);
    session->writeCode(tCameraSetting::whiteBalance, stored.whiteBalance);
}
