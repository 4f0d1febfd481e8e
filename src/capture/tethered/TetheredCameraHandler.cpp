/*
 * Brings a tethered camera's pictures into the sitting without waiting for the camera. Requests go
 * to the session, and its answers come back as reports that take() turns into changes of state.
 * Check4NewFiles is the heartbeat: it takes the reports, watches for a stalled camera, asks for a
 * connection and starts the next download. A picture passes from fWaiting to fInFlight and then,
 * by rename, into the sitting, or back to the front of the queue. The camera window has a separate
 * path through fWindowFetch and fOffered, which leaves that queue alone. ICameraHandler must run
 * first, since it makes the session.
 */
#include "capture/tethered/TetheredCameraHandler.h"

#include "capture/CameraTempFile.h"
#include "capture/CaptureCounts.h"
#include "capture/CaptureMessages.h"
#include "capture/SittingFolderListing.h"
#include "capture/tethered/GPhotoCamera.h"
#include "capture/tethered/SimulatedCamera.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vorn::tethered;

namespace {

// A picture that failed this often is left on the card until the camera is connected again.
constexpr int kDownloadAttempts = 2;
// The shortest time between two connection requests made by the poll; FindCamera asks without
// regard to it.
constexpr std::chrono::seconds kConnectEvery{2};

// The USB makers (vendor ids) of the brands' bodies.
constexpr std::uint16_t kNikonVendor = 0x04b0;
constexpr std::uint16_t kCanonVendor = 0x04a9;

// A folder of samples under the settings key makes the simulated camera; else libgphoto2 drives
// the brand's camera on USB.
std::unique_ptr<MCameraBackend> defaultBackend(tTetheredBrand brand) {
    const std::optional<tDefaultsData> folder = defaultsData(ReadFromMyUserDefaults(kSimulatedCameraFolderKey));
    if (folder && !folder->empty()) {
        const fs::path samples(std::string(folder->begin(), folder->end()));
        std::error_code error;
        // The error_code form does not throw on an unreadable path; such a path, like a missing or
        // empty key, leads on to the USB camera.
        if (fs::is_directory(samples, error))
            return std::make_unique<CSimulatedCamera>(samples);
    }
    return std::make_unique<CGPhotoCamera>(brand == tTetheredBrand::nikon ? kNikonVendor : kCanonVendor);
}

// Answers the extension with its dot, or nothing when there is none or it has more than four
// characters: "DSC_0001.nef" gives ".NEF", while ".backup" has 7 characters with its dot, over the
// limit of 5, and gives an empty string.
std::string upperExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot > 5)
        return {};
    std::string extension = name.substr(dot);
    for (char& c : extension)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

// Moves a complete download to its name; never over a file that is there.
bool moveIntoPlace(const fs::path& from, const fs::path& to, std::string* why) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean that the flag is not supported. Another one, such as a name
    // already taken, goes straight to the caller as text; if the link is tried and fails, errno
    // holds the link's reason instead.
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: a hard link refuses a name taken too.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
    }
    *why = std::strerror(errno);
    return false;
}

} // namespace

vorn::Installed<TetheredBackendMaker> gTetheredBackendMaker(defaultBackend);

// Touches no camera yet. The extension given here is a fallback that the first download with a
// usable extension replaces.
TTetheredCameraHandler::TTetheredCameraHandler(tTetheredBrand brand, std::string brandName, std::string extension,
                                               bool countsCaptures)
    : fBrand(brand), fBrandName(std::move(brandName)), fExtension(std::move(extension)),
      fCountsCaptures(countsCaptures) {}

TTetheredCameraHandler::~TTetheredCameraHandler() {
    // A download still under way when the session closed is nobody's: it does not stay hidden in
    // the sitting folder.
    fSession.reset();
    // A picture already in the sitting is not touched, as takeDownload clears fInFlight before it
    // renames the file. Errors are dropped, because a destructor must not throw.
    std::error_code ignored;
    if (fInFlight)
        fs::remove(fInFlightFile, ignored);
    if (fWindowFetch)
        fs::remove(*fWindowFetch, ignored);
}

// A second call keeps the running session. Without a backend fSession stays null, which the other
// methods check for, and a later call tries again.
void TTetheredCameraHandler::ICameraHandler() {
    if (fSession)
        return;
    const TetheredBackendMaker maker = gTetheredBackendMaker.get();
    std::unique_ptr<MCameraBackend> backend = maker ? maker(fBrand) : nullptr;
    if (!backend) {
        writeToLogFile((noCameraText() + " (no camera driver is set up on this station)").c_str());
        return;
    }
    fSession = std::make_unique<CCameraSession>(std::move(backend));
    fSession->connect();
}

std::string TTetheredCameraHandler::noCameraText() const { return "No " + fBrandName + " camera is connected"; }

// Answers from the reports taken so far and does not wait for the connection it asks for, so a
// camera just switched on is found by a later call.
short TTetheredCameraHandler::FindCamera() {
    // The station polls only during a sitting: what the camera said before is taken now.
    takeReports();
    if (fSession && fConnected)
        return 0;
    if (fSession)
        fSession->connect();
    DisplayFailureMessage(noCameraText() + ". Connect the camera, switch it on and start the sitting again.");
    // Keeps a later disconnect report from repeating the news, and makes the next connected report
    // announce cInputReady.
    fToldNoCamera = true;
    return -1;
}

// Only asks for the picture, which arrives later as a pictureAdded report. The result is 0 even
// without a camera; the failure is told through reportCaptureFailed.
short TTetheredCameraHandler::GrabImage() {
    if (fSession && fConnected)
        fSession->capture();
    else
        reportCaptureFailed(*fFileList, noCameraText() + "; no picture was taken.");
    return 0;
}

short TTetheredCameraHandler::ProcessFunction6() {
    listSittingFolderAtStart(*this);
    return 0;
}

bool TTetheredCameraHandler::DoHandleMyKeys(UInt8 character) {
    if (character == ' ' && IsStartSitting())
        GrabImage();
    return true;
}

Str255 TTetheredCameraHandler::GetBaseName() { return Str255::fromPascal(getBaseNameNew(getBaseNamePrefPtr())); }

namespace {

// "Nikon D3 Camera Ready…"; a name that says "Camera" already is not followed by it again.
std::string readyText(const std::string& name) {
    const std::string_view word = "Camera";
    // The length is checked first: for a shorter name the subtraction would wrap around and
    // compare would throw.
    const bool saysCamera =
        name.size() >= word.size() && name.compare(name.size() - word.size(), word.size(), word) == 0;
    return name + (saysCamera ? "" : " Camera") + " Ready\xC9";
}

} // namespace

Str255 TTetheredCameraHandler::GetCameraSettingsString() { return Str255(fBrandName + " Camera Settings"); }

// Not answering is tested first because a stalled camera still counts as connected. The brand
// stands in while no model is known.
short TTetheredCameraHandler::GetIconAndStatusText(Str255& text) {
    if (fNotAnswering)
        text.assign(fBrandName + " camera not answering");
    else if (fConnected)
        text.assign(readyText(fModel.empty() ? fBrandName : fModel));
    else
        text.assign(noCameraText());
    return kTetheredStatusIcon;
}

// Only the change to disconnected is announced to the file list; passing false just sets the flag.
void TTetheredCameraHandler::SetCameraDisconnected(bool disconnected) {
    fConnected = !disconnected;
    if (disconnected)
        fFileList->Changed(cCameraDisconnected, nullptr);
}

bool TTetheredCameraHandler::Check4NewFilesOnly() { return !fWaiting.empty(); }

// Reports come first, so that a download finished since the last poll frees fInFlight and the next
// one can start in this same poll.
bool TTetheredCameraHandler::Check4NewFiles() {
    if (!fSession)
        return true;
    takeReports();
    watchAnswering();
    // Looking for a camera is not free (libgphoto2 scans the USB buses): every few seconds.
    const auto now = std::chrono::steady_clock::now();
    // While an attempt is still running no further one is queued behind it.
    if (!fConnected && !fSession->connecting() && now - fLastConnectAsk >= kConnectEvery) {
        fLastConnectAsk = now;
        fSession->connect();
    }
    startNextDownload();
    return true;
}

void TTetheredCameraHandler::takeReports() {
    if (!fSession)
        return;
    for (const tCameraReport& report : fSession->takeReports())
        take(report);
}

// Tells the operator once per stall: the flag holds the message back on later polls and is cleared
// when the camera answers, so a new stall is told again. Needs a session, which Check4NewFiles has
// checked.
void TTetheredCameraHandler::watchAnswering() {
    fNotAnswering = fSession->stalled(fAnswerLimit);
    if (fNotAnswering && !fToldNotAnswering) {
        DisplayNormalMessage(("The " + fBrandName +
                              " camera has stopped answering. Pictures will come in again once it answers; "
                              "if it does not, switch it off and on.")
                                 .c_str());
        fToldNotAnswering = true;
    } else if (!fNotAnswering) {
        fToldNotAnswering = false;
    }
}

// Applies one report to the handler's state. It runs on the thread of whoever calls takeReports,
// not at the moment the camera acts.
void TTetheredCameraHandler::take(const tCameraReport& report) {
    switch (report.kind) {
    case tReportKind::connected:
        fConnected = true;
        fModel = report.model;
        fLegacy = report.legacy;
        writeToLogFile(("Camera connected: " + fModel).c_str());
        // Announced only if the operator had been told that the camera was missing; an ordinary
        // first connection passes without it.
        if (fToldNoCamera)
            fFileList->Changed(cInputReady, nullptr);
        fToldNoCamera = false;
        CameraConnected();
        break;
    case tReportKind::connectFailed:
        // No message here, as the poll asks again every two seconds and would repeat it each time.
        fConnected = false;
        break;
    case tReportKind::disconnected:
        // The beeps and the message come once until a connected report clears the flag; the state
        // below is updated in any case.
        if (!fToldNoCamera) {
            SysBeep(1);
            SysBeep(1);
            DisplayNormalMessage("Camera has been disconnected!");
            fToldNoCamera = true;
        }
        SetCameraDisconnected(true);
        break;
    case tReportKind::pictureAdded:
        // Attempts start at 0 and are counted when a download starts. The same picture also
        // becomes the camera window's candidate, so it may be downloaded twice, into different
        // files.
        fWaiting.push_back(tWaiting{report.item, 0});
        fNewest = report.item;
        break;
    case tReportKind::captureFailed:
        // A lost connection is left to the disconnected report, which has its own message.
        if (report.status != tCameraStatus::notConnected)
            reportCaptureFailed(*fFileList, "The " + fBrandName + " camera did not take the picture" +
                                                (report.message.empty() ? std::string() : ": " + report.message) + ".");
        break;
    case tReportKind::downloaded:
    case tReportKind::downloadFailed:
        // Told apart by file and not by picture, since the window and the sitting may both ask for
        // the same picture.
        if (fWindowFetch && report.file == *fWindowFetch)
            fetchedForWindow(report);
        else if (report.kind == tReportKind::downloaded)
            takeDownload(report);
        else
            downloadFailed(report);
        break;
    case tReportKind::settingRead:
    case tReportKind::settingWritten:
    case tReportKind::settingFailed:
    case tReportKind::codesRead:
    case tReportKind::codeWritten:
    case tReportKind::codeFailed:
    case tReportKind::fineTuneWritten:
    case tReportKind::fineTuneFailed:
        // The handler's own lists are brought up to date before the listener hears of the change.
        SettingReported(report);
        if (fSettingsListener)
            fSettingsListener(report);
        break;
    }
}

// A parent folder of 0 means that no sitting folder is set; false then holds downloads back while
// the pictures keep waiting.
bool TTetheredCameraHandler::sittingFolder(fs::path* folder) const {
    const FSSpec& sitting = GetStartSittingFSSpec();
    return sitting.parID != 0 && pathForFolder(sitting.vRefNum, sitting.parID, folder) == noErr;
}

// One download at a time. If a condition is not met nothing changes, and the next poll tries
// again.
void TTetheredCameraHandler::startNextDownload() {
    fs::path folder;
    if (fInFlight || fWaiting.empty() || !fConnected || !sittingFolder(&folder))
        return;
    fInFlight = fWaiting.front();
    fWaiting.pop_front();
    ++fInFlight->attempts;
    // Hidden, so no listing of the sitting takes it; its own number, so downloads never share it.
    char name[64];
    // The third download of process 4711 becomes ".vorn-capture-4711-3". It lies in the sitting
    // folder itself because a rename cannot cross file systems.
    std::snprintf(name, sizeof name, ".vorn-capture-%ld-%u", long(::getpid()), ++fTempCounter);
    fFileList->Changed(cAcquiringImage, nullptr);
    fInFlightFile = folder / name;
    fSession->download(fInFlight->item, fInFlightFile);
}

void TTetheredCameraHandler::takeDownload(const tCameraReport& report) {
    // Cleared before anything can fail, so that a picture that cannot be placed does not block the
    // queue.
    fInFlight.reset();
    const std::string extension = upperExtension(report.item.name);
    // Set before the name is composed, so that GetExtension already answers for this picture.
    if (!extension.empty())
        fExtension = extension;
    const FSSpec& sitting = GetStartSittingFSSpec();
    // When gaps are filled the search for a free name starts at 1; otherwise it starts after the
    // listed files, at 13 for 12 of them.
    const long number = getMyStartSittingPrefs()->fillNumberGaps != 0 ? 1 : GetNumberOfFiles() + 1;
    Str255 name;
    TCameraHandler::GetFileName(number, name);
    FSSpec target{sitting.vRefNum, sitting.parID, Str63(std::string(name.text()))};
    std::string why;
    // Stays false unless the move succeeds; the failing branches leave their reason in why. A name
    // taken between the search and the move is still refused by moveIntoPlace.
    bool placed = false;
    if (const OSErr err = getUniqueNameFromExisting(&target); err != noErr || target.name.empty())
        why = "no free name: " + resultInWords(err);
    else if (const std::optional<std::string> posix = posixNameFromMacName(target.name.text()); !posix)
        why = "no file name for " + std::string(target.name.text());
    else
        placed = moveIntoPlace(report.file, report.file.parent_path() / *posix, &why);
    // This failure is final: the hidden file goes and the picture is not queued again.
    if (!placed) {
        std::error_code ignored;
        fs::remove(report.file, ignored);
        reportCaptureFailed(*fFileList, "The picture " + report.item.name + " could not be put into the sitting (" +
                                            why + "); it stays on the camera's card.");
        return;
    }
    // The file keeps its name in the folder, but without a list entry it is neither announced nor
    // counted.
    if (!AddFileToList(target)) {
        reportCaptureFailed(*fFileList, "The picture " + std::string(target.name.text()) +
                                            " is in the sitting folder but could not be listed.");
        return;
    }
    SysBeep(1);
    SysBeep(1);
    // Must follow AddFileToList, as LastAddedImage stands for the picture just listed.
    fFileList->Changed(cNewFileSaved, LastAddedImage());
    if (fCountsCaptures)
        countCaptures(1);
}

// Decides between another try and giving up. The first failure comes with attempts at 1, below the
// limit of 2, so the picture is queued again; the second comes with 2 and is reported.
void TTetheredCameraHandler::downloadFailed(const tCameraReport& report) {
    tWaiting failed = fInFlight.value_or(tWaiting{report.item, 1});
    fInFlight.reset();
    // A pulled cable is not the picture's fault: it is asked for again once the camera is back.
    if (report.status == tCameraStatus::notConnected)
        failed.attempts = 0;
    if (failed.attempts < kDownloadAttempts) {
        // Back to the front, so the pictures still enter in the order the camera took them.
        fWaiting.push_front(failed);
        return;
    }
    reportCaptureFailed(*fFileList, "The picture " + report.item.name + " could not be downloaded" +
                                        (report.message.empty() ? std::string() : " (" + report.message + ")") +
                                        "; it stays on the camera's card.");
}

// Takes the reports itself, because the camera window may be open while no sitting polls the
// handler.
GWorldPtr TTetheredCameraHandler::GetImageFromCamera(bool deleteAfter, bool fullSize) {
    takeReports();
    // The picture is written straight into the temporary file: until its download is reported
    // the file is half there, and reading (or deleting) it would lose the picture for the window.
    if (fWindowFetch)
        return nullptr;
    FSSpec temp;
    if (!GetTempFileSpec(&temp)) {
        startFetchForWindow();
        return nullptr;
    }
    return temporaryFileImage(*this, *this, deleteAfter, fullSize);
}

void TTetheredCameraHandler::DeleteTempFiles() { deleteTemporaryFile(*this); }

// Does nothing while a fetch is running or when the newest picture was already offered. An empty
// fOffered equals no id, so the first picture passes.
void TTetheredCameraHandler::startFetchForWindow() {
    if (fWindowFetch || !fSession || !fConnected || !fNewest || fOffered == fNewest->id)
        return;
    // The result is ignored because only the volume and folder of the spec are used here.
    FSSpec temp;
    (void)GetTempFileSpec(&temp);
    fs::path folder;
    if (pathForFolder(temp.vRefNum, temp.parID, &folder) != noErr)
        return;
    std::string extension = upperExtension(fNewest->name);
    if (extension.empty())
        extension = fExtension;
    const fs::path file = folder / ("Temp" + fBrandName + "File" + extension);
    // Ours by its name: one left by an earlier fetch that was never shown gives way, as the
    // download never writes over a file.
    std::error_code ignored;
    fs::remove(file, ignored);
    // take() recognises the fetch's report by this path, and GetImageFromCamera answers null as
    // long as it is set.
    fWindowFetch = file;
    fSession->download(*fNewest, file);
}

// Ends the fetch. After a failure other than a lost connection the picture counts as offered, so
// the window does not ask for it over and over; a newer picture has another id and is fetched.
void TTetheredCameraHandler::fetchedForWindow(const tCameraReport& report) {
    fWindowFetch.reset();
    if (report.kind == tReportKind::downloadFailed) {
        // A pulled cable is not the picture's fault: it is fetched again once the camera is back.
        if (report.status != tCameraStatus::notConnected)
            fOffered = report.item.id;
        writeToLogFile(("The picture " + report.item.name + " could not be fetched for the camera window" +
                        (report.message.empty() ? std::string() : " (" + report.message + ")"))
                           .c_str());
        return;
    }
    fOffered = report.item.id;
    FSSpec spec;
    // From here on GetImageFromCamera finds a temporary file and reads the picture from it.
    if (myMakeFSSpecFromPath(report.file, &spec) == noErr)
        SetTempFileSpec(spec);
}
