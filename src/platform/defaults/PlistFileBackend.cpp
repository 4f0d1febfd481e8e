/*
 * Loads the user defaults from one property-list file and saves them back without losing values
 * the store has no type for. A load sorts the file's values into entries handed to the store and
 * foreign ones kept here; a save merges both again. A load also leaves two things for later saves:
 * an error that makes them refuse, and a snapshot of the file that lets an unchanged save be
 * skipped.
 */
#include "platform/defaults/PlistFileBackend.h"

#include "platform/toolbox/ResultReasons.h"

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <utility>

namespace {

std::string damagedSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, ".damaged-%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the file to its dated name, with "-2", "-3"... when that name is taken already.
[[nodiscard]] OSErr keepAside(const std::filesystem::path& file, std::filesystem::path& keptAs) {
    const std::string base = file.string() + damagedSuffix();
    std::error_code ec;
    for (int attempt = 1;; ++attempt) {
        keptAs = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // Looks at a link itself, so a dangling link counts as a taken name too; rename would
        // silently replace whatever file holds the name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(keptAs, ec)))
            break;
    }
    std::filesystem::rename(file, keptAs, ec);
    return ec ? osErrFromErrno(ec.value()) : OSErr{noErr};
}

} // namespace

CPlistFileBackend::CPlistFileBackend(std::filesystem::path file, ePropertyListFormat format)
    : fFile(std::move(file)), fFormat(format) {}

// The content stays empty here: remember fills it in, and holdsAlready compares only the other
// fields of a fresh look. stat follows links, so a store behind a symbolic link is known by its
// target.
std::optional<CPlistFileBackend::tKnownFile> CPlistFileBackend::lookAtFile() const {
    struct stat info {};
    if (::stat(fFile.c_str(), &info) != 0)
        return std::nullopt;
    tKnownFile file;
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.size = info.st_size;
    file.modified = info.st_mtim;
    return file;
}

bool CPlistFileBackend::holdsAlready(const tPropertyListDictionary& content) const {
    if (!fKnown || fKnown->content != content)
        return false;
    const std::optional<tKnownFile> now = lookAtFile();
    return now && now->device == fKnown->device && now->inode == fKnown->inode && now->size == fKnown->size &&
           now->modified.tv_sec == fKnown->modified.tv_sec && now->modified.tv_nsec == fKnown->modified.tv_nsec;
}

void CPlistFileBackend::remember(tPropertyListDictionary content) {
    // When the file cannot be looked at, nothing is remembered and the next save writes.
    fKnown = lookAtFile();
    if (fKnown)
        fKnown->content = std::move(content);
}

tDefaultsEntries CPlistFileBackend::load() {
    fForeign.clear();
    fRefusedErr = noErr;
    fKnown.reset();
    tPropertyListDictionary dictionary;
    const OSErr err = readPropertyListFile(fFile, dictionary);
    if (err == fnfErr || err == dirNFErr)
        return {};
    if (err != noErr && err != kPropertyListDamagedErr) {
        // Nothing is known of its content: it may be whole, so it must survive this run.
        fRefusedErr = err;
        reportDefaultsProblem({eDefaultsProblem::storeUnreadable, err, fFile.string(),
                               resultInWords(err) + "; it is left as it is and the settings are not saved over it"});
        return {};
    }
    if (err != noErr) {
        std::filesystem::path keptAs;
        if (const OSErr moveErr = keepAside(fFile, keptAs); moveErr != noErr) {
            fRefusedErr = moveErr;
            reportDefaultsProblem({eDefaultsProblem::storeDamaged, moveErr, fFile.string(),
                                   "the user defaults cannot be read nor kept aside; they will not "
                                   "be written over"});
        } else {
            reportDefaultsProblem({eDefaultsProblem::storeDamaged, err, keptAs.string(),
                                   "the user defaults could not be read and were kept aside"});
        }
        return {};
    }

    // Has to come before the loop, which moves the foreign values out of the dictionary.
    remember(dictionary);
    tDefaultsEntries entries;
    for (auto& [key, value] : dictionary) {
        if (auto stored = defaultsValue(value))
            entries.emplace(key, std::move(*stored));
        else
            fForeign.emplace(key, std::move(value));
    }
    return entries;
}

OSErr CPlistFileBackend::save(const tDefaultsEntries& entries) {
    if (fRefusedErr != noErr)
        return fRefusedErr;

    const std::filesystem::path folder = fFile.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        // Missing parents get the default permissions, the last folder 0700. The error is dropped
        // here because mkdir fails in turn when its parent is missing, and that failure is
        // returned.
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return osErrFromErrno(errno);
    }

    // Foreign values go in first, so that an entry of the store under the same key wins.
    tPropertyListDictionary dictionary = fForeign;
    for (const auto& [key, value] : entries)
        dictionary.insert_or_assign(key, propertyListValue(value));
    if (holdsAlready(dictionary))
        return noErr;
    // A successful write renames a new file into place, so the snapshot must be taken again; after
    // a failure it is dropped and the next save tries to write.
    const OSErr err = writePropertyListFile(fFile, dictionary, fFormat);
    if (err == noErr)
        remember(std::move(dictionary));
    else
        fKnown.reset();
    return err;
}
