#include "spooler/output/PlainPrintToFile.h"

#include "platform/files/FileTrouble.h"
#include "platform/toolbox/ResultCodes.h"
#include "spooler/output/OutputFileClaims.h"
#include "spooler/output/PageOrientation.h"
#include "utilities/UserMessages.h"

#include <string>

namespace fs = std::filesystem;

namespace {
constexpr size_t kShortNameChars = 31;
constexpr size_t kLongNameChars = 63;
constexpr size_t kLongBaseFrom = 24;
constexpr size_t kMethod3BaseChars = 22;
} // namespace

OSErr Print2File(const tPlainPrintToFileJob& job, const fs::path& folder, GWorldPtr page,
                 std::vector<fs::path>* written) {
    if (!job.record || !page)
        return paramErr;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return kPrintToFileFolderUnresolved;

    const std::string base(job.record->baseName.text());
    const std::string extension(job.record->extension.text());
    // Long bases get the long name at once rather than a short name renamed afterwards.
    const size_t limit = base.size() >= kLongBaseFrom ? kLongNameChars : kShortNameChars;
    const vorn::tOwnedOffscreen turned = turnedForPrintToFile(page, *job.record);
    if (turned)
        page = turned.get();
    for (short copy = 0; copy < job.quantity; ++copy) {
        fs::path file;
        const OSErr claimed = job.method3Flag
                                  ? claimCopyName(folder, base.substr(0, kMethod3BaseChars), extension, &file)
                                  : claimCountedName(folder, base, extension, &file, limit);
        if (claimed) {
            if (!vorn::fileTroubleNoted()) // else the job loop tells it, with the folder and reason
                DisplayNormalMessage("An error occured while trying to save the file!");
            return claimed;
        }
        if (const OSErr err = saveIntoClaimedFile(page, file, job.record->fileType, job.resolution))
            return err;
        if (written)
            written->push_back(file);
    }
    return noErr;
}
