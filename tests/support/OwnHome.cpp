// Every test program and fuzz target runs in a home of its own: HOME, the XDG folders, VORN_HOME
// and the runtime folder point into a fresh folder, made before anything else of the program
// runs and removed when it ends. A test run then never writes into the user's own files (logs,
// settings, caches, the trash), and the stations it starts never meet the user's own station at
// its socket. The programs a test starts inherit the same home.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

pid_t gMaker = -1;
std::string* gHome = nullptr;

void setTo(const char* name, const std::string& folder) {
    ::mkdir(folder.c_str(), 0700);
    ::setenv(name, folder.c_str(), 1);
}

// Before the program's own static objects, which may read the environment.
[[gnu::constructor(101)]] void makeOwnHome() {
    const char* temp = std::getenv("TMPDIR");
    std::string folder = std::string(temp && *temp == '/' ? temp : "/tmp") + "/vorn-test-home-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return;
    gMaker = ::getpid();
    gHome = new std::string(folder);
    setTo("HOME", folder + "/home");
    setTo("XDG_CONFIG_HOME", folder + "/config");
    setTo("XDG_DATA_HOME", folder + "/data");
    setTo("XDG_CACHE_HOME", folder + "/cache");
    setTo("XDG_STATE_HOME", folder + "/state");
    setTo("XDG_RUNTIME_DIR", folder + "/runtime");
    setTo("VORN_RUNTIME_DIR", folder + "/runtime");
    setTo("VORN_HOME", folder + "/data/vorn");
    // The programs a test means to run are named by the test itself.
    ::unsetenv("VORN_PROGRAM_DIR");
    // Off screen, as under CTest, unless the caller names a platform: a test program run on its
    // own in a desktop session neither needs nor touches the user's display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// A child forked by a test that ends through exit() leaves the folder to its parent.
[[gnu::destructor(101)]] void removeOwnHome() {
    if (!gHome || ::getpid() != gMaker)
        return;
    std::error_code error;
    std::filesystem::remove_all(*gHome, error);
    delete gHome;
    gHome = nullptr;
}

} // namespace
