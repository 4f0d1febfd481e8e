/*
 * Saves a job's page as one image file per copy into the folder of a print-to-file set.
 * DoNewPrintToFile2 checks its input, has printToFileSetTarget enter the subfolders one level at a
 * time, turns the page or makes it opaque where needed, and then saves the copies under free
 * names. The first error ends the work; folders and copies made before it stay.
 */
#include "spooler/output/PrintToFileSetOutput.h"

#include "imaging/LockedPixels.h"
#include "imaging/MaskPixels.h"
#include "platform/files/FileTrouble.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/CustomerOrderFiles.h"
#include "spooler/output/OutputFileClaims.h"
#include "spooler/output/PageOrientation.h"
#include "utilities/naming/FileNameComponents.h"

#include <cerrno>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Finds or creates one folder, named safely, inside `folder`, and steps into it.
OSErr enterFolder(fs::path& folder, std::string_view name) {
    folder /= safeFileNameComponent(name);
    // An existing folder makes mkdir fail with EEXIST, which is accepted here. A plain file of
    // that name gives the same code, so the directory test below has to tell the two apart.
    if (vorn::fileStep(vorn::tFileStep::create, folder, [&] { return ::mkdir(folder.c_str(), 0777); }) != 0 &&
        errno != EEXIST)
        return osErrFromErrno(errno);
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return dirNFErr;
    return noErr;
}

std::string customerNameOf(const tSpecialPrintToFilePref& set) {
    Str255 customer = getCustomerNameFromFileName(Str255(set.baseName.text()).bytes);
    return std::string(customer.text());
}

} // namespace

OSErr printToFileSetTarget(const tPrintToFileSetJob& job, const fs::path& setFolder, fs::path* target) {
    fs::path folder = setFolder;
    OSErr err = noErr;
    if (job.item.saveIntoSubfolder) {
        const std::string customer = job.set ? customerNameOf(*job.set) : std::string();
        if (job.item.subfolderNamingA) {
            err = enterFolder(folder, job.firstFolderName);
        } else if (job.item.subfolderNamingB) {
            // The text before the first underscore: "1042_Smith" gives "1042". Without an
            // underscore find returns npos and the whole name is used.
            const std::string order = job.firstFolderName.substr(0, job.firstFolderName.find('_'));
            err = enterFolder(folder, order);
            if (!err)
                err = enterFolder(folder, customer);
        } else {
            err = enterFolder(folder, job.secondFolderName);
            if (!err)
                err = enterFolder(folder, job.firstFolderName);
            // No customer level when it would only repeat the folder just entered, nor for method
            // 6.
            if (!err && customer != job.firstFolderName && job.set && job.set->method != 6)
                err = enterFolder(folder, customer);
        }
    }
    if (!err)
        *target = folder;
    return err;
}

OSErr DoNewPrintToFile2(const tPrintToFileSetJob& job, const fs::path& setFolder, GWorldPtr page,
                        std::vector<fs::path>* written) {
    std::error_code ec;
    if (!job.set || !page)
        return paramErr;
    if (!fs::is_directory(setFolder, ec))
        return kPrintToFileFolderMissing;
    fs::path target;
    if (const OSErr err = printToFileSetTarget(job, setFolder, &target))
        return err;

    const std::string extension(job.set->extension.text());
    // `turned` owns the replacement page and `page` only borrows it, so it must live until the
    // last copy is saved.
    const vorn::tOwnedOffscreen turned = turnedForPrintToFile(page, *job.set);
    if (turned)
        page = turned.get();
    // An opaque file unless the set keeps transparency; JPEG has none to keep.
    if (!job.item.keepAlpha && job.set->fileType != 3 && job.set->fileType != 10) {
        vorn::CLockedPixels pixels(page);
        if (pixels.isLocked())
            vorn::setAlphaBytes(pixels.view(), 255);
    }
    // With a first copy of 3 and a quantity of 5, copies 3, 4 and 5 are saved. Without a journal,
    // a quantity below 1 saves nothing and still returns noErr.
    for (UInt16 copy = job.journal ? job.journal->FirstCopy() : 1; copy <= job.quantity; ++copy) {
        fs::path file;
        if (const OSErr err = savePageUnderFreeName(page, target, copyNames(job.baseName, extension), job.set->fileType,
                                                    job.resolution, copy, job.journal, &file))
            return err;
        if (written)
            written->push_back(file);
    }
    return noErr;
}
