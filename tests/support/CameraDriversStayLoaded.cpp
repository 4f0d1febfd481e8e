// For the test programs that open cameras through libgphoto2: it loads its camera and port drivers
// and unloads them again, so a leak made inside one (the library's own, never ours) would be
// reported from a module that is gone and could not be told from one of ours. Loaded here once
// more with RTLD_NODELETE, they stay to the end of the process, and the leak suppressions name them
// by their folders (tests/support/sanitizer-suppressions/lsan.supp).

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

int findGphoto(dl_phdr_info* info, size_t, void* found) {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (name.find("/libgphoto2.so") != std::string::npos)
        *static_cast<std::filesystem::path*>(found) = std::filesystem::path(name).parent_path();
    return 0;
}

const bool gDriversKept = [] {
    std::filesystem::path libraries;
    dl_iterate_phdr(findGphoto, &libraries);
    if (libraries.empty())
        return false;
    std::error_code error;
    for (const char* kind : {"libgphoto2", "libgphoto2_port"})
        for (auto it = std::filesystem::recursive_directory_iterator(libraries / kind, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().extension() == ".so")
                (void)dlopen(it->path().c_str(), RTLD_LAZY | RTLD_NODELETE);
    return true;
}();

} // namespace
