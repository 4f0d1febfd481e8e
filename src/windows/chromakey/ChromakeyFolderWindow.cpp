/*
 * Runs the window that sorts chroma-key templates into category folders, and the chooser that
 * returns one template to open. Popup and button events arrive in DoEvent; moving, deleting and
 * adding a category change the disk first and load the lists afterwards, so that what is shown
 * follows the folders. fCategoryItem and fDestinationItem hold the popup items last acted on, and
 * fSourceCategory what the source list shows, which differs from the popup while the ordinary
 * templates show. pickChromaKeyTemplate places and poses the chooser, and CheckBeforeOK settles
 * the file it returns.
 */
#include "windows/chromakey/ChromakeyFolderWindow.h"

#include "layout/chromakey/CKTemplateFiles.h"
#include "layout/chromakey/CKTemplateFolders.h"
#include "windows/chromakey/CKTemplateLists.h"
#include "imaging/ImageFileSettings.h"
#include "layout/files/TemplatePageLimits.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Displays.h"
#include "platform/framework/Menus.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/UserMessages.h"

#include <QEvent>
#include <QWidget>

#include <filesystem>

namespace {

constexpr OSType kCategoryPopupID = fourCC("fold");
constexpr OSType kDestinationPopupID = fourCC("fld2");
constexpr OSType kSourceListID = fourCC("layo");
// Ends in the digit zero, where the source list's identifier ends in the letter o.
constexpr OSType kDestinationListID = fourCC("lay0");
constexpr OSType kMoveGroupID = fourCC("sovw");
constexpr OSType kNewCategoryID = fourCC("newc");
constexpr OSType kMoveID = fourCC("move");
constexpr OSType kDeleteID = fourCC("dele");
// This and the next arrive as event numbers in DoEvent, not as the identifier of the event's
// source.
constexpr OSType kCategoriesID = fourCC("ckte");
constexpr OSType kOrdinaryTemplatesID = fourCC("temp");
constexpr OSType kNameFieldID = fourCC("name");

// Keeps a window where it was put: a move (the operator dragging its title bar) puts it back.
class CStayPut : public QObject {
public:
    // The place to keep is read here, so the window has to be where it belongs before this object
    // is made.
    explicit CStayPut(QWidget& window) : fWindow(window), fPlace(window.pos()) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The comparison with fPlace ends the recursion: the move back sends a Move event of its
        // own, which finds the window in place and does nothing.
        if (watched == &fWindow && event->type() == QEvent::Move && fWindow.pos() != fPlace)
            fWindow.move(fPlace);
        return false;
    }

private:
    QWidget& fWindow;
    QPoint fPlace;
};

} // namespace

// --- TChromakeyFolderWindow ---

TChromakeyFolderContentsView* TChromakeyFolderWindow::SourceList() {
    return findSubViewAs<TChromakeyFolderContentsView>(*this, kSourceListID);
}
TChromakeyFolderContentsView* TChromakeyFolderWindow::DestinationList() {
    return findSubViewAs<TChromakeyFolderContentsView>(*this, kDestinationListID);
}
TPopup* TChromakeyFolderWindow::CategoryPopup() { return findSubViewAs<TPopup>(*this, kCategoryPopupID); }
TPopup* TChromakeyFolderWindow::DestinationPopup() { return findSubViewAs<TPopup>(*this, kDestinationPopupID); }

void TChromakeyFolderWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    fillCKCategoryMenu();
    TPopup* fold = CategoryPopup();
    TChromakeyFolderContentsView* layo = SourceList();
    if (!fold || !layo)
        return;
    fillCKCategoryPopup(*fold);
    fCategoryItem = 1;
    // Both lists start with the category named in the preferences.
    const std::string category(getMyNewOneUpPrefs()->ckFolderName.text());
    LoadSource(category);
    // Noted once the popup is filled, as DoEvent loads the list again only when the chosen item
    // differs from this one.
    fCategoryItem = fold->GetChosenItem();
    TPopup* fld2 = DestinationPopup();
    TChromakeyFolderContentsView* lay0 = DestinationList();
    if (fld2 && lay0) {
        fillCKCategoryPopup(*fld2);
        lay0->SetCategory(category);
        fDestinationItem = fld2->GetChosenItem();
    }
}

void TChromakeyFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    // Tested before the identifier, so the switch of kind works whichever view sent it.
    if (eventNumber == EventNumber(kCategoriesID) || eventNumber == EventNumber(kOrdinaryTemplatesID)) {
        ShowKind(eventNumber == EventNumber(kCategoriesID));
        return;
    }
    switch (identifier) {
    case kCategoryPopupID:
        // Choosing the item already shown does nothing: with fCategoryItem at 3, a second choice
        // of item 3 does not read the folder again, while item 4 is noted and loaded.
        if (TPopup* fold = CategoryPopup(); fold && fold->GetChosenItem() != fCategoryItem) {
            fCategoryItem = fold->GetChosenItem();
            LoadSource(chosenCKCategory(*fold));
        }
        return;
    case kDestinationPopupID:
        if (TPopup* fld2 = DestinationPopup(); fld2 && fld2->GetChosenItem() != fDestinationItem) {
            fDestinationItem = fld2->GetChosenItem();
            if (TChromakeyFolderContentsView* lay0 = DestinationList())
                lay0->SetCategory(chosenCKCategory(*fld2));
        }
        return;
    case kNewCategoryID:
        NewCategory();
        return;
    case kMoveID:
        MoveCKTemplate();
        return;
    case kDeleteID:
        DeleteCKTemplate();
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}

void TChromakeyFolderWindow::LoadSource(const std::string& category) {
    // Kept even when there is no list, since the reloads after a move or a delete ask for this
    // category and not for the popup's.
    fSourceCategory = category;
    if (TChromakeyFolderContentsView* layo = SourceList())
        layo->SetCategory(category);
}

void TChromakeyFolderWindow::ShowKind(bool categories) {
    fShowsCategories = categories;
    if (TView* group = FindSubView(kMoveGroupID); group && widgetOf(*group))
        widgetOf(*group)->setVisible(categories);
    if (auto* newCategory = findSubViewAs<TControl>(*this, kNewCategoryID))
        newCategory->Show(categories);
    // The popup names a category: while the ordinary templates show it has nothing to say.
    TPopup* fold = CategoryPopup();
    if (fold)
        fold->SetEnabled(categories);
    // The popup is only disabled, so it keeps its item, and going back to the categories loads the
    // one it still names.
    LoadSource(categories && fold ? chosenCKCategory(*fold) : std::string(kUseTemplateFolderCategory));
}

void TChromakeyFolderWindow::LoadPreviews() {
    for (TChromakeyFolderContentsView* list : {SourceList(), DestinationList()})
        if (list)
            list->LoadPictures();
}

// Tells the operator when nothing is selected, so callers just return on an empty result.
std::optional<tCKTemplateFile> TChromakeyFolderWindow::SelectedTemplate() {
    TChromakeyFolderContentsView* layo = SourceList();
    std::optional<tCKTemplateFile> selected = layo ? layo->GetSelectedTemplate() : std::nullopt;
    if (!selected)
        DisplayFailureMessage(kNothingSelectedText);
    return selected;
}

void TChromakeyFolderWindow::NewCategory() {
    // One dialog serves all the tries. Cancel leaves the loop, an answer other than OK poses it
    // again, and so does a name that is taken or refused. Any other outcome closes it, and only a
    // category that was made changes the popups and the source list.
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kNewCKCategoryViewID);
    if (!dialog)
        return;
    auto* field = findSubViewAs<TEditText>(*dialog, kNameFieldID);
    for (;;) {
        // A refused name stays, selected, for the operator to mend or type over.
        if (field)
            field->SelectAll();
        const OSType answer = PoseModally(*dialog);
        if (answer == kCancelIdentifier)
            break;
        if (answer != kOKIdentifier)
            continue;
        const tNewCategoryResult made = makeChromaKeyCategory(gTemplateFSSpec2, field ? field->GetText() : "");
        if (made.outcome == tNewCategory::taken || made.outcome == tNewCategory::refused)
            continue;
        if (made.outcome == tNewCategory::made) {
            const std::string name(made.name.text());
            // The folder keeps the name as typed; the popups show it as the menu does, upper-cased
            // like every other category and as it shows the next time the window opens.
            Str255 shown;
            // The append returns the number of the new menu item, whose text is then read back in
            // the form the menu gives it.
            GetMenuItemText(GetMenuHandle(kCKCategoryMenuID), appendCKCategoryMenuItem(name), shown);
            if (TPopup* fld2 = DestinationPopup())
                appendCKCategoryPopupItem(*fld2, std::string(shown.text()));
            if (TPopup* fold = CategoryPopup()) {
                appendCKCategoryPopupItem(*fold, std::string(shown.text()));
                // The new category is the last item: a popup that had 5 items now has 6, and item
                // 6 is chosen. fCategoryItem follows at once, so that an event from the popup for
                // that item finds nothing to load.
                fold->SetChosenItem(fold->CountItems());
                fCategoryItem = fold->GetChosenItem();
            }
            LoadSource(name);
        }
        break;
    }
    dialog->Show(false);
}

// The checks go from the selection through the popups to the disk, and each failure returns before
// anything has been moved.
void TChromakeyFolderWindow::MoveCKTemplate() {
    TChromakeyFolderContentsView* layo = SourceList();
    if (!layo || !layo->FirstSelectedCell()) {
        DisplayFailureMessage(kNothingSelectedText);
        return;
    }
    TPopup* fold = CategoryPopup();
    TPopup* fld2 = DestinationPopup();
    if (!fold || !fld2)
        return;
    // Compares item numbers, which works because both popups list the categories in the same
    // order: item 2 in both means the same folder.
    if (fold->GetChosenItem() == fld2->GetChosenItem()) {
        DisplayFailureMessage(kSameCategoryText);
        return;
    }
    const std::string destination = chosenCKCategory(*fld2);
    const std::optional<tCKTemplateFile> chosen = SelectedTemplate();
    if (!chosen)
        return;
    const std::optional<FSSpec> folder = ckCategoryFolder(destination, false);
    if (!folder) {
        DisplayFailureMessage("The category \"" + destination + "\" is not there any more.");
        return;
    }
    if (moveChromaKeyTemplate(chosen->file, folder->vRefNum, folder->parID) != noErr)
        return; // told; the template and both lists stay as they were
    // The lists show again what the disk now holds.
    LoadSource(fSourceCategory);
    if (TChromakeyFolderContentsView* lay0 = DestinationList())
        lay0->SetCategory(destination);
}

void TChromakeyFolderWindow::DeleteCKTemplate() {
    TChromakeyFolderContentsView* layo = SourceList();
    if (!layo || !layo->FirstSelectedCell()) {
        DisplayFailureMessage(kNothingSelectedText);
        return;
    }
    // Only item 1 of the alert confirms; any other answer leaves the template alone.
    if (Alert(kDeleteCKTemplateAlert) != 1)
        return;
    const std::optional<tCKTemplateFile> chosen = SelectedTemplate();
    if (!chosen)
        return;
    if (deleteChromaKeyTemplate(chosen->file) != noErr)
        return; // told; nothing changed
    LoadSource(fSourceCategory);
    // The destination list may show the same folder, whichever kind 'layo' shows.
    TPopup* fld2 = DestinationPopup();
    TChromakeyFolderContentsView* lay0 = DestinationList();
    if (fld2 && lay0) {
        const std::string destination = chosenCKCategory(*fld2);
        const std::optional<FSSpec> shown = ckCategoryFolder(destination, false);
        // A folder is known by its volume and its directory number together. With the template in
        // directory 40, a destination list on directory 40 of the same volume is read again, but
        // one on directory 41, or on 40 of another volume, is left as it is.
        if (shown && shown->vRefNum == chosen->file.vRefNum && shown->parID == chosen->file.parID)
            lay0->SetCategory(destination);
    }
}

// --- TChromakeyTemplateSelectWindow ---

bool TChromakeyTemplateSelectWindow::CheckBeforeOK() {
    // Cleared first, so that a refused OK does not leave the file of an earlier try to be
    // returned.
    fPicked.reset();
    TChromakeyFolderContentsView* layo = SourceList();
    const std::optional<tCKTemplateFile> chosen = layo ? layo->GetSelectedTemplate() : std::nullopt;
    if (!chosen) {
        DisplayFailureMessage(kSelectTemplateToOpenText);
        return false;
    }
    const FSSpec& file = chosen->file;
    std::filesystem::path path;
    if (chromaKeyTemplatePath(file, &path) != noErr) {
        DisplayFailureMessage("The template \"" + std::string(file.name.text()) + "\" is not there any more.");
        return false;
    }
    // The page prints at the current canvas's resolution: a template it cannot hold is refused
    // here, and the chooser stays for another.
    if (refuseTemplatePage(file, currentCanvasResolution()))
        return false;
    fPicked = file;
    return true;
}

// Puts the window at the display's left edge with its width kept, from 32 below the strip to one
// above the display's bottom. On a display from 0 to 1080 with a strip of 100, a window from left
// 300 to right 900 gets left 0, right 600, top 132 and bottom 1079. With a strip of 1100 the top
// is 1132 and the bottom 1133, so the height does not fall below 1.
tGlobalRect selectWindowFrame(const tGlobalRect& window, const tGlobalRect& display, short stripHeight) {
    tGlobalRect frame;
    frame.left = display.left;
    frame.right = display.left + window.width();
    frame.top = display.top + stripHeight + 32;
    frame.bottom = std::max(frame.top + 1, display.bottom - 1);
    return frame;
}

void TChromakeyTemplateSelectWindow::PlaceBelowStrip(short stripHeight) {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // The old guard goes first, or it would undo the placing below.
    fStayPut.reset();
    const QRect geometry = widget->geometry();
    // QRect's bottom and right are the last pixels inside, while tGlobalRect's edges lie one past
    // them: top 10 and height 100 give a bottom() of 109 and an edge of 110.
    const tGlobalRect now{geometry.top(), geometry.left(), geometry.bottom() + 1, geometry.right() + 1};
    const TQDDevice displays;
    if (const std::optional<tDisplayDevice> display = displays.GetMaxIntersectedDevice(now)) {
        const tGlobalRect frame = selectWindowFrame(now, display->globalRect, stripHeight);
        widget->setGeometry(frame.left, frame.top, frame.width(), frame.height());
    }
    // Made after the placing, because it holds the position it finds. When no display was found,
    // the window is kept where it already was.
    fStayPut = std::make_unique<CStayPut>(*widget);
}

// Gives 0 when the chooser cannot be made, the cancel identifier when nothing was picked, and the
// OK identifier with `file` filled in. `file` may be null and is written only on OK.
OSType pickChromaKeyTemplate(FSSpec* file, short stripHeight) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kCKTemplateSelectViewID);
    auto* window = dynamic_cast<TChromakeyTemplateSelectWindow*>(made.get());
    if (!window)
        return 0;
    window->PlaceBelowStrip(stripHeight);
    // Read before the pose: read during it, a preview waits for whatever the pose's events start
    // meanwhile (the reads wait in a nested event loop), and the chooser opens with names only.
    window->LoadPreviews();
    const OSType answer = PoseModally(*window);
    window->Show(false);
    if (answer != kOKIdentifier || !window->GetPickedFile())
        return kCancelIdentifier;
    // Copied out here because the chooser, which holds the picked file, is freed on return.
    if (file)
        *file = *window->GetPickedFile();
    return kOKIdentifier;
}

// Both windows are made from view resources by these names, so a renamed class has to keep its
// string or have the resource changed with it.
void registerChromakeyFolderWindowClasses() {
    registerViewClass<TChromakeyFolderWindow>("TChromakeyFolderWindow");
    registerViewClass<TChromakeyTemplateSelectWindow>("TChromakeyTemplateSelectWindow");
}
