#include "printing/jobs/JobFileWriter.h"

#include "layout/files/TemplatePictures.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/jobs/InterruptedJobs.h"
#include "printing/jobs/JobFileNames.h"
#include "printing/jobs/JobObjectWriter.h"
#include "printing/jobs/JobPrintRecord.h"
#include "settings/PrinterTypes.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoSpoolFolderMessage = "Unable to Create Job File - Please Check Print Spooler Folder!";
constexpr const char* kLockedDestinationMessage = "Unable to Create Job File - Destination is Locked or Invalid!";
constexpr const char* kNotClosedMessage = "Job file could not be closed\xC9";
constexpr const char* kNotNamedMessage = "SaveJobFile: Unable to write to job file name to disk!!!";
constexpr const char* kTooManyObjectsMessage = "Unable to Create Job File - Too Many Objects on the Page!";
constexpr const char* kNoObjectsMessage = "Unable to Create Job File - No Objects on the Page!";
// Back-dated jobs go before those already waiting.
constexpr int kBackDateSeconds = 4 * 60 * 60;

struct tSpoolFolders {
    fs::path jobs;
    fs::path unknownJobs;
    tFolderReference images;
    // The spool folder in the folder form, for the graphics copies.
    FSSpec spoolFolder;
};

OSErr findSpoolFolders(tSpoolFolders& folders) {
    const tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    if (const OSErr error = pathForFolder(prefs.jobsFolder.volume, prefs.jobsFolder.folderID, &folders.jobs))
        return error;
    fs::path images;
    if (const OSErr error = pathForFolder(prefs.imagesFolder.volume, prefs.imagesFolder.folderID, &images))
        return error;
    if (pathForFolder(prefs.unknownJobsFolder.volume, prefs.unknownJobsFolder.folderID, &folders.unknownJobs) != noErr)
        folders.unknownJobs.clear();
    folders.images = prefs.imagesFolder;
    folders.spoolFolder = FSSpec{prefs.spoolFolder.volume, prefs.spoolFolder.folderID, {}};
    return noErr;
}

// Writes the whole file and syncs it to the disk.
OSErr writeAndSync(const fs::path& file, std::span<const unsigned char> bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return ioErr;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return errno == ENOSPC ? OSErr(dskFulErr) : OSErr(ioErr);
        }
        written += size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return synced && closed ? OSErr(noErr) : OSErr(ioErr);
}

void setBackDate(const fs::path& file) {
    // Creation dates cannot be set on Linux file systems; the job's dates are what the spooler
    // sorts by where no creation date is kept.
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= kBackDateSeconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// The page's first image as the job's file preview; a job without one is written all the same.
void storeThumbnail(const fs::path& file, MJobImageSource& images, long firstImage) {
    if (firstImage < 1)
        return;
    PicHandle picture = images.ThumbnailPicture(firstImage);
    if (!picture || addFilePreview(file, picture) != noErr)
        writeToLogFile("The job's preview could not be stored");
    if (picture)
        KillPicture(picture);
}

void setFailedJobAside(const fs::path& file, const fs::path& unknownJobs) { (void)setJobAside(file, unknownJobs); }

UInt32 countRecords(const tLayoutObjectList& objects) {
    UInt32 count = 0;
    for (const auto& object : objects)
        if (object && object->WritesRecord())
            ++count;
    return count;
}

} // namespace

tJobWriteResult FillInImageFSSpec4BGPrinting(tJobPage& page, MJobImageSource& images) {
    tJobWriteResult result;
    const auto countName = [&] {
        if (page.jobNameCounter)
            ++*page.jobNameCounter;
    };

    const UInt32 count = page.objects ? countRecords(*page.objects) : 0;
    const UInt32 subJobCount =
        page.subJob && page.subJobObjects.objects ? countRecords(*page.subJobObjects.objects) : 0;
    // A sub-job holds at least one object: the spooler refuses an empty one.
    if (count < 1 || count > kMaxJobObjects || (page.subJob && (subJobCount < 1 || subJobCount > kMaxJobObjects))) {
        DisplayFailureMessage(count < 1 || (page.subJob && subJobCount < 1) ? kNoObjectsMessage
                                                                           : kTooManyObjectsMessage);
        result.error = paramErr;
        return result;
    }

    tSpoolFolders folders;
    fs::path temporary;
    if (findSpoolFolders(folders) != noErr) {
        DisplayFailureMessage(kNoSpoolFolderMessage);
        result.error = dirNFErr;
        return result;
    }
    if (const OSErr error = createTemporaryJobFile(folders.jobs, &temporary)) {
        DisplayFailureMessage(error == dupFNErr || error == dirNFErr || error == fnfErr ? kNoSpoolFolderMessage
                                                                                       : kLockedDestinationMessage);
        result.error = error;
        return result;
    }

    // Held until the job is named or set aside; a start after a crash clears what it names.
    CJobWriteNote note;
    if (note.Begin(temporary, macRomanToUtf8(page.header.canvasName.text())) != noErr)
        writeToLogFile("The job's copies note could not be started");
    const auto noteCopy = [&note](const FSSpec& copy) {
        // Told before the copy exists: a name not there yet is noted as well.
        fs::path path;
        const OSErr found = pathFromFSSpec(&copy, &path);
        if ((found == noErr || found == fnfErr) && !path.empty())
            note.NoteCopy(path);
    };

    CBufferStream_AC stream;
    CJobObjectWriter writer(images, folders.images, folders.spoolFolder, page.composedPage);
    writer.SetCopyNoted(noteCopy);
    writer.SetNodeObjects(page.nodeObjects);
    writer.SetStampsFollowImages(page.stampsFollowImages);
    writer.SetSlotLook(page.slotLook);
    // The sub-job's slots show their own images, each copied once.
    CJobObjectWriter subJobWriter(images, folders.images, folders.spoolFolder, false);
    subJobWriter.SetNodeObjects(page.subJobObjects.nodeObjects);
    subJobWriter.SetStampsFollowImages(page.subJobObjects.stampsFollowImages);
    subJobWriter.SetSlotLook(page.subJobObjects.slotLook);
    subJobWriter.SetCopyNoted(noteCopy);
    OSErr error = noErr;
    try {
        writeJobHeader(stream, page.header);
        const UInt8 subJobFlag = page.subJob ? 1 : 0;
        stream.WriteBytes(&subJobFlag, 1);
        if (subJobFlag) {
            writeJobSubJob(stream, *page.subJob);
            stream.WriteLong(SInt32(subJobCount));
            error = subJobWriter.WritePageObjects(stream, *page.subJobObjects.objects, page.subJobObjects.nextImage);
            // The page's slots name an image the sub-job copied, so that the spooler places the
            // sub-job there.
            if (const std::optional<FSSpec> copy = subJobWriter.FirstCopy())
                writer.SetComposedLocation(*copy);
        }
        if (error == noErr) {
            stream.WriteLong(SInt32(count));
            error = writer.WritePageObjects(stream, *page.objects, page.nextImage);
        }
    } catch (const TFailure& failure) {
        error = failure.GetError() ? failure.GetError() : OSErr(ioErr);
    }
    result.lastImage = writer.LastImage() > 0 ? writer.LastImage() : subJobWriter.LastImage();

    // What was written goes into the file either way, so that a job set aside can be looked at.
    const OSErr written = writeAndSync(temporary, stream.Bytes());
    if (written != noErr)
        DisplayFailureMessage(kNotClosedMessage);
    if (error == noErr)
        error = written;
    if (error != noErr) {
        setFailedJobAside(temporary, folders.unknownJobs);
        countName();
        result.error = error;
        return result;
    }

    if (page.header.printerType == kSystemPrintingPrinterType && !storeJobPrintRecord(temporary, page.printRecord))
        writeToLogFile("The job's print record could not be stored");
    // A run's numbers continue after those still in the spool, so that no name repeats.
    if (page.jobNameCounter && (page.fillMode == 2 || page.fillMode == 3))
        *page.jobNameCounter = std::max(*page.jobNameCounter, nextFreeRunNumber(folders.jobs));
    const std::string name = finalJobName(page.fillMode, page.jobNameCounter ? *page.jobNameCounter : 1,
                                          images.CurrentImageFileName(), Str255(page.header.canvasName.text()));
    countName();
    // The preview goes in before the job is named, so the spooler never takes a job without it.
    storeThumbnail(temporary, images, writer.FirstImage() > 0 ? writer.FirstImage() : subJobWriter.FirstImage());
    if (page.backDate)
        setBackDate(temporary);
    fs::path named;
    if (const OSErr renamed = giveJobFinalName(temporary, name, &named)) {
        DisplayFailureMessage(kNotNamedMessage);
        setFailedJobAside(temporary, folders.unknownJobs);
        result.error = renamed;
        return result;
    }
    vorn::syncItemToDisk(folders.jobs);
    subJobWriter.PostProcessPrintedImages();
    writer.PostProcessPrintedImages();
    result.job = named;
    return result;
}

tJobWriteResult CreateJobFile4BackgroundPrinting(tJobPage& page, MJobImageSource& images) {
    tJobWriteResult result = FillInImageFSSpec4BGPrinting(page, images);
    if (result.ok())
        LaunchSpoolerApp(true);
    return result;
}
