/*
 * Finds a student's images by number and makes the ones the operator marks the images of the
 * current sitting. A scan or the number dialog gives the number, DoSearch fills the finder's three
 * rows with the matching files, and on OK the marked files of those rows go to the input handler.
 * Each row pairs a model of its cells with the views on screen, joined by the cell's identifier.
 * The operator's marks live in the check boxes and are copied into the model before it is asked
 * for them.
 */
#include "windows/school/BarcodeFinderWindows.h"

#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/SmallWindows.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>

// Set by a scan or an answered number dialog. Stepping with 'next', 'prev', + or - leaves it
// alone: after entering 41 and stepping to 42, the dialog still offers 41.
std::uint32_t gLastValue = 0;

namespace {

constexpr OSType kNumberField = fourCC("nmbr");
constexpr OSType kStudent = fourCC("sta0");
constexpr OSType kModeText = fourCC("text");
constexpr OSType kMark = fourCC("mark");
constexpr OSType kPicture = fourCC("pict");
// The same code as kDialogNumber below; the two do not clash because one is looked up inside a
// cell and the other inside the number dialog.
constexpr OSType kCellNumber = fourCC("imag");
constexpr OSType kDialogNumber = fourCC("imag");
constexpr OSType kDialogMain = fourCC("main");
constexpr OSType kReviewWindowID = fourCC("prev");
constexpr long cReturnToMain = 1000;
constexpr long cNewSchoolSitting = 1197;
constexpr unsigned long kCommandDelay = 60;
constexpr short kSearchProgressWindow = 9003;

// 0 for a source that is no view, which matches none of the identifiers tested in DoEvent.
OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

// Tries a label first, then an edit field, so callers need not know which one the view resource
// uses; when neither is there nothing happens.
void setText(TView& view, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(view, identifier))
        label->SetText(text);
    else if (auto* field = findSubViewAs<TEditText>(view, identifier))
        field->SetText(text);
}

std::string modeText(bool threeIDs) { return threeIDs ? kThreeBarcodeModeText : kSingleBarcodeModeText; }

bool threeIDMode() { return getMyBarcodeAppPrefs()->threeBarcodeIDs != 0; }

// Gives an empty path when there is no input handler or its FSSpec cannot be turned into a path.
std::filesystem::path sittingFolder() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return {};
    FSSpec folder;
    handler->GetCurrentFolderFSSpec(folder);
    std::filesystem::path path;
    // The handler may name its current file rather than the folder that holds it, and that file
    // may have been taken away since: its folder is searched all the same.
    if (const OSErr found = pathFromFSSpec(&folder, &path); found != noErr && found != fnfErr)
        return {};
    std::error_code error;
    // A path ending in /Lincoln/0012.jpg gives /Lincoln, whether or not the file is still there.
    // With the error code passed in, a path that cannot be examined counts as no directory instead
    // of throwing.
    return std::filesystem::is_directory(path, error) ? path : path.parent_path();
}

// The cell a view lies in and the row it belongs to.
struct tCellPlace {
    TThumbnailListView* list = nullptr;
    std::size_t number = 0;
};
// Climbs from the view until the parent is a row; the view reached is the cell, and its number is
// its identifier's distance from thumbnailCellIdentifier(0). Outside a row the list is null, which
// callers must test.
tCellPlace placeOf(TView& view) {
    for (TView* cell = view.GetSuperView(); cell; cell = cell->GetSuperView())
        if (auto* list = dynamic_cast<TThumbnailListView*>(cell->GetSuperView()))
            return {list, std::size_t(cell->GetIdentifier() - thumbnailCellIdentifier(0))};
    return {};
}

} // namespace

// --- A row of thumbnails ---

void TThumbnailListView::SetImageList(std::vector<std::filesystem::path> images) { fModel.SetImageList(std::move(images)); }

// SetImageList has to come first, with an image for each cell: cells count from 1 and images from
// 0, so cell 3 takes its name from Images()[2].
void TThumbnailListView::CreateThumbNailViews(std::size_t count) {
    fModel.CreateThumbNailViews(count, Point{0, 0});
    // Cells from the left, one pixel apart, however wide the row is.
    if (auto* row = qobject_cast<QWidget*>(GetWidgetObject()); row && row->layout()) {
        row->layout()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->layout()->setSpacing(1);
    }
    for (const tThumbnailCell& cell : fModel.Cells()) {
        TView* view = NewTemplateView(kThumbnailCellViewID, *this);
        // This identifier is the only link from the view back to the model's cell; removing,
        // marking and drawing all find their way by it.
        view->SetIdentifier(thumbnailCellIdentifier(cell.number));
        setText(*view, kCellNumber, std::to_string(cell.number));
        // The image's name shows over its picture when the mouse rests there.
        if (TView* picture = view->FindSubView(kPicture))
            if (auto* widget = qobject_cast<QWidget*>(picture->GetWidgetObject()))
                widget->setToolTip(QString::fromStdString(fModel.Images()[cell.number - 1].filename().string()));
    }
}

void TThumbnailListView::RemoveViews() {
    // Every cell goes, however many there were, so no view is left over a list that is gone.
    for (const tThumbnailCell& cell : fModel.Cells())
        if (TView* view = FindSubView(thumbnailCellIdentifier(cell.number)); view && view != this)
            (void)RemoveSubView(view);
    // The model is emptied last because the loop above needs its cells to find the views.
    fModel.RemoveViews();
}

// Sets the check boxes and the model together, so both agree at once without ReadMarks.
void TThumbnailListView::MarkAll(bool on) {
    for (const tThumbnailCell& cell : fModel.Cells())
        if (TView* view = FindSubView(thumbnailCellIdentifier(cell.number)))
            if (auto* mark = findSubViewAs<TCheckBox>(*view, kMark))
                mark->SetOn(on);
    fModel.MarkAll(on);
}

// A cell whose view or check box is not found keeps the mark the model already has.
void TThumbnailListView::ReadMarks() {
    for (const tThumbnailCell& cell : fModel.Cells())
        if (TView* view = FindSubView(thumbnailCellIdentifier(cell.number)))
            if (auto* mark = findSubViewAs<TCheckBox>(*view, kMark))
                fModel.SetMark(cell.number, mark->IsOn());
}

// The check boxes are read first because the model does not hear of the operator's clicks by
// itself.
bool TThumbnailListView::IsAnyFileMarked() {
    ReadMarks();
    return fModel.IsAnyFileMarked();
}

std::vector<std::filesystem::path> TThumbnailListView::MarkedFiles() {
    ReadMarks();
    return fModel.MarkedFiles();
}

// --- A thumbnail ---

void TMyThumbNailView::Draw(QPainter& painter, const QRect& area) {
    (void)area;
    // An identifier below that of cell 0 wraps round to a huge unsigned number, so the upper bound
    // in the next test turns it away as well.
    const tCellPlace place = placeOf(*this);
    if (!place.list || place.number < 1 || place.number > place.list->Model().Images().size())
        return;
    if (!fLoaded) {
        // Set before the reading, so an image that gives no thumbnail is tried once and not again
        // at every redraw.
        fLoaded = true;
        const vorn::tOwnedOffscreen thumbnail(getThumbnailOffscreen(place.list->Model().Images()[place.number - 1]));
        fThumbnail = offscreenToImage(thumbnail.get());
    }
    auto* widget = qobject_cast<QWidget*>(GetWidgetObject());
    if (fThumbnail.isNull() || !widget)
        return;
    // Fitted whole and centred, enlarged where the cell is larger.
    QSize size = fThumbnail.size();
    // A thumbnail of 160 by 120 in a cell picture of 80 by 80 becomes 80 by 60, leaving about 10
    // pixels free above and below.
    size.scale(widget->rect().size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(widget->rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, fThumbnail);
}

// --- The finder window ---

void TMyThumbnailListWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    fillItsDisplay(*this);
}

// Rows count from 1 to 3: adding n to the code changes its last character, so 2 gives 'lst2'. Null
// when the view resource has no such row.
TThumbnailListView* TMyThumbnailListWindow::List(int n) {
    return findSubViewAs<TThumbnailListView>(*this, fourCC("lst0") + OSType(n));
}

void TMyThumbnailListWindow::SetModeText(bool threeIDs) { setText(*this, kModeText, modeText(threeIDs)); }

void TMyThumbnailListWindow::DoSearch(std::uint32_t number) {
    // The old rows go before anything can end the search, so a stopped one never shows the former
    // student's images under the new number.
    for (int n = 1; n <= 3; ++n)
        if (TThumbnailListView* list = List(n))
            list->RemoveViews();
    fNumber = number;
    setText(*this, kNumberField, std::to_string(number));
    setText(*this, kStudent, kSearchingText);
    // The handler is asked here, on the calling thread; the job below is given only the finished
    // path.
    const std::filesystem::path folder = sittingFolder();
    // The folder is read off the event thread, so a large or slow one leaves the progress
    // window's Stop working.
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(-1, kSearchProgressWindow, Str255("Searching Files\xC9"), 0);
    const std::function<bool()> stopRequested = stopCheckOffEventThread(progress);
    std::vector<std::string> names;
    bool stopped = false;
    // The job writes to these locals by reference and they are read straight afterwards, so the
    // call must not return before the job is done.
    vorn::runOffEventThread([&] { names = barcodeCandidateNames(folder, stopRequested, &stopped); });
    // Comes before the test for a stop, so the progress window is closed on both ways out.
    progress.Stop();
    if (stopped) {
        setText(*this, kStudent, kSearchStoppedText);
        return;
    }
    TMyBarcodeClass barcode(number);
    // The ID mode is read from the settings at each search and decides how the names are matched;
    // both methods leave their results in the same three lists.
    if (threeIDMode())
        barcode.FindImageMethod1(names);
    else
        barcode.FindImageMethod2(names);
    for (int n = 1; n <= 3; ++n) {
        const std::vector<std::string>& found = barcode.GetImageList(n);
        TThumbnailListView* list = List(n);
        if (found.empty() || !list)
            continue;
        if (n == 1)
            setText(*this, kStudent, getBaseNameBeforeUnderscore(found.front()));
        std::vector<std::filesystem::path> images;
        for (const std::string& name : found)
            images.push_back(folder / name);
        // The list is moved away here, so the number of cells is taken from the names found, which
        // has one entry for each image.
        list->SetImageList(std::move(images));
        list->CreateThumbNailViews(found.size());
    }
}

void TMyThumbnailListWindow::FindImage() {
    const tBarcodeNumberAnswer answer = askBarcodeNumber(threeIDMode());
    switch (answer.kind) {
    case tBarcodeNumberAnswer::Kind::done:
        return;
    case tBarcodeNumberAnswer::Kind::mainWindow:
        // Pressing Cancel ends the finder's modal run without touching the sitting. The command is
        // posted with a delay instead of being carried out here, inside that run.
        if (auto* cancel = findSubViewAs<TButton>(*this, kCancelIdentifier))
            cancel->Press();
        postMenuCommand(cReturnToMain, kCommandDelay);
        return;
    case tBarcodeNumberAnswer::Kind::search:
        gLastValue = answer.number;
        DoSearch(answer.number);
        return;
    }
}

void TMyThumbnailListWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType identifier = identifierOf(source);
    switch (identifier) {
    case fourCC("next"):
        // The number is unsigned with 32 bits: without these limits a step up from 4294967295
        // would land on 0, and a step down from 0 on 4294967295.
        if (fNumber < UINT32_MAX)
            DoSearch(fNumber + 1);
        return;
    case fourCC("prev"):
        if (fNumber > 0)
            DoSearch(fNumber - 1);
        return;
    case fourCC("find"):
        FindImage();
        return;
    default:
        break;
    }
    for (int n = 1; n <= 3; ++n) {
        // 'slc2' marks the whole second row and 'dsl2' unmarks it. These buttons are used up here;
        // OK, Cancel and the rest go on to TWindow.
        if (identifier == fourCC("slc0") + OSType(n) || identifier == fourCC("dsl0") + OSType(n)) {
            if (TThumbnailListView* list = List(n))
                list->MarkAll(identifier == fourCC("slc0") + OSType(n));
            return;
        }
    }
    TWindow::DoEvent(eventNumber, source);
}

void TMyThumbnailListWindow::DoKeyEvent(const tKeyEvent& event) {
    if (event.character == '+' && fNumber < UINT32_MAX)
        DoSearch(fNumber + 1);
    else if (event.character == '-' && fNumber > 0)
        DoSearch(fNumber - 1);
    // Unlike the buttons above, + and - are still passed on after their search.
    TWindow::DoKeyEvent(event);
}

// The answer starts as done, so a dialog that cannot be built, or is closed by anything but OK or
// 'main', means nothing to search.
tBarcodeNumberAnswer askBarcodeNumber(bool threeIDs) {
    tBarcodeNumberAnswer answer;
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kBarcodeNumberViewID);
    if (!dialog)
        return answer;
    setText(*dialog, kDialogNumber, std::to_string(gLastValue));
    setText(*dialog, kModeText, modeText(threeIDs));
    if (auto* field = findSubViewAs<TEditText>(*dialog, kDialogNumber))
        field->SelectAll();
    // The same dialog is posed again after a wrong entry, so the loop ends only with a valid
    // number or by leaving.
    for (;;) {
        const OSType result = PoseModally(*dialog);
        if (result == kDialogMain) {
            answer.kind = tBarcodeNumberAnswer::Kind::mainWindow;
            return answer;
        }
        if (result != kOKIdentifier)
            return answer;
        auto* field = findSubViewAs<TEditText>(*dialog, kDialogNumber);
        if (const std::optional<std::uint32_t> number = barcodeNumberOf(field ? field->GetText() : "")) {
            answer.kind = tBarcodeNumberAnswer::Kind::search;
            answer.number = *number;
            return answer;
        }
        DisplayFailureMessage("Please enter a student number of digits only.");
    }
}

void gotoNewThumbnailWindowMode(const std::string& barcode) {
    const bool threeIDs = threeIDMode();
    std::uint32_t number = 0;
    if (barcode.empty()) {
        const tBarcodeNumberAnswer answer = askBarcodeNumber(threeIDs);
        if (answer.kind == tBarcodeNumberAnswer::Kind::mainWindow)
            postMenuCommand(cReturnToMain, kCommandDelay);
        if (answer.kind != tBarcodeNumberAnswer::Kind::search)
            return;
        number = answer.number;
    } else if (const std::optional<std::uint32_t> scanned = barcodeNumberOf(barcode)) {
        number = *scanned;
    } else {
        DisplayFailureMessage(("The barcode \"" + barcode + "\" is no student number.").c_str());
        return;
    }
    // Set before the window is made, so its 'find' button offers this number.
    gLastValue = number;
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kBarcodeFinderViewID);
    auto* window = dynamic_cast<TMyThumbnailListWindow*>(made.get());
    if (!window)
        return;
    window->SetModeText(threeIDs);
    // The search runs before the window is posed, so the rows are already filled when the operator
    // gets control.
    window->DoSearch(number);
    // Applies to the first search and the first row only; images found later through 'next',
    // 'prev' or 'find' come up unmarked.
    if (getMyBarcodeAppPrefs()->autoSelect != 0)
        if (TThumbnailListView* list = window->List(1))
            list->MarkAll(true);
    if (PoseModally(*window) != kOKIdentifier)
        return;
    // Collected row by row, so the sitting gets the images of row 1 first, then those of rows 2
    // and 3.
    std::vector<std::filesystem::path> marked;
    for (int n = 1; n <= 3; ++n)
        if (TThumbnailListView* list = window->List(n)) {
            const std::vector<std::filesystem::path> files = list->MarkedFiles();
            marked.insert(marked.end(), files.begin(), files.end());
        }
    // With nothing marked the sitting's images are not replaced; the operator is told, and the
    // review window, if open, is sent the command for a new school sitting.
    if (marked.empty()) {
        DisplayFailureMessage(kNoImagesSelectedMessage);
        if (TWindow* review = findWindowByIdentifier(kReviewWindowID))
            postWindowMenuCommand(review, cNewSchoolSitting, kCommandDelay);
        return;
    }
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        replaceSittingImages(*handler, marked);
}
