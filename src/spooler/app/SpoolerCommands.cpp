/*
 * Decides which of the spooler's commands may run now, runs them, and keeps the job loop started
 * or paused as the operator chose. DoMenuCommand asks IsCommandEnabled first, so the code behind
 * it relies on that rule instead of testing again. The create command has to come before any start
 * or pause: until it fills fManager, EnableBackgroundPrinting does nothing and script commands are
 * ignored. fEnabled, set only by EnableBackgroundPrinting, is the state the enabling rule turns
 * on.
 */
#include "spooler/app/SpoolerCommands.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "spooler/app/SpoolerStartup.h"
#include "spooler/files/SpoolTreeDeletion.h"
#include "spooler/jobs/JobStateRecord.h"
#include "spooler/settings/SpoolerPreferenceFiles.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/PlatformHooks.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr short kSettingsImportedAlertID = 1025;

// The bytes are taken as UTF-8, so a name does not depend on the narrow encoding of the machine.
fs::path utf8Path(std::string_view name) { return fs::path(std::u8string(name.begin(), name.end())); }

// The alert text of each emptying command.
std::string_view folderTextOf(long command) {
    switch (command) {
    case kCmdEmptyJobs:
        return "PRINT JOBS FOLDER";
    case kCmdEmptyUnknownJobs:
        return "UNKNOWN JOBS FOLDER";
    case kCmdEmptyImages:
        return "IMAGES FOLDER";
    case kCmdEmptyAll:
        return "VORN-PROCESSOR FOLDER";
    case kCmdEmptyFinishedJobs:
        return "FINISHED JOBS FOLDER";
    case kCmdEmptyGroupPhotos:
        return "GROUP PHOTO FILES FOLDER";
    // The empty text also marks a command as no emptying one.
    default:
        return {};
    }
}

// A new emptying command needs its text in folderTextOf; without it the rule below keeps the
// command disabled.
bool isEmptyingCommand(long command) { return !folderTextOf(command).empty(); }

} // namespace

bool askToEmptyFolderByAlert(std::string_view folderText) {
    const Str255 text = Str255::fromUtf8(std::string(folderText));
    ParamText(text, nullptr, nullptr, nullptr);
    SysBeep(1);
    return Alert(kEmptySpoolFolderAlertID) == 1;
}

TSpoolerCommands::TSpoolerCommands(fs::path spoolFolder, tHooks hooks)
    : fSpoolFolder(std::move(spoolFolder)), fHooks(std::move(hooks)) {}

// Pausing does not end a step: an alert shown inside one runs its own event loop, where the
// operator can pause and open the menus while the job is half done. Commands that touch settings
// or job files therefore ask for this as well as for fEnabled.
bool TSpoolerCommands::stepUnderWay() const { return fManager && fManager->IsBusyWithTask(); }

bool TSpoolerCommands::IsCommandEnabled(long command) const {
    switch (command) {
    case kCmdSpoolerAbout:
    case kCmdSpoolerNothing:
    case kCmdPrintCounts:
        return true;
    case kCmdStartPause:
        return JobLoopExists();
    case kCmdCreateJobLoop:
        return !JobLoopExists();
    // fEnabled starts false, so quit is also open before the loop exists.
    case kCmdSpoolerQuit:
        return !fEnabled;
    case kCmdSpoolerSettings:
    case kCmdPassedOn1007:
    case kCmdExportSettings:
    case kCmdImportSettings:
        return !fEnabled && !stepUnderWay();
    default:
        // Emptying a folder under a running loop or a step under way would take a job's files.
        return isEmptyingCommand(command) && !fEnabled && !stepUnderWay();
    }
}

bool TSpoolerCommands::DoMenuCommand(long command) {
    if (!IsCommandEnabled(command))
        return false;
    switch (command) {
    case kCmdSpoolerAbout:
        if (fHooks.windows)
            fHooks.windows->ShowAboutBox();
        return true;
    case kCmdSpoolerNothing:
        return true;
    // Enabled, yet answered with false, so that the caller passes it on to the framework just as
    // it does a command unknown here.
    case kCmdPassedOn1007:
        return false;
    case kCmdSpoolerSettings:
        if (fHooks.windows)
            fHooks.windows->ShowSettingsWindow();
        return true;
    case kCmdPrintCounts:
        if (fHooks.windows)
            fHooks.windows->ShowPrintCountWindow();
        return true;
    case kCmdStartPause:
        // A start that fails sets fEnabled back to false, so the next choice of this command tries
        // to start again.
        EnableBackgroundPrinting(!fEnabled);
        return true;
    case kCmdSpoolerQuit:
        EnableBackgroundPrinting(false);
        if (fHooks.endProgram)
            fHooks.endProgram();
        return true;
    case kCmdExportSettings:
        SaveSpoolerPreferencesToFile();
        return true;
    case kCmdImportSettings:
        // The order of the tests counts: the alert comes only after settings were loaded, and the
        // program ends only when item 1 is chosen.
        if (LoadSpoolerPreferencesFromFile() && Alert(kSettingsImportedAlertID) == 1 && fHooks.endProgram)
            fHooks.endProgram();
        return true;
    case kCmdCreateJobLoop: {
        fManager = fHooks.createJobLoop ? fHooks.createJobLoop() : nullptr;
        // Without a manager the create command stays enabled and can be sent again.
        if (!fManager)
            return true;
        const bool autoStart = getMyPrintServerPrefs()->spoolerQueueAutoStart != 0;
        // The call is needed for false too, because the loop comes out of its constructor active.
        // Auto-start 1 without Shift starts it; auto-start 1 with Shift, or auto-start 0, pauses
        // it.
        EnableBackgroundPrinting(autoStart && !fSpecialStartup);
        return true;
    }
    default:
        // Only emptying commands get here, since IsCommandEnabled turns away numbers it does not
        // know.
        emptyFolder(command);
        return true;
    }
}

tScriptAnswer TSpoolerCommands::DoScriptCommand(long command) {
    if (!JobLoopExists() || command != kScriptCommandQuit)
        return tScriptAnswer::ignored;
    const bool working = fEnabled || fManager->IsActive();
    // Work can sit in three places: jobs still listed, a job between two of its steps, or a
    // current job. An empty list alone does not mean that nothing is being done.
    const bool hasWork = !fManager->Scanner().JobList().Empty() || fManager->TaskState() != tTaskState::nextJob ||
                         fManager->HasCurrentJob();
    // Both are needed to refuse: a paused loop with five jobs listed lets the program quit, and so
    // does a running loop that has nothing to do.
    if (working && hasWork) {
        DisplayNormalMessage(kSpoolerBusyMessage);
        return tScriptAnswer::refused;
    }
    // As the menu's quit: the loop is paused first.
    EnableBackgroundPrinting(false);
    if (fHooks.endProgram)
        fHooks.endProgram();
    return tScriptAnswer::quit;
}

bool TSpoolerCommands::CheckForSpecialStartup(bool shiftKeyHeld) {
    // Once on it stays on, whatever later calls say. Only the create command reads it, so the
    // check has to be made before that.
    if (fSpecialStartup)
        return true;
    if (!shiftKeyHeld)
        return false;
    DisplayNormalMessage(kSpecialStartupMessage);
    flushStickyFingers();
    fSpecialStartup = true;
    return true;
}

void TSpoolerCommands::EnableBackgroundPrinting(bool on) {
    if (!fManager)
        return;
    fEnabled = on;
    if (!on) {
        // Read before it is cleared below: a first call with false shows the "Press 'Start…'"
        // text, a second one the "PAUSED" text.
        fStatus = fNeverStarted ? kNeverStartedStatus : kPausedStatus;
        fManager->SetActive(false);
        fNeverStarted = false;
        return;
    }
    fNeverStarted = false;
    std::error_code ec;
    // The folder may have gone since the program started, so it is looked at on each start;
    // missing subfolders are made again, the spool folder itself is not.
    if (!fs::is_directory(fSpoolFolder, ec) || !makeSpoolTree(fSpoolFolder)) {
        DisplayNormalMessage(kNoSpoolFolderToStartMessage);
        fEnabled = false;
        return;
    }
    fManager->SetActive(true);
    fStatus = kIdlingStatus;
}

fs::path TSpoolerCommands::spoolSubfolder(std::string_view name) const { return fSpoolFolder / utf8Path(name); }

OSErr TSpoolerCommands::emptySpoolSubfolder(const fs::path& folder) {
    std::error_code ec;
    // A missing folder has nothing to empty and counts as success.
    if (!fs::is_directory(folder, ec))
        return noErr;
    const fs::path allowed[] = {fSpoolFolder};
    return specialDeleteAllFilesInFolder2(folder, allowed);
}

void TSpoolerCommands::emptyJobsFolder() {
    const fs::path jobs = spoolSubfolder(kSpoolJobsFolderName);
    emptySpoolSubfolder(jobs);
    // Comes after the emptying, as a state is orphaned only once its job file is gone.
    removeOrphanedJobStates(jobs / "All Files");
    if (fManager) {
        // The list would otherwise still offer jobs whose files were just deleted.
        fManager->Scanner().JobList().Clear();
        // A job paused half-way ends on its next step without output.
        fManager->CancelCurrentJob();
    }
}

void TSpoolerCommands::emptyFolder(long command) {
    std::error_code ec;
    const fs::path graphics = spoolSubfolder(kSpoolGraphicsFolderName);
    if (command == kCmdEmptyGroupPhotos) {
        if (!fs::is_directory(fSpoolFolder, ec) || !makeSpoolTree(fSpoolFolder))
            return;
        if (fHooks.askToEmpty && fHooks.askToEmpty(folderTextOf(command)))
            emptySpoolSubfolder(graphics / utf8Path(kGroupPhotoFilesFolderName));
        return;
    }
    if (!fs::is_directory(fSpoolFolder, ec)) {
        DisplayNormalMessage(kNoSpoolRootMessage);
        return;
    }
    // With no question installed the answer is no, so nothing is deleted unasked.
    if (!fHooks.askToEmpty || !fHooks.askToEmpty(folderTextOf(command)))
        return;
    switch (command) {
    case kCmdEmptyUnknownJobs:
        emptySpoolSubfolder(spoolSubfolder(kSpoolUnknownJobsFolderName));
        break;
    case kCmdEmptyImages:
        emptySpoolSubfolder(spoolSubfolder(kSpoolImagesFolderName));
        break;
    case kCmdEmptyFinishedJobs:
        emptySpoolSubfolder(spoolSubfolder(kSpoolFinishedJobsFolderName));
        break;
    case kCmdEmptyJobs:
        emptyJobsFolder();
        break;
    // The database subfolder is not among those emptied here.
    case kCmdEmptyAll: {
        emptySpoolSubfolder(spoolSubfolder(kSpoolImagesFolderName));
        emptySpoolSubfolder(spoolSubfolder(kSpoolUnknownJobsFolderName));
        emptySpoolSubfolder(spoolSubfolder(kSpoolFinishedJobsFolderName));
        // The graphics folder's own files stay; only those of its category subfolders go.
        std::vector<fs::path> categories;
        // The tree is completed first so that there is a graphics folder to list. A link to a
        // folder also passes is_directory, hence the second test: what it points to may lie
        // outside the spool folder.
        if (makeSpoolTree(fSpoolFolder))
            for (const fs::directory_entry& item : fs::directory_iterator(graphics, ec))
                if (item.is_directory(ec) && !item.is_symlink(ec))
                    categories.push_back(item.path());
        // Emptied only after the listing is finished, so no deletion happens under an open
        // directory iterator.
        for (const fs::path& category : categories)
            emptySpoolSubfolder(category);
        emptyJobsFolder();
        break;
    }
    default:
        break;
    }
}
