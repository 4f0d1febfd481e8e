#pragma once
// Putting a job file away once its job has ended well: kept in the finished-jobs folder, or
// deleted when job files are not kept. Its state record goes with it.

#include "platform/toolbox/ResultCodes.h"

#include <filesystem>

// Moves the job into the folder under its own name or a clash-free one; noErr or the code of
// the move, the job then staying where it was.
[[nodiscard]] OSErr fileFinishedJob(const std::filesystem::path& job, const std::filesystem::path& finishedJobsFolder,
                                    std::filesystem::path* filedAs = nullptr);
// Deletes the job file with its side file, and its state record.
[[nodiscard]] OSErr deleteFinishedJob(const std::filesystem::path& job);
