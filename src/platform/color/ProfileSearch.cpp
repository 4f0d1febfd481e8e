/*
 * Lists the colour profiles in the profile folders and among the program's embedded resources,
 * finds one by name, and opens one from its listing. Each search walks the folders anew, but a
 * file's contents are read again only when its size or modification time differs from what was
 * remembered. Folder profiles come first, then the built-in sRGB profile, then the embedded ones,
 * and name lookup takes the first match in that order. One mutex guards the folder override and
 * the remembered files, and it is not held while folders are walked or profiles read.
 */
#include "platform/color/ProfileSearch.h"

#include "platform/color/ColorProfiles.h"
#include "platform/files/UserFolders.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// Profile folders keep vendor subfolders; deeper trees are not profile collections.
constexpr int kFolderDepth = 4;
constexpr std::size_t kHeaderBytes = 128;

struct tSearchState {
    std::mutex mutex;
    // No value means the default folders; an empty list is still an override and leaves no folder
    // to search.
    std::optional<std::vector<fs::path>> overrideFolders;
    // What each file held when last looked at, by path, with the size and date it had then.
    struct tSeen {
        std::uintmax_t size = 0;
        fs::file_time_type modified;
        // Empty for a file that gave no profile, so that it is not opened again until it changes.
        std::optional<tColorProfileInfo> info;
    };
    std::map<fs::path, tSeen> seen;
};

tSearchState& state() {
    static tSearchState instance;
    return instance;
}

std::vector<fs::path> defaultFolders() {
    std::vector<fs::path> folders{"/usr/share/color/icc", "/usr/local/share/color/icc"};
    // An empty base is skipped, since "icc" joined to it would be a relative path, looked up in
    // the current folder.
    if (const fs::path data = dataHomeFolder(); !data.empty())
        folders.push_back(data / "icc");
    if (const fs::path home = homeFolder(); !home.empty())
        folders.push_back(home / ".color/icc");
    return folders;
}

// Reads just the 128-byte header, so that other files in a profile folder are turned away without
// a full open. A shorter file fails the read; otherwise bytes 36 to 39 must hold the ICC
// signature.
bool hasProfileMagic(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[kHeaderBytes];
    if (!in.read(header, sizeof header))
        return false;
    return std::string_view(header + 36, 4) == "acsp";
}

tColorProfileInfo infoOf(CMProfileRef profile, fs::path path, std::string fileName) {
    tColorProfileInfo info;
    info.path = std::move(path);
    info.fileName = std::move(fileName);
    info.description = CMGetProfileDescription(profile);
    info.profileClass = CMGetProfileClass(profile);
    info.dataSpace = CMGetProfileDataSpace(profile);
    return info;
}

std::optional<tColorProfileInfo> readInfo(const fs::path& file) {
    if (!hasProfileMagic(file))
        return std::nullopt;
    CMProfileRef opened = nullptr;
    if (CMOpenProfileFile(file, &opened) != noErr)
        return std::nullopt;
    tOwnedProfile profile(opened);
    return infoOf(profile.get(), file, file.filename().string());
}

// Size and time are taken before the file is read. If it changes during the read, the entry
// carries the older stamp and the next call reads the file again. The lock is released for the
// read, so two threads may read the same file, and the later one's entry stays.
std::optional<tColorProfileInfo> cachedInfo(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec)
        return std::nullopt;
    const auto modified = fs::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    tSearchState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (auto found = s.seen.find(file);
            found != s.seen.end() && found->second.size == size && found->second.modified == modified)
            return found->second.info;
    }
    // A file over the size limit is remembered as no profile without being opened.
    std::optional<tColorProfileInfo> info = size <= kLargestProfileBytes ? readInfo(file) : std::nullopt;
    std::lock_guard lock(s.mutex);
    s.seen[file] = {size, modified, info};
    return info;
}

// The profiles of one folder and its subfolders, sorted by file name within each folder.
void scanFolder(const fs::path& folder, int depth, std::vector<tColorProfileInfo>& found) {
    std::error_code ec;
    std::vector<fs::path> files, folders;
    // A folder that cannot be opened or read further just ends the loop; what was listed up to
    // then is still used.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.filename().string().starts_with('.'))
            continue;
        std::error_code typeError;
        // Links to folders are followed, so the depth limit is also what ends a loop of links. An
        // entry whose type cannot be told is left out.
        if (it->is_directory(typeError))
            folders.push_back(path);
        else if (it->is_regular_file(typeError))
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& file : files)
        if (std::optional<tColorProfileInfo> info = cachedInfo(file))
            found.push_back(std::move(*info));
    // The count starts at 4 and falls by one per level, so files up to four folders below the
    // starting one are listed.
    if (depth > 0)
        for (const fs::path& sub : folders)
            scanFolder(sub, depth - 1, found);
}

// Compares the last four characters in lower case, so "A.ICC" passes. The length check comes first
// because the subtraction would wrap for a shorter path.
bool isProfileResource(std::string_view path) {
    if (path.size() < 4)
        return false;
    std::string ending(path.substr(path.size() - 4));
    for (char& c : ending)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".icc" || ending == ".icm";
}

std::string_view resourceFileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<tColorProfileInfo> builtInProfiles() {
    std::vector<tColorProfileInfo> profiles;
    CMProfileRef opened = nullptr;
    if (CMGetDefaultProfileBySpace(cmRGBData, &opened) == noErr) {
        tOwnedProfile profile(opened);
        profiles.push_back(infoOf(profile.get(), {}, std::string(kBuiltInSRGBProfileName)));
    }
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles()) {
        if (!isProfileResource(file.path))
            continue;
        const auto* bytes = reinterpret_cast<const UInt8*>(file.bytes.data());
        // A resource that does not open is left out and the rest are still listed. `opened` can be
        // reused because an owner has already taken the previous reference.
        if (CMOpenProfileMemory(std::span<const UInt8>(bytes, file.bytes.size()), &opened) != noErr)
            continue;
        tOwnedProfile profile(opened);
        profiles.push_back(infoOf(profile.get(), {}, std::string(resourceFileName(file.path))));
    }
    return profiles;
}

std::vector<tColorProfileInfo> allProfiles() {
    std::vector<tColorProfileInfo> found;
    for (const fs::path& folder : colorProfileFolders())
        scanFolder(folder, kFolderDepth, found);
    std::vector<tColorProfileInfo> own = builtInProfiles();
    found.insert(found.end(), own.begin(), own.end());
    return found;
}

} // namespace

std::vector<fs::path> colorProfileFolders() {
    {
        std::lock_guard lock(state().mutex);
        if (state().overrideFolders)
            return *state().overrideFolders;
    }
    return defaultFolders();
}

void setColorProfileFolders(std::vector<fs::path> folders) {
    std::lock_guard lock(state().mutex);
    state().overrideFolders = std::move(folders);
}

void resetColorProfileFolders() {
    std::lock_guard lock(state().mutex);
    state().overrideFolders.reset();
}

std::vector<tColorProfileInfo> searchColorProfiles(OSType profileClass) {
    std::vector<tColorProfileInfo> profiles = allProfiles();
    if (profileClass != kAnyProfileClass)
        std::erase_if(profiles, [profileClass](const tColorProfileInfo& p) { return p.profileClass != profileClass; });
    return profiles;
}

// Two passes, so that a file name match anywhere in the list wins over a description match that
// comes earlier.
std::optional<tColorProfileInfo> findColorProfileByName(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    const std::vector<tColorProfileInfo> profiles = allProfiles();
    for (const tColorProfileInfo& p : profiles)
        if (p.fileName == name)
            return p;
    for (const tColorProfileInfo& p : profiles)
        if (p.description == name)
            return p;
    return std::nullopt;
}

// Works for a file in any folder, not just the searched ones, and shares the remembered entries
// with the searches.
std::optional<tColorProfileInfo> colorProfileInfoOfFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    return cachedInfo(file);
}

OSErr CMOpenProfileInfo(const tColorProfileInfo& info, CMProfileRef* profile) {
    if (profile == nullptr)
        return paramErr;
    *profile = nullptr;
    if (!info.isBuiltIn())
        return CMOpenProfileFile(info.path, profile);
    // Checked before the resources because this profile comes from the colour layer itself and is
    // listed under a fixed name.
    if (info.fileName == kBuiltInSRGBProfileName)
        return CMGetDefaultProfileBySpace(cmRGBData, profile);
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles()) {
        // Embedded profiles are listed without a path, so the file name, compared exactly, is what
        // leads back to the bytes.
        if (isProfileResource(file.path) && resourceFileName(file.path) == info.fileName) {
            const auto* bytes = reinterpret_cast<const UInt8*>(file.bytes.data());
            return CMOpenProfileMemory(std::span<const UInt8>(bytes, file.bytes.size()), profile);
        }
    }
    return cmProfileNotFound;
}
