/*
 * Appends one line per saved page to the yearbook log, starting a new or empty log with a heading
 * line. Both lines come from lineOf, so the headings and values share the same columns.
 */
#include "spooler/output/YearbookLog.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kLoggedSlots = 20;

std::string lineOf(std::string_view first, const tRecordStruct& record) {
    std::string line(first);
    line += '\t';
    for (int slot = 1; slot <= kLoggedSlots; ++slot) {
        // Slot 0 is skipped, and an empty slot still gets its tab, so every line has 21 tabs and
        // the columns stay aligned.
        line += record.fields[size_t(slot)].text();
        line += '\t';
    }
    line += '\r';
    return line;
}

} // namespace

OSErr writeLogForYearbookFile(const fs::path& folder, const tRecordStruct& labels, const tRecordStruct& values,
                              std::string_view firstColumn) {
    const fs::path log = folder / kYearbookLogName;
    std::error_code ec;
    // Must be asked before the stream opens, since opening for append creates the file.
    const bool isNew = !fs::exists(log, ec) || fs::file_size(log, ec) == 0;
    std::ofstream out(log, std::ios::binary | std::ios::app);
    if (!out)
        return ioErr;
    if (isNew)
        out << lineOf("File Name", labels);
    out << lineOf(firstColumn, values);
    // Buffered text may fail only when it reaches the file, so the stream is tested again after
    // the flush.
    out.flush();
    if (!out)
        return ioErr;
    if (isNew) {
        FSSpec spec;
        FInfo info;
        info.fdType = fourCC("TEXT");
        info.fdCreator = fourCC("KUVb");
        if (myMakeFSSpecFromPath(log, &spec) == noErr)
            (void)FSpSetFInfo(&spec, &info); // the log is written; its kind only serves the Finder
    }
    return noErr;
}
