/*
 * Asks for the name and place of a new chroma-key template and turns the answer into a file spec
 * and a layout type. SaveChromaKeyTemplate builds one request and presents it again until an
 * answer passes its checks or is a cancel. The presenter used is the shared headless one, which
 * records each request and gives out queued answers in order. gTemplateFSSpec locates the
 * templates folder and gTemplateFSSpec2 the chroma-key templates folder.
 */
#include "layout/files/ChromaKeyTemplateNaming.h"

#include "layout/files/LayoutFileNames.h"
#include "layout/files/TemplateFile.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

MChromaKeyTemplateNamePresenter& presenter() { return THeadlessChromaKeyTemplateNames::shared(); }

// The visible sub-folders of the chroma-key templates folder, for the pop-up.
std::vector<std::string> chromaKeyFolders() {
    std::vector<std::string> names;
    fs::path folder;
    if (pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &folder) != noErr)
        return names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // A folder without a Mac name is left out, since layoutFileMacName would refuse it once
        // chosen.
        if (!name.empty() && name[0] != '.' && entry.is_directory(ec) && macNameFromPosixName(name))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting by bytes makes it stable, with capitals before small
    // letters.
    std::sort(names.begin(), names.end());
    return names;
}

// The own id of the named folder inside the chroma-key templates folder, made when missing;
// the chroma-key templates folder's own id when it cannot be made.
SInt32 chromaKeyFolderID(const std::string& macFolderName) {
    const Str255 name(macFolderName);
    const SInt32 found = findFolder(gTemplateFSSpec2, name);
    if (found != -1)
        return found;
    FSSpec made;
    // The id is read from made.parID, so a value of zero or less counts as a failure and falls
    // back to the parent folder.
    if (createNewFolder(name, gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &made) == noErr && made.parID > 0)
        return made.parID;
    return gTemplateFSSpec2.parID;
}

bool exists(const FSSpec& file) {
    fs::path path;
    return pathFromFSSpec(&file, &path) == noErr;
}

} // namespace

THeadlessChromaKeyTemplateNames& THeadlessChromaKeyTemplateNames::shared() {
    static THeadlessChromaKeyTemplateNames names;
    return names;
}

tChromaKeyTemplateNameAnswer
THeadlessChromaKeyTemplateNames::PresentChromaKeyTemplateName(const tChromaKeyTemplateNameRequest& request) {
    // Recorded before the script is looked at, so a request that ends in a cancel is on record
    // too.
    fRequests.push_back(request);
    if (fAnswers.empty())
        return std::nullopt;
    // Copied before the pop, which destroys the element that front() refers to.
    tChromaKeyTemplateNameAnswer answer = fAnswers.front();
    fAnswers.pop_front();
    return answer;
}

void THeadlessChromaKeyTemplateNames::queueAnswer(const tChromaKeyTemplateName& answer) { fAnswers.push_back(answer); }

void THeadlessChromaKeyTemplateNames::queueCancel() { fAnswers.push_back(std::nullopt); }

// The shared presenter lives as long as the program, so answers left over from one script would
// otherwise reach the next.
void THeadlessChromaKeyTemplateNames::reset() {
    fAnswers.clear();
    fRequests.clear();
}

// Both pointers are required. They are written only once every check has passed, so a cancel
// leaves the caller's values as they were.
bool SaveChromaKeyTemplate(FSSpec* file, OSType* layoutType) {
    if (!file || !layoutType)
        return false;
    tChromaKeyTemplateNameRequest request;
    // Listed once, before the loop: each repeated question shows the same folders and the same
    // proposal.
    request.folders = chromaKeyFolders();
    request.proposedFolder = getMyNewOneUpPrefs()->ckFolderName.toUtf8();
    for (;;) {
        const tChromaKeyTemplateNameAnswer answer = presenter().PresentChromaKeyTemplateName(request);
        if (!answer)
            return false;
        const std::optional<std::string> name = layoutFileMacName(answer->name);
        if (!name) {
            refuseLayoutFileName(answer->name);
            continue;
        }
        FSSpec chosen;
        if (answer->asTemplate) {
            chosen.vRefNum = gTemplateFSSpec.vRefNum;
            chosen.parID = gTemplateFSSpec.parID;
        } else {
            // The folder is checked only here, so an ordinary template is accepted whatever the
            // folder field holds.
            const std::optional<std::string> folder = layoutFileMacName(answer->folder);
            if (!folder) {
                refuseLayoutFileName(answer->folder);
                continue;
            }
            chosen.vRefNum = gTemplateFSSpec2.vRefNum;
            // This may create the folder, so it comes after both names are accepted: a refused
            // name leaves no new folder behind.
            chosen.parID = chromaKeyFolderID(*folder);
        }
        chosen.name.assign(*name);
        if (exists(chosen)) {
            DisplayNormalMessage("File already exists!");
            continue;
        }
        *file = chosen;
        *layoutType = answer->asTemplate ? kTemplateFileType : kChromaKeyTemplateFileType;
        return true;
    }
}
