#pragma once
// The spooler's window on a display (view resource 7001): the logo area with the version, the
// jobs folder's proxy icon and its path menu (each folder of the path opens in the desktop's file
// manager), the status line, the job being printed and its printer, template and package, the list of waiting
// jobs with the selected job's thumbnail, the busy indicator, the error list, the spooler's menu
// bar and its buttons: start or pause, remove the selected job, empty folders (the button and the
// popup's commands), about, preferences and exit. It follows the application
// (TSpoolerApplication) at every idle: the list follows the loop's job list, the buttons are
// enabled by the commands' rule, the start button named by what it will do. The close box and
// Exit quit as another program's quit does: refused with the busy message while the loop runs
// and has work. Activating it looks for new jobs at once and takes up the print-server settings'
// hide-in-background switch: while it is on, the window is minimised when the program goes to the
// background (it stays on the task bar, where the operator finds it again). Its idle work never runs inside itself
// (a message posed from it lets the idle time run again): the inner call is skipped and logged.

#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Displays.h"
#include "platform/framework/Views.h"
#include "windows/framework/Grids.h"
#include "windows/framework/OffscreenPicture.h"
#include "spooler/jobs/JobProgress.h"
#include "spooler/loop/SpoolerErrorLog.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr short kBackgroundPrintWindowViewID = 7001;
inline constexpr short kSpoolerMenuBarID = 7128;
// The logo of the window's top left (an icon resource, drawn at twice its size).
inline constexpr short kSpoolerLogoID = 410;

class QObject;
struct tJobFileHeader;

// A picture fitted into the view, centred, smaller sources enlarged; none shows an empty view.
class TPrintPreview : public TOffscreenPicture {};

// The waiting jobs, one row per entry of the loop's job list, showing the file's name. A click
// shows the clicked job's thumbnail in the window's 'pict'.
class TJobsListView : public TTextListView {
public:
    std::string GetItemText(short row) const override;
    void DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) override;
    // Shows the thumbnail of the row's job in 'pict'; an empty picture for no row or no thumbnail.
    void ShowPict(short row);
    // The job file of the row; empty for a row out of the list.
    std::filesystem::path JobOfRow(short row) const;
    // Takes the rows to the loop's job list, keeping the selected job selected where it still
    // waits (the rows move up as jobs are taken).
    void UpdateJobsList();

private:
    std::filesystem::path fSelectedJob;
};

// The lines of kErrorLogFileName, one row each, the whole line wrapped over as many text lines
// as the list's width needs.
class TErrorListView : public TTextListView {
public:
    void DoPostCreate() override;
    std::string GetItemText(short row) const override;
    // Adds rows for the lines written since; rows are never taken away.
    void UpdateList();
    void SetFile(std::filesystem::path file) { fFile = std::move(file); }

private:
    std::filesystem::path fFile = spoolerErrorLogPath();
    std::vector<std::string> fLines;
    size_t fRecordsRead = 0;
};

// The thumbnail a job file carries (its file preview); none when the file, its preview or the
// picture is missing.
vorn::tOwnedOffscreen getThumbnailResourceFromFile(const std::filesystem::path& job);

// The window hears the job loop's progress: the phase's text under the page ('prog'), the page as
// drawn so far ('imag') and the image being drawn ('imgn'), each put on the screen at once, as
// the loop's step holds the event thread.
class TBackgroundPrintWindow : public TWindow, private MJobProgress {
public:
    ~TBackgroundPrintWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    bool DoIdle(IdlePhase phase) override;
    void Close() override;

    // Shows the application's state now.
    void Refresh();
    // Shows a reduced copy of the page being printed in 'imag'; null empties it.
    void ShowPage(GWorldPtr page);
    // Deletes the selected job with its side file and image copies and takes it out of the list;
    // nothing without a selection. A job that cannot be deleted is said and keeps its row.
    void RemoveSelectedJob();
    // 'vorn': asks the photo station at its socket to come to the front; said when it cannot.
    void BringStationToFront();
    // The window became the active one: new jobs in the jobs folder are listed now, unless the
    // loop is in the middle of a step (which scans itself).
    void LookForNewJobs();

    // The folder the proxy icon stands for: the jobs folder (the spool folder before the loop
    // has its folders).
    std::filesystem::path ProxyFolder() const;
    // Opens the proxy's path menu under its icon: the folder, then each folder above it.
    void ShowPathMenu();
    // The path menu's item was chosen: its folder opens in the file manager.
    void OpenPathMenuItem(short item);
    // The program came to the front or went to the background.
    void ApplicationActive(bool active);
    bool HidesInBackground() const { return fHideInBackground; }

private:
    void ProgressText(std::string_view text) override;
    void ProgressPicture(GWorldPtr page) override;
    void PrintingImage(std::string_view name) override;
    // The printer, template and package of the job being worked; blank for none.
    void ShowJobHeader(const tJobFileHeader* header);
    // The logo picture and the notice texts of the logo area.
    void DrawOrlendaxLogo();

    TJobsListView* fJobs = nullptr;
    std::unique_ptr<QObject> fDoubleClickFilter;
    std::unique_ptr<QObject> fActivationWatch;
    std::unique_ptr<QObject> fApplicationWatch;
    bool fHideInBackground = false;
    bool fMinimisedInBackground = false;
    bool fIgnoreNextStart = false;
    bool fInIdle = false;
};

// The start button's title for the loop's state: "Pause" while it runs, "Start…" before its
// first start, "Resume…" after a pause.
std::string startButtonTitle(bool running, bool neverStarted);

// The command of the folder popup's item; 0 for an item that does nothing.
long folderPopupCommand(short item);

// Loads the spooler's menu bar and opens the window over the application, clear of the areas
// given (the controls and questions of the station that started it), or, with `behindWithoutRoom`
// where nothing is clear of them, behind every window; null when its view resource cannot be made.
std::unique_ptr<TWindow> openSpoolerWindow(const std::vector<tGlobalRect>& keepClearOf = {},
                                           bool behindWithoutRoom = false);
