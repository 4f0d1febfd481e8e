#pragma once
// What the version test of the older settings file asks of the operator and of the disk: the
// backup copy of a file older than the backup version, and loading another settings file over
// the open one when the open one is too new.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>

// Shown for a stored version below the oldest readable one.
inline constexpr short kPrefFileTooOldAlert = 4001;
// Shown for a stored version above the current one; kLoadAnotherPrefFileItem loads another file.
inline constexpr short kPrefFileTooNewAlert = 4003;
inline constexpr short kLoadAnotherPrefFileItem = 4;
// A file below this version is copied before it is read.
inline constexpr SInt16 kBackupBelowPrefVersion = 16;
// The open dialog's prompt: an entry of the file-dialog prompt list.
inline constexpr short kFileDialogPromptsList = 4112;
inline constexpr short kChoosePrefFilePrompt = 3;

// "<settings file name><version>" beside the settings file.
std::filesystem::path backupPrefFilePath(const std::filesystem::path& file, SInt16 version);

// Copies both forks of the settings file into a new file of type 'pref' and the settings
// creator under backupPrefFilePath. The copy is made under a temporary name and renamed only
// when complete; an existing file of that name is never overwritten (dupFNErr) and the original
// is only read. Reports nothing: the read goes on whatever happens. noErr or the failing code.
OSErr myDuplicateResFile(const std::filesystem::path& file, SInt16 version);

// Asks for a settings file (type 'pref', starting in the open settings file's folder) and copies
// its resource fork over the open settings file, in memory and on disk. False when the operator
// cancels, when the file does not open or no settings file is open, and, with a message, when
// its creator is not `creator`; the open settings file is then left as it was.
bool myLoadNewPrefFileWithNewCopyAllResource(OSType creator);
