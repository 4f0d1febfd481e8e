/*
 * Hands an existing folder to the installed opener, and works out which folder an item of the path
 * menu stands for.
 */
#include "spooler/app/SpoolerFolderOpening.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <system_error>

namespace fs = std::filesystem;

namespace {
bool openNothing(const fs::path&) { return false; }
} // namespace

// Initialised at compile time, so it holds an opener before any start-up code runs.
constinit vorn::Installed<SpoolerFolderOpener> gSpoolerFolderOpener{&openNothing};

bool openSpoolFolder(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return false;
    return gSpoolerFolderOpener.get()(folder);
}

bool openFolderWithDesktop(const fs::path& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

fs::path pathMenuFolder(const fs::path& folder, short item) {
    if (item < 1)
        return {};
    fs::path chosen = folder.lexically_normal();
    if (chosen.has_filename() == false && chosen.has_parent_path())
        chosen = chosen.parent_path(); // a trailing separator names the same folder
    // For "/spool/jobs/a", item 1 gives the folder itself, item 2 "/spool/jobs", item 3 "/spool";
    // item 4 reaches the root, which is answered as empty.
    for (short step = 1; step < item; ++step) {
        if (chosen == chosen.root_path() || !chosen.has_relative_path())
            return {};
        chosen = chosen.parent_path();
    }
    return chosen == chosen.root_path() ? fs::path() : chosen;
}
