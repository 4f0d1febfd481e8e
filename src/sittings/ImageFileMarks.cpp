// The yearbook photo and group photo marks of an image.

#include "sittings/ImageFileObject.h"

#include "imaging/ImageFileWriting.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/Clock.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageObjectHost.h"
#include "sittings/ImageObjectQuestions.h"
#include "sittings/ImageOrderFiles.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ProgressIndicator.h"

#include <cctype>
#include <string>
#include <system_error>

namespace {

constexpr const char* kGraphicsFolderName = "VORN GRAPHICS FOLDER \xC4"; // "ƒ" in Mac OS Roman
constexpr short kGroupPhotoResolution = 300;
constexpr short kJPEGFileType = 3;

TImageFileList* imageList() {
    MImageObjectHost* host = getImageObjectHost();
    return host ? host->GetImageList() : nullptr;
}

std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The yearbook photo name is stored in 31 characters: the image's long name is always taken in
// that form, when recording it and when comparing with what was recorded, so a long name still
// finds its mark.
Str31 yearbookForm(const Str255& longName) { return Str31(longName.text()); }

bool sameCustomer(const TImageFileObject* a, const TImageFileObject* b) {
    return getCustomerNameFromFileName(a->GetFileName()) == getCustomerNameFromFileName(b->GetFileName());
}

// "Group Photo n" exactly, or followed by the blank and tick count (or an extension) that a
// saved file carries; "Group Photo 1" never matches "Group Photo 12 ...".
bool isGroupPhotoFileOf(std::string_view diskName, const std::string& target) {
    const std::string name = upper(diskName);
    const std::string stem = upper(target);
    if (name.compare(0, stem.size(), stem) != 0)
        return false;
    return name.size() == stem.size() || name[stem.size()] == ' ' || name[stem.size()] == '.';
}

// Finds or makes "VORN GRAPHICS FOLDER ƒ"/"GROUP PHOTO FILES" beside the application; the
// folder form of the latter, or false.
bool groupPhotoFolder(FSSpec* folder) {
    if (isUnsetFolderSpec(FSSpec{appvRefNum, appDirID, {}}) && locateApplicationFolder() != noErr)
        return false;
    FSSpec graphics;
    if (createNewFolder(Str255(kGraphicsFolderName), appvRefNum, appDirID, &graphics) != noErr || graphics.parID <= 0)
        return false;
    return createNewFolder(Str255(kGroupPhotoFolderName), graphics.vRefNum, graphics.parID, folder) == noErr &&
           folder->parID > 0;
}

} // namespace

void TImageFileObject::MarkAsSpecialImage(bool writeToInfoFile) {
    TImageFileList* list = imageList();
    const FSSpec spec = GetFileSpec();
    if (!fSpecial) {
        if (writeToInfoFile) {
            const Str31 mine = yearbookForm(fLongName);
            if (!(getYearbookPhotoFileName(spec) == mine) && list) {
                // One yearbook photo per customer: only an image of this customer gives up its flag.
                for (long i = 1; i <= list->GetSize(); ++i) {
                    TImageFileObject* other = list->At(i);
                    if (other != this && other->IsSpecialImage() && sameCustomer(other, this)) {
                        other->fSpecial = false;
                        list->Changed(cImageStateChanged, other);
                        break;
                    }
                }
            }
            setYearbookPhotoFileName(spec, mine);
        }
        fSpecial = true;
    } else {
        fSpecial = false;
        setYearbookPhotoFileName(spec, Str31());
    }
    if (list && list->GetIdentityItemNo(this) > 0)
        list->Changed(cImageStateChanged, this);
}

void TImageFileObject::keepYearbookPhotoThroughRename(const FSSpec& oldSpec, const Str255& oldName) {
    if (!fSpecial)
        return;
    if (getCustomerNameFromFileName(oldName) == getCustomerNameFromFileName(fLongName)) {
        setYearbookPhotoFileName(GetFileSpec(), yearbookForm(fLongName));
        return;
    }
    // Another customer's now: the old one's record lets it go, and the new one's takes it as its
    // one yearbook photo.
    setYearbookPhotoFileName(oldSpec, Str31());
    fSpecial = false;
    MarkAsSpecialImage(true);
}

void TImageFileObject::applyCustomerRecords() {
    const FSSpec spec = GetFileSpec();
    MImageObjectHost* host = getImageObjectHost();
    if (host)
        host->SetCurrentFileSpec(spec);
    const Str255 customer = getCustomerNameFromFileName(fLongName);
    const Str31 recorded = getYearbookPhotoFileName(static_cast<ConstStr255Param>(customer));
    if (!recorded.empty() && recorded == yearbookForm(fLongName))
        MarkAsSpecialImage(false);
    // Marked before it joins the list, which sorts it among the marked images.
    MImageOrderFiles* orders = getImageOrderFiles();
    if (getMyCustomerOrderPrefs()->autoMarkOrderedImages && orders && orders->DoesStudentHaveOrders(spec))
        fMarked = true;
}

bool TImageFileObject::MarkAsStaticImage(long number) {
    if (fStatic) {
        fStatic = false;
        fGroupNumber = 0;
        return true;
    }
    const bool chosenByOperator = number == 0;
    if (chosenByOperator) {
        if (!getImageObjectQuestions()->AskGroupNumber(&number) || number <= 0)
            return false;
        MImageObjectHost* host = getImageObjectHost();
        if (TImageFileList* list = imageList()) {
            for (long i = 1; i <= list->GetSize(); ++i) {
                TImageFileObject* other = list->At(i);
                if (other == this || !other->IsStaticImage() || other->GetGroupNumber() != number)
                    continue;
                other->fStatic = false;
                other->fGroupNumber = 0;
                list->Changed(cImageStateChanged, other);
                if (upper(other->GetFileSpec().name.text()).starts_with("GROUP PHOTO"))
                    host->RemoveImageFromList(other);
                break;
            }
        }
    }
    fGroupNumber = number;
    fStatic = true;
    return chosenByOperator ? writeGroupPhotoFile() : true;
}

bool TImageFileObject::writeGroupPhotoFile() {
    MImageObjectHost* host = getImageObjectHost();
    TImageFileList* list = imageList();
    FSSpec folder;
    if (!host || !list || !groupPhotoFolder(&folder))
        return false;
    const std::string target = "Group Photo " + std::to_string(fGroupNumber);

    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(-1, 9003, Str255("Reading and Saving Group Photo File"), 0);
    host->SetCurrentImage(list->GetIdentityItemNo(this));
    host->SetHandlerRotation(fRotation);
    vorn::tOwnedOffscreen picture(host->GetFullSizeImage());
    bool written = false;
    if (picture) {
        // The new file first, then the group's older files: a failed write loses nothing.
        const std::string fileName = target + " " + std::to_string(TickCount());
        FSSpec file;
        std::filesystem::path folderPath;
        const OSErr made = FSMakeFSSpec(folder.vRefNum, folder.parID, Str255(fileName), &file);
        if ((made == noErr || made == fnfErr) && pathForFolder(folder.vRefNum, folder.parID, &folderPath) == noErr) {
            written = writeGWorldToImageFile(picture.get(), &file, kJPEGFileType, kGroupPhotoResolution,
                                             getMyOutputPrefs()->jpegQuality) == noErr;
        }
        if (written) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(folderPath, error)) {
                const std::string name = entry.path().filename().string();
                // An older file of the group that stays could be taken for the new one.
                if (name != fileName && !isSideFileName(name) && !entry.is_directory(error) &&
                    isGroupPhotoFileOf(name, target) && deleteItemAtPath(entry.path()) != noErr)
                    written = false;
            }
        }
    }
    progress->Stop();
    return written;
}
