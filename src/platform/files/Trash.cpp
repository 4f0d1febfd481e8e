/*
 * Moves an item into a trash folder on its own volume, so that a plain rename is enough and no
 * data is copied. moveToTrash picks the folder, prepares it, and then tries candidate names until
 * an info file can be created exclusively; that file reserves the name before the item is renamed
 * into place. If the rename fails, the info file is removed again. The side file follows as a
 * second entry with its own info file, and trouble with it is only reported, because the item has
 * moved by then.
 */
#include "platform/files/Trash.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FolderListing.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/files/UserFolders.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/ResultCodes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn;

namespace {

constexpr size_t kMaxNameBytes = 255;
constexpr int kMaxNameAttempts = 10000;
const std::string kInfoSuffix = ".trashinfo";

// Works byte by byte, so a two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9" and a space "%20".
// The slash stays plain to keep the path's structure. The unsigned type keeps the table index from
// going negative for bytes above 127.
std::string percentEncoded(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// Local time without a zone, as the trash specification asks; the 19 characters fit the buffer.
std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a character.
std::string cutUtf8(const std::string& text, size_t bytes) {
    if (text.size() <= bytes)
        return text;
    // text[end] is the first byte to be dropped. While it is a continuation byte, the cut would
    // split a character, so it moves back: 61 C3 A9 cut to 2 bytes starts at A9, steps to C3 and
    // leaves just 61.
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The n-th candidate name in the trash: the name itself, then "stem.n.ext", each short enough
// that its side file's info file name still fits.
std::string candidateName(const std::string& name, int n) {
    // A leading dot starts no extension, so ".profile" becomes ".profile.2", while "a.tar.gz"
    // becomes "a.tar.2.gz".
    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    std::string number;
    if (n != 1)
        number.append(".").append(std::to_string(n));
    // 255 less 2 for "._" and 10 for ".trashinfo" leaves 243 bytes.
    const size_t room = kMaxNameBytes - 2 - kInfoSuffix.size();
    if (stem.size() + number.size() + extension.size() <= room)
        return stem + number + extension;
    // Only the stem is shortened, so number and extension survive: with ".2" and ".txt", 243 - 2 -
    // 4 leaves 237 bytes of stem.
    if (number.size() + extension.size() < room)
        return cutUtf8(stem, room - number.size() - extension.size()) + number + extension;
    // The extension fills the room by itself and is given up; the number stays behind the stem, so
    // that candidates still differ.
    return cutUtf8(stem + number, room);
}

// lstat, so that a broken link also counts as holding its name.
bool itemExists(const std::filesystem::path& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A trash folder that is ours to use: a folder (not a link) that we own, made private when
// missing.
[[nodiscard]] OSErr ownedFolder(const std::filesystem::path& folder) {
    // An existing folder is fine at this point; lstat then checks what is really there, and a link
    // or another user's folder gives permErr. The mode of an existing folder is left as it is.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return osErrFromErrno(errno);
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0)
        return osErrFromErrno(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return permErr;
    return noErr;
}

[[nodiscard]] OSErr prepareTrash(const std::filesystem::path& trash) {
    if (OSErr err = ownedFolder(trash))
        return err;
    if (OSErr err = ownedFolder(trash / "files"))
        return err;
    return ownedFolder(trash / "info");
}

// Writes the info file under a name nobody holds yet; dupFNErr when the name is taken.
[[nodiscard]] OSErr writeInfoFile(const std::filesystem::path& info, const std::string& originalPath) {
    // O_EXCL makes creation and the test for a taken name one step, so two programs trashing at
    // once can't get the same info file.
    const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? OSErr(dupFNErr) : osErrFromErrno(errno);
    const std::string text =
        "[Trash Info]\nPath=" + percentEncoded(originalPath) + "\nDeletionDate=" + deletionDate() + "\n";
    // A short write counts as a failure. The incomplete file is removed below, which frees the
    // name again.
    OSErr err = write(fd, text.data(), text.size()) == ssize_t(text.size()) ? OSErr(noErr) : OSErr(ioErr);
    if (err == noErr && fsync(fd) != 0)
        err = osErrFromErrno(errno);
    close(fd);
    if (err != noErr)
        unlink(info.c_str());
    return err;
}

// The home trash may not exist yet, so the nearest existing ancestor tells which volume it would
// be created on.
std::optional<tMountedVolume> volumeOfNearestFolder(std::filesystem::path path) {
    while (!itemExists(path) && path.has_relative_path())
        path = path.parent_path();
    return volumeForPath(path);
}

} // namespace

std::filesystem::path homeTrashFolder() {
    const std::filesystem::path data = dataHomeFolder();
    return data.empty() ? data : data / "Trash";
}

OSErr moveToTrash(const std::filesystem::path& item, std::filesystem::path* trashedAs) {
    std::error_code ignored;
    std::filesystem::path normal = std::filesystem::absolute(item, ignored).lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    struct stat st;
    if (OSErr err = lstatItem(normal, &st))
        return err;
    if (!normal.has_relative_path())
        return paramErr;
    // Only the parent's links are resolved. If the item is a link, the link itself goes to the
    // trash and not its target.
    const std::filesystem::path original = resolvedPath(normal.parent_path()) / normal.filename();
    const auto volume = volumeForPath(original.parent_path());
    if (!volume)
        return nsvErr;
    // A volume is unmounted, never trashed.
    if (const auto own = volumeForPath(original); own && own->mountPoint == resolvedPath(original))
        return paramErr;

    std::filesystem::path trash;
    bool relativePaths = false;
    const std::filesystem::path homeTrash = homeTrashFolder();
    const auto homeVolume = volumeOfNearestFolder(homeTrash);
    if (homeVolume && homeVolume->vRefNum == volume->vRefNum) {
        // prepareTrash creates one level at a time with mkdir, so missing parents are made here.
        // An error is ignored because prepareTrash then fails and returns a code.
        std::filesystem::create_directories(homeTrash.parent_path(), ignored);
        trash = homeTrash;
    } else {
        const std::filesystem::path shared = volume->mountPoint / ".Trash";
        struct stat sharedStat;
        const std::string uid = std::to_string(getuid());
        // ownedFolder creates the user's folder, so it is called last, after the shared folder has
        // passed its tests. If it fails, the per-user folder at the top of the volume is used
        // instead.
        if (lstat(shared.c_str(), &sharedStat) == 0 && S_ISDIR(sharedStat.st_mode) && (sharedStat.st_mode & S_ISVTX) &&
            ownedFolder(shared / uid) == noErr)
            trash = shared / uid;
        else
            trash = volume->mountPoint / (".Trash-" + uid);
        relativePaths = true;
    }
    if (OSErr err = prepareTrash(trash))
        return err;
    // Relative paths stay valid when the volume is mounted elsewhere: with the mount point
    // "/media/disk", "/media/disk/docs/a.txt" is recorded as "docs/a.txt".
    const auto infoPath = [&](const std::filesystem::path& path) {
        return relativePaths ? path.lexically_relative(volume->mountPoint).string() : path.string();
    };

    const std::string name = original.filename().string();
    std::string trashName;
    for (int n = 1; trashName.empty(); ++n) {
        if (n > kMaxNameAttempts)
            return dupFNErr;
        const std::string candidate = candidateName(name, n);
        // rename would replace an existing file, so the target must be free. The two names for the
        // side file are tested as well, so that it can later take the same name as its item.
        if (itemExists(trash / "files" / candidate) || itemExists(trash / "files" / ("._" + candidate)) ||
            itemExists(trash / "info" / ("._" + candidate + kInfoSuffix)))
            continue;
        const std::filesystem::path info = trash / "info" / (candidate + kInfoSuffix);
        const OSErr err = writeInfoFile(info, infoPath(original));
        if (err == dupFNErr)
            continue;
        if (err != noErr)
            return err;
        if (rename(original.c_str(), (trash / "files" / candidate).c_str()) != 0) {
            // Saved first, because unlink may change errno.
            const int error = errno;
            unlink(info.c_str());
            return error == EXDEV ? OSErr(badMovErr) : osErrFromErrno(error);
        }
        trashName = candidate;
    }
    forgetFolderListing(original.parent_path());
    const std::filesystem::path trashed = trash / "files" / trashName;
    // Uses the status taken before the move, as nothing is left at the old path.
    if (S_ISDIR(st.st_mode))
        noteFolderMoved(original, trashed);

    const std::filesystem::path side = sideFilePath(original);
    if (itemExists(side)) {
        const std::filesystem::path sideInfo = trash / "info" / ("._" + trashName + kInfoSuffix);
        OSErr err = writeInfoFile(sideInfo, infoPath(side));
        if (err == noErr && rename(side.c_str(), (trash / "files" / ("._" + trashName)).c_str()) != 0) {
            err = osErrFromErrno(errno);
            unlink(sideInfo.c_str());
        }
        // The item is already in the trash, so the result stays noErr and the leftover is just
        // logged.
        if (err != noErr)
            reportDiagnosticf(eDiagnosticCategory::files,
                              "files: the side file \"%s\" stayed behind its trashed item (%d)", side.c_str(),
                              int(err));
    }
    if (trashedAs)
        *trashedAs = trashed;
    return noErr;
}
