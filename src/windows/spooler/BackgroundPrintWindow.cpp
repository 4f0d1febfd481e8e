/*
 * Runs the spooler's window by copying the application's state into its views, found by
 * four-character identifiers. Refresh is the centre: idle time, clicks and activation lead to it,
 * and it reads the application, the job loop and the job list afresh, changing labels and controls
 * where they differ. Button and popup hits travel the other way, through DoEvent, mostly as menu
 * commands to the application. While a job prints, the loop calls the progress methods directly,
 * and these paint at once. DoPostCreate hooks the window into the application, the loop and Qt,
 * and the destructor undoes the first two. openSpoolerWindow builds, shows and places it.
 */
#include "windows/spooler/BackgroundPrintWindow.h"

#include "imaging/Offscreen.h"
#include "layout/files/TemplatePictures.h"
#include "platform/framework/Application.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Controls.h"
#include "windows/framework/DisplayFocus.h"
#include "windows/framework/Icons.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowStacking.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Version.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "sittings/CompanionMessages.h"
#include "spooler/app/SpoolerApplication.h"
#include "spooler/app/JobRemoval.h"
#include "spooler/app/SpoolerFolderOpening.h"
#include "spooler/settings/BackgroundPrintingPrefs.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QTimer>
#include <QObject>
#include <QPixmap>
#include <QScopeGuard>
#include <QSize>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <fstream>
#include <functional>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// These identifiers do two jobs: the window looks its views up by them, and DoEvent compares them
// with the identifier of the view an event came from. A changed one has to match the view
// resource.
constexpr OSType kStatusText = fourCC("stat");
constexpr OSType kCurrentJobText = fourCC("crjb");
constexpr OSType kFolderText = fourCC("fold");
constexpr OSType kPrinterText = fourCC("prnt");
constexpr OSType kTemplateText = fourCC("tmpn");
constexpr OSType kPackageText = fourCC("pkgn");
// The printer names, entry n naming printer type n.
constexpr short kPrinterNamesListID = 4002;
constexpr OSType kVersionText = fourCC("vers");
constexpr OSType kNoticeText = fourCC("cprt");
constexpr OSType kLogo = fourCC("logo");
constexpr OSType kProxyIcon = fourCC("prxy");
constexpr short kFolderIconID = 130;
constexpr OSType kJobsList = fourCC("jobs");
constexpr OSType kThumbnail = fourCC("pict");
constexpr OSType kPagePreview = fourCC("imag");
constexpr OSType kProgressText = fourCC("prog");
constexpr OSType kImageText = fourCC("imgn");
// The longest side of the page kept for the preview: enough for the view on a large screen.
constexpr int kPagePreviewSide = 800;
constexpr OSType kErrorList = fourCC("errs");
constexpr OSType kBusy = fourCC("busy");
constexpr OSType kStartButton = fourCC("strt");
constexpr OSType kPreferencesButton = fourCC("setg");
constexpr OSType kExitButton = fourCC("exit");
constexpr OSType kEmptyButton = fourCC("file");
constexpr OSType kRemoveButton = fourCC("rmve");
constexpr OSType kAboutButton = fourCC("bout");
constexpr OSType kStationButton = fourCC("vorn");
constexpr OSType kFolderPopup = fourCC("pop1");
// The small type of the logo area's texts.
constexpr int kNoticePointSize = 9;
// Four times a second, as the loop rests between jobs.
constexpr UInt32 kRefreshTicks = 15;
constexpr short kListRowHeight = 20;

// A list's one column takes the list's width, so that long job names and errors show whole.
void stretchColumn(TGridView* list) {
    // With a single column the last section is the whole list, so stretching it is enough.
    if (list && list->GetTable())
        list->GetTable()->horizontalHeader()->setStretchLastSection(true);
}

// Null when there is no application or it is of another class, so callers test the result before
// using it.
TSpoolerApplication* spoolerApplication() { return dynamic_cast<TSpoolerApplication*>(gApplication); }

// Null as long as the application has no job loop. The window asks again at each use and keeps no
// pointer of its own.
TPrintJobTaskManager* taskManager() {
    TSpoolerApplication* application = spoolerApplication();
    CSpoolerJobLoop* loop = application ? application->JobLoop() : nullptr;
    return loop ? &loop->Manager() : nullptr;
}

// The list belongs to the loop's scanner and changes as jobs come and go, so a row number is good
// just for the moment it is read.
TSortedFileList* jobList() {
    TPrintJobTaskManager* manager = taskManager();
    return manager ? &manager->Scanner().JobList() : nullptr;
}

// An equal text is left alone, since Refresh comes through here several times a second and would
// otherwise set unchanged labels again. A window without the view is passed over.
void setText(TView& window, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(window, identifier); label && label->GetText() != text)
        label->SetText(text);
}

void enable(TView& window, OSType identifier, bool enabled) {
    if (auto* control = findSubViewAs<TControl>(window, identifier); control && control->IsEnabled() != enabled)
        control->SetEnabled(enabled);
}

// Puts the view on the screen now: the loop's step that changed it holds the event thread.
void paintNow(TView* view) {
    // QWidget::repaint paints before it returns, whereas update would wait for the event loop,
    // which does not turn during the step.
    if (QWidget* widget = view ? widgetOf(*view) : nullptr; widget && widget->isVisible())
        widget->repaint();
}

// Zero is folderPopupCommand's answer for an item without a command, and it stops here.
void menuChoice(long command) {
    if (gApplication && command != 0)
        gApplication->MenuChoice(command);
}

// The second click of a double click on the start button is not a click of its own: it tells the
// window, which ignores the button's next event.
class CDoubleClickFilter final : public QObject {
public:
    explicit CDoubleClickFilter(bool& ignoreNext) : fIgnoreNext(ignoreNext) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Whether the second press comes as a press and a double click or as the double click
        // alone, the release after the double click is the one ignored.
        if (event->type() == QEvent::MouseButtonPress)
            fIgnoreNext = false;
        else if (event->type() == QEvent::MouseButtonDblClick)
            fIgnoreNext = true;
        // The base class answers false, so the button still receives the event; the filter just
        // takes note of it.
        return QObject::eventFilter(watched, event);
    }

private:
    // Refers to the window's fIgnoreNextStart, which DoEvent reads and clears. The window owns the
    // filter, so the flag is there as long as events are watched.
    bool& fIgnoreNext;
};

// Calls back when the watched window becomes the active one.
class CActivationWatch final : public QObject {
public:
    explicit CActivationWatch(std::function<void()> activated) : fActivated(std::move(activated)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            fActivated();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fActivated;
};

} // namespace

// A running loop wins over neverStarted. The escaped bytes are the ellipsis in UTF-8.
std::string startButtonTitle(bool running, bool neverStarted) {
    if (running)
        return "&Pause";
    return neverStarted ? "&Start\xE2\x80\xA6" : "&Resume\xE2\x80\xA6";
}

long folderPopupCommand(short item) {
    // Items 1 and 2 are the popup's title and a separator.
    constexpr std::array<long, 6> kCommands = {kCmdEmptyAll,          kCmdEmptyJobs,   kCmdEmptyUnknownJobs,
                                               kCmdEmptyFinishedJobs, kCmdEmptyImages, kCmdEmptyGroupPhotos};
    // Item 3 gives entry 0, kCmdEmptyAll, and item 8 gives entry 5, kCmdEmptyGroupPhotos; items 2
    // and 9 fall outside and give 0. The order of the table must follow the order of the popup's
    // items.
    return item >= 3 && item < 3 + short(kCommands.size()) ? kCommands[size_t(item - 3)] : 0;
}

// The preview picture is released here as soon as it has been turned into an offscreen; the caller
// owns just the offscreen, which is empty when the job has no preview.
vorn::tOwnedOffscreen getThumbnailResourceFromFile(const fs::path& job) {
    PicHandle preview = readFilePreview(job);
    if (!preview)
        return {};
    vorn::tOwnedOffscreen offscreen(PicHandleToOffscreen(preview));
    KillPicture(preview);
    return offscreen;
}

// A copy of the page no larger than the preview needs, proportions kept; none when it cannot be
// made.
vorn::tOwnedOffscreen reducedCopy(GWorldPtr page) {
    const Rect bounds = portBounds(page);
    const QSize size(bounds.right - bounds.left, bounds.bottom - bounds.top);
    if (size.isEmpty())
        return {};
    // scaled alone would also enlarge, so boundedTo holds the result to the page's own size. A
    // page of 2400 by 1600 becomes 800 by 533; one of 600 by 400 is first scaled to 800 by 533 and
    // then bounded back to 600 by 400.
    const QSize reduced = size.scaled(QSize(kPagePreviewSide, kPagePreviewSide), Qt::KeepAspectRatio).boundedTo(size);
    // A Rect takes top, left, bottom, right, hence height before width. The minimum of 1 matters
    // for very thin pages: 8000 by 5 scales to 800 by 0, which would leave nothing to draw into.
    const Rect target{0, 0, short(std::max(1, reduced.height())), short(std::max(1, reduced.width()))};
    vorn::tOwnedOffscreen copy(myNewGWorld(&target));
    // A copy that failed halfway is dropped, so that the preview shows empty and not a half-drawn
    // page.
    if (copy && !copyGWorldToGWorld(page, copy.get(), &bounds, &target))
        copy.reset();
    return copy;
}

// The job list.

fs::path TJobsListView::JobOfRow(short row) const {
    // Rows count from 1 and entries from 0. Row 0, which stands for no selection, gives an empty
    // path, as does a row the list has lost since it was drawn.
    const TSortedFileList* list = jobList();
    if (!list || row < 1 || size_t(row) > list->Size())
        return {};
    return list->Entries()[size_t(row - 1)].file;
}

std::string TJobsListView::GetItemText(short row) const { return JobOfRow(row).filename().string(); }

// The base class goes first, because it settles the selection that GetSelectedItem then reports.
// The job is remembered by its path, not its row, so that UpdateJobsList can find it again after
// the rows have moved. The closing Refresh also brings the remove button in line with the new
// selection.
void TJobsListView::DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) {
    TTextListView::DoCellClick(cell, clickCount, modifiers);
    const short row = GetSelectedItem();
    fSelectedJob = JobOfRow(row);
    ShowPict(row);
    if (auto* window = dynamic_cast<TBackgroundPrintWindow*>(GetWindow()))
        window->Refresh();
}

void TJobsListView::ShowPict(short row) {
    TView* window = GetWindow();
    auto* preview = window ? findSubViewAs<TPrintPreview>(*window, kThumbnail) : nullptr;
    if (!preview)
        return;
    const fs::path job = JobOfRow(row);
    vorn::tOwnedOffscreen thumbnail = job.empty() ? vorn::tOwnedOffscreen{} : getThumbnailResourceFromFile(job);
    if (thumbnail)
        preview->SetOffscreen(std::move(thumbnail));
    else
        preview->DisposeOffscreen();
    preview->Invalidate();
}

// First the number of rows is matched to the list, then the remembered job is looked up by path
// and selected where it now stands, and last the cells are redrawn. The rows hold no names
// themselves; GetItemText reads them from the list.
void TJobsListView::UpdateJobsList() {
    const TSortedFileList* list = jobList();
    // Row numbers are shorts, so the count is capped below 32767 before the cast.
    const short rows = list ? short(std::min<size_t>(list->Size(), 32000)) : 0;
    // Surplus rows go from the end: with 5 rows and 3 jobs, 2 rows are deleted starting at row 4.
    // It does not matter which rows go, as the names are read anew.
    if (rows < GetNumberOfRows())
        DelRowAt(short(rows + 1), short(GetNumberOfRows() - rows));
    else if (rows > GetNumberOfRows())
        InsRowLast(short(rows - GetNumberOfRows()), kListRowHeight);
    short selected = 0;
    for (short row = 1; row <= rows && !fSelectedJob.empty(); ++row)
        if (list->Entries()[size_t(row - 1)].file == fSelectedJob)
            selected = row;
    // Reached when the remembered job has left the list, or when none is remembered. The inner
    // test keeps an already empty selection from clearing the thumbnail again at each refresh.
    if (selected == 0) {
        if (!fSelectedJob.empty() || GetSelectedItem() != 0) {
            fSelectedJob.clear();
            ClearSelection();
            ShowPict(0);
        }
    } else if (GetSelectedItem() != selected) {
        // The job has moved, for example from row 3 to row 2 after the first one was taken, and
        // the selection follows it. The thumbnail stays, since it is still the same job's.
        SelectItem(selected);
    }
    // Needed even when the count is unchanged: one job taken and one added leave as many rows with
    // other names.
    RefreshCells();
}

// The error list.

void TErrorListView::DoPostCreate() {
    TTextListView::DoPostCreate();
    if (QTableView* table = GetTable()) {
        // A line longer than the list is wide wraps onto more text lines of its row.
        table->setWordWrap(true);
        // Without this a text that does not fit would be cut short with an ellipsis.
        table->setTextElideMode(Qt::ElideNone);
        // The row heights follow the wrapped text, so the height passed to InsRowLast does not
        // decide them.
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    UpdateList();
}

// Reads on from where the last call stopped: fRecordsRead goes in as the number of records to pass
// over and grows by the number just read. Records are counted apart from the lines, so
// fLines.size() cannot stand in for it.
void TErrorListView::UpdateList() {
    tSpoolerErrorLines read = readSpoolerErrors(fFile, fRecordsRead);
    fRecordsRead += read.records;
    for (std::string& line : read.lines)
        fLines.push_back(std::move(line));
    const short rows = short(std::min<size_t>(fLines.size(), 32000));
    if (rows > GetNumberOfRows())
        InsRowLast(short(rows - GetNumberOfRows()), kListRowHeight);
    RefreshCells();
}

std::string TErrorListView::GetItemText(short row) const {
    return row >= 1 && size_t(row) <= fLines.size() ? fLines[size_t(row - 1)] : std::string();
}

// The window.

TBackgroundPrintWindow::~TBackgroundPrintWindow() {
    // The loop and the application were handed this window in DoPostCreate. Both must let go of it
    // here, or the next progress report or idle call would reach a destroyed window.
    if (TPrintJobTaskManager* manager = taskManager())
        manager->SetProgress(nullptr);
    if (gApplication)
        gApplication->InstallCohandler(this, false);
}

void TBackgroundPrintWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    fJobs = findSubViewAs<TJobsListView>(*this, kJobsList);
    // Rows the view resource may have brought are removed, so that row n stands for entry n - 1 of
    // the job list from the start.
    if (fJobs)
        fJobs->DelAllRows();
    stretchColumn(fJobs);
    stretchColumn(findSubViewAs<TErrorListView>(*this, kErrorList));
    SetIdleFreq(kRefreshTicks);
    DrawOrlendaxLogo();
    if (auto* proxy = findSubViewAs<TButton>(*this, kProxyIcon))
        if (auto* button = widgetOf<QToolButton>(*proxy))
            button->setIcon(QIcon(QPixmap::fromImage(iconResource(kFolderIconID))));
    // The path popup is not meant to be seen in the window; ShowPathMenu fills it and opens it as
    // a menu under the proxy icon.
    if (TView* path = FindSubView(kPathPopupID); path && widgetOf(*path))
        widgetOf(*path)->hide();
    if (QWidget* widget = widgetOf(*this))
        widget->setWindowFilePath(QString::fromStdString(ProxyFolder().string()));
    if (auto* start = findSubViewAs<TButton>(*this, kStartButton); start && widgetOf(*start)) {
        fDoubleClickFilter = std::make_unique<CDoubleClickFilter>(fIgnoreNextStart);
        widgetOf(*start)->installEventFilter(fDoubleClickFilter.get());
    }
    if (QWidget* widget = widgetOf(*this)) {
        fActivationWatch = std::make_unique<CActivationWatch>([this] { LookForNewJobs(); });
        widget->installEventFilter(fActivationWatch.get());
    }
    fHideInBackground = getMyPrintServerPrefs()->hideInBackground != 0;
    // Any state other than active counts as background. fApplicationWatch is the connection's
    // context object: when the window destroys it, Qt drops the connection, so the lambda cannot
    // run with a dead window.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        fApplicationWatch = std::make_unique<QObject>();
        QObject::connect(application, &QGuiApplication::applicationStateChanged, fApplicationWatch.get(),
                         [this](Qt::ApplicationState state) { ApplicationActive(state == Qt::ApplicationActive); });
    }
    // As a cohandler the window gets idle time, at the rate set above, which is what keeps DoIdle
    // and so Refresh going.
    if (gApplication)
        gApplication->InstallCohandler(this, true);
    if (TPrintJobTaskManager* manager = taskManager())
        manager->SetProgress(this);
    Refresh();
}

// Safe to call at any moment and as often as wanted: it takes nothing from its arguments or from
// the last call, and does nothing without a spooler application.
void TBackgroundPrintWindow::Refresh() {
    TSpoolerApplication* application = spoolerApplication();
    if (!application)
        return;
    const TSpoolerCommands& commands = application->Commands();
    setText(*this, kStatusText, commands.Status());
    setText(*this, kFolderText, application->Session().spoolFolder.string());
    std::string current;
    const tJobFileHeader* header = nullptr;
    // The header is borrowed from the manager and used within this call alone. Without a current
    // job both stay empty, which blanks the labels of the job before.
    if (CSpoolerJobLoop* loop = application->JobLoop(); loop && loop->Manager().HasCurrentJob()) {
        current = loop->Manager().Scanner().JobList().CurrentFile();
        header = loop->Manager().CurrentJobHeader();
    }
    setText(*this, kCurrentJobText, current);
    ShowJobHeader(header);
    if (fJobs)
        fJobs->UpdateJobsList();
    // What the loop put into the error list since.
    if (auto* errors = findSubViewAs<TErrorListView>(*this, kErrorList))
        errors->UpdateList();
    const bool running = commands.IsBackgroundPrintingEnabled();
    // Start and Stop are called just on a change, so a turning indicator is not started again at
    // each refresh.
    if (auto* busy = findSubViewAs<TChasingArrows>(*this, kBusy); busy && busy->IsRunning() != running)
        running ? busy->Start() : busy->Stop();
    // Whether the loop was ever started is read from the status text, compared by its characters;
    // startButtonTitle then chooses between Start and Resume.
    if (auto* start = findSubViewAs<TButton>(*this, kStartButton))
        start->SetTitle(startButtonTitle(running, commands.Status() == std::string_view(kNeverStartedStatus)));
    enable(*this, kStartButton, commands.IsCommandEnabled(kCmdStartPause));
    enable(*this, kPreferencesButton, commands.IsCommandEnabled(kCmdSpoolerSettings));
    enable(*this, kExitButton, commands.IsCommandEnabled(kCmdSpoolerQuit));
    enable(*this, kEmptyButton, commands.IsCommandEnabled(kCmdEmptyAll));
    // The popup shares the button's rule: kCmdEmptyAll decides for all of its items together.
    enable(*this, kFolderPopup, commands.IsCommandEnabled(kCmdEmptyAll));
    // Has to come after UpdateJobsList, which may have cleared the selection because the job was
    // taken.
    enable(*this, kRemoveButton, fJobs && fJobs->GetSelectedItem() > 0);
}

// The view keeps its own reduced copy and does not hold on to the caller's page. A null page and a
// copy that could not be made both end in an empty view.
void TBackgroundPrintWindow::ShowPage(GWorldPtr page) {
    auto* preview = findSubViewAs<TPrintPreview>(*this, kPagePreview);
    if (!preview)
        return;
    if (vorn::tOwnedOffscreen copy = page ? reducedCopy(page) : vorn::tOwnedOffscreen{})
        preview->SetOffscreen(std::move(copy));
    else
        preview->DisposeOffscreen();
    preview->Invalidate();
}

void TBackgroundPrintWindow::ProgressText(std::string_view text) {
    setText(*this, kProgressText, std::string(text));
    paintNow(FindSubView(kProgressText));
}

void TBackgroundPrintWindow::ProgressPicture(GWorldPtr page) {
    ShowPage(page);
    paintNow(FindSubView(kPagePreview));
}

void TBackgroundPrintWindow::PrintingImage(std::string_view name) {
    setText(*this, kImageText, std::string(name));
    paintNow(FindSubView(kImageText));
}

void TBackgroundPrintWindow::ShowJobHeader(const tJobFileHeader* header) {
    std::string printer;
    if (header) {
        Str255 name;
        GetIndString(name, kPrinterNamesListID, header->printerType);
        printer = name.toUtf8();
    }
    setText(*this, kPrinterText, printer);
    setText(*this, kTemplateText, header ? header->canvasName.toUtf8() : std::string());
    setText(*this, kPackageText, header ? header->packageName.toUtf8() : std::string());
}

// Works from the job's path, taken before any message is posed. Idle time can run during a message
// and move the rows, so the row number is not used again after that.
void TBackgroundPrintWindow::RemoveSelectedJob() {
    if (!fJobs || fJobs->GetNumberOfRows() == 0)
        return;
    const short row = fJobs->GetSelectedItem();
    const fs::path job = fJobs->JobOfRow(row);
    TSortedFileList* list = jobList();
    if (row < 1 || job.empty() || !list)
        return;
    TPrintJobTaskManager* manager = taskManager();
    const tJobRemoval removal = removeWaitingJob(job, manager ? manager->Folders().images : fs::path());
    // A failure text and the removed flag are independent: a job can be gone and still leave
    // something to report. The message comes first, then the flag alone decides whether the row
    // goes.
    if (!removal.failure.empty())
        DisplayFailureMessage(removal.failure);
    if (!removal.removed)
        return;
    list->Remove(job);
    fJobs->ClearSelection();
    // fSelectedJob still names the deleted job here; UpdateJobsList no longer finds it in the list
    // and forgets it.
    fJobs->UpdateJobsList();
    fJobs->ShowPict(0);
}

void TBackgroundPrintWindow::BringStationToFront() {
    // The call answers with the reason for a refusal, and an empty text means it worked.
    if (const std::string refusal = myBringPhotoStationToFront(); !refusal.empty())
        DisplayFailureMessage(refusal);
}

// Sorts events by the identifier of their source: the two popups first, then the buttons, and the
// rest goes to the base class. Cases that break end in the Refresh at the bottom, so the effect of
// the command shows at once; cases that return have nothing to show or, like Close, refresh
// themselves.
void TBackgroundPrintWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType from = view ? view->GetIdentifier() : 0;
    if (eventNumber == mPopupHit && from == kFolderPopup) {
        // The cast is unchecked and rests on the identifier, so the view with kFolderPopup has to
        // be a TPopup. The same holds for the path popup below.
        menuChoice(folderPopupCommand(static_cast<const TPopup*>(view)->GetChosenItem()));
        Refresh();
        return;
    }
    if (eventNumber == mPopupHit && from == kPathPopupID) {
        OpenPathMenuItem(static_cast<const TPopup*>(view)->GetChosenItem());
        return;
    }
    if (eventNumber != mButtonHit || from == 0) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    switch (from) {
    case kStartButton:
        // The flag is read and cleared in one go, so at most one hit is dropped. In a double click
        // the first hit starts the loop, the filter then sets the flag, and the second hit ends
        // here; otherwise it would pause the loop again.
        if (std::exchange(fIgnoreNextStart, false))
            return;
        menuChoice(kCmdStartPause);
        break;
    case kPreferencesButton:
        menuChoice(kCmdSpoolerSettings);
        break;
    case kEmptyButton:
        menuChoice(kCmdEmptyAll);
        break;
    case kAboutButton:
        menuChoice(kCmdSpoolerAbout);
        break;
    case kProxyIcon:
        ShowPathMenu();
        return;
    case kRemoveButton:
        RemoveSelectedJob();
        break;
    case kStationButton:
        BringStationToFront();
        return;
    case kExitButton:
        Close();
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    Refresh();
}

bool TBackgroundPrintWindow::DoIdle(IdlePhase phase) {
    if (fInIdle) {
        writeToLogFile("The spooler window's idle work was called inside itself; the inner call was skipped.");
        return false;
    }
    // Made after the check above, so that a skipped inner call does not clear the flag of the
    // outer one still at work. The guard clears it on each way out, exceptions included.
    const auto leave = qScopeGuard([this] { fInIdle = false; });
    fInIdle = true;
    if (phase == idleContinue)
        Refresh();
    return false;
}

void TBackgroundPrintWindow::LookForNewJobs() {
    // Read before the busy test, so a changed setting is taken up even while the loop is in a
    // step.
    fHideInBackground = getMyPrintServerPrefs()->hideInBackground != 0;
    TPrintJobTaskManager* manager = taskManager();
    if (!manager || manager->IsBusyWithTask())
        return;
    manager->Scanner().FindNewJobFiles();
    Refresh();
}

void TBackgroundPrintWindow::DrawOrlendaxLogo() {
    if (auto* logo = findSubViewAs<TPictureView>(*this, kLogo))
        logo->SetPicture(iconResource(kSpoolerLogoID));
    for (const OSType identifier : {kNoticeText, kVersionText})
        if (auto* label = findSubViewAs<TStaticText>(*this, identifier); label && widgetOf(*label)) {
            // The label's own font is copied and just its size changed, so family and style stay.
            QFont font = widgetOf(*label)->font();
            font.setPointSize(kNoticePointSize);
            widgetOf(*label)->setFont(font);
        }
    setText(*this, kVersionText, std::string("Ver: ") + vornVersionString());
}

fs::path TBackgroundPrintWindow::ProxyFolder() const {
    const TSpoolerApplication* application = spoolerApplication();
    if (!application)
        return {};
    const tSpoolerSession& session = application->Session();
    return session.folders.jobs.empty() ? session.spoolFolder : session.folders.jobs;
}

void TBackgroundPrintWindow::ShowPathMenu() {
    auto* path = findSubViewAs<TPopup>(*this, kPathPopupID);
    TView* proxy = FindSubView(kProxyIcon);
    const fs::path folder = ProxyFolder();
    if (!path || folder.empty())
        return;
    // The items are built anew at each opening, as the jobs folder can replace the spool folder
    // once the loop has its folders.
    setPopupItems(*path, pathMenuItems(folder));
    path->SetChosenItem(1);
    // The menu opens at the lower left corner of the icon, or of the window when there is no icon.
    QWidget* below = proxy ? widgetOf(*proxy) : widgetOf(*this);
    popUpMenu(*path, below ? below->mapToGlobal(QPoint(0, below->height())) : QPoint());
}

void TBackgroundPrintWindow::OpenPathMenuItem(short item) {
    // The item number is resolved against the proxy folder as it is now, so it relies on
    // ProxyFolder answering as it did when the menu was filled.
    const fs::path folder = pathMenuFolder(ProxyFolder(), item);
    // An item without a folder and a folder that opened both end here; what remains is a failed
    // opening, which goes to the log.
    if (folder.empty() || openSpoolFolder(folder))
        return;
    writeToLogFile(("The folder \"" + folder.string() + "\" could not be shown in the file manager.").c_str());
}

// fMinimisedInBackground marks a window minimised here, so that coming to the front does not
// restore one the operator minimised. The flag is cleared on activation even if the window has
// been restored by then, since the exchange runs before isMinimized is asked.
void TBackgroundPrintWindow::ApplicationActive(bool active) {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    if (!active && fHideInBackground && widget->isVisible() && !widget->isMinimized()) {
        widget->showMinimized();
        fMinimisedInBackground = true;
    } else if (active && std::exchange(fMinimisedInBackground, false) && widget->isMinimized()) {
        widget->showNormal();
    }
}

// With a spooler application the window does not close itself but asks for the program to quit,
// which may be refused; the Refresh then shows the state that resulted.
void TBackgroundPrintWindow::Close() {
    if (TSpoolerApplication* application = spoolerApplication())
        application->RequestQuit();
    else
        TWindow::Close();
    Refresh();
}

std::unique_ptr<TWindow> openSpoolerWindow(const std::vector<tGlobalRect>& keepClearOf, bool behindWithoutRoom) {
    LoadMenuBar(kSpoolerMenuBarID);
    std::unique_ptr<TWindow> window = NewTemplateWindow(kBackgroundPrintWindowViewID);
    if (!window)
        return window;
    // Started by the station on its own (for a print), it leaves the keys with the station the
    // operator works in: a window behind the station's that took them would swallow every key.
    if (behindWithoutRoom)
        showLeavingTheKeys(*window);
    else
        window->Show(true);
    // Shown, it has its size; without a window manager it would stay along the display's top,
    // over the station's bar and its question.
    if (QWidget* top = widgetOf(*window); top && !keepClearOf.empty()) {
        // The placing is tried in either case. Just when it finds no room and behindWithoutRoom is
        // set does the window go to the back; without that flag it stays in front.
        if (!placeClearOfAreas(*top, keepClearOf) && behindWithoutRoom)
            sendWindowToBack(*top);
        // A question the station asked since it started the spooler is not among the areas, and
        // the window mapped last stands over it: the station brings its questions up again once
        // the window is there.
        waitForTheDisplay();
        // The zero timer puts the message off until the event loop turns again, after this
        // function has handed the window to its caller.
        QTimer::singleShot(0, qApp, [] { myTellStationSpoolerShown(); });
    }
    return window;
}
