#pragma once
// What the spooler is handed, read as the operator would check a print: the job files waiting in
// the spool folder and the sitting's images each of them shows, by the images' file names. A
// slot names the copy of its image in the spool folder, which keeps the image's name; a composed
// page's slots all show its sub-job, whose own slots name the images.

#include "layout/objects/ImageObject.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/jobs/JobFileReader.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vorn::test {

// The job files waiting in the spool folder.
inline std::vector<std::filesystem::path> spooledJobFiles() {
    std::vector<std::filesystem::path> jobs;
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    std::error_code error;
    if (spool)
        for (const auto& entry : std::filesystem::directory_iterator(*spool / kSpoolJobsFolderName, error))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
                jobs.push_back(entry.path());
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}

inline void removeSpooledJobs() {
    for (const std::filesystem::path& job : spooledJobFiles())
        std::filesystem::remove(job);
}

// The file names of the current sitting's images, in its order (position 1 first).
inline std::vector<std::string> sittingImageNames() {
    std::vector<std::string> names;
    if (TVORNFileHandler* sitting = getCurrentInputHandler())
        for (short position = 1; position <= sitting->GetNumberOfFiles(); ++position)
            if (const TImageFileObject* image = sitting->GetImage(position))
                names.push_back(image->GetFileSpec().name.toUtf8());
    return names;
}

// The sitting's image at the position (1-based), by its file name; empty for none.
inline std::string sittingImageName(long position) {
    const std::vector<std::string> names = sittingImageNames();
    return position >= 1 && size_t(position) <= names.size() ? names[size_t(position - 1)] : std::string();
}

namespace spooled_detail {

// The sitting image whose name the copy's name holds (the longest such), else the copy's name.
inline std::string sittingImageOfCopy(const std::string& copy, const std::vector<std::string>& sitting) {
    std::string found;
    for (const std::string& name : sitting) {
        const std::string stem = std::filesystem::path(name).stem().string();
        if (!stem.empty() && copy.find(stem) != std::string::npos && stem.size() > found.size())
            found = name;
    }
    return found.empty() ? copy : found;
}

inline void collectSlotImages(const tJobObjectList& objects, const std::vector<std::string>& sitting,
                              std::vector<std::string>& images) {
    for (const tJobObject& entry : objects) {
        if (const auto* slot = dynamic_cast<const TImageObject*>(entry.object.get())) {
            const std::string copy = slot->fImageFSSpec.name.toUtf8();
            if (!copy.empty() && copy != "No File")
                images.push_back(sittingImageOfCopy(copy, sitting));
        }
        collectSlotImages(entry.nodeObjects, sitting, images);
    }
}

} // namespace spooled_detail

// The sitting's images the job shows, slot by slot (a composed page: its sub-job's slots).
inline std::vector<std::string> imagesOfJob(const std::filesystem::path& file) {
    tJobFile job;
    EXPECT_EQ(readJobFile(file, job), kJobReadOK) << file;
    std::vector<std::string> images;
    spooled_detail::collectSlotImages(job.hasSubJob ? job.subJobObjects : job.objects, sittingImageNames(), images);
    return images;
}

// The images of every job waiting, each image once, sorted by name.
inline std::vector<std::string> spooledImages() {
    std::vector<std::string> images;
    for (const std::filesystem::path& job : spooledJobFiles())
        for (const std::string& image : imagesOfJob(job))
            images.push_back(image);
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    return images;
}

// The sitting's images at those positions, by name, sorted as spooledImages gives them.
inline std::vector<std::string> sittingImagesAt(std::initializer_list<long> positions) {
    std::vector<std::string> images;
    for (long position : positions)
        images.push_back(sittingImageName(position));
    std::sort(images.begin(), images.end());
    return images;
}

} // namespace vorn::test
