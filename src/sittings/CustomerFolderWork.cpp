/*
 * Walks an image list once and sees to the customer file of each image it finds there. The
 * customer comes from the image's name and the file's place from the image's own spec. A missing
 * file is made by the customer order code; an existing one can take over the image's date. An
 * image whose customer file cannot be worked out is passed over and the loop goes on.
 */
#include "sittings/CustomerFolderWork.h"

#include "platform/files/FileSpecs.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Gives the customer file its image's modification date when the image is the newer.
void bringDateUp(const std::filesystem::path& image, const std::filesystem::path& customerFile) {
    // With the error_code overloads a file-system failure leaves the date alone instead of
    // throwing out of the loop.
    std::error_code error;
    const auto imageTime = std::filesystem::last_write_time(image, error);
    if (error)
        return;
    const auto fileTime = std::filesystem::last_write_time(customerFile, error);
    if (!error && imageTime > fileTime)
        std::filesystem::last_write_time(customerFile, imageTime, error);
}

std::string customerOf(const Str255& fileName) { return std::string(getCustomerNameFromFileName(fileName).text()); }

} // namespace

long createCustomerFilesForList(TVORNFileHandler& handler, bool bringDatesUp) {
    const long count = handler.GetNumberOfFiles();
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(count, kCustomerWorkProgressWindow, Str255("Creating Customer Files\xC9"), 0);
    long made = 0;
    for (long position = 1; position <= count; ++position) {
        const TImageFileObject* image = handler.GetImage(position);
        if (!image)
            continue;
        const FSSpec file = image->GetFileSpec();
        progress.SetText1(image->GetFileName());
        FSSpec infoFile;
        std::filesystem::path infoPath;
        if (customerInfoFileFSSpec(customerOf(image->GetFileName()), file, &infoFile) == noErr) {
            const OSErr found = pathFromFSSpec(&infoFile, &infoPath);
            if (found == fnfErr || (found == noErr && !std::filesystem::exists(infoPath))) {
                tCustOrder record;
                // readCustomerInfo creates the missing file on the way, and the comparison adds 1
                // on noErr, else 0. "Smith_1.jpg" and "Smith_2.jpg" add 1 together, because the
                // second image finds the file already there.
                made += readCustomerInfo(infoFile, &record) == noErr;
            } else if (found == noErr && bringDatesUp) {
                std::filesystem::path imagePath;
                if (pathFromFSSpec(&file, &imagePath) == noErr)
                    bringDateUp(imagePath, infoPath);
            }
        }
        if (progress.Continue(1))
            break;
    }
    progress.Stop();
    return made;
}
