#include "sittings/CompanionAliases.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/InputSettings.h"
#include "sittings/CompanionPrograms.h"
#include "utilities/aliases/AliasFiles.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/LogFile.h"

#include <sys/stat.h>

namespace {

bool isAliasFile(const std::filesystem::path& path) {
    FSSpec spec;
    FInfo info;
    return myMakeFSSpecFromPath(path, &spec) == noErr && FSpGetFInfo(&spec, &info) == noErr &&
           info.fdType == kAliasFileType;
}

// The alias files of the folder (folder form); none when it cannot be read.
std::vector<std::filesystem::path> aliasFilesIn(const FSSpec& folder) {
    std::vector<std::filesystem::path> found;
    std::filesystem::path folderPath;
    if (isUnsetFolderSpec(folder) || pathForFolder(folder.vRefNum, folder.parID, &folderPath) != noErr)
        return found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath, error))
        if (entry.path().filename().string().front() != '.' && isAliasFile(entry.path()))
            found.push_back(entry.path());
    return found;
}

// The program the folder's alias names; resNotFound when there is none or it resolves to nothing.
OSErr rememberedProgram(const FSSpec& folder, std::filesystem::path* program) {
    const std::optional<std::filesystem::path> alias = companionAliasFile(folder);
    FSSpec target;
    if (!alias || resolveAliasFile(*alias, &target) != noErr || pathFromFSSpec(&target, program) != noErr)
        return resNotFound;
    return noErr;
}

// Starts the folder's program with the arguments; when none is remembered (or it is gone), asks
// for it once, remembers it and starts it.
template <typename Chosen>
OSErr startRemembered(const FSSpec& folder, short prompt, short aliasKind, const std::vector<std::string>& arguments,
                      Chosen chosen) {
    std::filesystem::path program;
    if (rememberedProgram(folder, &program) != noErr) {
        const tFileDialogAnswer answer = chooseApplication(prompt);
        if (!answer)
            return userCanceledErr;
        chosen(*answer);
        if (!rememberCompanionProgram(*answer, aliasKind) || rememberedProgram(folder, &program) != noErr)
            program = *answer;
    }
    return startCheckedProgram(program, arguments);
}

} // namespace

std::optional<std::filesystem::path> companionAliasFile(const FSSpec& folder) {
    std::optional<std::filesystem::path> newest;
    struct timespec newestTime {};
    for (const std::filesystem::path& path : aliasFilesIn(folder)) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        const auto& time = st.st_mtim;
        const bool newer = !newest || time.tv_sec > newestTime.tv_sec ||
                           (time.tv_sec == newestTime.tv_sec && time.tv_nsec > newestTime.tv_nsec) ||
                           (time.tv_sec == newestTime.tv_sec && time.tv_nsec == newestTime.tv_nsec &&
                            path.filename() > newest->filename());
        if (newer) {
            newest = path;
            newestTime = time;
        }
    }
    return newest;
}

bool rememberCompanionProgram(const std::filesystem::path& program, short aliasKind) {
    FSSpec target;
    if (myMakeFSSpecFromPath(program, &target) != noErr)
        return false;
    if (writeAliasFile(target, aliasKind))
        return true;
    // The name is taken: an older alias of the same program is replaced; a file of the operator's
    // is left alone, and nothing is written.
    const FSSpec* folder = companionFolder(aliasKind);
    if (!folder)
        return false;
    bool replaced = false;
    for (const std::filesystem::path& alias : aliasFilesIn(*folder)) {
        FSSpec aliasTarget, aliasSpec;
        std::filesystem::path aliasProgram;
        std::error_code error;
        if (resolveAliasFile(alias, &aliasTarget) == noErr && pathFromFSSpec(&aliasTarget, &aliasProgram) == noErr &&
            std::filesystem::equivalent(aliasProgram, program, error) &&
            myMakeFSSpecFromPath(alias, &aliasSpec) == noErr)
            replaced = FSpDelete(&aliasSpec) == noErr || replaced;
    }
    return replaced && writeAliasFile(target, aliasKind);
}

OSErr myJumpToImageEditorWithFile(const FSSpec& file) {
    std::filesystem::path image;
    if (const OSErr found = pathFromFSSpec(&file, &image); found != noErr)
        return found;
    return startRemembered(gImageEditorFolder, kChooseImageEditorPrompt, kImageEditorAliasKind, {image.string()},
                           [](const std::filesystem::path&) {});
}

OSErr myJumpToApp(const FSSpec& folder, bool) {
    // The window manager decides what comes to the front; the program is started either way.
    return startRemembered(folder, kChooseCameraAppPrompt, kCameraAppAliasKind, {},
                           [](const std::filesystem::path& program) {
                               getMyInputPrefs()->cameraAppName.assign(program.filename().string().substr(0, 20));
                           });
}
