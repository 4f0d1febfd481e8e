/*
 * Saves one page as a number of files, one per copy, each through savePageUnderFreeName. The page
 * is turned once before the loop, and the name sequence is shared by the copies: each starts at
 * its first name and takes the next free one.
 */
#include "spooler/output/PlainPrintToFile.h"

#include "platform/toolbox/ResultCodes.h"
#include "spooler/output/OutputFileClaims.h"
#include "spooler/output/PageOrientation.h"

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
    // With the error code the check does not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return kPrintToFileFolderUnresolved;

    const std::string base(job.record->baseName.text());
    const std::string extension(job.record->extension.text());
    // Long bases get the long name at once rather than a short name renamed afterwards.
    const size_t limit = base.size() >= kLongBaseFrom ? kLongNameChars : kShortNameChars;
    // Owns the turned pixels that `page` then points to, so it must live until the last copy is
    // saved.
    const vorn::tOwnedOffscreen turned = turnedForPrintToFile(page, *job.record);
    if (turned)
        page = turned.get();
    // With ".jpg", a base of 23 bytes is cut to 22 to stay within 31; one of 24 gets the limit of
    // 63 and is kept whole.
    const tNameSequence names = job.method3Flag ? copyNames(base.substr(0, kMethod3BaseChars), extension)
                                                : countedNames(base, extension, limit);
    // When the journal's first copy lies beyond the quantity, nothing is left to write and the
    // result is noErr.
    for (UInt16 copy = job.journal ? job.journal->FirstCopy() : 1; copy <= job.quantity; ++copy) {
        fs::path file;
        // The first failure ends the job; `written` then holds the copies saved in this call
        // before it.
        if (const OSErr err = savePageUnderFreeName(page, folder, names, job.record->fileType, job.resolution, copy,
                                                    job.journal, &file))
            return err;
        if (written)
            written->push_back(file);
    }
    return noErr;
}
