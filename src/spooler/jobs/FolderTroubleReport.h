#pragma once
// The one line that tells the operator a spool or output folder refuses the spooler (a full
// disk, a read-only or forbidden folder), said once when the trouble starts, not at every retry,
// and once more when it is over. The spooler keeps trying meanwhile; nothing is filed as bad.

#include "platform/files/FileTrouble.h"

#include <optional>
#include <string>

class CFolderTroubleReport {
public:
    // Says `line` through the message path unless the same trouble (folder and error) was said
    // last; keeps it as the current trouble.
    void Report(const vorn::tFileTrouble& trouble, const std::string& line);
    // The trouble is over: says `line` when one was reported, and forgets it.
    void Clear(const std::string& line);

    const std::optional<vorn::tFileTrouble>& Current() const { return fCurrent; }
    // The line said for the current trouble; empty without one.
    const std::string& Line() const { return fLine; }

private:
    std::optional<vorn::tFileTrouble> fCurrent;
    std::string fLine;
};

// `<what> "<folder>" cannot be written: <reason>` with the system's words for the reason.
std::string cannotBeWrittenText(std::string_view what, const vorn::tFileTrouble& trouble);
