/*
 * Lists one category of overlay graphics as a strip of thumbnails with names, and puts the graphic
 * picked onto an overlay or the one-up preview. Loading a category lists its names, lays out the
 * grid and queues the reading of thumbnails, which come in one at a time off the event thread. A
 * click enables Apply where the graphic differs from the one shown; a double click applies it at
 * once, and a second press on the selected column starts a drag. The strip and its target must be
 * joined after DoPostCreate, which resets the link.
 */
#include "windows/layout/OverlayLists.h"

#include "imaging/Offscreen.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/framework/Application.h"
#include "platform/framework/EventThread.h"
#include "windows/framework/ImportList.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/layout/GraphicCategoryWindows.h"
#include "windows/layout/OverlayWindows.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "utilities/text/MacRomanUpperCase.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTimer>

#include <algorithm>

// Set by SetCategory and read when a graphic is applied or compared. ApplyGraphicTo and
// CheckIfChanged take the category from here and not from the strip's fCategory, so it must still
// name the category of the strip they work on.
Str31 gLastCategory;

namespace {

constexpr OSType kApplyButton = fourCC("appl");
constexpr OSType kClearButton = fourCC("clea");
constexpr OSType kCategoryPopup = fourCC("fold");
// Thumbnails are kept at twice the cell, sharp on high-density screens.
constexpr int kThumbnailKept = 2 * kOverlayThumbnailSize;

// The category's thumbnail: its cache read (or made once) and reduced, with the size it was
// read at. Off the event thread.
QImage readThumbnail(const std::string& name, const std::string& category, QSize& size) {
    // The offscreen is this function's to dispose of. On failure `size` stays as the caller made
    // it and the null image stands for an unreadable graphic.
    GWorldPtr graphic = getGraphicOnOffscreen(Str255(name), Str255(category), true);
    if (!graphic)
        return {};
    QImage picture = offscreenToImage(graphic);
    myDisposeGWorld(graphic);
    // Taken before the reduction, since the cell is fitted to the original proportions. A 1200 by
    // 800 picture is kept as 140 by 93, but its size is still reported as 1200 by 800.
    size = picture.size();
    if (picture.width() > kThumbnailKept || picture.height() > kThumbnailKept)
        picture = picture.scaled(kThumbnailKept, kThumbnailKept, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture.copy();
}

// What the operator calls an overlay of the category: its graphics folder says logo or frame.
std::string overlayNoun(const Str31& category) {
    // Upper-casing makes the search ignore case. The logo test comes first, so "Logo Frames" gives
    // "logo", while "Borders" gives "frame".
    const std::string name = upperCasedMacRoman(category.text());
    if (name.find("LOGO") != std::string::npos)
        return "logo";
    if (name.find("FRAME") != std::string::npos || name.find("BORDER") != std::string::npos)
        return "frame";
    return "overlay";
}

} // namespace

// --- TOverlayPackage ---

TOverlayPackage::TOverlayPackage(TView* sourceView, QPoint localPoint, const QRect& localOutline, short overlayIndex)
    : TDataPackage(sourceView, localPoint, kOverlayPackageType), fOverlayIndex(overlayIndex) {
    // Without a source view there is nothing to convert from, and the outline stays an empty
    // rectangle.
    if (sourceView)
        fGlobalRect = QRect(ViewToGlobalPt(*sourceView, localOutline.topLeft()), localOutline.size());
}

// Qt draws a one-pixel outline one pixel beyond the rectangle's width and height. Taking one off
// each keeps a 70 by 82 outline within its 70 by 82 pixels.
void TOverlayPackage::Draw(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(fGlobalRect.adjusted(0, 0, -1, -1));
}

// --- TOverlayListView ---

void TOverlayListView::DoPostCreate() {
    TGridView::DoPostCreate();
    DelAllRows();
    fCurrentFile = {};
    fCurrentCategory = {};
}

void TOverlayListView::SetCategory(const std::string&) {}

void TOverlayListView::SetNewOverlaySettings(short) {}

// The full name is kept beside the Str31 because CheckIfChanged compares whole names, and a Str31
// holds only 31 characters. The category is stored as its folder name, the form CheckIfChanged
// also compares.
void TOverlayListView::SetCurrentFile(const std::string& fileName, const std::string& category) {
    fCurrentFileName = upperCasedMacRoman(fileName);
    fCurrentFile = Str31(fCurrentFileName);
    fCurrentCategory = categoryFolderName(Str31(category));
    // Clear has something to take away exactly while the target shows a graphic.
    EnableWindowControl(kClearButton, !fCurrentFile.empty());
}

short TOverlayListView::GetSelectedColumn() const { return FirstSelectedCell().column; }

void TOverlayListView::DoCellClick(tGridCell, int clickCount, UInt16) {
    if (clickCount == 2)
        PressApply();
}

// Passes the button's own event number with the button as the source, so the window handles it
// like a press. The button's enabled state is not looked at here; without a window or the button
// nothing happens.
void TOverlayListView::PressApply() {
    TWindow* window = GetWindow();
    if (!window)
        return;
    if (auto* apply = findSubViewAs<TControl>(*window, kApplyButton))
        window->DoEvent(apply->GetEventNumber(), apply);
}

void TOverlayListView::EnableWindowControl(OSType identifier, bool enabled) {
    if (TWindow* window = GetWindow())
        if (auto* control = findSubViewAs<TControl>(*window, identifier))
            control->SetEnabled(enabled);
}

// --- TFolderOverlayList ---

// A press on the column already selected starts a drag of its graphic; the press goes on to
// the table, which keeps the column selected.
class CStripPressWatch : public QObject {
public:
    // Mouse presses reach the table's viewport, so the filter sits there. It holds a reference to
    // the list instead of a plain pointer, so that a press after the list has gone finds null.
    CStripPressWatch(TFolderOverlayList& list, QTableView& table) : QObject(&table), fList(list.Reference()) {
        table.viewport()->installEventFilter(this);
    }

    // The filter runs before the table handles the press, so StartDragAt still sees the old
    // selection: the first press on a column only selects it, the next one can drag it. Returning
    // false lets the table have the press in either case.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        runAsEvent([&] {
            if (auto* list = static_cast<TFolderOverlayList*>(fList.get()))
                list->StartDragAt(press->position().toPoint());
        });
        return false;
    }

private:
    CHandlerRef fList;
};

TFolderOverlayList::TFolderOverlayList() = default;

// Clearing the shared flag tells a LoadPictures still waiting for a thumbnail that its list is
// gone. The target is then told to drop its window pointer. The target is held by plain pointer,
// so it must outlive the strip or be unset first.
TFolderOverlayList::~TFolderOverlayList() {
    *fAlive = false;
    dropBalloons();
    if (fOverlayView)
        fOverlayView->ForgetSettingsWindow();
}

void TFolderOverlayList::DoPostCreate() {
    TOverlayListView::DoPostCreate();
    DelAllCols();
    DelAllRows();
    fFiles.clear();
    // Any target set earlier is dropped here, so SetOverlayView must be called after this method.
    fOverlayView = nullptr;
    if (QTableView* table = GetTable()) {
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        // Every column 70 wide and the rows 70 and 12 high, whatever room the window gives.
        table->horizontalHeader()->setStretchLastSection(false);
        table->verticalHeader()->setStretchLastSection(false);
        // Qt enforces a minimum section size of its own, which could stretch the 12-pixel name
        // row; 1 leaves the sizes to the grid.
        table->horizontalHeader()->setMinimumSectionSize(1);
        table->verticalHeader()->setMinimumSectionSize(1);
        table->setSelectionBehavior(QAbstractItemView::SelectItems);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setShowGrid(false);
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        new CStripPressWatch(*this, *table); // the table's child
    }
}

// The behaviour list owns the balloons and fBalloons only points at them, so the pointers must be
// cleared together with the removal.
void TFolderOverlayList::dropBalloons() {
    for (TBehavior* balloon : fBalloons)
        RemoveBehavior(balloon);
    fBalloons.clear();
}

// The column is inserted first because its balloon takes the new column count as its number. The
// point holds column, then row: the balloon belongs to the thumbnail in row 1. The plain pointer
// is noted before ownership moves to the behaviour list.
void TFolderOverlayList::addColumn() {
    InsColLast(1, kOverlayThumbnailSize);
    const short column = GetNumberOfColumns();
    auto balloon = std::make_unique<THGridViewBalloonBehavior>(this, *this, 0, QPoint(column, 1));
    fBalloons.push_back(balloon.get());
    AddBehavior(std::move(balloon));
}

// A category without a folder gives an empty list, and so an empty strip.
std::vector<std::string> TFolderOverlayList::ListCategory(const std::string& category) {
    std::vector<std::string> names;
    const SInt32 folderID = findCategoryFolder(gOverlayFilesFSSpec, Str31(category));
    if (folderID >= 0)
        for (const Str255& name : getGraphicFilesInFolder(FSSpec{gOverlayFilesFSSpec.vRefNum, folderID, {}}))
            names.emplace_back(name.text());
    return names;
}

void TFolderOverlayList::LayOutGrid() {
    // The whole grid again: two rows, a column per graphic.
    DelAllCols();
    DelAllRows();
    InsRowLast(1, kOverlayThumbnailSize);
    InsRowLast(1, kOverlayNameHeight);
    for (size_t i = 0; i < fFiles.size(); ++i)
        addColumn();
}

tGridCell TFolderOverlayList::ThumbnailCell(size_t index) const { return {1, short(index + 1)}; }

std::function<QImage(QSize&)> TFolderOverlayList::ThumbnailReader(size_t index) const {
    const std::string name = index < fFiles.size() ? fFiles[index].name : std::string();
    const std::string category = fCategory;
    return [name, category](QSize& size) { return readThumbnail(name, category, size); };
}

OSType TFolderOverlayList::CategoryPopupID() const { return kCategoryPopup; }

// The files come first, since LayOutGrid makes a column for each. Raising the generation makes a
// running LoadPictures throw away the thumbnail it is waiting for. Apply is dimmed because the
// selection has just been cleared.
void TFolderOverlayList::SetCategory(const std::string& category) {
    fFiles.clear();
    ++fGeneration;
    fCategory = category.substr(0, 31);
    for (std::string& name : ListCategory(category))
        fFiles.push_back(tGraphic{std::move(name), {}, {}, false});
    // The old balloons go before LayOutGrid adds new ones, or they would pile up with every
    // category loaded.
    dropBalloons();
    if (SetsLastCategory())
        gLastCategory = Str31(fCategory);

    ClearSelection();
    LayOutGrid();

    // The window's category popup follows the strip.
    if (TPopup* popup = CategoryPopup())
        (void)ShowCategoryInPopup(*popup);
    EnableWindowControl(kApplyButton, false);
    RefreshCells();
    scheduleLoad();
}

TPopup* TFolderOverlayList::CategoryPopup() {
    TWindow* window = GetWindow();
    return window ? findSubViewAs<TPopup>(*window, CategoryPopupID()) : nullptr;
}

bool TFolderOverlayList::ShowCategoryInPopup(TPopup& popup) const {
    const std::vector<std::string> items = popup.GetItemTexts();
    // The category's own name first (graphics menus list each folder so, twins apart), then its
    // folder's name, then upper-cased as other folder menus list names.
    const short chosen = popup.GetChosenItem();
    for (const std::string& name :
         {fCategory, std::string(categoryFolderName(Str31(fCategory)).text()), upperCasedMacRoman(fCategory)}) {
        // The popup's items are UTF-8 and the names Mac OS Roman, so the name is converted before
        // comparing.
        const std::string wanted = macRomanToUtf8(name);
        // The current choice is tested before the search so that equal entries keep the operator's
        // pick. With items A, B, B and item 3 chosen, "B" stays on 3, where the search alone would
        // move it to 2.
        if (chosen >= 1 && size_t(chosen) <= items.size() && items[size_t(chosen - 1)] == wanted)
            return true;
        const auto found = std::find(items.begin(), items.end(), wanted);
        if (found != items.end()) {
            popup.SetChosenItem(short(found - items.begin() + 1));
            return true;
        }
    }
    return false;
}

// SetCategory already tries to move the popup, so the check below fails only when the popup lists
// none of the category's names. The second SetCategory then replaces the first list and outdates
// its reads.
void TFolderOverlayList::OpenOnCategory(const std::string& category) {
    SetCategory(category);
    // A category the popup does not list (none set, or its folder gone) leaves the popup on the
    // operator's last choice: the strip lists that one, so that it holds what the popup names.
    if (TPopup* popup = CategoryPopup(); popup && !ShowCategoryInPopup(*popup))
        SetCategory(categoryInPopup(*popup));
}

// Without a table the thumbnails are read straight away. Otherwise the read waits for the event
// loop, so the strip can appear first. The timer is dropped with the table, and the reference
// turns null if the list goes before it fires.
void TFolderOverlayList::scheduleLoad() {
    QTableView* table = GetTable();
    if (!table) {
        LoadPictures();
        return;
    }
    QTimer::singleShot(0, table, [ref = Reference()] {
        runAsEvent([&] {
            if (auto* list = static_cast<TFolderOverlayList*>(ref.get()))
                list->LoadPictures();
        });
    });
}

// Events can arrive while a thumbnail is read, so this can be entered again or the list can change
// or be destroyed meanwhile. A nested call only sets fLoadAgain and leaves the work to the running
// pass.
void TFolderOverlayList::LoadPictures() {
    if (fLoading) {
        fLoadAgain = true;
        return;
    }
    fLoading = true;
    // A copy of the shared pointer, so the flag can still be read after the list itself is
    // destroyed.
    const std::shared_ptr<bool> alive = fAlive;
    do {
        fLoadAgain = false;
        for (size_t i = 0; i < fFiles.size(); ++i) {
            if (fFiles[i].read)
                continue;
            const std::function<QImage(QSize&)> read = ThumbnailReader(i);
            const unsigned generation = fGeneration;
            QImage picture;
            QSize size;
            vorn::runOffEventThread([&] { picture = read(size); });
            // The list has been destroyed during the read: return without touching any member, not
            // even fLoading.
            if (!*alive)
                return;
            // Another category came meanwhile: its own pass starts over.
            if (generation != fGeneration) {
                fLoadAgain = true;
                break;
            }
            // Index i is valid only because the generation matched. If the operator goes from a
            // category of 20 graphics to one of 3 while number 10 is read, that thumbnail is
            // dropped and the pass restarts at the first of the 3.
            fFiles[i].picture = std::move(picture);
            fFiles[i].size = size;
            // Set even when the picture came back null, so an unreadable graphic is not tried
            // again and no longer counts as pending.
            fFiles[i].read = true;
            RefreshCell(ThumbnailCell(i));
        }
    } while (fLoadAgain);
    fLoading = false;
}

size_t TFolderOverlayList::PicturesPending() const {
    return size_t(std::count_if(fFiles.begin(), fFiles.end(), [](const tGraphic& graphic) { return !graphic.read; }));
}

void TFolderOverlayList::DrawGraphicsThread() {
    if (size_t(GetNumberOfColumns()) < fFiles.size())
        addColumn();
}

std::string TFolderOverlayList::GetFileName(short column) const {
    if (column < 1 || size_t(column) > fFiles.size())
        return {};
    return fFiles[size_t(column - 1)].name;
}

QImage TFolderOverlayList::GetPicture(short column) const {
    if (column < 1 || size_t(column) > fFiles.size())
        return {};
    return fFiles[size_t(column - 1)].picture;
}

QSize TFolderOverlayList::GetPictureSize(short column) const {
    if (column < 1 || size_t(column) > fFiles.size())
        return {};
    return fFiles[size_t(column - 1)].size;
}

// Row 1 holds the thumbnail and has no text. The upper-casing affects only what is shown; applying
// uses GetFileName, the name as listed.
std::string TFolderOverlayList::GetText(short row, short column) const {
    if (row != 2)
        return {};
    const std::string name = GetFileName(column);
    return macRomanToUtf8(ShowsNamesUpperCased() ? upperCasedMacRoman(name) : name);
}

bool TFolderOverlayList::DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const {
    if (selected)
        painter.fillRect(area, QColor(190, 210, 240));
    if (cell.row != 1) {
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString name = QFontMetrics(font).elidedText(QString::fromStdString(GetText(cell.row, cell.column)),
                                                           Qt::ElideMiddle, area.width() - 2);
        painter.drawText(area, Qt::AlignCenter, name);
        return true;
    }
    if (cell.column < 1 || size_t(cell.column) > fFiles.size())
        return true;
    const tGraphic& graphic = fFiles[size_t(cell.column - 1)];
    // Not read yet, or unreadable: the cell stays blank. LoadPictures refreshes the cell once its
    // read has ended.
    if (graphic.picture.isNull())
        return true;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fitted by the size before reduction, not by the size of the kept image.
    painter.drawImage(pictureRectInCell(graphic.size, area), graphic.picture);
    return true;
}

bool TFolderOverlayList::ActsOnClicks() {
    TWindow* window = GetWindow();
    return window && (window->GetIdentifier() == kHorizontalOverlayWindowID ||
                      window->GetIdentifier() == kFolderOverlayWindowID);
}

bool TFolderOverlayList::StartDragAt(QPoint viewportPoint) {
    QTableView* table = GetTable();
    if (!table || !gApplication || !ActsOnClicks())
        return false;
    const QModelIndex index = table->indexAt(viewportPoint);
    // Off the columns the index is invalid and its column is -1, which gives 0 here. That equals
    // GetSelectedColumn with nothing selected, so the validity test below is needed as well.
    const short column = short(index.column() + 1);
    if (!index.isValid() || column != GetSelectedColumn())
        return false;
    // The package's points are the list widget's; the viewport lies inside it.
    const QPoint offset = table->viewport()->mapTo(table, QPoint(0, 0));
    // The outline joins the thumbnail and name cells of the column: 70 by 70 and 70 by 12 make 70
    // by 82.
    const QRect cell = table->visualRect(table->model()->index(0, index.column())).united(
        table->visualRect(table->model()->index(1, index.column())));
    gApplication->PostCommand(NewDataDragger(
        std::make_unique<TOverlayPackage>(this, viewportPoint + offset, cell.translated(offset), column)));
    return true;
}

// Replaces the base class's press of Apply: a double click applies the column directly.
// CheckIfChanged runs afterwards, so Apply stays dim when the graphic was taken and is enabled
// again when it was refused.
void TFolderOverlayList::DoCellClick(tGridCell cell, int clickCount, UInt16) {
    if (!ActsOnClicks() || !cell)
        return;
    if (clickCount == 2)
        SetNewOverlaySettings(GetSelectedColumn());
    CheckIfChanged(cell.column);
}

// Name and category both count: a graphic of the same name in another category still enables
// Apply. Names are compared upper-cased, as SetCurrentFile stores them.
void TFolderOverlayList::CheckIfChanged(short column) {
    const std::string name = upperCasedMacRoman(GetFileName(column));
    const bool differs =
        name != GetCurrentFileName() || categoryFolderName(gLastCategory).text() != GetCurrentCategory().text();
    EnableWindowControl(kApplyButton, differs);
    EnableWindowControl(kClearButton, !GetCurrentFile().empty());
}

bool TFolderOverlayList::ApplyGraphicTo(MOverlayTarget& target, short column) {
    TFileOverlayObject* object = target.GetFileOverlayObject();
    if (!object || column < 1 || size_t(column) > fFiles.size() || !acceptGraphicName(GetFileName(column)))
        return false;
    // Kept for the way back: the object must already name the new file before its graphic can be
    // read, so a failed read has to restore both values.
    const FSSpec before = object->fGraphicFile;
    const Str31 beforeCategory = object->fCategory;
    object->SetNewFile(FSSpec{0, 0, Str63(GetFileName(column))}, gLastCategory);
    GWorldPtr graphic = object->GetOverlayOffscreenFromRecordNumber();
    if (!graphic) {
        // The overlay keeps the graphic it showed, and the operator learns why the new one did not come.
        object->SetNewFile(before, beforeCategory);
        // Drops whatever the failed read left, so that nothing of the new file stays with the
        // restored name.
        object->fGraphic.reset();
        // The noun describes the graphic that stays, so it comes from the former category; an
        // overlay that had none falls back on the category being applied.
        DisplayFailureMessage(("The graphic \"" + GetFileName(column) + "\" could not be read, so the " +
                               overlayNoun(beforeCategory.empty() ? gLastCategory : beforeCategory) +
                               " keeps its graphic. Choose another graphic, or save this one again as a JPEG, "
                               "PNG or TIFF file.")
                                  .c_str());
        return false;
    }
    // The view owns what it shows; the object loads its own again when it needs it.
    object->fGraphic.release();
    // Comes after the release above, so the offscreen has one owner at a time.
    target.SetOffscreen(graphic, 10);
    return true;
}

// Clearing needs no selection, while applying needs both a selected cell and a column in range.
// Each early return leaves the recorded graphic and the buttons as they were, so a refused graphic
// can be followed by another choice.
void TFolderOverlayList::SetNewOverlaySettings(short column) {
    if (column == kClearOverlayColumn) {
        if (TFileOverlayObject* object = fOverlayView ? fOverlayView->GetFileOverlayObject() : nullptr)
            object->SetNewFile(FSSpec{-99, -99, {}}, Str31());
        SetCurrentFile({}, {});
        if (fOverlayView)
            fOverlayView->SetOffscreen(nullptr, 10);
    } else {
        if (GetSelectedColumn() < 1 || column < 1 || size_t(column) > fFiles.size())
            return;
        if (!acceptGraphicName(GetFileName(column)))
            return;
        // Without a target the choice is still recorded as the current file; with one, it is
        // recorded only after the graphic was read and handed over.
        if (fOverlayView && !ApplyGraphicTo(*fOverlayView, column))
            return;
        SetCurrentFile(GetFileName(column), std::string(gLastCategory.text()));
    }
    EnableWindowControl(kApplyButton, false);
}

// The point carries the column in x and the row in y, the reverse of tGridCell's order. The result
// is moved from the viewport's coordinates to the table's, like the drag outline in StartDragAt.
QRect TFolderOverlayList::CellRect(QPoint cell) const {
    const QRect rect = GetCellRect({short(cell.y()), short(cell.x())});
    QTableView* table = GetTable();
    return table ? rect.translated(table->viewport()->mapTo(table, QPoint(0, 0))) : rect;
}

// The row is ignored: the balloon sits on the thumbnail in row 1, but its text is the name from
// row 2.
std::string TFolderOverlayList::GetCellText(QPoint cell) const { return GetText(2, short(cell.x())); }

// --- TOneUpOverlayList ---

void TOneUpOverlayList::SetNewOverlaySettings(short column) {
    if (column == kClearOverlayColumn) {
        // An empty category and name tell the preview to show no graphic.
        if (fOwner)
            fOwner->SetGraphicsOffscreen(Str31(), Str255());
        SetCurrentFile({}, {});
    } else {
        if (GetSelectedColumn() < 1 || column < 1 || size_t(column) > CountFiles())
            return;
        // The one-up's graphic goes into the image slot of the print, which keeps its name in
        // 31 characters.
        const std::string name = GetFileName(column);
        if (!acceptGraphicName(name, kSlotGraphicNameLimit))
            return;
        // Only the category and name are passed on. The graphic is not read here, so there is no
        // restoring step as in ApplyGraphicTo.
        if (fOwner)
            fOwner->SetGraphicsOffscreen(gLastCategory, Str255(name));
        SetCurrentFile(name, std::string(gLastCategory.text()));
    }
    EnableWindowControl(fourCC("appl"), false);
}

// --- THorizontalOverlayList ---

THorizontalOverlayList::~THorizontalOverlayList() {
    // As with the category strip, the target must forget this window before it goes, so that it
    // does not close it a second time.
    if (fOverlayView)
        fOverlayView->ForgetSettingsWindow();
}

void THorizontalOverlayList::DoPostCreate() {
    TOverlayListView::DoPostCreate();
    // The target has to be set after this call, or it is lost.
    fOverlayView = nullptr;
}
