/*
 * Remembers the current folder trouble, so that repeated reports of it stay silent and its end is
 * told once.
 */
#include "spooler/jobs/FolderTroubleReport.h"

#include "platform/toolbox/ResultReasons.h"
#include "utilities/operator/UserMessages.h"

void CFolderTroubleReport::Report(const vorn::tFileTrouble& trouble, const std::string& line) {
    // Compared before fCurrent is replaced; another folder or another error counts as new and is
    // said.
    const bool same = fCurrent && fCurrent->folder == trouble.folder && fCurrent->error == trouble.error;
    fCurrent = trouble;
    if (same)
        return;
    fLine = line;
    DisplayNormalMessage(fLine.c_str());
}

void CFolderTroubleReport::Clear(const std::string& line) {
    if (!fCurrent)
        return;
    fCurrent.reset();
    fLine.clear();
    DisplayNormalMessage(line.c_str());
}

std::string cannotBeWrittenText(std::string_view what, const vorn::tFileTrouble& trouble) {
    return std::string(what) + " \"" + trouble.folder.string() + "\" cannot be written: " + errnoReason(trouble.error);
}
