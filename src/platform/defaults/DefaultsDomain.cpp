#include "platform/defaults/DefaultsDomain.h"

#include "platform/defaults/PlistFileBackend.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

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

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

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
    // The base-directory rules ignore a relative XDG_CONFIG_HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::filesystem::path(config) / "vorn";
    const std::filesystem::path home = homeFolder();
    return home.empty() ? home : home / ".config" / "vorn";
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
    const std::filesystem::path file = defaultsDomainFile(domain);
    if (file.empty())
        return dirNFErr;
    auto backend = std::make_unique<CPlistFileBackend>(file);
    setUserDefaultsBackend(backend.get());
    tDomainState& s = state();
    std::lock_guard lock(s.mutex);
    s.backend = std::move(backend); // the one installed before is no longer in use
    return noErr;
}
