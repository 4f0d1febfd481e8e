/*
 * Turns a domain name into the path of its property-list file and makes that file the store behind
 * the user defaults; one locked, process-wide state holds the folder override and owns the
 * installed backend.
 */
#include "platform/defaults/DefaultsDomain.h"

#include "platform/defaults/PlistFileBackend.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/UserFolders.h"
#include "platform/toolbox/ResultCodes.h"

#include <memory>
#include <mutex>

namespace {

struct tDomainState {
    std::mutex mutex;
    std::filesystem::path folder;
    std::unique_ptr<CPlistFileBackend> backend;
};

tDomainState& state() {
    static tDomainState instance;
    return instance;
}

// The character set is given its length of 2 because a view built from the literal alone would end
// at the NUL and let names holding one through.
bool validDomain(std::string_view domain) {
    return !domain.empty() && domain != "." && domain != ".." &&
           domain.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace

std::filesystem::path defaultsFolder() {
    {
        tDomainState& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.folder.empty())
            return s.folder;
    }
    const std::filesystem::path config = configHomeFolder();
    return config.empty() ? config : config / "vorn";
}

void setDefaultsFolder(std::filesystem::path folder) {
    tDomainState& s = state();
    std::lock_guard lock(s.mutex);
    s.folder = std::move(folder);
}

std::filesystem::path defaultsDomainFile(std::string_view domain) {
    if (!validDomain(domain))
        return {};
    const std::filesystem::path folder = defaultsFolder();
    if (folder.empty())
        return {};
    return folder / (std::string(domain) + ".plist");
}

OSErr usePropertyListDefaults(std::string_view domain) {
    if (!validDomain(domain))
        return paramErr;
    // Resolved before the lock below, since defaultsFolder locks the same non-recursive mutex. The
    // name has passed already, so an empty path can only mean that no folder was found.
    const std::filesystem::path file = defaultsDomainFile(domain);
    if (file.empty())
        return dirNFErr;
    auto backend = std::make_unique<CPlistFileBackend>(file);
    // Comes before the old backend is destroyed, because the store keeps a bare pointer to it.
    setUserDefaultsBackend(backend.get());
    tDomainState& s = state();
    std::lock_guard lock(s.mutex);
    s.backend = std::move(backend); // the one installed before is no longer in use
    return noErr;
}
