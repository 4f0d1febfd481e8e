#pragma once
// Claiming output file names and filling them: a name is claimed by creating the file empty and
// exclusively, so two outputs never share a name and no existing file is ever replaced; a
// failed save removes only the claim it made.

#include "imaging/Offscreen.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>

// The first free name of base + extension, base + " copy" + extension, base + " copy n" +
// extension (n from 1), made safe as one component. dupFNErr when none is free.
OSErr claimCopyName(const std::filesystem::path& folder, const std::string& base, const std::string& extension,
                    std::filesystem::path* file);

// The first free name base + "_" + a four-digit counter from 1 + extension, the base cut so the
// whole name stays within `maxChars`, made safe as one component. dupFNErr when none is free.
OSErr claimCountedName(const std::filesystem::path& folder, const std::string& base, const std::string& extension,
                       std::filesystem::path* file, size_t maxChars = 31);

// Writes the page over a claimed file in the format of `typeCode`. On failure the claim is
// removed, the operator told, and the writer's error returned.
OSErr saveIntoClaimedFile(GWorldPtr page, const std::filesystem::path& file, short typeCode, short resolution);
