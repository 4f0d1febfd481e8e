#pragma once
// The image files a job names. A job carries each image as a bare name in the spool folder's
// images folder; the spooler later deletes these files, so a name must never reach anything
// outside that folder: it has to be one plain path component, and the file it names must lie
// in the images folder once links are resolved. A job with any other name is bad.

#include "printing/jobs/JobFileReader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class tImageNameCheck { noImage, inImagesFolder, refused };

// Resolves one image name (Mac OS Roman, as the job stores it) under the images folder. An
// empty name is a slot without an image.
tImageNameCheck resolveJobImageName(std::string_view macName, const std::filesystem::path& imagesFolder,
                                    std::filesystem::path* file);

// The image files of every image slot of the job (sub-job and nodes included), each once,
// in drawing order. False, with the refused name in `refusedName`, when a name is refused.
[[nodiscard]] bool collectJobImageFiles(const tJobFile& job, const std::filesystem::path& imagesFolder,
                                        std::vector<std::filesystem::path>* files, std::string* refusedName);
