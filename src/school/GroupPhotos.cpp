/*
 * Finds a sitting's numbered group photos and puts them before the operator ahead of printing. The
 * folder is listed once and sorted, then searched for each number in turn, so the result follows
 * the numbers and leaves gaps out. The display itself goes through an installed function, whose
 * answer decides whether printing goes on.
 */
#include "school/GroupPhotos.h"

#include "preferences/printers/GeneralPrintingSettings.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

// Answering true lets printing continue when no window is installed.
bool showNothing(const std::vector<tGroupPhoto>&) { return true; }

bool beginsWith(const std::string& name, const std::string& title) {
    // The length test comes first because the loop reads name at each index of the title.
    if (name.size() < title.size())
        return false;
    for (size_t i = 0; i < title.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != std::toupper(static_cast<unsigned char>(title[i])))
            return false;
    // A digit after the number makes it another photo's number.
    return name.size() == title.size() || !std::isdigit(static_cast<unsigned char>(name[title.size()]));
}

} // namespace

constinit vorn::Installed<tShowGroupPhotos> gShowGroupPhotos{&showNothing};

std::vector<tGroupPhoto> groupPhotosIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        const std::string name = it->path().filename().string();
        // status follows links, so a link to a regular file is taken too.
        if (!name.empty() && name.front() != '.' && fs::is_regular_file(it->status(kind)))
            files.push_back(it->path());
    }
    // Sorting settles which file wins when several fit one number: "GROUP PHOTO 2.jpg" is taken
    // before "GROUP PHOTO 2.tif".
    std::sort(files.begin(), files.end());
    std::vector<tGroupPhoto> photos;
    for (short n = 1; n <= kGroupPhotoCount; ++n) {
        const std::string title = "GROUP PHOTO " + std::to_string(n);
        const auto found = std::find_if(files.begin(), files.end(),
                                        [&](const fs::path& file) { return beginsWith(file.filename().string(), title); });
        if (found != files.end())
            photos.push_back({title, *found});
    }
    return photos;
}

bool showGroupPhotosBeforeOrders(const fs::path& firstImage) {
    if (getMyPrintingPrefs()->showGroupPhotosFirst == 0)
        return true;
    const std::vector<tGroupPhoto> photos = groupPhotosIn(firstImage.parent_path());
    // With no photos the installed function is not called.
    return photos.empty() || gShowGroupPhotos.get()(photos);
}
