/*
 * Lists one category of chroma-key templates, draws their previews and names, and hands a picked
 * template to the review window. SetCategory stops any column builder and passes the category to
 * the base list; ListCategory then fills fTemplates, the array that every index, cell and preview
 * reader refers to. The strip gains its columns turn by turn through TSimpleGraphicsThread, while
 * the row lists lay out their whole grid at once. Double click, Return and Apply all end in
 * HandOver, which finds the receiving window by its identifier. The popup helpers at the end
 * convert category names between Mac Roman and UTF-8.
 */
#include "windows/chromakey/CKTemplateLists.h"

#include "imaging/Offscreen.h"
#include "layout/files/TemplateFile.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/framework/Menus.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/OffscreenImage.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "utilities/operator/UserMessages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// The strip window closes itself by this command.
constexpr long kCloseListWindowCommand = 30;
// Previews are kept at twice the cell, sharp on high-density screens.
constexpr int kPreviewKept = 2 * kOverlayThumbnailSize;
// The template's preview as an image, reduced, with the size it has.
QImage readPreview(const tCKTemplateFile& file, bool makeWhenMissing, QSize& size) {
    // Each failure returns a null image and leaves size as the caller set it.
    PicHandle picture = readCKTemplateThumbnail(file, makeWhenMissing);
    if (!picture)
        return {};
    GWorldPtr world = PicHandleToOffscreen(picture);
    KillPicture(picture);
    if (!world)
        return {};
    QImage image = offscreenToImage(world);
    myDisposeGWorld(world);
    // The size is taken before the reduction, because the drawing code scales from the original
    // dimensions. A 700 by 350 preview is kept as 140 by 70 but still reports 700 by 350.
    size = image.size();
    if (image.width() > kPreviewKept || image.height() > kPreviewKept)
        image = image.scaled(kPreviewKept, kPreviewKept, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.copy();
}

// Return on a list that hands templates over hands the selected one over, as a double click
// would; the key goes no further.
class CReturnWatch : public QObject {
public:
    // The table owns the watch as its QObject parent. The list is held by reference and looked up
    // again at each key press, so a list that has gone is simply not found.
    CReturnWatch(TCKFolderList& list, QTableView& table) : QObject(&table), fList(list.Reference()) {
        table.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        bool handled = false;
        runAsEvent([&] {
            if (auto* list = dynamic_cast<TCKFolderList*>(fList.get()); list && list->FirstSelectedCell()) {
                list->HandOverSelected();
                handled = true;
            }
        });
        // True swallows the key. With nothing selected it stays false, and Return goes on to the
        // table as usual.
        return handled;
    }

private:
    CHandlerRef fList;
};

} // namespace

// Works out a whole percentage by which each side exceeds the cell, and divides both sides by the
// larger one. A 140 by 100 picture in a 70 by 70 cell gives horizontal 200 and vertical 142, so
// the width becomes 70 and the height 10005 / 200 = 50, placed 10 below the cell's top. An empty
// picture or cell gives an empty rectangle.
QRect ckThumbnailRectInCell(QSize picture, const QRect& cell) {
    const int width = picture.width(), height = picture.height();
    if (width <= 0 || height <= 0 || cell.isEmpty())
        return {};
    int vertical = 100, horizontal = 100;
    if (height > cell.height())
        vertical = (height * 100 + 5) / cell.height();
    if (width > cell.width())
        horizontal = (width * 100 + 5) / cell.width();
    int w = width, h = height;
    if (vertical == 100 && horizontal == 100) {
        // Natural size.
    } else if (horizontal < vertical) {
        // The height needs the stronger reduction, so it fills the cell and the width follows by
        // the same percentage.
        w = (width * 100 + 5) / vertical;
        h = cell.height();
    } else {
        w = cell.width();
        h = (height * 100 + 5) / horizontal;
    }
    const int left = cell.left(), top = cell.top();
    // Edges are computed from the sizes because QRect's right() and bottom() are one less than
    // left plus width and top plus height.
    const int right = cell.left() + cell.width(), bottom = cell.top() + cell.height();
    return QRect((left + right - w) / 2, (top + bottom - h) / 2, w, h);
}

// In a cell 70 high with a line height of 16 the inset is 27, so the name gets 27 to 43. A name
// wider than the cell gets 17 to 53, which is 36 high.
QRect ckNameRectInCell(const QRect& cell, int lineHeight, int textWidth) {
    const int inset = (cell.height() - lineHeight) / 2;
    int top = cell.top() + inset;
    int bottom = cell.top() + cell.height() - inset;
    if (textWidth > cell.width()) {
        top -= 10;
        bottom += 10;
    }
    return QRect(cell.left(), top, cell.width() - 1, bottom - top);
}

// --- TSimpleGraphicsThread ---

TSimpleGraphicsThread::TSimpleGraphicsThread(TFolderOverlayList* list) {
    if (list)
        fList = list->Reference();
    // Nothing to set up: the first turn already adds a column.
    SetTaskLevel(kTaskRunning);
}

// The list is looked up anew each turn, since it may have gone between turns. The count is checked
// after the column is added, so the turn that adds the last column also ends the task.
void TSimpleGraphicsThread::TaskLoop() {
    auto* list = dynamic_cast<TFolderOverlayList*>(fList.get());
    if (list)
        list->DrawGraphicsThread();
    if (!list || size_t(list->GetNumberOfColumns()) >= list->CountFiles())
        TaskComplete();
}

// --- TCKFolderList ---

TCKFolderList::~TCKFolderList() { StopColumnBuilder(); }

void TCKFolderList::DoPostCreate() {
    TFolderOverlayList::DoPostCreate();
    if (QTableView* table = GetTable(); table && HandsOverOnReturn())
        new CReturnWatch(*this, *table); // the table's child
}

void TCKFolderList::StopColumnBuilder() {
    // The runner goes first because it was built on a raw pointer to the thread object.
    fRunner.reset();
    fThread.reset();
}

bool TCKFolderList::IsBuildingColumns() const { return fRunner && !fRunner->IsFinished(); }

void TCKFolderList::SetCategory(const std::string& category) {
    // The old builder must stop before the templates are replaced, or it would go on adding
    // columns against the new list. fListedCategory is set before the base call because
    // ThumbnailReader consults it.
    StopColumnBuilder();
    fListedCategory = category;
    TFolderOverlayList::SetCategory(category);
}

std::vector<std::string> TCKFolderList::ListCategory(const std::string& category) {
    // The names returned keep the order of fTemplates, so one index serves both.
    fTemplates = listCKTemplateCategory(category, ListsTemplatesFolder());
    std::vector<std::string> names;
    for (const tCKTemplateFile& file : fTemplates)
        names.emplace_back(file.listName.text());
    return names;
}

void TCKFolderList::LayOutGrid() {
    DelAllCols();
    DelAllRows();
    InsRowLast(1, kOverlayThumbnailSize);
    InsRowLast(1, kOverlayNameHeight);
    // The columns come one per idle turn.
    if (!fTemplates.empty()) {
        // An empty category gets no builder, as a turn asks for a column before it compares the
        // counts.
        fThread = std::make_unique<TSimpleGraphicsThread>(this);
        fRunner = std::make_unique<TCooperativeTaskRunner>(fThread.get());
    }
}

std::function<QImage(QSize&)> TCKFolderList::ThumbnailReader(size_t index) const {
    const tCKTemplateFile* file = GetTemplate(index);
    if (!file)
        return [](QSize&) { return QImage(); };
    // The ordinary templates are only read: their files are not the lists' to change.
    const bool make = !(ListsTemplatesFolder() && isUseTemplateFolderCategory(fListedCategory));
    // The reader carries its own copy of the template entry, so it does not depend on fTemplates,
    // which another category may replace before the reader runs.
    return [copy = *file, make](QSize& size) { return readPreview(copy, make, size); };
}

const tCKTemplateFile* TCKFolderList::GetTemplate(size_t index) const {
    return index < fTemplates.size() ? &fTemplates[index] : nullptr;
}

// Returns a copy, which stays valid after the list loads another category.
std::optional<tCKTemplateFile> TCKFolderList::GetSelectedTemplate() const {
    const tGridCell cell = FirstSelectedCell();
    if (!cell)
        return std::nullopt;
    const tCKTemplateFile* file = GetTemplate(IndexOfCell(cell));
    return file ? std::optional(*file) : std::nullopt;
}

Str255 TCKFolderList::GetFileNameOfSelectedCell() const {
    const std::optional<tCKTemplateFile> file = GetSelectedTemplate();
    return file ? Str255(file->file.name.text()) : Str255();
}

void TCKFolderList::DoCellClick(tGridCell cell, int clickCount, UInt16) {
    EnableWindowControl(fourCC("appl"), bool(cell));
    if (cell && clickCount == 2)
        HandOver(IndexOfCell(cell), true);
}

// Columns count from 1 and templates from 0, so column 3 hands over template 2; a column below 1
// does nothing.
void TCKFolderList::SetNewOverlaySettings(short column) {
    if (column >= 1)
        HandOver(size_t(column - 1), true);
}

void TCKFolderList::HandOverSelected() {
    const tGridCell cell = FirstSelectedCell();
    if (cell)
        HandOver(IndexOfCell(cell), true);
}

// An index past the last template is ignored. A failed type check shows the message and leaves the
// window open, with nothing handed over.
void TCKFolderList::HandOver(size_t index, bool checkType) {
    const tCKTemplateFile* found = GetTemplate(index);
    if (!found)
        return;
    const tCKTemplateFile file = *found; // the receiver may load another category
    if (checkType) {
        const OSType type = getFileTypeFromFSSpec(file.file);
        if (type != kTemplateFileType && type != kChromaKeyTemplateFileType) {
            DisplayFailureMessage("This is not a valid Chromakey Template!");
            return;
        }
    }
    if (auto* receiver = dynamic_cast<MCKTemplateReceiver*>(findWindowByIdentifier(kCKTemplateReceiverWindow)))
        receiver->SetNewCKTemplate(file.file);
    // This is reached even when no receiver was found, so the setting closes the window in that
    // case too.
    if (getMyNewOneUpPrefs()->closeCKFolderWindowOnPick != 0)
        if (TWindow* window = GetWindow())
            postWindowMenuCommand(window, kCloseListWindowCommand);
}

// --- TChromakeyFolderContentsView ---

void TChromakeyFolderContentsView::DoPostCreate() {
    TCKFolderList::DoPostCreate();
    if (QTableView* table = GetTable()) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Selects() is virtual, so a variant switches selection and keyboard focus together by
        // overriding it alone.
        table->setSelectionMode(Selects() ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
        table->setFocusPolicy(Selects() ? Qt::StrongFocus : Qt::NoFocus);
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
}

// All rows are inserted here, so no column builder is started and IsBuildingColumns stays false
// for these lists.
void TChromakeyFolderContentsView::LayOutGrid() {
    DelAllCols();
    DelAllRows();
    InsColLast(1, kOverlayThumbnailSize);
    InsColLast(1, NameColumnWidth());
    for (size_t i = 0; i < CountTemplates(); ++i)
        InsRowLast(1, kOverlayThumbnailSize);
}

std::string TChromakeyFolderContentsView::GetText(short row, short column) const {
    const tCKTemplateFile* file = row >= 1 ? GetTemplate(size_t(row - 1)) : nullptr;
    return column == 2 && file ? macRomanToUtf8(file->listName.text()) : std::string();
}

bool TChromakeyFolderContentsView::DrawCell(QPainter& painter, tGridCell cell, const QRect& area,
                                            bool selected) const {
    if (selected)
        painter.fillRect(area, QColor(190, 210, 240));
    if (cell.column == 1) {
        const QImage picture = GetPicture(cell.row);
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The kept image may be smaller than the original, so the rectangle comes from the
            // original size and the image is stretched or shrunk into it. A preview not yet read
            // leaves the cell blank.
            painter.drawImage(ckThumbnailRectInCell(GetPictureSize(cell.row), area), picture);
        }
    } else if (cell.column == 2) {
        painter.save();
        QFont font(QString::fromStdString(fontFamilyForNumber(kGenevaFont)));
        font.setPixelSize(9);
        const QFontMetrics metrics(font);
        const QString name = QString::fromStdString(GetText(cell.row, cell.column));
        const int lineHeight = metrics.ascent() + metrics.descent() + metrics.leading() + 5;
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(ckNameRectInCell(area, lineHeight, metrics.horizontalAdvance(name)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name);
        painter.restore();
    }
    return true;
}

// --- the variants ---

OSType TChromakeyFolderContentsView3::CategoryPopupID() const { return fourCC("fld2"); }

// The base class ignores clicks; this variant takes them again. It passes false, so the file's
// type is not checked before the hand-over.
void TVerticalCKFolderList::DoCellClick(tGridCell cell, int clickCount, UInt16) {
    EnableWindowControl(fourCC("appl"), bool(cell));
    if (cell && clickCount == 2)
        HandOver(IndexOfCell(cell), false);
}

void fillCKCategoryPopup(TPopup& popup) {
    auto* combo = widgetOf<QComboBox>(popup);
    MenuRef menu = GetMenuHandle(kCKCategoryMenuID);
    if (!combo || !menu)
        return;
    // Clearing and refilling a combo box changes its current item. The blocker lasts to the end of
    // the function, so it covers SetChosenItem as well.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (SInt16 item = 1; item <= CountMenuItems(menu); ++item) {
        Str255 text;
        GetMenuItemText(menu, item, text);
        combo->addItem(QString::fromStdString(macRomanToUtf8(text.text())));
    }
    popup.SetChosenItem(1);
}

void appendCKCategoryPopupItem(TPopup& popup, const std::string& category) {
    if (auto* combo = widgetOf<QComboBox>(popup)) {
        // Adding to an empty combo box makes the new item current, which would otherwise send a
        // signal.
        const QSignalBlocker quiet(combo);
        combo->addItem(QString::fromStdString(macRomanToUtf8(category)));
    }
}

// Item numbers start at 1, so item 3 reads items[2]. No choice, or a number past the end, gives an
// empty string.
std::string chosenCKCategory(const TPopup& popup) {
    const std::vector<std::string> items = popup.GetItemTexts();
    const short chosen = popup.GetChosenItem();
    return chosen >= 1 && size_t(chosen) <= items.size() ? utf8ToMacRoman(items[size_t(chosen - 1)]) : std::string();
}

void registerCKTemplateListClasses() {
    registerViewClass<TCKFolderList>("TCKFolderList");
    registerViewClass<TChromakeyFolderContentsView>("TChromakeyFolderContentsView");
    registerViewClass<TChromakeyFolderContentsView2>("TChromakeyFolderContentsView2");
    registerViewClass<TChromakeyFolderContentsView3>("TChromakeyFolderContentsView3");
    registerViewClass<TVerticalCKFolderList>("TVerticalCKFolderList");
}
