/*
 * Answers order questions about an image by turning its file spec into a path and looking at the
 * student order file that belongs to it.
 */
#include "school/ImageOrderAnswers.h"

#include "platform/files/FileSpecs.h"
#include "school/StudentOrderFiles.h"
#include "settings/Packages.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

bool doesImageHaveOrders(const fs::path& image) {
    return doesStudentHaveOrders(image, std::min<short>(GetNumberOfPackages(), kOrderEntryCount));
}

bool TImageOrderAnswers::DoesStudentHaveOrders(const FSSpec& image) {
    fs::path path;
    return pathFromFSSpec(&image, &path) == noErr && doesImageHaveOrders(path);
}

bool TImageOrderAnswers::DoesStudentOrderFileExist(FSSpec& spec) {
    fs::path image;
    // A missing image is accepted, because the order file is looked up from the path alone.
    if (const OSErr error = pathFromFSSpec(&spec, &image); error != noErr && error != fnfErr)
        return false;
    const fs::path file = studentOrderFileOf(image);
    std::error_code error;
    FSSpec found;
    if (!fs::exists(fs::symlink_status(file, error)) || myMakeFSSpecFromPath(file, &found) != noErr)
        return false;
    // The caller's spec is replaced only on success; after false it still names the image.
    spec = found;
    return true;
}
