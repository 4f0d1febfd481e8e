#include "spooler/output/OutputFileClaims.h"

#include "imaging/ImageFileWriting.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FileTrouble.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/FileNameComponents.h"
#include "utilities/UserMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNameNumber = 99999;

// Creates the first free name of the sequence `nameOf(0)`, `nameOf(1)`, ... empty and exclusively.
template <typename NameOf> OSErr claimFirstFree(const fs::path& folder, NameOf nameOf, fs::path* file) {
    for (int n = 0; n <= kMaxNameNumber; ++n) {
        const fs::path candidate = folder / safeFileNameComponent(nameOf(n));
        const int fd = vorn::fileStep(vorn::tFileStep::create, candidate, [&] {
            return ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        });
        if (fd >= 0) {
            ::close(fd);
            *file = candidate;
            return noErr;
        }
        if (errno != EEXIST)
            return osErrFromErrno(errno);
    }
    return dupFNErr;
}

} // namespace

OSErr claimCopyName(const fs::path& folder, const std::string& base, const std::string& extension, fs::path* file) {
    const OSErr err = claimFirstFree(
        folder,
        [&](int n) {
            return base + (n == 0 ? "" : n == 1 ? " copy" : " copy " + std::to_string(n - 1)) + extension;
        },
        file);
    if (err == dupFNErr)
        DisplayNormalMessage("newGetUniqueNameWithCopy - Unable to get a unique name???");
    return err;
}

OSErr claimCountedName(const fs::path& folder, const std::string& base, const std::string& extension, fs::path* file,
                       size_t maxChars) {
    return claimFirstFree(
        folder,
        [&](int n) {
            char counter[8];
            std::snprintf(counter, sizeof counter, "_%04d", n + 1);
            const size_t tail = std::strlen(counter) + extension.size();
            return base.substr(0, maxChars > tail ? maxChars - tail : 0) + counter + extension;
        },
        file);
}

OSErr saveIntoClaimedFile(GWorldPtr page, const fs::path& file, short typeCode, short resolution) {
    FSSpec spec;
    OSErr err = myMakeFSSpecFromPath(file, &spec);
    if (!err)
        err = writeGWorldToImageFile(page, &spec, typeCode, resolution);
    if (err) {
        std::error_code ignored;
        fs::remove(file, ignored);
        deleteSideFile(file);
        // A folder that refused the file is told by the job loop, with the reason.
        if (!vorn::fileTroubleNoted())
            DisplayNormalMessage("An error occured while trying to save the file!");
    }
    return err;
}
