/*
 * Turns the image names stored in a job into resolved paths and stops at the first name that does
 * not lead to something below the images folder. The walk takes the sub-job's objects first, then
 * the job's own, and goes down into node objects; each image slot's name passes through the same
 * resolver. That resolver checks the text of the name before it touches the path, so both the
 * spelling and the place it finally points to have to pass.
 */
#include "spooler/jobs/JobImageNames.h"

#include "layout/objects/ImageObject.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"

#include <algorithm>

namespace fs = std::filesystem;

tImageNameCheck resolveJobImageName(std::string_view macName, const fs::path& imagesFolder, fs::path* file) {
    if (macName.empty())
        return tImageNameCheck::noImage;
    // '/' is a separator here and ':' was one on the platform that wrote the first jobs.
    if (macName.find_first_of(std::string_view("/:\0", 3)) != std::string_view::npos)
        return tImageNameCheck::refused;
    auto posixName = posixNameFromMacName(macName);
    // Tested after the conversion, because the converted name is what becomes a path component.
    if (!posixName || *posixName == "." || *posixName == "..")
        return tImageNameCheck::refused;
    fs::path folder = vorn::resolvedPath(imagesFolder);
    fs::path resolved = vorn::resolvedPath(folder / *posixName);
    // Both sides are resolved, so a link in the images folder's own path does not make its files
    // look foreign.
    if (!vorn::isPathWithin(folder, resolved) || resolved == folder)
        return tImageNameCheck::refused;
    *file = resolved;
    return tImageNameCheck::inImagesFolder;
}

namespace {

bool collectFrom(const tJobObjectList& list, const fs::path& imagesFolder, std::vector<fs::path>* files,
                 std::string* refusedName) {
    for (const tJobObject& entry : list) {
        if (auto* slot = dynamic_cast<const TImageObject*>(entry.object.get())) {
            std::string_view name = pascalText(slot->fImageFSSpec.name);
            fs::path file;
            switch (resolveJobImageName(name, imagesFolder, &file)) {
            case tImageNameCheck::noImage:
                break;
            case tImageNameCheck::refused:
                *refusedName = std::string(name);
                return false;
            case tImageNameCheck::inImagesFolder:
                // Compared as resolved paths, so two names that link to one file give one entry.
                if (std::find(files->begin(), files->end(), file) == files->end())
                    files->push_back(file);
                break;
            }
        }
        if (!collectFrom(entry.nodeObjects, imagesFolder, files, refusedName))
            return false;
    }
    return true;
}

} // namespace

bool collectJobImageFiles(const tJobFile& job, const fs::path& imagesFolder, std::vector<fs::path>* files,
                          std::string* refusedName) {
    return collectFrom(job.subJobObjects, imagesFolder, files, refusedName) &&
           collectFrom(job.objects, imagesFolder, files, refusedName);
}
