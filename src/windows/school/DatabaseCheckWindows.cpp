/*
 * Confirms the school database of a sitting and finds a student's record in it, both through the
 * database window that studentDatabaseWindow returns for the given places. The confirmation opens
 * the named school first, then poses a dialog whose popup can switch that same window to another
 * school. The look-up opens the sitting's database if none is loaded, searches by field 1, asks
 * what to do when the ID is missing, and then poses the database window itself. A record is handed
 * back when that window is left with 'done' on an existing record. Names and keys are MacRoman
 * inside and UTF-8 in the views.
 */
#include "windows/school/DatabaseCheckWindows.h"

#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/PascalString.h"
#include "windows/school/StudentDatabaseWindow.h"
#include "settings/PredefinedTexts.h"

#include <algorithm>
#include <cctype>

#include <QComboBox>

namespace {

constexpr OSType kName = fourCC("dbnm");
constexpr OSType kSchools = fourCC("exis");
constexpr OSType kChange = fourCC("chdb");
constexpr OSType kStudentID = fourCC("stid");
constexpr OSType kReturn = fourCC("rtrn");
constexpr OSType kBrowse = fourCC("brws");
constexpr OSType kAddNew = fourCC("adnw");
constexpr OSType kDone = fourCC("done");

// Folds case byte by byte for comparing IDs. The parameter is unsigned char because std::toupper
// is undefined for negative values, which MacRoman bytes above 127 would be as plain char.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The database window with the school open: the one named, unless it is open already.
void openSchool(TImportFileWindow& window, const std::string& macRomanName) {
    // A matching name with nothing loaded still opens the school. The result is dropped, so a
    // caller that needs the outcome asks IsLoaded() afterwards.
    if (window.DatabaseName() != macRomanName || !window.Database().IsLoaded())
        (void)window.OpenSchool(macRomanName);
}

// The shown record's fields become the predefined texts, which the print drawing and templates
// read for the student.
void takeRecord(const TRecordObject& record, const std::string& databaseName, tStudentRecordTaken* taken) {
    TPredefinedStringHandler predefined;
    predefined.SetSaveOnDelete(true);
    // Field numbers start at 1 and the array at 0: field 1 goes to fields[0] and to predefined
    // text 1. The array must have room for kShownFieldCount entries.
    for (short n = 1; n <= kShownFieldCount; ++n) {
        taken->fields[size_t(n - 1)] = record.Get(n);
        predefined.SetString(n, Str255(record.Get(n)));
    }
    // Field 1 is the ID the look-up compares, so the key has the record's own spelling, not the
    // one typed.
    taken->key = record.Get(1);
    taken->databaseName = databaseName;
}

} // namespace

void TConfirmDbWindow::Setup(const tStudentDatabasePlaces& places, const std::string& macRomanName) {
    fPlaces = places;
    ShowName(macRomanName);
    if (auto* schools = findSubViewAs<TPopup>(*this, kSchools)) {
        std::vector<std::string> items;
        for (const std::string& name : schoolDatabaseNames(places.databaseFolder))
            items.push_back(macRomanToUtf8(name));
        if (auto* combo = widgetOf<QComboBox>(*schools)) {
            combo->clear();
            for (const std::string& item : items)
                combo->addItem(QString::fromStdString(item));
        }
        // With no school in the folder there is nothing to change to, so the popup and its button
        // are both dimmed.
        EnableControl(schools, !items.empty());
        if (TView* change = FindSubView(kChange))
            EnableControl(change, !items.empty());
    }
}

void TConfirmDbWindow::ShowName(const std::string& macRomanName) {
    if (auto* name = findSubViewAs<TStaticText>(*this, kName))
        name->SetText(macRomanToUtf8(macRomanName));
}

// Handles 'chdb' here and passes every other event to TWindow.
void TConfirmDbWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    if (!view || view->GetIdentifier() != kChange) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    auto* schools = findSubViewAs<TPopup>(*this, kSchools);
    const std::vector<std::string> items = schools ? schools->GetItemTexts() : std::vector<std::string>();
    auto* combo = schools ? widgetOf<QComboBox>(*schools) : nullptr;
    const int chosen = combo ? combo->currentIndex() : -1;
    // currentIndex() is -1 when nothing is chosen; a missing popup or combo box ends here too.
    if (chosen < 0 || chosen >= int(items.size()))
        return;
    // Setup filled the popup with UTF-8, so the text goes back to MacRoman before it is used as a
    // database name.
    const std::string name(Str255::fromUtf8(items[size_t(chosen)]).text());
    if (TImportFileWindow* database = studentDatabaseWindow(fPlaces)) {
        openSchool(*database, name);
        // The name shown is the one the database window reports after the attempt, not the one
        // chosen, so a failed opening reads as not found.
        ShowName(database->Database().IsLoaded() ? database->DatabaseName() : std::string(kDatabaseNotFound));
    }
}

bool confirmStudentDatabaseOnScreen(const tStudentDatabasePlaces& places) {
    const tDatabaseToConfirm named = databaseToConfirm(places.sittingFolder, places.databaseFolder);
    // Without a database file for the sitting nothing is opened, but the dialog is still posed
    // with the name that databaseToConfirm gave.
    if (named.file)
        if (TImportFileWindow* database = studentDatabaseWindow(places))
            openSchool(*database, named.name);
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kConfirmDatabaseViewID);
    // `made` keeps ownership and `window` only borrows. A missing template and one of another
    // class both end as not confirmed.
    auto* window = dynamic_cast<TConfirmDbWindow*>(made.get());
    if (!window)
        return false;
    window->Setup(places, named.name);
    return PoseModally(*window) == kOKIdentifier;
}

StudentLookup lookUpStudentOnScreen(const tStudentDatabasePlaces& places, const std::string& student,
                                    tStudentRecordTaken* taken) {
    TImportFileWindow* window = studentDatabaseWindow(places);
    if (!window)
        return StudentLookup::noDatabase;
    // A database that is already loaded is used as it stands.
    if (!window->Database().IsLoaded())
        window->OpenDatabaseForThisSittingFolder();
    TStudentDatabase& database = window->Database();
    if (!database.IsLoaded())
        return StudentLookup::noDatabase;
    if (database.IsEmpty())
        return StudentLookup::declined; // nothing to take: the customer file keeps its texts

    const std::string key(Str255::fromUtf8(student).text());
    // The student's own record, its ID equal but for letter case; else where it would stand.
    long position = std::min(database.GetEqualItemNo(key, 1), database.GetSize());
    // The first search counts only if the records are sorted by field 1 and the one found has this
    // ID; otherwise they are sorted and searched again. The position is cut to the last record:
    // with three records, a result of 4 becomes 3, which gives browsing a place to start.
    if (database.GetSortField() != 1 || !database.At(position) ||
        upper(database.At(position)->Get(1)) != upper(key)) {
        database.SetSortField(1);
        database.Sort();
        position = std::min(database.GetEqualItemNo(key, 1), database.GetSize());
    }
    const bool found = database.At(position) && upper(database.At(position)->Get(1)) == upper(key);
    if (!found) {
        std::unique_ptr<TWindow> ask = NewTemplateWindowOrNull(kStudentNotFoundViewID);
        if (!ask)
            return StudentLookup::retry;
        if (auto* id = findSubViewAs<TStaticText>(*ask, kStudentID))
            id->SetText(student);
        const OSType answer = PoseModally(*ask);
        if (answer == kReturn)
            return StudentLookup::returnToMain;
        // A new student starts from the ID as typed; browsing starts at the position where the
        // search ended. Any other answer lets the operator try again.
        if (answer == kAddNew) {
            window->BeginAddingStudent(student);
        } else if (answer == kBrowse) {
            window->SwitchToTab(TImportFileWindow::kBrowseTab);
            window->SetPanelData(position);
        } else {
            return StudentLookup::retry;
        }
    } else {
        window->SwitchToTab(TImportFileWindow::kBrowseTab);
        window->SetPanelData(position);
    }
    const OSType dismissed = PoseModally(*window);
    // Adding is ended and the backup made whatever the answer was, so both also happen on 'canc',
    // before the answer is looked at.
    window->EndAddingStudent();
    window->Backup();
    if (dismissed == fourCC("canc"))
        return StudentLookup::retry;
    // The position is read after the window closes: the operator may have moved to another record,
    // and that is the one taken.
    const TRecordObject* shown = window->Database().At(window->CurrentPosition());
    if (dismissed != kDone || !shown)
        return StudentLookup::declined;
    takeRecord(*shown, window->DatabaseName(), taken);
    return StudentLookup::found;
}
