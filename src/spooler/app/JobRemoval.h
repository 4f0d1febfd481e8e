#pragma once
// A waiting job removed by the operator's hand (the spooler window's Remove Job): the job file
// with its side file and state record, then the image copies it names in the images folder, so
// that nothing of it is left behind in the spool tree. A job that cannot be read still goes; its
// images are then unknown and stay.

#include <filesystem>
#include <string>

struct tJobRemoval {
    // The job file is gone (its row goes with it).
    bool removed = false;
    // What went wrong, in words for the operator; empty when everything went.
    std::string failure;
};

// Removes the job; `imagesFolder` is the spool tree's images folder. When the job file itself
// cannot be deleted nothing else is touched, since the job still needs its images.
[[nodiscard]] tJobRemoval removeWaitingJob(const std::filesystem::path& job, const std::filesystem::path& imagesFolder);
