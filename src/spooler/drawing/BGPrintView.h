#pragma once
// The job's print view as the job's objects see it while they draw: the job's header settings
// (crop, rotation, print mode, sub-job), the images folder its image names resolve in, the
// rendered sub-job, and the name of the image drawn last (print-to-file names and the printer
// data file use it). One view serves one job at a time; it owns its sub-job offscreen, so it
// cannot be copied.

#include "imaging/OwnedOffscreen.h"
#include "printing/view/PrintView.h"
#include "spooler/jobs/JobProgress.h"
#include "spooler/jobs/SpoolerJobReading.h"

#include <filesystem>
#include <string>

class TBGPrintView : public TPrintView {
public:
    TBGPrintView() = default;
    TBGPrintView(const TBGPrintView&) = delete;
    TBGPrintView& operator=(const TBGPrintView&) = delete;

    // The job whose objects are drawn next (borrowed), and the folder its image names resolve
    // in. Clears what the previous job left: sub-job, current image name.
    void SetJob(const tSpoolerJob* job, std::filesystem::path imagesFolder) {
        fJob = job;
        fImagesFolder = std::move(imagesFolder);
        fSubJobOffscreen.reset();
        fDrawingSubJob = false;
        fSaveCKTemplateAsIs = 0;
        fCurrentImageName.clear();
        fCurrentImageExtension.clear();
    }
    const tSpoolerJob* Job() const { return fJob; }
    // The job's header; a default one while no job is set.
    const tJobFileHeader& Header() const {
        static const tJobFileHeader none;
        return fJob ? fJob->file.header : none;
    }
    const std::filesystem::path& ImagesFolder() const { return fImagesFolder; }
    // Where the objects tell what they draw (the spooler's window); none: nowhere.
    void SetJobProgress(MJobProgress* progress) { fProgress = progress; }
    MJobProgress& JobProgress() const { return fProgress ? *fProgress : noJobProgress(); }

    // --- What the image objects read while they draw ---
    GWorldPtr GetSubJobOffscreen() const { return fSubJobOffscreen.get(); }
    bool IsDrawingSubJob() const { return fDrawingSubJob; }
    short MatchRotationForPrint() const { return Header().matchRotationForPrint; }
    short RotationForPrint() const { return Header().rotationForPrint; }
    short CropWhere() const { return Header().cropWhere; }
    short GetPrintMode() const { return Header().printMode; }
    short GetCropMode() const { return Header().cropMode; }
    float GetCropHSize() const { return Header().cropHSize; }
    float GetCropVSize() const { return Header().cropVSize; }
    short FinalCropWhere() const { return Header().finalCropWhere; }
    short SaveCKTemplateAsIs() const { return fSaveCKTemplateAsIs; }

    // --- The image drawn last: its base name and upper-case extension (UTF-8) ---
    void SetCurrentImageName(std::string baseName, std::string upperCaseExtension) {
        fCurrentImageName = std::move(baseName);
        fCurrentImageExtension = std::move(upperCaseExtension);
    }
    const std::string& CurrentImageName() const { return fCurrentImageName; }
    const std::string& CurrentImageExtension() const { return fCurrentImageExtension; }

protected:
    const tSpoolerJob* fJob = nullptr;
    std::filesystem::path fImagesFolder;
    vorn::tOwnedOffscreen fSubJobOffscreen;
    bool fDrawingSubJob = false;
    short fSaveCKTemplateAsIs = 0;
    std::string fCurrentImageName;
    std::string fCurrentImageExtension;
    MJobProgress* fProgress = nullptr;
};
