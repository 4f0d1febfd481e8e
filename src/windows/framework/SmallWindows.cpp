/*
 * Reacts to events in small windows: a click below a list's rows clears the selection, the folder
 * window rewrites its two labels after each event, and two modal buttons turn into key presses.
 * The scroller, the folder window and the screen-filling window do their own setup in
 * DoPostCreate, after the base class has done its part. The click filter and the modal buttons
 * reach Qt through the view's widget and do nothing when there is none.
 */
#include "windows/framework/SmallWindows.h"

#include "platform/files/VolumeTable.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/ImportList.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr OSType kVolumeLabel = fourCC("volu");
constexpr OSType kFolderLabel = fourCC("fldr");
constexpr OSType kChangeButton = fourCC("chng");
constexpr OSType kEscapeButton = fourCC("aaaa");
constexpr OSType kReturnButton = fourCC("bbbb");
inline constexpr short kDestinationPrompt = 13;

// The view's widget may be the item view itself or a frame around one; findChild looks through all
// depths below it.
QAbstractItemView* itemViewOf(TView& view) {
    QWidget* widget = widgetOf(view);
    if (auto* items = qobject_cast<QAbstractItemView*>(widget))
        return items;
    return widget ? widget->findChild<QAbstractItemView*>() : nullptr;
}

// Watches the list's viewport for clicks below its rows.
class CDeselectOnEmptyClick : public QObject {
public:
    // The list is the filter's parent, so the filter is freed with it. The scroller is held by a
    // reference that is checked before use.
    CDeselectOnEmptyClick(TDeselectCellScroller& scroller, QAbstractItemView& list)
        : QObject(&list), fScroller(scroller.Reference()), fList(list) {
        list.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        // The filter sits on the viewport, so the position is already in the coordinates indexAt
        // expects.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QItemSelectionModel* selection = fList.selectionModel();
        if (fList.indexAt(at).isValid() || !selection || !selection->hasSelection())
            return false;
        runAsEvent([&] {
            selection->clearSelection();
            // clearSelection leaves the current index in place, so it is reset as well, with
            // NoUpdate so that this step selects nothing.
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            if (auto* scroller = static_cast<TDeselectCellScroller*>(fScroller.get()))
                scroller->DoEvent(mSelectionCleared, scroller);
        });
        // The press is not consumed: the list still handles it in its own way.
        return false;
    }

private:
    CHandlerRef fScroller;
    QAbstractItemView& fList;
};

void setLabel(TView& window, OSType identifier, const std::string& text) {
    if (auto* label = dynamic_cast<TStaticText*>(window.FindSubView(identifier)))
        label->SetText(text);
}

} // namespace

// --- deselecting scroller ---

void TDeselectCellScroller::DoPostCreate() {
    TScroller::DoPostCreate();
    // Only the first subview is looked at. With no subviews, or no item view in the first, no
    // filter is made and the scroller works as a plain TScroller.
    const std::vector<TView*> subViews = GetSubViews();
    if (subViews.empty())
        return;
    if (QAbstractItemView* list = itemViewOf(*subViews.front()))
        new CDeselectOnEmptyClick(*this, *list);
}

// --- destination folder ---

// Named from the station's own table of volumes, as the folder choices of the other windows name
// it: the system disk is "Root", never its mount point "/".
std::string volumeNameOf(const std::filesystem::path& folder) {
    // An empty path is not looked up; like a path without a volume or a volume without a name, it
    // gives kUnknownVolumeName.
    const std::optional<tMountedVolume> volume = folder.empty() ? std::nullopt : volumeForPath(folder);
    return volume && !volume->name.empty() ? volume->name : kUnknownVolumeName;
}

void TDestinationFolderWindow::SetDirectory(const std::filesystem::path& folder) {
    fDirectory = folder;
    ShowFolder();
}

void TDestinationFolderWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    ShowFolder();
}

void TDestinationFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // The event number is not tested: whatever event the 'chng' view sends opens the chooser. An
    // answer without a folder leaves fDirectory as it was, and the labels are rewritten before the
    // base class gets the event.
    auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kChangeButton)
        if (const tFileDialogAnswer chosen = chooseFolder(kDestinationPrompt, fDirectory))
            fDirectory = *chosen;
    ShowFolder();
    TWindow::DoEvent(eventNumber, source);
}

void TDestinationFolderWindow::ShowFolder() {
    // A path that ends in a slash has no filename, so its parent is used: "/data/scans/" becomes
    // "/data/scans" and the label reads "scans". For "/" the parent is "/" again and the label is
    // empty.
    const std::filesystem::path folder = fDirectory.has_filename() ? fDirectory : fDirectory.parent_path();
    setLabel(*this, kVolumeLabel, volumeNameOf(fDirectory));
    setLabel(*this, kFolderLabel, folder.filename().string());
}

// --- modal windows ---

void TMyModalWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TWindow::DoEvent(eventNumber, source);
    const auto* view = dynamic_cast<TView*>(source);
    if (eventNumber != mModalKeyButton || !view)
        return;
    const OSType identifier = view->GetIdentifier();
    if (identifier != kEscapeButton && identifier != kReturnButton)
        return;
    if (QWidget* widget = widgetOf(*this)) {
        const int key = identifier == kEscapeButton ? Qt::Key_Escape : Qt::Key_Return;
        // Posted rather than sent, the key arrives from the event loop once this handler has
        // returned, so the window does not end inside its own DoEvent. The event must be on the
        // heap, as Qt's queue takes it over and deletes it.
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
}

void fillItsDisplay(TWindow& window) {
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    const TQDDevice displays;
    if (const std::optional<tDisplayDevice> display =
            displays.GetMaxIntersectedDevice(globalRectOf(widget->frameGeometry()))) {
        const tGlobalRect& area = display->globalRect;
        // setGeometry takes left before top, while tGlobalRect is filled top first.
        widget->setGeometry(area.left, area.top, area.width(), area.height());
    }
}

void TResizeToScreenWindow::DoPostCreate() {
    TMyModalWindow::DoPostCreate();
    fillItsDisplay(*this);
}

void registerSmallWindowViewClasses() {
    registerViewClass<TBaseImportList>("TBaseImportList");
    registerViewClass<TDeselectCellScroller>("TDeselectCellScroller");
    registerViewClass<TDestinationFolderWindow>("TDestinationFolderWindow");
    registerViewClass<TMyModalWindow>("TMyModalWindow");
    registerViewClass<TResizeToScreenWindow>("TResizeToScreenWindow");
}
