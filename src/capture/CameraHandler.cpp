/*
 * Implements the shared state and default behaviour that concrete camera handlers build on. The
 * protocol calls defined here are neutral: they answer success or a null image until a handler
 * overrides them. The rest keeps the image counter, the current student, the list of saved files
 * and the temporary file's specification, and builds capture names from them and from the current
 * input handler. A lookup at the end finds the camera side of that input handler.
 */
#include "capture/CameraHandler.h"

#include "capture/SchoolModeFiles.h"
#include "preferences/general/InputSettings.h"
#include "sittings/StartSittingHook.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/naming/ImageFileNames.h"

#include <algorithm>
#include <array>

// fStartValue can copy fNextImageNumber because the class declares fNextImageNumber earlier, so it
// already holds 1; members are initialised in declaration order.
TCameraHandler::TCameraHandler() : fStartValue(fNextImageNumber) {
    fCurrentStudent.assign(kUnknownStudent);
    // Volume and directory are copied once, so gMiscellaneousFolder must be set before a handler
    // is constructed. The file name comes later, through SetTempFileSpec.
    fTempFileSpec.vRefNum = gMiscellaneousFolder.vRefNum;
    fTempFileSpec.parID = gMiscellaneousFolder.parID;
}

TCameraHandler::~TCameraHandler() = default;

short TCameraHandler::ProcessFunction6() {
    const TVORNFileHandler* input = getCurrentInputHandler();
    // The counter is a short: 32766 images give 32767, the highest number it can hold.
    fNextImageNumber = short((input ? input->GetNumberOfFiles() : 0) + 1);
    return 0;
}

bool TCameraHandler::CopyImageToFolder(FSSpec*, bool) { return true; }

GWorldPtr TCameraHandler::GetPreviewImageFromCameraNew(FSSpec*) { return nullptr; }

GWorldPtr TCameraHandler::GetImageFromCamera(bool, bool) { return nullptr; }

Str255 TCameraHandler::GetCameraSettingsString() { return Str255("Camera Settings"); }

// The first source that applies wins: school mode, then the start-sitting handler, then the base
// name. School names ignore `number`, so two captures of one student get the same name here.
void TCameraHandler::GetFileName(long number, Str255& name) {
    if (IsSchoolPhotographyMode()) {
        name.assign(std::string(fCurrentStudent.text()) + "_" + std::string(GetExtension().text()));
        return;
    }
    if (const TVORNFileHandler* input = getCurrentInputHandler())
        if (TStartSittingHandler* hook = input->GetStartSittingHandler())
            if (hook->GetFileName(number, name))
                return;
    const Str255 base = GetBaseName();
    const Str31 extension = GetExtension();
    // A name left behind by a hook that answered false is overwritten here. Number 7 appears as
    // 0007.
    name = Str255::fromPascal(createName(base, number, extension, 1, 4));
}

void TCameraHandler::ClearSavedFileList() { fSavedFileList.clear(); }

std::vector<FSSpec> TCameraHandler::GetSaveFileList() {
    std::vector<FSSpec> files;
    files.reserve(fSavedFileList.size());
    for (const auto& file : fSavedFileList)
        files.push_back(file->GetFileSpec());
    return files;
}

// Removes all entries with this specification and destroys their file objects, so pointers
// obtained from GetSavedFileObjects to them become invalid.
void TCameraHandler::ForgetSavedFile(const FSSpec& file) {
    std::erase_if(fSavedFileList, [&](const std::unique_ptr<CFileObject>& saved) {
        return saved && sameFileSpec(saved->GetFileSpec(), file);
    });
}

// Null is turned away here because GetSaveFileList dereferences its entries without a test.
void TCameraHandler::AddToSavedFileList(std::unique_ptr<CFileObject> file) {
    if (file)
        fSavedFileList.push_back(std::move(file));
}

// The specification is copied out even when the file does not exist; a null `spec` asks only about
// existence.
bool TCameraHandler::GetTempFileSpec(FSSpec* spec) const {
    if (spec)
        *spec = fTempFileSpec;
    return IsExistingFile(&fTempFileSpec);
}

bool TCameraHandler::IsValidFile(CFileObject* file) {
    if (!file)
        return false;
    return isFileOfStudent(*file, fCurrentStudent);
}

bool isCameraInputType(short inputType) {
    static constexpr std::array<short, 10> kCameraTypes{2, 3, 5, 6, 7, 10, 14, 15, 17, 18};
    return std::find(kCameraTypes.begin(), kCameraTypes.end(), inputType) != kCameraTypes.end();
}

// The two handler classes are separate bases of one object, so the cast has to be dynamic. It
// gives null both for no input handler and for one without a camera side.
TCameraHandler* getCurrentCameraHandler() {
    if (!isCameraInputType(getMyInputPrefs()->inputType))
        return nullptr;
    return dynamic_cast<TCameraHandler*>(getCurrentInputHandler());
}
