/*
 * Takes a job out in three steps, reading its image list, deleting the job and then deleting the
 * images, and reports in one result how far it got.
 */
#include "spooler/app/JobRemoval.h"

#include "platform/toolbox/ResultReasons.h"
#include "spooler/files/SpoolTreeDeletion.h"
#include "spooler/jobs/SpoolerJobReading.h"
#include "spooler/loop/JobFiling.h"

#include <vector>

namespace fs = std::filesystem;

tJobRemoval removeWaitingJob(const fs::path& job, const fs::path& imagesFolder) {
    // Read before the file goes: the job is the only list of its image copies.
    tSpoolerJob read;
    std::vector<fs::path> images;
    // A job that fails to read leaves the list empty, and the removal goes on.
    if (readSpoolerJob(job, imagesFolder, read) == kJobReadOK)
        images = std::move(read.imageFiles);
    tJobRemoval removal;
    const std::string name = job.filename().string();
    if (const OSErr err = deleteFinishedJob(job); err != noErr) {
        removal.failure = "The job \"" + name + "\" could not be removed: " + resultInWords(err) + ".";
        return removal;
    }
    removal.removed = true;
    // From here `removed` stays true even with `failure` set, so a caller must look at both: with
    // 2 of 5 images left, the job is gone and the text says 2.
    if (const size_t left = deleteJobImageFiles(images, imagesFolder); left > 0)
        removal.failure = "The job \"" + name + "\" was removed, but " + std::to_string(left) +
                          " of its images could not be deleted from the images folder.";
    return removal;
}
