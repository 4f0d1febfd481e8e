#pragma once
// Giving output files their names. A copy is written in full under a hidden temporary name in
// its folder first; its name is then claimed by the rename itself, one that never replaces a
// file, so two outputs never share a name, no existing file is ever replaced, and no name ever
// shows an empty or partial file. With a journal the claim is recorded before the rename and
// the commit after it (OutputJournal.h).

#include "imaging/Offscreen.h"
#include "platform/toolbox/MacTypes.h"
#include "spooler/output/OutputJournal.h"

#include <filesystem>
#include <functional>
#include <string>

// The names a file may take, in order of preference, from 0; each is made safe as one component.
using tNameSequence = std::function<std::string(int)>;

// base + extension, base + " copy" + extension, base + " copy n" + extension (n from 1).
tNameSequence copyNames(const std::string& base, const std::string& extension);
// base + "_" + a four-digit counter from 1 + extension, the base cut so the whole name stays
// within `maxChars`.
tNameSequence countedNames(const std::string& base, const std::string& extension, size_t maxChars = 31);

// Renames the complete `temporary` (in `folder`) to the first free name of `names` without
// replacing any file, and syncs the folder. The claim goes to the journal first and the commit
// after; a journal that cannot record stops the rename. noErr with the name in `file`;
// dupFNErr when no name is free; else the error (the temporary then stays for the caller).
OSErr commitUnderFreeName(const std::filesystem::path& temporary, const std::filesystem::path& folder,
                          const tNameSequence& names, UInt16 copy, MOutputJournal* journal,
                          std::filesystem::path* file);

// Writes the page in the format of `typeCode` under a temporary name in `folder`, then commits
// it as above. On failure nothing of it is left, the operator is told, and the error returned.
OSErr savePageUnderFreeName(GWorldPtr page, const std::filesystem::path& folder, const tNameSequence& names,
                            short typeCode, short resolution, UInt16 copy, MOutputJournal* journal,
                            std::filesystem::path* file);
