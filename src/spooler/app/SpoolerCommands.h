#pragma once
// The spooler's menu and script commands without windows: what each command number does, when
// it may be chosen, and the answer to a quit asked by another program. Windows (settings,
// print counts, about) are reached through an interface the window layer fills; the question
// before emptying a folder goes through the alert interface.
//
// The emptying commands delete only inside the spool folder (files/SpoolTreeDeletion.h), and
// only while the job loop is paused with no step under way: a job being worked must never lose
// its job file or images under it. A command chosen when it is not enabled does nothing.

#include "spooler/loop/JobTaskManager.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Command numbers of the spooler.
enum : long {
    kCmdSpoolerAbout = 1,
    kCmdSpoolerNothing = 20,
    kCmdSpoolerQuit = 36,
    kCmdSpoolerSettings = 1001,
    kCmdStartPause = 1002,
    kCmdEmptyJobs = 1003,
    kCmdEmptyUnknownJobs = 1004,
    kCmdEmptyImages = 1005,
    kCmdEmptyAll = 1006,
    kCmdPassedOn1007 = 1007, // enabled by the rule below, handled by the framework
    kCmdExportSettings = 1008,
    kCmdImportSettings = 1009,
    kCmdEmptyFinishedJobs = 1010,
    kCmdEmptyGroupPhotos = 1011,
    kCmdCreateJobLoop = 1101,
    kCmdPrintCounts = 1351,
};

inline constexpr long kScriptCommandQuit = 44;
// The question before a folder is emptied: ^0 is the folder's text; item 1 empties it.
inline constexpr short kEmptySpoolFolderAlertID = 1102;

inline constexpr const char* kNoSpoolRootMessage = "Point to valid Printserver folder first";
inline constexpr const char* kNoSpoolFolderToStartMessage = "Point To A Valid Print Spooler Folder First\xE2\x80\xA6";
inline constexpr const char* kSpoolerBusyMessage = "Vorn-Processor is currently BUSY!\r\rIf you want to Quit - Press "
                                                   "the Pause Button First and Press the Exit Button.";
inline constexpr const char* kSpecialStartupMessage = "Special Startup\xE2\x80\xA6";
inline constexpr const char* kNeverStartedStatus = "Press 'Start\xE2\x80\xA6' To Start Vorn-Processor\xE2\x80\xA6";
inline constexpr const char* kPausedStatus = "PAUSED - Press 'Resume\xE2\x80\xA6' to Start\xE2\x80\xA6";
inline constexpr const char* kIdlingStatus = "IDLING - Waiting for a New Job\xE2\x80\xA6";
inline constexpr std::string_view kGroupPhotoFilesFolderName = "GROUP PHOTO FILES";

// The windows the commands open; the window layer implements it.
class MSpoolerWindows {
public:
    virtual ~MSpoolerWindows() = default;
    virtual void ShowAboutBox() = 0;
    // The settings window, modal; it saves or reverts the settings itself.
    virtual void ShowSettingsWindow() = 0;
    virtual void ShowPrintCountWindow() = 0;
};

// Asks whether to empty the folder of that alert text; true for yes.
using tEmptyFolderQuestion = std::function<bool(std::string_view folderText)>;
// The alert kEmptySpoolFolderAlertID, after a beep; any answer but item 1 is no.
bool askToEmptyFolderByAlert(std::string_view folderText);

enum class tScriptAnswer { ignored, refused, quit };

class TSpoolerCommands {
public:
    struct tHooks {
        MSpoolerWindows* windows = nullptr;
        // Command 1101: makes the job loop and answers its task manager (it lives as long as the
        // commands); null when it could not be made.
        std::function<TPrintJobTaskManager*()> createJobLoop;
        tEmptyFolderQuestion askToEmpty = askToEmptyFolderByAlert;
        // Quit (36, or quit from another program), and after an import whose settings take
        // effect at the next start: the program ends.
        std::function<void()> endProgram;
    };

    TSpoolerCommands(std::filesystem::path spoolFolder, tHooks hooks);

    // Performs the command; false when it is not one of the spooler's (1007 included), or not
    // enabled now.
    bool DoMenuCommand(long command);
    bool IsCommandEnabled(long command) const;
    // Script commands: ignored until the job loop exists; quit is refused (with a message) while
    // the loop runs and has work, else performed as the menu's quit.
    tScriptAnswer DoScriptCommand(long command);

    // Start-up: the operator held Shift; the loop then starts paused. Answers whether the
    // special start-up is on.
    bool CheckForSpecialStartup(bool shiftKeyHeld);
    bool IsSpecialStartup() const { return fSpecialStartup; }

    bool JobLoopExists() const { return fManager != nullptr; }
    bool IsBackgroundPrintingEnabled() const { return fEnabled; }
    // Starts or pauses the loop (command 1002, the window's start button).
    void EnableBackgroundPrinting(bool on);
    const std::string& Status() const { return fStatus; }

private:
    bool stepUnderWay() const;
    void emptyFolder(long command);
    void emptyJobsFolder();
    OSErr emptySpoolSubfolder(const std::filesystem::path& folder);
    std::filesystem::path spoolSubfolder(std::string_view name) const;

    std::filesystem::path fSpoolFolder;
    tHooks fHooks;
    TPrintJobTaskManager* fManager = nullptr;
    bool fEnabled = false;
    bool fNeverStarted = true;
    bool fSpecialStartup = false;
    std::string fStatus;
};
