/*
 * Serves images of the current file by trying three sources in turn: the camera file handler, the
 * Kodak family handlers for DCR files, and the generic handler. A null image from one of the first
 * two lets the next one try, and the three image getters share this order. The camera and generic
 * handlers are given the current file just before they are asked, so that they do not answer for
 * an earlier one. The validity checks decide which files are accepted, and the colour balance uses
 * the family handlers alone.
 */
#include "capture/AllFilesHandler.h"

#include "capture/CameraHandler.h"
#include "capture/CaptureMessages.h"
#include "capture/GenericFileHandler.h"
#include "capture/NewAllFilesHandler.h"
#include "imaging/ImageFileReading.h"
#include "platform/files/FileSpecs.h"
#include "sittings/ImageObjectHost.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/UserMessages.h"

#include <cctype>
#include <string>

namespace {

constexpr OSType kBalanceUnknown = fourCC("unkn");
constexpr OSType kBalanceCancelled = fourCC("canc");
constexpr OSErr kFileLocked = -54;

// Volume, parent folder and name together identify the file: volume 2, folder 40 and "A.JPG" give
// "2:40:A.JPG", so equal names in different folders stay distinct.
std::string specKey(const FSSpec& spec) {
    return std::to_string(spec.vRefNum) + ":" + std::to_string(spec.parID) + ":" + std::string(spec.name.text());
}

bool endsWithDCR(const FSSpec& file) {
    const std::string_view name = file.name.text();
    // A shorter name would make the unsigned subtraction below wrap round and substr throw.
    if (name.size() < 4)
        return false;
    std::string last4(name.substr(name.size() - 4));
    for (char& c : last4)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return last4 == ".dcr";
}

} // namespace

TAllFilesHandler::TAllFilesHandler()
    : fFamilyHandlers(makeKodakFamilyHandlers()), fGenericFileHandler(std::make_unique<TGenericFileHandler>()),
      fNewAllFilesHandler(std::make_unique<TNewAllFilesHandler>()) {
    // Each owned handler made itself the image objects' host; this one serves the images.
    gImageObjectHost.install(this);
}

TAllFilesHandler::~TAllFilesHandler() = default;

bool TAllFilesHandler::isDCRFile(const FSSpec& file) const {
    // With no families registered even a ".dcr" name is refused, which sends the file on to the
    // generic handler.
    if (fFamilyHandlers.empty())
        return false;
    for (const auto& family : fFamilyHandlers)
        if (family->IsValidFile(file))
            return true;
    return endsWithDCR(file);
}

GWorldPtr TAllFilesHandler::familyImage(unsigned short size) {
    GWorldPtr image = nullptr;
    for (const auto& family : fFamilyHandlers) {
        bool flag = false;
        // Each family gets a fresh copy, so a change made through the pointer reaches neither the
        // next family nor fCurrentFileSpec.
        FSSpec file = fCurrentFileSpec;
        image = family->GetImage(&file, size, flag);
        if (image)
            break;
    }
    return image;
}

GWorldPtr TAllFilesHandler::GetThumbnailImage() {
    fNewAllFilesHandler->SetCurrentFile(fCurrentFileSpec);
    if (fNewAllFilesHandler->IsValidFile())
        if (GWorldPtr thumbnail = fNewAllFilesHandler->GetThumbNailImage())
            return RotateImage(thumbnail);
    // A DCR file the Kodak families cannot read (their library missing) goes to the generic reader.
    if (isDCRFile(fCurrentFileSpec))
        if (GWorldPtr thumbnail = familyImage(kFamilyThumbnail))
            return RotateImage(thumbnail);
    fGenericFileHandler->SetCurrentFile(fCurrentFileSpec);
    // The generic handler is told the rotation beforehand, so its image is returned without the
    // RotateImage call that the other two sources need.
    fGenericFileHandler->SetRotationFloat(fRotation);
    if (!fGenericFileHandler->IsValidFile())
        return nullptr;
    GWorldPtr thumbnail = fGenericFileHandler->GetThumbnailImage();
    SetFileSize(fGenericFileHandler->GetFileSize());
    return thumbnail;
}

GWorldPtr TAllFilesHandler::GetPreviewImage() {
    fNewAllFilesHandler->SetCurrentFile(fCurrentFileSpec);
    if (fNewAllFilesHandler->IsValidFile())
        if (GWorldPtr preview = fNewAllFilesHandler->GetPreviewImage())
            return RotateImage(preview);
    if (GWorldPtr preview = isDCRFile(fCurrentFileSpec) ? familyImage(kFamilyPreview) : nullptr) {
        const Rect bounds = portBounds(preview);
        const int width = bounds.right - bounds.left;
        // The factor is the full width over the preview width, rounded to the nearest whole
        // number: 3000 over 800 is 3.75, plus 0.5 is 4.25, cut to 4. The test prevents a division
        // by zero.
        if (width > 0)
            SetScalingFactor(short(double(fFileSize.h) / width + 0.5));
        return RotateImage(preview);
    }
    fGenericFileHandler->SetCurrentFile(fCurrentFileSpec);
    fGenericFileHandler->SetRotationFloat(fRotation);
    if (!fGenericFileHandler->IsValidFile())
        return nullptr;
    GWorldPtr preview = fGenericFileHandler->GetPreviewImage();
    SetScalingFactor(fGenericFileHandler->GetScalingFactor());
    SetFileSize(fGenericFileHandler->GetFileSize());
    return preview;
}

GWorldPtr TAllFilesHandler::GetFullSizeImage() {
    fNewAllFilesHandler->SetCurrentFile(fCurrentFileSpec);
    if (fNewAllFilesHandler->IsValidFile())
        if (GWorldPtr image = fNewAllFilesHandler->GetFullSizeImage())
            return RotateImage(image);
    if (isDCRFile(fCurrentFileSpec)) {
        for (const auto& family : fFamilyHandlers)
            family->SetRotation(fRotation);
        if (GWorldPtr image = familyImage(kFamilyFullSize))
            return RotateImage(image);
    }
    fGenericFileHandler->SetCurrentFile(fCurrentFileSpec);
    fGenericFileHandler->SetRotationFloat(fRotation);
    return fGenericFileHandler->IsValidFile() ? fGenericFileHandler->GetFullSizeImage() : nullptr;
}

bool TAllFilesHandler::IsValidFile(CFileObject* file) {
    if (!file)
        return false;
    const FSSpec& spec = file->GetFileSpec();
    // A file the camera file handler claims is settled in this block; it never reaches the camera,
    // DCR or generic checks below.
    if (fNewAllFilesHandler->IsValidFile(file)) {
        // Named like a camera file but no decoder knows its content: left out, and said once.
        if (!isValidQTFile(spec)) {
            reportUnreadable(spec);
            return false;
        }
        return true;
    }
    // The current camera handler can refuse a file before the other readers are asked; without one
    // there is no such refusal.
    if (TCameraHandler* camera = getCurrentCameraHandler(); camera && !camera->IsValidFile(file))
        return false;
    return isDCRFile(spec) || fGenericFileHandler->IsValidFile(file);
}

bool TAllFilesHandler::IsValidImageFile(CFileObject* file) {
    return file && (isDCRFile(file->GetFileSpec()) || fGenericFileHandler->IsValidFile(file));
}

OSType TAllFilesHandler::DoColorBalance() {
    if (!isDCRFile(fCurrentFileSpec))
        return kBalanceUnknown;
    OSType result = kBalanceUnknown;
    OSErr answer = noErr;
    for (const auto& family : fFamilyHandlers) {
        answer = family->CanHandleFile(fCurrentFileSpec);
        if (answer == noErr) {
            result = family->DoNewClickBalance(fCurrentFileSpec);
            break;
        }
        // A locked file ends the search, while another error lets the next family try. If every
        // family declines, the result stays 'unkn'.
        if (answer == kFileLocked)
            break;
    }
    if (answer == kFileLocked) {
        DisplayFailureMessage("File is write protected!");
        return kBalanceCancelled;
    }
    return result;
}

void TAllFilesHandler::reportUnreadable(const FSSpec& file) {
    // insert reports true only when the key is new, so repeated validity checks of one file show
    // one message during this handler's lifetime.
    if (fReportedFiles.insert(specKey(file)).second)
        reportUnreadableImageFile(GetFullFileName(&file));
}
