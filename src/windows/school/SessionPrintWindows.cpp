/*
 * Runs a sales session's print queue on screen, from collecting package prints to releasing the
 * order. Each queue window owns a queue; its grid finds the window through the handler chain and
 * reads cells straight from that queue, so changes show only after a refresh. Sending writes the
 * order file, starts the point-of-sale program and opens the wait window, which calls back into
 * the queue window once a reply can be released. Image numbers go stale when the sitting's list
 * changes, so they are followed before items are added, sent or released. Work that must outlast
 * the current event is posted as window commands.
 */
#include "windows/school/SessionPrintWindows.h"

#include "platform/framework/KeyEvents.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/SmallWindows.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "platform/files/FileSpecs.h"
#include "review/ThumbnailPictures.h"
#include "windows/printing/NumberEntryWindow.h"
#include "school/PointOfSaleOrder.h"
#include "school/SessionRelease.h"
#include "sittings/CompanionMessages.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CompanionPrograms.h"
#include "sittings/HeldPicture.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace {

constexpr OSType kGrid = fourCC("queu");
constexpr OSType kTotal = fourCC("pric");
constexpr OSType kStatus = fourCC("stat");
constexpr short kColumnCount = 6;
// Both width tables follow the order of the column titles set in DoPostCreate and must keep
// kColumnCount entries, since the column loop reads that many.
constexpr short kQueueWidths[kColumnCount] = {40, 24, 150, 40, 130, 60};
constexpr short kBigWidths[kColumnCount] = {64, 36, 220, 50, 190, 86};
// Limit in both directions: quantities from -999 to 999 can be entered, which also fits the SInt16
// the queue stores.
constexpr long kMostQuantity = 999;
// Posted to the queue window: its wait window has closed and can go.
constexpr long cFreeWaitWindow = 1406;
// Posted to the queue window: the sitting's list has changed; the items follow their pictures.
constexpr long cFollowPictures = 1404;
// Delay for a follow that came too early, so that it does not return at once while files are still
// being gathered.
constexpr unsigned long kFollowAgainTicks = 30;

// Gives 0 for a null source or one that is not a view; the event switches then fall to their
// default case.
OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

// Turns 1-based grid rows into 0-based queue indexes, so grid row 3 becomes index 2. Rows below 1
// are dropped, because subtracting from them would wrap to a huge unsigned index.
std::vector<std::size_t> selectedRows(const TGridView& grid) {
    std::vector<std::size_t> rows;
    for (const tGridCell& cell : grid.SelectedCells())
        if (cell.row > 0)
            rows.push_back(std::size_t(cell.row - 1));
    return rows;
}

// Ownership passes to the typed pointer only after the cast has succeeded. When the resource gives
// another class, the window is destroyed with its first owner and the caller gets null.
template <class Window> std::unique_ptr<Window> makeWindow(short viewID) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(viewID);
    auto* window = dynamic_cast<Window*>(made.get());
    if (!window)
        return nullptr;
    made.release();
    return std::unique_ptr<Window>(window);
}

} // namespace

// --- Grids ---

const short* TSessionPrintGridView::ColumnWidths() const { return kQueueWidths; }

const short* TBigSessionGridView::ColumnWidths() const { return kBigWidths; }

// Builds the columns in code, after clearing the rows. ColumnWidths is virtual, so the enlarged
// grid runs this same code with its wider table.
void TSessionPrintGridView::DoPostCreate() {
    TGridView::DoPostCreate();
    DelAllRows();
    const short* widths = ColumnWidths();
    for (short column = 0; column < kColumnCount; ++column)
        InsColLast(1, widths[column]);
    SetColumnTitles({"", "#", "Image", "Qty", "Package", "Price"});
    SetColumnFlushRight(short(tQueueColumn::quantity), true);
    SetColumnFlushRight(short(tQueueColumn::price), true);
}

// Climbs from the grid to the nearest queue window. The enlarged window is found too, as it
// derives from TSessionPrintWindow, so each grid shows the queue of the window it stands in.
TSessionPrintWindow* TSessionPrintGridView::Window() const {
    for (TEventHandler* handler = GetNextHandler(); handler; handler = handler->GetNextHandler())
        if (auto* window = dynamic_cast<TSessionPrintWindow*>(handler))
            return window;
    return nullptr;
}

std::string TSessionPrintGridView::GetText(short row, short column) const {
    const TSessionPrintWindow* window = Window();
    if (!window || row < 1)
        return {};
    // Grid row 1 is queue item 0, and the column number is taken directly as a tQueueColumn, so
    // the order of that enumeration and of the titles must agree.
    return window->Queue().CellText(std::size_t(row - 1), tQueueColumn(column), currentSittingImages(),
                                    window->ShowsStoredTexts());
}

// Paints the thumbnail column only and returns false for the others before touching the painter.
// Once the column matches, the answer is true even when no picture can be found, leaving the cell
// blank.
bool TSessionPrintGridView::DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const {
    if (cell.column != short(tQueueColumn::thumbnail))
        return false;
    // The highlight comes before the lookups, so a selected row shows as selected even without a
    // picture, and around the edges of one that does not fill the cell.
    if (selected)
        painter.fillRect(area, GetTable()->palette().brush(QPalette::Highlight));
    const TSessionPrintWindow* window = Window();
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (!window || !handler || cell.row < 1 || std::size_t(cell.row) > window->Queue().Count())
        return true;
    const long image = pictureNumberOf(window->Queue().Items()[std::size_t(cell.row - 1)], currentSittingImages());
    const TImageFileObject* object = image > 0 ? handler->GetImage(image) : nullptr;
    std::filesystem::path file;
    const FSSpec spec = object ? object->GetFileSpec() : FSSpec{};
    if (!object || pathFromFSSpec(&spec, &file) != noErr)
        return true;
    // The image's thumbnail as the review strip reads it (its cache file kept beside the strip's).
    const float rotation = object->IsStaticImage() ? 0 : object->GetRotation();
    // Two pixels are kept free on each side: a 40 by 32 cell leaves 36 by 28. Point takes the
    // height first, and the key then ends in "36x28", so another size, rotation or file gets its
    // own cache entry.
    const QRect room = area.adjusted(2, 2, -2, -2);
    const Point fits{SInt16(std::max(1, room.height())), SInt16(std::max(1, room.width()))};
    const std::string key = file.string() + '\n' + std::to_string(rotation) + '\n' + std::to_string(fits.h) + 'x' +
                            std::to_string(fits.v);
    auto kept = fThumbnails.find(key);
    if (kept == fThumbnails.end()) {
        // A file that cannot be read is remembered too: it is not read again on every repaint.
        const vorn::tOwnedOffscreen read = loadThumbnailPicture(file, rotation, fits, thumbnailCacheFolder());
        // The deep copy lets the cached image outlive the offscreen, which is released at the end
        // of this block.
        kept = fThumbnails.emplace(key, read ? offscreenToImage(read.get()).copy() : QImage()).first;
    }
    const QImage& thumbnail = kept->second;
    if (thumbnail.isNull())
        return true;
    // Fits the picture into the room without distortion and centers it: a 56 by 28 thumbnail in 36
    // by 28 is drawn 36 by 18.
    QSize size = thumbnail.size();
    size.scale(room.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, thumbnail);
    return true;
}

// --- The queue window ---

// Posts one follow when the sitting's list has changed and settled: not for each image of a
// folder being read (a picture not read yet is not lost), but once the reading ends.
class TSessionPrintWindow::CSittingWatch : public MDependent_AC {
public:
    explicit CSittingWatch(TSessionPrintWindow& window) : fWindow(window) {}
    // The posted follow has come: the next change posts again.
    void Arrived() { fPosted = false; }
    // Between the start and either end of a reading, other changes are ignored; the end itself
    // then posts. A folder of 200 images thus causes one follow. While one is still posted, later
    // changes add no second one, because that follow will read the list as it stands on arrival.
    void DoUpdate(long change, MDependable_AC*, void*) override {
        switch (change) {
        case cAddingFilesStarted:
            fReading = true;
            return;
        case cAddingFilesEndedEmpty:
        case cAddingFilesEndedWithFiles:
            fReading = false;
            break;
        default:
            if (!vorn::mayMovePictures(change) || fReading)
                return;
            break;
        }
        if (!fPosted)
            postWindowMenuCommand(&fWindow, cFollowPictures);
        fPosted = true;
    }

private:
    TSessionPrintWindow& fWindow;
    bool fReading = false;
    bool fPosted = false;
};

TSessionPrintWindow::TSessionPrintWindow() = default;

// The enlarged and review windows run this destructor too. The comparison keeps them from
// unregistering the queue window that is still taking package prints.
TSessionPrintWindow::~TSessionPrintWindow() {
    if (sessionPrinting().OpenWindow() == this)
        sessionPrinting().SetOpenWindow(nullptr);
}

void TSessionPrintWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    // The title names what a press will do, not the present state: "Disable Session" while
    // sessions are on.
    if (auto* toggle = findSubViewAs<TButton>(*this, fourCC("nwod")))
        toggle->SetTitle(sessionPrinting().IsOn() ? kDisableSessionTitle : kEnableSessionTitle);
    Refresh();
}

void TSessionPrintWindow::Close() {
    // A closed queue window takes no more package prints.
    if (sessionPrinting().OpenWindow() == this)
        sessionPrinting().SetOpenWindow(nullptr);
    TAlignWindow::Close();
}

TSessionPrintGridView* TSessionPrintWindow::Grid() const {
    return findSubViewAs<TSessionPrintGridView>(*const_cast<TSessionPrintWindow*>(this), kGrid);
}

// Brings the row count in line with the queue by changing only the difference: with 5 rows and 3
// items, two rows are deleted from row 4 on; with 7 items, two are added. The selection is cleared
// first, since its row numbers may now mean other items, and the buttons are set last because
// Remove depends on it.
void TSessionPrintWindow::Refresh() {
    if (TSessionPrintGridView* grid = Grid()) {
        const short rows = short(fQueue.Count());
        grid->ClearSelection();
        if (grid->GetNumberOfRows() > rows)
            grid->DelRowAt(short(rows + 1), short(grid->GetNumberOfRows() - rows));
        else if (grid->GetNumberOfRows() < rows)
            grid->InsRowLast(short(rows - grid->GetNumberOfRows()), grid->GetPreferredRowHeigt());
        grid->RefreshCells();
    }
    if (auto* total = findSubViewAs<TStaticText>(*this, kTotal))
        total->SetText(fQueue.TotalText());
    EnableButtons();
}

void TSessionPrintWindow::EnableButtons() {
    const TSessionPrintGridView* grid = Grid();
    const bool any = fQueue.Count() > 0;
    EnableControl(FindSubView(fourCC("rmve")), grid && !grid->SelectedCells().empty());
    EnableControl(FindSubView(fourCC("rmal")), any);
    EnableControl(FindSubView(fourCC("prnt")), any);
    EnableControl(FindSubView(fourCC("strt")), any);
    EnableControl(FindSubView(fourCC("aj2s")), any);
    EnableControl(FindSubView(fourCC("zoom")), any);
}

// One watch object serves whichever sitting is current. Only windows on which this has been called
// have one; FollowPictures uses that to leave the enlarged and review windows unattached.
void TSessionPrintWindow::WatchSitting() {
    if (!fSittingWatch)
        fSittingWatch = std::make_unique<CSittingWatch>(*this);
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (TImageFileList* list = handler ? handler->GetFileList() : nullptr)
        list->AddDependent(fSittingWatch.get());
}

// Uses RefreshCells rather than Refresh, as the number of items is not expected to change here and
// Refresh would clear the selection. The message appears only when the queue reports lost
// pictures.
void TSessionPrintWindow::FollowPictures() {
    // A sitting made since (a new input handler) is followed from now on.
    if (fSittingWatch)
        WatchSitting();
    const std::vector<std::size_t> lost = fQueue.FollowPictures(currentSittingImages());
    // The rows read their pictures anew; the operator's selection stays.
    if (TSessionPrintGridView* grid = Grid())
        grid->RefreshCells();
    if (!lost.empty())
        DisplayFailureMessage(fQueue.LostPicturesMessage(lost));
}

// A full queue returns false before the window is refreshed or shown. Otherwise the new item is
// last, so its row equals the count, and the grid scrolls there.
bool TSessionPrintWindow::AddItem(SInt32 image, SInt16 package) {
    // The items made before follow the list first: a loss is told before the new item is seen.
    FollowPictures();
    if (!fQueue.AddItem(image, package, currentSittingImages())) {
        DisplayFailureMessage(kSessionQueueMessages, kSessionQueueFullEntry);
        return false;
    }
    Refresh();
    if (TSessionPrintGridView* grid = Grid())
        grid->ScrollToCell({short(fQueue.Count()), 1});
    if (!IsShown())
        Show(true);
    return true;
}

void TSessionPrintWindow::SetNewPrintRecords(const std::vector<tSessionPrintStruct>& items) {
    (void)fQueue.SetNewPrintRecords(items);
    Refresh();
}

void TSessionPrintWindow::RemoveSelectedRows() {
    if (TSessionPrintGridView* grid = Grid())
        fQueue.RemoveRows(selectedRows(*grid));
    Refresh();
}

void TSessionPrintWindow::RemoveAllItemFromQueue() {
    fQueue.RemoveAll();
    Refresh();
}

// Rejects row 0, which a double click without a selected row can give. The number is edited in a
// local copy, so cancelling leaves the queue untouched.
bool TSessionPrintWindow::AskQuantity(short row) {
    if (row < 1 || std::size_t(row) > fQueue.Count())
        return false;
    SInt32 quantity = fQueue.Items()[std::size_t(row - 1)].quantity;
    if (!askNumberInWindow("Quantity of this package:", quantity, -kMostQuantity, kMostQuantity))
        return false;
    fQueue.SetQuantity(std::size_t(row - 1), SInt16(quantity));
    Refresh();
    return true;
}

// The enlarged window works on a copy of the items, which replaces this queue afterwards. If the
// window cannot be made, nothing changes.
void TSessionPrintWindow::Zoom() {
    std::unique_ptr<TBigSessionWindow> big = makeWindow<TBigSessionWindow>(kBigSessionViewID);
    if (!big)
        return;
    big->SetNewPrintRecords(fQueue.Items());
    (void)PoseModally(*big);
    // Whatever ended the enlarged window, its edits are the queue now.
    SetNewPrintRecords(big->Queue().Items());
}

// Returns true only once the wait window is open. Writing the order must succeed before the
// program is started, and each of those two failures gives one message. The session switch is put
// back on either path.
bool TSessionPrintWindow::PrepareForSendJobsToSpooler() {
    // The order names the pictures the items were made for, as they stand in the sitting now.
    FollowPictures();
    if (fQueue.Count() == 0) {
        SysBeep(1);
        return false;
    }
    // A missing start script is only a warning: the program may be started another way.
    if (!pointOfSaleStartScriptPresent())
        SysBeep(1);
    // No package print of the sending itself may land in the queue being sent.
    const bool session = sessionPrinting().IsOn();
    sessionPrinting().SetOn(false);
    std::string problem;
    bool sent = false;
    if (writeOrderFile(pointOfSaleFolder(), fQueue.Items(), currentSittingImages(), &problem) != noErr) {
        DisplayFailureMessage(problem.c_str());
    } else if (openPointOfSaleStartFile(&problem) == noErr) {
        (void)mySendStartOrderEvent();
        // An earlier wait window is dropped first, because only one is held and replies look it up
        // by its identifier.
        CloseWaitWindow();
        fWaitWindow = NewTemplateWindowOrNull(kOrderWaitViewID);
        if (auto* wait = dynamic_cast<TAuthorizationWindow*>(fWaitWindow.get())) {
            wait->SetOrderWindow(this);
            wait->Open();
            sent = true;
        }
    } else {
        // One message: what kept the program from running, and what that means for the order.
        DisplayFailureMessage(problem + " The order was not sent.");
    }
    sessionPrinting().SetOn(session);
    return sent;
}

// Callers close the wait window only on true, so a false result keeps it open for another try.
// False also comes from a failed release, and by then the queue already holds the reply's items;
// an unreadable reply or a cancelled review returns before they are replaced.
bool TSessionPrintWindow::SendAllJobsToSpooler() {
    const tReply reply = readReplyFile(pointOfSaleFolder());
    if (reply.status != tReplyStatus::read) {
        DisplayFailureMessage(replyProblemMessage(reply).c_str());
        return false;
    }
    FollowPictures();
    // Worked out before the queue is overwritten, since the present items are an input.
    // FollowPictures has just brought their image numbers up to date.
    const std::vector<tSessionPrintStruct> items = queueItemsOfReply(reply.items, currentSittingImages(), fQueue.Items());
    if (std::unique_ptr<TSessionPrintWindow> review = makeWindow<TSessionPrintWindow>(kReplyReviewViewID)) {
        review->SetNewPrintRecords(items);
        if (PoseModally(*review) != kOKIdentifier)
            return false;
    }
    SetNewPrintRecords(items);
    // Session printing is off here for the same reason as in sending: the queue being released
    // must not receive new package prints.
    const bool session = sessionPrinting().IsOn();
    sessionPrinting().SetOn(false);
    const tReleaseRun run = releaseSessionQueue(fQueue, currentSittingImages(), spooledSessionPrinter(),
                                                getMyBarcodeAppPrefs()->negativeQuantityAsList != 0);
    sessionPrinting().SetOn(session);
    Refresh();
    if (!run.message.empty())
        DisplayFailureMessage(run.message.c_str());
    return !run.failed;
}

// Destroys the wait window at once, unlike that window's own Close, so it must not be called from
// inside one of its methods.
void TSessionPrintWindow::CloseWaitWindow() {
    if (fWaitWindow)
        fWaitWindow->Show(false);
    fWaitWindow.reset();
}

void TSessionPrintWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    switch (identifierOf(source)) {
    case fourCC("nwod"): {
        sessionPrinting().SetOn(!sessionPrinting().IsOn());
        if (auto* toggle = dynamic_cast<TButton*>(source))
            toggle->SetTitle(sessionPrinting().IsOn() ? kDisableSessionTitle : kEnableSessionTitle);
        return;
    }
    case fourCC("prnt"):
    case fourCC("strt"):
        (void)PrepareForSendJobsToSpooler();
        return;
    case fourCC("rmve"):
        RemoveSelectedRows();
        return;
    case fourCC("rmal"):
        RemoveAllItemFromQueue();
        return;
    case fourCC("zoom"):
        Zoom();
        return;
    case fourCC("up  "):
    case fourCC("down"):
        if (TSessionPrintGridView* grid = Grid(); grid && grid->GetTable()) {
            QTableView* table = grid->GetTable();
            // Table rows count from 0. With row 4 at the top, up goes to 3 and down to 5; rowAt
            // gives -1 for an empty table, which becomes 0, and a step past either end does
            // nothing.
            const int top = std::max(0, table->rowAt(0));
            const int next = identifierOf(source) == fourCC("up  ") ? top - 1 : top + 1;
            if (next >= 0 && next < grid->GetNumberOfRows())
                table->scrollTo(table->model()->index(next, 0), QAbstractItemView::PositionAtTop);
        }
        return;
    case kGrid:
        if (eventNumber == mGridDoubleClick)
            if (TSessionPrintGridView* grid = Grid())
                (void)AskQuantity(grid->FirstSelectedCell().row);
        // Any grid event may have changed the selection, and a new quantity clears it through
        // Refresh, so the buttons are set again each time.
        EnableButtons();
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

void TSessionPrintWindow::DoMenuCommand(CommandNumber command) {
    // The window is freed only while hidden. If a new order has opened another wait window before
    // this command arrives, that one is shown and stays.
    if (command == cFreeWaitWindow && fWaitWindow && !fWaitWindow->IsShown()) {
        fWaitWindow.reset();
        return;
    }
    if (command == cFollowPictures) {
        // A folder still being gathered (its progress running) is not the list to follow yet.
        if (gProgressIndicator && gProgressIndicator->IsRunning()) {
            postWindowMenuCommand(this, cFollowPictures, kFollowAgainTicks);
            return;
        }
        // Cleared before following, so that a change arriving meanwhile posts again. The early
        // return above leaves the mark set, because its follow is still on the way.
        if (fSittingWatch)
            fSittingWatch->Arrived();
        FollowPictures();
        return;
    }
    TAlignWindow::DoMenuCommand(command);
}

// Makes the window on the first call and reuses it afterwards, registering it again because Close
// unregisters it. Refresh is needed besides FollowPictures, which leaves row count, total and
// buttons alone. Returns null when the window cannot be made.
TSessionPrintWindow* showSessionPrintWindow(std::unique_ptr<TSessionPrintWindow>& owner) {
    if (!owner)
        owner = makeWindow<TSessionPrintWindow>(kSessionQueueViewID);
    if (!owner)
        return nullptr;
    sessionPrinting().SetOpenWindow(owner.get());
    owner->WatchSitting();
    owner->FollowPictures();
    owner->Refresh();
    owner->Show(true);
    owner->Select();
    return owner.get();
}

// --- The wait window ---

void TAuthorizationWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    fillItsDisplay(*this);
}

std::string TAuthorizationWindow::StatusText() const {
    auto* status = findSubViewAs<TStaticText>(*const_cast<TAuthorizationWindow*>(this), kStatus);
    return status ? status->GetText() : std::string();
}

void TAuthorizationWindow::SetStatus(const std::string& text) {
    if (auto* status = findSubViewAs<TStaticText>(*this, kStatus))
        status->SetText(text);
}

// The floating windows are hidden before this one appears; Close brings them back.
void TAuthorizationWindow::Open() {
    fHiddenFloatWindows.HideUnderAWholeDisplayWindow();
    Show(true);
    Select();
}

// Deleting the window here would destroy the object whose method is running, so it is only hidden
// and the queue window frees it later through the posted command.
void TAuthorizationWindow::Close() {
    Show(false);
    fHiddenFloatWindows.ShowAgain();
    // The window goes once this event is over: it refuses quits and takes replies while it exists.
    if (fOrderWindow)
        postWindowMenuCommand(fOrderWindow, cFreeWaitWindow);
}

void TAuthorizationWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    switch (identifierOf(source)) {
    case fourCC("mpos"):
        if (std::string why; openPointOfSaleStartFile(&why) != noErr)
            DisplayFailureMessage(why);
        return;
    case fourCC("prnt"):
        // A refused reply leaves the window waiting for a sound one, or for Cancel.
        if (!fOrderWindow || fOrderWindow->SendAllJobsToSpooler())
            Close();
        return;
    case fourCC("canc"):
        Close();
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}

// Accepted and in-progress replies only change the status text. Errors and cancellations are told
// and end the wait, while a release does the same as the 'prnt' button and closes only on success.
void TAuthorizationWindow::TakeReply(const std::string& command) {
    switch (orderReplyAction(command, IsShown())) {
    case tOrderReplyAction::showAccepted:
        SetStatus(kOrderAcceptedText);
        return;
    case tOrderReplyAction::showInProgress:
        SetStatus(kOrderInProgressText);
        return;
    case tOrderReplyAction::reportError:
        DisplayFailureMessage(kOrderHasErrorMessage);
        Close();
        return;
    case tOrderReplyAction::reportCancel:
        DisplayFailureMessage(kOrderCancelledMessage);
        Close();
        return;
    case tOrderReplyAction::release:
        if (!fOrderWindow || fOrderWindow->SendAllJobsToSpooler())
            Close();
        return;
    case tOrderReplyAction::none:
        return;
    }
}

// A wait window that is hidden but not yet freed counts as absent. Without a shown one, only
// errors and cancellations are told; a release command, for example, prints nothing.
void pointOfSaleReplyOnScreen(const std::string& command) {
    auto* wait = dynamic_cast<TAuthorizationWindow*>(findWindowByIdentifier(kOrderWaitWindowID));
    if (wait && wait->IsShown()) {
        wait->TakeReply(command);
        return;
    }
    switch (orderReplyAction(command, false)) {
    case tOrderReplyAction::reportError:
        DisplayFailureMessage(kOrderHasErrorMessage);
        return;
    case tOrderReplyAction::reportCancel:
        DisplayFailureMessage(kOrderCancelledMessage);
        return;
    default:
        return;
    }
}
