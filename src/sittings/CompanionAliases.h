#pragma once
// The outside programs the operator chooses once: the image editor and the camera application.
// Each is remembered as an alias file in its companion folder (AliasFiles.h); the newest alias
// file there is the one followed, and the folder's other files are the operator's and are never
// deleted. The program is started with an argument vector (the file to open as its argument),
// checked like an installed program, without waiting for it.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <optional>

// The prompts of the dialogs that ask for the program.
inline constexpr short kChooseImageEditorPrompt = 20;
inline constexpr short kChooseCameraAppPrompt = 28;

// The newest alias file of the folder (folder form); nullopt when it holds none or cannot be read.
std::optional<std::filesystem::path> companionAliasFile(const FSSpec& folder);
// Remembers the program in the companion folder of the alias kind: an alias file of the same
// name is replaced, other files stay. True when written.
bool rememberCompanionProgram(const std::filesystem::path& program, short aliasKind);

// Opens the image in the image editor of the image editor folder, asking for the editor once
// when none is remembered. noErr when it was started; userCanceledErr when the operator chose
// none; else the start's error.
OSErr myJumpToImageEditorWithFile(const FSSpec& file);
// Starts the camera application of the folder (folder form), asking for it once when none is
// remembered or its alias no longer resolves; its name goes into the input settings.
OSErr myJumpToApp(const FSSpec& folder, bool bringToFront);
