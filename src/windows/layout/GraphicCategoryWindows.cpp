/*
 * Lets the operator pick the current graphics category from a popup, previews the category's
 * graphics, asks for a category before printing, and copies graphics or builds their caches. The
 * views and windows here share the popup helpers: a popup holds UTF-8 folder names, while the
 * current category and the folder calls take Mac Roman, so names are converted on the way in and
 * out. A choice becomes current through makeCategoryCurrent, which also tells the installed
 * gCategoryChanged function. Graphics are loaded, copied and cached off the event thread, and the
 * code after each such call relies on the work being finished.
 */
#include "windows/layout/GraphicCategoryWindows.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/graphics/GraphicsFolder.h"
#include "windows/layout/OverlayLists.h"
#include "platform/files/DirectoryIds.h"
#include "platform/framework/EventThread.h"
#include "windows/framework/Balloons.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/MacRomanUpperCase.h"
#include "utilities/text/PascalStrings.h"

#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <memory>

vorn::Installed<tCategoryChanged> gCategoryChanged;

namespace {

constexpr OSType kCategoryPopupID = fourCC("fold");
constexpr OSType kStripID = fourCC("smpc");
constexpr OSType kOK = fourCC("ok  ");

// One slot serves the functions that find, show and close the category window, so showing it again
// brings the same window forward instead of building a second.
std::unique_ptr<TWindow>& categoryWindowSlot() {
    static std::unique_ptr<TWindow> window;
    return keptWindow(window);
}

void announceCategoryChange() {
    // The function is fetched once, so the one tested is the one called; with none installed
    // nothing happens.
    if (const tCategoryChanged changed = gCategoryChanged.get())
        changed();
}

// The one way these windows make a category current: the page is told when it changes, so that
// it shows the graphics the next print takes.
void makeCategoryCurrent(const std::string& category) {
    if (category == getCurrentCategory().text())
        return;
    // Set before announcing, so that whoever is told already reads the new category.
    setCurrentCategory(Str31(category));
    announceCategoryChange();
}

std::string preferenceCategory() {
    const tSelectOverlayfolderPrefStruct* prefs = getMySelectOverlayfolderPrefs();
    return prefs ? std::string(prefs->defaultGraphicsCategory.text()) : std::string();
}

TPopup* categoryPopupOf(TView& view) { return findSubViewAs<TPopup>(view, kCategoryPopupID); }

// The event's source when it is the category popup.
TPopup* categoryPopupSource(TEventHandler* source) {
    auto* popup = dynamic_cast<TPopup*>(source);
    return popup && popup->GetIdentifier() == kCategoryPopupID ? popup : nullptr;
}

// Sets up a view holding the category popup as it opens: the menu filled, the preference
// category current and shown.
std::string openWithPreferenceCategory(TView& view) {
    const std::string category = preferenceCategory();
    // The preference category becomes current even when the popup cannot show it. Filling the
    // popup chooses item 1, and that choice stays if no folder of this name is listed; the name
    // returned is still the preference's.
    makeCategoryCurrent(category);
    if (TPopup* popup = categoryPopupOf(view)) {
        fillCategoryPopup(*popup);
        showCategoryInPopup(*popup, category);
    }
    return category;
}

} // namespace

namespace {

// The categories listed in the popup now, by their folders' names.
std::vector<std::string> categoryItems() {
    createGraphicsFolderPopup();
    std::vector<std::string> items;
    for (const Str255& name : graphicsCategoryNames())
        items.push_back(macRomanToUtf8(name.text()));
    return items;
}

// Lists the categories again, the choice kept by its name: a category folder made while the
// station runs is offered the next time the operator opens or steps through a category popup.
// A chosen category whose folder went stays listed, so nothing changes under the operator.
void listCategoriesAgain(TPopup& popup) {
    auto* combo = widgetOf<QComboBox>(popup);
    if (!combo)
        return;
    std::vector<std::string> items = categoryItems();
    // An unchanged list leaves the widget alone, so an ordinary click or key press does not
    // rebuild it.
    if (items == popup.GetItemTexts())
        return;
    // Chosen items count from 1 and the combo box from 0, so item 3 is read at index 2; 0 or less
    // means nothing is chosen.
    const short chosen = popup.GetChosenItem();
    const std::string shown = chosen > 0 ? combo->itemText(chosen - 1).toStdString() : std::string();
    auto kept = std::find(items.begin(), items.end(), shown);
    if (!shown.empty() && kept == items.end())
        kept = items.insert(items.end(), shown);
    // Clearing and refilling moves the combo box's current index, which would otherwise be
    // signalled as if the operator had chosen something.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(QString::fromStdString(item));
    // The position may have moved though the name has not. With B chosen in A, B and a new folder
    // AA listed between them, B is now at index 2 and becomes item 3. The first item is taken only
    // when nothing was chosen before.
    popup.SetChosenItem(kept == items.end() ? short(1) : short(kept - items.begin() + 1));
}

// Watches a category popup's widget for the operator reaching its list: a press, a key, the wheel.
class CCategoriesKeptCurrent : public QObject {
public:
    // The object name marks a combo box that already has its watcher; fillCategoryPopup looks for
    // it before installing another.
    static constexpr const char* kName = "categoriesKeptCurrent";
    CCategoriesKeptCurrent(TPopup& popup, QObject* parent) : QObject(parent), fPopup(popup.Reference()) {
        setObjectName(kName);
    }

protected:
    // A filter sees the event before the widget does, so the list is already fresh when the press
    // opens it or the key or wheel steps through it. The event is passed on, not swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (auto* popup = dynamic_cast<TPopup*>(fPopup.get()))
                listCategoriesAgain(*popup);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Held as a reference and looked up at each event, because this object belongs to the widget
    // and not to the popup.
    CHandlerRef fPopup;
};

} // namespace

void fillCategoryPopup(TPopup& popup) {
    auto* combo = widgetOf<QComboBox>(popup);
    if (!combo)
        return;
    {
        // Signals stay blocked while the list is rebuilt, so no half-filled state is taken for a
        // choice.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const std::string& item : categoryItems())
            combo->addItem(QString::fromStdString(item));
    }
    popup.SetChosenItem(1);
    // Views may fill the same popup more than once, and a second watcher would list the folders
    // twice per event. The combo box is the watcher's parent and deletes it.
    if (!combo->findChild<QObject*>(CCategoriesKeptCurrent::kName, Qt::FindDirectChildrenOnly))
        combo->installEventFilter(new CCategoriesKeptCurrent(popup, combo));
}

bool showCategoryInPopup(TPopup& popup, const std::string& category) {
    // The menu lists each folder by its own name; a stored name of another case shows its folder.
    const std::string wanted = macRomanToUtf8(categoryFolderName(Str31(category)).text());
    const std::vector<std::string> items = popup.GetItemTexts();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == wanted) {
            // Index 0 is item 1. When no name matches, the loop ends without touching the present
            // choice, and callers rely on that.
            popup.SetChosenItem(short(i + 1));
            return true;
        }
    return false;
}

std::string categoryInPopup(const TPopup& popup) {
    const std::vector<std::string> items = popup.GetItemTexts();
    const short chosen = popup.GetChosenItem();
    // Nothing chosen, or a number past the list, gives an empty name.
    if (chosen < 1 || size_t(chosen) > items.size())
        return {};
    return utf8ToMacRoman(items[size_t(chosen - 1)]);
}

// --- TGraphicsFolderPopupView ---

void TGraphicsFolderPopupView::DoPostCreate() {
    TView::DoPostCreate();
    const std::string category = openWithPreferenceCategory(*this);
    if (TWindow* window = GetWindow())
        if (auto* strip = findSubViewAs<TOverlayListView>(*window, kStripID))
            strip->SetCategory(category);
}

void TGraphicsFolderPopupView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPopup* popup = categoryPopupSource(source);
    if (!popup) {
        TView::DoEvent(eventNumber, source);
        return;
    }
    const std::string category = categoryInPopup(*popup);
    // Any event from the popup arrives here, whatever its number, so one that leaves the category
    // as it was ends here. Unlike other events, the popup's are not handed to the base class.
    if (category == getCurrentCategory().text())
        return;
    if (TWindow* window = GetWindow())
        if (auto* strip = findSubViewAs<TOverlayListView>(*window, kStripID))
            strip->SetCategory(category);
    makeCategoryCurrent(category);
}

// --- TSelectOverlayFolderView ---

TSelectOverlayFolderView::~TSelectOverlayFolderView() { dropBalloons(); }

void TSelectOverlayFolderView::dropBalloons() {
    // The pictures own their balloons and fBalloons holds bare pointers to them. Clearing the list
    // alone would leave the old balloons attached, and the next category would add more beside
    // them.
    for (auto& [view, balloon] : fBalloons)
        view->RemoveBehavior(balloon);
    fBalloons.clear();
}

void TSelectOverlayFolderView::DoPostCreate() {
    TView::DoPostCreate();
    CreatePreviewForFolder(openWithPreferenceCategory(*this));
}

void TSelectOverlayFolderView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // This view only redraws the previews and leaves the current category alone; the event goes on
    // to the base class. Making the choice current is the window's part, at once in
    // TSelectOverlayFolderWindow and on OK in the question before printing.
    if (TPopup* popup = categoryPopupSource(source))
        CreatePreviewForFolder(categoryInPopup(*popup));
    TView::DoEvent(eventNumber, source);
}

// Slots are numbered from 'pi01' without gaps: with 'pi01', 'pi02' and 'pi04' present the count is
// 2.
short TSelectOverlayFolderView::CountSlots() {
    short count = 0;
    while (FindSubView(fourCC("pi00") + OSType(count + 1)))
        ++count;
    return count;
}

void TSelectOverlayFolderView::CreatePreviewForFolder(const std::string& category) {
    dropBalloons();
    // A negative ID means the category has no folder. The loop still runs then, with empty names,
    // so that each slot is emptied instead of keeping the last category's graphic.
    const SInt32 folderID = findCategoryFolder(gOverlayFilesFSSpec, Str31(category));
    const FSSpec folder{gOverlayFilesFSSpec.vRefNum, folderID, {}};
    short index = 1;
    // The slot number picks the views, while index is the place in the folder, carried from one
    // file search to the next. The two are separate because a folder can hold files that are no
    // pictures.
    for (short slot = 1; auto* picture = findSubViewAs<TOffscreenPicture>(*this, fourCC("pi00") + OSType(slot));
         ++slot) {
        const std::string name =
            folderID >= 0 ? std::string(getFileNameOfNextPictFileInFolder(folder, index).text()) : std::string();
        vorn::tOwnedOffscreen graphic;
        // The function captures locals by reference and the graphic is read right after, so the
        // call must not return before the work is done.
        if (!name.empty())
            vorn::runOffEventThread(
                [&] { graphic.reset(getGraphicOnOffscreen(Str255(name), Str255(category), true)); });
        if (graphic)
            picture->SetOffscreen(std::move(graphic));
        else
            picture->DisposeOffscreen();
        // Shown upper-cased as the category menus show names; the file keeps its own.
        const std::string shown = macRomanToUtf8(upperCasedMacRoman(name));
        if (auto* text = findSubViewAs<TStaticText>(*this, fourCC("st00") + OSType(slot)))
            text->SetText(shown);
        // A file whose graphic could not be loaded still gets its name and balloon; only slots
        // without a file go without.
        if (!name.empty()) {
            auto balloon = std::make_unique<TShowBCImageBalloonBehavior>(picture, kBalloonBelowCentred, shown);
            // The bare pointer is noted before ownership moves to the picture, since the unique
            // pointer is empty afterwards.
            fBalloons.emplace_back(picture, balloon.get());
            picture->AddBehavior(std::move(balloon));
        }
    }
}

// --- TSelectOverlayFolderWindow ---

void TSelectOverlayFolderWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    // The preview view is added only when the window's own template brought no category popup, so
    // that there is one popup to find by its identifier.
    if (!FindSubView(kCategoryPopupID))
        NewTemplateView(kCategoryPreviewViewID, *this);
}

void TSelectOverlayFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (TPopup* popup = categoryPopupSource(source))
        makeCategoryCurrent(categoryInPopup(*popup));
    TAlignWindow::DoEvent(eventNumber, source);
}

TWindow* selectCategoryWindow() { return categoryWindowSlot().get(); }

TWindow* showSelectCategoryWindow() {
    std::unique_ptr<TWindow>& window = categoryWindowSlot();
    // Built on the first call, or again after closing; if it cannot be made the slot stays empty
    // and the next call tries again.
    if (!window)
        window = NewTemplateWindowOrNull(kSelectCategoryWindowID);
    if (!window)
        return nullptr;
    window->Show(true);
    window->Select();
    return window.get();
}

void closeSelectCategoryWindow() { categoryWindowSlot().reset(); }

// --- the question before printing ---

bool promptForOverlayCategoryBeforePrinting() {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kCategoryPromptWindowID);
    // Failing to build the window gives the same answer as any button but OK, so the caller never
    // gets a yes that nobody gave.
    if (!window)
        return false;
    if (!categoryPopupOf(*window)) {
        TView* holder = window->FindSubView(fourCC("clus"));
        try {
            NewTemplateView(kCategoryPreviewViewID, holder ? *holder : *window);
        } catch (const TFailure&) {
            return false; // without its popup the question cannot be answered
        }
    }
    // Looked up again because the popup may have come with the view just added.
    TPopup* popup = categoryPopupOf(*window);
    // The category window's choice when it is open, found by its name in this popup's own list
    // (which may hold a category made since that window listed them); else the settings'
    // category from the set-up. The question then shows, previews and sets the one it shows.
    TWindow* open = selectCategoryWindow();
    if (TPopup* shown = open && open->IsShown() ? categoryPopupOf(*open) : nullptr; shown && popup) {
        // If this popup does not list that category, the choice made during set-up stands and
        // nothing below runs.
        if (showCategoryInPopup(*popup, categoryInPopup(*shown))) {
            // Read back from this popup, so the name has the spelling of the folder listed here,
            // not that of the other window.
            const std::string category = categoryInPopup(*popup);
            makeCategoryCurrent(category);
            // The choice was set by code, so the strip and the previews are brought into line here
            // by hand instead of through a popup event.
            if (auto* strip = findSubViewAs<TOverlayListView>(*window, kStripID))
                strip->SetCategory(category);
            if (auto* previews = dynamic_cast<TSelectOverlayFolderView*>(popup->GetSuperView()))
                previews->CreatePreviewForFolder(category);
        }
    }
    const OSType answer = PoseModally(*window);
    // Previewing a category in the question does not settle it here; the popup's choice is made
    // current on OK.
    if (answer == kOK && popup)
        makeCategoryCurrent(categoryInPopup(*popup));
    return answer == kOK;
}

// --- TCopyToSpoolerWindow ---

namespace {

constexpr OSType kCopyCurrent = fourCC("coca");
constexpr OSType kCopyAll = fourCC("coal");
constexpr OSType kCachesCurrent = fourCC("crca");
constexpr OSType kCachesAll = fourCC("cral");
constexpr OSType kWarn = fourCC("warn");
constexpr OSType kStop = fourCC("stop");

void showControl(TView& window, OSType identifier, bool shown) {
    if (auto* control = findSubViewAs<TControl>(window, identifier))
        control->Show(shown);
}

// The spool folder in the folder form; false when the settings name none that exists.
bool spoolFolderForm(FSSpec& folder) {
    const std::optional<std::filesystem::path> path = spoolFolderPath();
    if (!path)
        return false;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // The caller's folder is written only once the directory ID is known; on false it is left as
    // it was.
    if (directoryIdForPath(*path, &vRefNum, &dirID) != noErr)
        return false;
    folder = FSSpec{vRefNum, dirID, {}};
    return true;
}

} // namespace

// The box is stored however the window is closed, which pairs with DoPostCreate reading it. The
// subviews still exist at this point because the base class has not been destroyed yet.
TCopyToSpoolerWindow::~TCopyToSpoolerWindow() {
    if (auto* warn = findSubViewAs<TCheckBox>(*this, kWarn))
        if (tSelectOverlayfolderPrefStruct* prefs = getMySelectOverlayfolderPrefs())
            prefs->copyToSpoolFolderFlag = warn->IsOn() ? 1 : 0;
}

void TCopyToSpoolerWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    if (TView* cluster = FindSubView(fourCC("clus")); cluster && !categoryPopupOf(*this))
        NewTemplateView(kCategoryPreviewViewID, *cluster);
    // The previews scroll up and down only: the window is as wide as they are.
    if (auto* scroll = widgetOf(*this) ? widgetOf(*this)->findChild<QScrollArea*>("clusScroll") : nullptr;
        scroll && scroll->widget())
        scroll->setMinimumWidth(scroll->widget()->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    if (auto* warn = findSubViewAs<TCheckBox>(*this, kWarn))
        if (const tSelectOverlayfolderPrefStruct* prefs = getMySelectOverlayfolderPrefs())
            warn->SetOn(prefs->copyToSpoolFolderFlag != 0);
    // These controls belong to a run: DoEvent shows them when one starts and hides them again at
    // its end.
    for (OSType hidden : {fourCC("arrw"), fourCC("file"), fourCC("name"), kStop})
        showControl(*this, hidden, false);
}

// Gives the names a button works on, in Mac Roman: the chosen one for the two "current" buttons,
// otherwise the whole list but its first item. A popup of five items gives four categories; no
// popup gives none, and the run then ends at once.
std::vector<std::string> TCopyToSpoolerWindow::CategoriesFor(OSType button) {
    TPopup* popup = categoryPopupOf(*this);
    if (!popup)
        return {};
    if (button == kCopyCurrent || button == kCachesCurrent)
        return {categoryInPopup(*popup)};
    // Item 1 is no category.
    std::vector<std::string> categories;
    const std::vector<std::string> items = popup->GetItemTexts();
    for (size_t i = 1; i < items.size(); ++i)
        categories.push_back(utf8ToMacRoman(items[i]));
    return categories;
}

namespace {

// A run's failures, said whatever the message setting: a graphic missing from the spool folder
// prints nothing later. The alert holds one line; the log keeps every one.
void tellGraphicFailures(const std::string& done, const tGraphicFailures& failures) {
    if (failures.empty())
        return;
    // Starts at 1 because the first failure goes into the alert. With three failures, two lines
    // are written here and the alert shows the first with "(and 2 more".
    for (size_t i = 1; i < failures.size(); ++i)
        writeToLogFile(("Not " + done + ": " + failures[i]).c_str());
    std::string text = "Not " + done + ": " + failures.front();
    if (failures.size() > 1)
        text += " (and " + std::to_string(failures.size() - 1) + " more; the log names them)";
    DisplayFailureMessage(text);
}

} // namespace

// Handles one category for either kind of button. False ends the whole run, not just this
// category: the category or spool folder is gone, or the copying or caching call said to stop.
// Single graphics that failed are collected and told without ending the run by themselves. No
// member is touched after the off-thread call, since the window may have closed meanwhile.
bool TCopyToSpoolerWindow::runOne(OSType button, const std::string& category, bool warn) {
    if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("name")))
        name->SetText(macRomanToUtf8(category));
    // A category that has gone copies nothing: say so rather than report it done.
    if (findCategoryFolder(gOverlayFilesFSSpec, Str31(category)) < 0) {
        const std::string text = "The graphics category \"" + category + "\" was not found; nothing was copied.";
        DisplayNormalMessage(text.c_str());
        return false;
    }
    bool going = true;
    tGraphicFailures failures;
    const bool copying = button == kCopyCurrent || button == kCopyAll;
    if (copying) {
        FSSpec spool;
        if (!spoolFolderForm(spool)) {
            DisplayNormalMessage("The spool folder was not found; no graphics were copied.");
            return false;
        }
        vorn::runOffEventThread([&] { going = copyFolderToSpoolerFolder(Str31(category), warn, spool, &failures); });
    } else {
        vorn::runOffEventThread([&] { going = createCacheFileForGraphicsFolder(Str31(category), warn, &failures); });
    }
    tellGraphicFailures(copying ? "copied to the spool folder" : "given a cache", failures);
    return going;
}

void TCopyToSpoolerWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType id = view ? view->GetIdentifier() : 0;
    // Stop arrives while the run below is still waiting on its work, so this method is entered a
    // second time. It only sets the flag; the loop reads it between categories, after the current
    // one has returned.
    if (id == kStop) {
        fStop = true;
    } else if (!fRunning && (id == kCopyCurrent || id == kCopyAll || id == kCachesCurrent || id == kCachesAll)) {
        // Guards against a second run being started from inside the first. The old stop request is
        // cleared here, or the new run would end after one category.
        fRunning = true;
        fStop = false;
        const auto* warnBox = findSubViewAs<TCheckBox>(*this, kWarn);
        // Read once, so changing the box during a run affects only the next run.
        const bool warn = warnBox && warnBox->IsOn();
        for (OSType shown : {fourCC("arrw"), fourCC("file"), fourCC("name"), kStop})
            showControl(*this, shown, true);
        // OK is hidden so that it cannot end the dialog in the middle of a run.
        showControl(*this, kOK, false);
        auto* arrows = findSubViewAs<TChasingArrows>(*this, fourCC("arrw"));
        if (arrows)
            arrows->Start();
        // The window can be destroyed while a category is being worked on. This reference is a
        // local, so it can still be asked afterwards, and the loop asks it before reading fStop.
        const CHandlerRef self = Reference();
        for (const std::string& category : CategoriesFor(id)) {
            if (!runOne(id, category, warn) || !self.get() || fStop)
                break;
        }
        // With the window gone, neither its members, the arrows nor the base class may be used, so
        // the method leaves at once.
        if (!self.get())
            return;
        if (arrows)
            arrows->Stop();
        for (OSType hidden : {fourCC("arrw"), fourCC("file"), fourCC("name"), kStop})
            showControl(*this, hidden, false);
        showControl(*this, kOK, true);
        fRunning = false;
    }
    TWindow::DoEvent(eventNumber, source);
}

void runCopyGraphicsToSpoolerWindow() {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kCopyGraphicsWindowID);
    // The window is freed on return, and its destructor then stores the warning box.
    if (window)
        PoseModally(*window);
}
