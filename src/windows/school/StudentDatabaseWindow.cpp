/*
 * Drives the student database window: one in-memory database of a school is browsed, searched,
 * added to, edited, merged with an import file and written back to the school's file. Button hits
 * arrive in DoEvent, go through HandleCommon and then to the handler of the current tab, and
 * AdjustView afterwards brings the button states in line. The position fCurrent is shared by the
 * tabs and counts from 1, with 0 for no record. Records and labels are held in MacRoman and views
 * speak UTF-8, so texts are converted on the way in and out. The functions outside the class keep
 * a single window alive between uses and have changes written when a session ends.
 */
#include "windows/school/StudentDatabaseWindow.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/DatabaseSettings.h"
#include "school/CustomerFileSync.h"
#include "school/StudentDatabaseFiles.h"
#include "school/StudentLookups.h"
#include "school/StudentPredefinedTexts.h"
#include "school/SchoolQuestions.h"
#include "settings/PredefinedTexts.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>

#include <memory>

namespace fs = std::filesystem;

namespace {

// The button numbers differ from alert to alert, so an answer cannot be carried over: deleting
// goes ahead on 4, adding and replacing back out on 1, synchronizing backs out on 2, and for a new
// school 2 means to pick an import file.
constexpr short kDeleteAlert = 1060;
constexpr short kDuplicateAlert = 1066;
constexpr short kAddAlert = 1067;
constexpr short kReplaceAlert = 1068;
constexpr short kChangeSchoolAlert = 1072;
constexpr short kSyncAlert = 1073;
constexpr short kNewSchoolAlert = 1076;
constexpr const char* kTextsNotKept = "The student's texts could not be kept for printing.";
constexpr short kProgressWindow = 9003;
// The preview steps through a sample of the file; the whole file is read (and checked) for the load.
constexpr long kPreviewRecords = 10;

constexpr OSType kTabs = fourCC("tab1");
constexpr OSType kFirstField = fourCC("st00");
constexpr OSType kFirstLabel = fourCC("tt00");
constexpr OSType kBrowseBack = fourCC("brow");
// The labels of the first five fields work as sort buttons on the browse panel; their identifiers
// run from tt00 to tt04.
constexpr short kSortLabels = 5;
constexpr OSType kLabelList = fourCC("labl");
constexpr OSType kImportPreview = fourCC("impt");
// The label list and the preview beside it share their row height, so that a label stands
// beside its column's text.
constexpr short kImportRowHeight = 18;
constexpr short kFlagColumnWidth = 18;
constexpr short kLabelColumnWidth = 155;
constexpr const char* kTakenMark = "√";

// Fields count from 1 but identifiers from 0, so field 1 is st00 and field 3 is st02. The sum
// advances the last character of the code, so after st09 it moves on to the characters that follow
// 9 and not to st10.
OSType fieldID(short n) { return kFirstField + OSType(n - 1); }
OSType labelID(short n) { return kFirstLabel + OSType(n - 1); }

std::string utf8(std::string_view macRoman) { return macRomanToUtf8(macRoman); }
// The text passes through a Pascal string, which holds at most 255 bytes.
std::string macRoman(const std::string& utf8Text) { return std::string(Str255::fromUtf8(utf8Text).text()); }

// Both texts must already be MacRoman; the two remaining alert parameters are set to empty strings
// so that nothing from an earlier alert shows up.
void paramText(std::string_view first, std::string_view second = {}) {
    ParamText(Str255(first), Str255(second), Str255(), Str255());
}

void setText(TView& window, OSType identifier, const std::string& utf8Text) {
    if (auto* text = findSubViewAs<TStaticText>(window, identifier))
        text->SetText(utf8Text);
}

// Accepts null, so callers can pass the result of FindSubView directly when a panel may lack the
// button.
void enable(TView* view, bool on) {
    if (view)
        EnableControl(view, on);
}

// Collects the labels in MacRoman. Field n lands at index n - 1.
tFieldLabels predefinedLabels() {
    TPredefinedStringHandler predefined;
    tFieldLabels labels;
    for (short n = 1; n <= kShownFieldCount; ++n) {
        Str255 label;
        predefined.GetLabel(n, label);
        labels[size_t(n - 1)] = label.text();
    }
    return labels;
}

// Holds the window across calls in a static that is created on first use. The reference is to the
// owner itself, so callers can fill it or reset it.
std::unique_ptr<TWindow>& theWindow() {
    static std::unique_ptr<TWindow> window;
    return keptWindow(window);
}

} // namespace

// Starts from no columns so that the numbering is certain: column 1 is the import mark and column
// 2 the label. GetText, DoCellClick and ToggleImport rely on that order.
void TLabelListView::DoPostCreate() {
    TGridView::DoPostCreate();
    DelAllCols();
    InsColLast(1, kFlagColumnWidth);
    InsColLast(1, kLabelColumnWidth);
    Rebuild();
}

void TLabelListView::ConnectWidget() {
    TGridView::ConnectWidget();
    QTableView* table = GetTable();
    if (!table)
        return;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Space toggles the selected row from the keyboard. The widget context limits the key to the
    // time the table itself has the focus, so a space typed in a text field is unaffected.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), table);
    space->setContext(Qt::WidgetShortcut);
    // The lambda holds a reference object and not a bare pointer, and asks it for the list when
    // the key arrives; if it yields null, nothing is done.
    QObject::connect(space, &QShortcut::activated, table, [self = Reference()] {
        runAsEvent([&] {
            if (auto* list = static_cast<TLabelListView*>(self.get()))
                list->ToggleImport(list->FirstSelectedCell().row);
        });
    });
}

// A row without a label gives an empty text. The mark is already UTF-8, while the label is
// MacRoman and has to be converted.
std::string TLabelListView::GetText(short row, short column) const {
    const tImportLabel* label = fLabels.Row(row);
    if (!label)
        return {};
    return column == 1 ? (label->imported ? kTakenMark : "") : utf8(label->label);
}

void TLabelListView::DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) {
    TGridView::DoCellClick(cell, clickCount, modifiers);
    // Toggles on the first click alone; otherwise the second click of a double click would undo
    // the first.
    if (cell.column == 1 && clickCount == 1)
        ToggleImport(cell.row);
}

// Rebuilds the rows, since a fresh set of labels can change their count. SetLabels, which replaces
// the texts, gets by with redrawing the cells.
void TLabelListView::InitializeLabelView(const tFieldLabels& labels) {
    fLabels.Initialize(labels);
    Rebuild();
}

void TLabelListView::SetLabels(const tFieldLabels& labels) {
    fLabels.SetLabels(labels);
    RefreshCells();
}

void TLabelListView::SetNumberOfImportFields(short n) {
    fLabels.SetNumberOfImportFields(n);
    Rebuild();
}

// The label model decides whether the row can be toggled; a refusal beeps and leaves the cell as
// drawn.
void TLabelListView::ToggleImport(short row) {
    if (fLabels.ToggleImport(row))
        RefreshCell({row, 1});
    else
        SysBeep(1);
}

// The selection is read before the rows go, because deleting them loses it. It is restored when
// its row still exists: with row 7 selected and a new count of 5, nothing is selected afterwards.
void TLabelListView::Rebuild() {
    const tGridCell selected = FirstSelectedCell();
    DelAllRows();
    InsRowLast(fLabels.Count(), kImportRowHeight);
    if (selected && selected.row <= fLabels.Count())
        SelectCell(selected);
    RefreshCells();
}

// The global may meanwhile point to another database, so it is cleared only if it still refers to
// this window's one.
TImportFileWindow::~TImportFileWindow() {
    if (gOpenStudentDatabase.get() == &fDatabase)
        gOpenStudentDatabase.install(nullptr);
}

// Builds the record form four times, once for each of the tabs from browsing to editing, so the
// same field and label identifiers occur in several panels. That is why lookups go through Panel
// and FieldText and not through the window.
void TImportFileWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    const std::array<OSType, 4> holders{fourCC("frm1"), fourCC("frm2"), fourCC("frm3"), fourCC("frm4")};
    TPredefinedStringHandler predefined;
    for (short tab = kBrowseTab; tab <= kEditTab; ++tab) {
        TView* holder = FindSubView(holders[size_t(tab - 1)]);
        if (!holder || !NewTemplateView(kStudentRecordFormViewID, *holder))
            continue;
        // A label may be a button or a plain text, depending on the form, so both kinds are tried.
        for (short n = 1; n <= kShownFieldCount; ++n) {
            Str255 label;
            predefined.GetLabel(n, label);
            if (TView* view = Panel(tab)->FindSubView(labelID(n))) {
                if (auto* button = dynamic_cast<TButton*>(view))
                    button->SetTitle(utf8(label.text()));
                else if (auto* text = dynamic_cast<TStaticText*>(view))
                    text->SetText(utf8(label.text()));
            }
        }
    }
    for (short n = 1; n <= kShownFieldCount; ++n)
        if (TEditText* field = FieldText(kBrowseTab, n))
            if (auto* edit = widgetOf<QLineEdit>(*field))
                edit->setReadOnly(true);
    // Add and Save follow the texts as they are typed.
    for (const short tab : {kAddTab, kEditTab}) {
        for (short n = 1; n <= kShownFieldCount; ++n) {
            QLineEdit* edit = FieldText(tab, n) ? widgetOf<QLineEdit>(*FieldText(tab, n)) : nullptr;
            if (!edit)
                continue;
            // AdjustView runs as an event of its own, and the window is looked up through its
            // reference at that time, so a text change that outlives the window does nothing.
            QObject::connect(edit, &QLineEdit::textChanged, edit, [self = Reference()] {
                runAsEvent([&] {
                    if (auto* window = static_cast<TImportFileWindow*>(self.get()))
                        window->AdjustView();
                });
            });
        }
    }
    // Escape on any panel but browsing goes back to browsing.
    for (short tab = kFindTab; tab <= kSchoolTab; ++tab) {
        QWidget* panel = Panel(tab) ? widgetOf(*Panel(tab)) : nullptr;
        if (!panel)
            continue;
        // The context includes child widgets, so Escape also works while the focus is in one of
        // the panel's fields. It takes the same path as the back button, including the refusal
        // while a student is being added.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(escape, &QShortcut::activated, panel, [self = Reference()] {
            runAsEvent([&] {
                if (auto* window = static_cast<TImportFileWindow*>(self.get()))
                    window->HandleCommon(kBrowseBack);
            });
        });
    }
    if (TLabelListView* labels = LabelList()) {
        labels->InitializeLabelView(predefinedLabels());
        // The labels scroll with the preview's texts.
        QTableView* labelTable = labels->GetTable();
        auto* preview = findSubViewAs<TGridView>(*this, kImportPreview);
        QTableView* previewTable = preview ? preview->GetTable() : nullptr;
        if (labelTable && previewTable) {
            // The two connections feed each other without running in circles, because a Qt scroll
            // bar emits valueChanged only when its value really changes.
            QObject::connect(labelTable->verticalScrollBar(), &QScrollBar::valueChanged,
                             previewTable->verticalScrollBar(), &QScrollBar::setValue);
            QObject::connect(previewTable->verticalScrollBar(), &QScrollBar::valueChanged,
                             labelTable->verticalScrollBar(), &QScrollBar::setValue);
        }
    }
    // Makes this database the one the rest of the program finds. The window starts on the school
    // tab, since no school has been opened yet at this point.
    gOpenStudentDatabase.install(&fDatabase);
    SwitchToTab(kSchoolTab);
    AdjustView();
}

// Tabs count from 1. A number outside 1 to 5, such as the 0 that CurrentTab gives without a tab
// view, yields null.
TView* TImportFileWindow::Panel(short tab) {
    static constexpr std::array<OSType, 5> panels{fourCC("pan1"), fourCC("pan2"), fourCC("pan3"), fourCC("pan4"),
                                                  fourCC("pan5")};
    return tab >= 1 && tab <= 5 ? FindSubView(panels[size_t(tab - 1)]) : nullptr;
}

// Returns null when either the panel or the field cannot be found, so each caller has to test the
// result.
TEditText* TImportFileWindow::FieldText(short tab, short n) {
    TView* panel = Panel(tab);
    return panel ? findSubViewAs<TEditText>(*panel, fieldID(n)) : nullptr;
}

short TImportFileWindow::CurrentTab() const {
    auto* tabs = dynamic_cast<const TTabbedView*>(const_cast<TImportFileWindow*>(this)->FindSubView(kTabs));
    return tabs ? tabs->GetCurrentTab() : 0;
}

// Calls TabChosen itself, so the panel is filled and the buttons are set before this returns.
// Anything the new panel should show, such as fCurrent, must therefore be set beforehand.
void TImportFileWindow::SwitchToTab(short tab) {
    if (auto* tabs = findSubViewAs<TTabbedView>(*this, kTabs))
        tabs->SetCurrentTab(tab);
    TabChosen(tab);
}

void TImportFileWindow::SetDefaultButton(short tab) {
    static constexpr std::array<OSType, 5> defaults{fourCC("done"), fourCC("find"), fourCC("addr"), fourCC("save"),
                                                    fourCC("done")};
    QWidget* top = widgetOf(*this);
    if (!top)
        return;
    // Clears the default from each push button first, so that Return does not stay tied to the
    // button of the tab just left.
    for (QPushButton* push : top->findChildren<QPushButton*>())
        push->setDefault(false);
    // Browsing and the school tab use the window's done button, so the search covers the whole
    // window. The others are searched inside their panel, because find and addr also name buttons
    // of the browse panel. For a tab out of range the panel is null and the array is not indexed.
    TView* panel = tab == kBrowseTab || tab == kSchoolTab ? this : Panel(tab);
    if (TView* button = panel ? panel->FindSubView(defaults[size_t(tab - 1)]) : nullptr)
        if (auto* push = widgetOf<QPushButton>(*button))
            push->setDefault(true);
}

// Brings a panel up to date when its tab comes to the front. Browsing reloads the current record
// and finding starts blank, while the add and school panels keep what they hold.
void TImportFileWindow::TabChosen(short tab) {
    SetDefaultButton(tab);
    // Leaving the edit tab drops its loaded state, so coming back loads the current record afresh.
    if (tab != kEditTab)
        fEditLoaded = false;
    switch (tab) {
    case kBrowseTab:
        SetPanelData(fCurrent);
        break;
    case kFindTab:
        ClearPanelData(kFindTab);
        break;
    case kEditTab:
        // Choosing the edit tab again while it is already loaded must not overwrite what the
        // operator has typed.
        if (!fEditLoaded)
            SetPanelData(fCurrent);
        fEditLoaded = true;
        break;
    default:
        break;
    }
    AdjustView();
}

// Fills the panel of the current tab, so the tab has to be switched first. A position without a
// record blanks the fields but keeps fCurrent, unless the database is empty, in which case it
// becomes 0. On the school tab just the position changes.
void TImportFileWindow::SetPanelData(long position) {
    const short tab = CurrentTab();
    const TRecordObject* record = fDatabase.At(position);
    if (record)
        fCurrent = position;
    else if (fDatabase.IsEmpty())
        fCurrent = 0;
    if (tab >= kBrowseTab && tab <= kEditTab) {
        for (short n = 1; n <= kShownFieldCount; ++n)
            if (TEditText* field = FieldText(tab, n))
                field->SetText(record ? utf8(record->Get(n)) : std::string());
    }
    AdjustView();
}

void TImportFileWindow::ClearPanelData(short tab) {
    for (short n = 1; n <= kShownFieldCount; ++n)
        if (TEditText* field = FieldText(tab, n))
            field->SetText("");
}

// Builds a new record from the shown fields, converted to MacRoman. Fields beyond the shown ones
// are left as a new record has them.
TRecordObject TImportFileWindow::GetPanelData(short tab) {
    TRecordObject record;
    for (short n = 1; n <= kShownFieldCount; ++n)
        if (TEditText* field = FieldText(tab, n))
            record.Set(n, macRoman(field->GetText()));
    return record;
}

// Recomputes texts and button states from the current state and not from what has just happened,
// so it may be called at any time and any number of times.
void TImportFileWindow::AdjustView() {
    const bool records = !fDatabase.IsEmpty();
    setText(*this, fourCC("dbnm"), utf8(fDatabaseName));
    // Shows 0 when fCurrent does not lead to a record.
    setText(*this, fourCC("num "), std::to_string(fDatabase.At(fCurrent) ? fCurrent : 0));
    setText(*this, fourCC("totl"), std::to_string(fDatabase.GetSize()));
    if (TView* browse = Panel(kBrowseTab)) {
        for (const OSType id : {fourCC("prev"), fourCC("next"), fourCC("edit"), fourCC("find"), fourCC("delr"),
                                fourCC("copy"), fourCC("sync")})
            enable(browse->FindSubView(id), records);
        // Adding needs a loaded database but no records, so the first student of a new school can
        // be entered.
        enable(browse->FindSubView(fourCC("addr")), fDatabase.IsLoaded());
    }
    if (TView* school = Panel(kSchoolTab)) {
        enable(school->FindSubView(fourCC("xprt")), fDatabase.IsLoaded());
        enable(school->FindSubView(fourCC("svlb")), !fDatabaseFolder.empty());
        enable(school->FindSubView(fourCC("ldlb")), !fDatabaseFolder.empty());
        enable(school->FindSubView(fourCC("open")), fDatabase.IsLoaded());
        const bool previewing = !fImport.empty();
        for (const OSType id : {fourCC("load"), fourCC("recb"), fourCC("recf")})
            enable(school->FindSubView(id), previewing);
    }
    // The texts are read back from the panel on each call, which is how Add and Save become
    // available with the first typed character and unavailable when the last one is deleted.
    if (TView* add = Panel(kAddTab))
        enable(add->FindSubView(fourCC("addr")), fDatabase.IsLoaded() && !GetPanelData(kAddTab).ShownFieldsEmpty());
    if (TView* edit = Panel(kEditTab))
        enable(edit->FindSubView(fourCC("save")), fDatabase.At(fCurrent) && !GetPanelData(kEditTab).ShownFieldsEmpty());
}

// Sends tab changes to TabChosen, leaves done and anything that is not a button hit to the base
// class, and handles the remaining button hits here.
void TImportFileWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    if (!view) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    const OSType identifier = view->GetIdentifier();
    if (identifier == kTabs) {
        TabChosen(CurrentTab());
        return;
    }
    if (identifier == fourCC("done") || eventNumber != mButtonHit) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    HandleCommon(identifier);
    // The tab is read once, after HandleCommon may have switched it. Since find is a button of
    // both the browse and the find panel, one click on it in browsing opens the find panel without
    // also starting a search there.
    switch (CurrentTab()) {
    case kBrowseTab:
        HandleBrowse(identifier);
        break;
    case kFindTab:
        HandleFind(identifier);
        break;
    case kAddTab:
        HandleAdd(identifier);
        break;
    case kEditTab:
        HandleEdit(identifier);
        break;
    case kSchoolTab:
        HandleSchool(identifier);
        break;
    default:
        break;
    }
    AdjustView();
}

// Handles the buttons that do not belong to a single tab's handler. Stepping past either end
// beeps: at record 5 of 5, next asks for 6 and stays at 5.
void TImportFileWindow::HandleCommon(OSType identifier) {
    if (identifier == fourCC("next") || identifier == fourCC("prev")) {
        const long step = identifier == fourCC("next") ? 1 : -1;
        if (fDatabase.At(fCurrent + step))
            SetPanelData(fCurrent + step);
        else
            SysBeep(1);
    } else if (identifier == kBrowseBack) {
        if (!fAddingStudent) // the student is added, or the window cancelled
            SwitchToTab(kBrowseTab);
    } else if (CurrentTab() == kBrowseTab && identifier >= labelID(1) && identifier < labelID(1 + kSortLabels)) {
        SortByField(short(identifier - kFirstLabel + 1));
    }
}

// Positions change with the sort, so the shown student is remembered by a copy of the key and
// looked up again by field 1. After sorting, the pointer serves just to tell whether a student was
// shown; without one the first record is taken.
void TImportFileWindow::SortByField(short field) {
    const TRecordObject* shown = fDatabase.At(fCurrent);
    const std::string key = shown ? shown->Key() : std::string();
    fDatabase.SetSortField(field);
    fDatabase.Sort();
    // Marks the label of the sort field in green on the four record panels and clears the style of
    // the other sortable labels.
    for (short tab = kBrowseTab; tab <= kEditTab; ++tab) {
        for (short n = 1; n <= kSortLabels; ++n)
            if (TView* label = Panel(tab) ? Panel(tab)->FindSubView(labelID(n)) : nullptr)
                if (QWidget* widget = widgetOf(*label))
                    widget->setStyleSheet(n == field ? "color: rgb(0, 160, 0); font-weight: bold;" : "");
    }
    // The same student stays shown.
    const long again = shown ? fDatabase.GetEqualItemNoUnique(key, 1) : 1;
    SetPanelData(again);
}

void TImportFileWindow::HandleBrowse(OSType identifier) {
    if (identifier == fourCC("edit"))
        SwitchToTab(kEditTab);
    else if (identifier == fourCC("find"))
        SwitchToTab(kFindTab);
    else if (identifier == fourCC("addr")) {
        // The add panel keeps its texts between visits, so it is emptied here to start a new
        // student.
        SwitchToTab(kAddTab);
        ClearPanelData(kAddTab);
    } else if (identifier == fourCC("delr"))
        RemovePanelData();
    else if (identifier == fourCC("copy"))
        CopyToPredefinedTexts();
    else if (identifier == fourCC("sync"))
        SynchronizeCustomerFiles();
}

void TImportFileWindow::CopyToPredefinedTexts() {
    const TRecordObject* shown = fDatabase.At(fCurrent);
    if (!shown) {
        SysBeep(1);
        return;
    }
    if (!copyStudentToPredefinedStrings(*shown))
        DisplayFailureMessage(kTextsNotKept);
}

// Works on the sitting's folder when there is one and asks for a folder otherwise. Cancelling the
// file dialog or the alert ends it before any customer file is touched.
void TImportFileWindow::SynchronizeCustomerFiles() {
    if (fDatabase.IsEmpty()) {
        SysBeep(1);
        return;
    }
    fs::path folder = fSittingFolder;
    if (folder.empty()) {
        tOpenFileRequest request;
        request.kind = FileDialogKind::folder;
        request.prompt = "Choose the folder of the customer files.";
        request.startFolder = fDatabaseFolder;
        const tFileDialogAnswer chosen = chooseFileToOpen(request);
        if (!chosen)
            return;
        folder = *chosen;
    }
    paramText(fDatabaseName, std::string(Str255::fromUtf8(folder.filename().string()).text()));
    if (Alert(kSyncAlert) == 2)
        return;
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(fDatabase.GetSize(), kProgressWindow, Str255("Synchronizing Data…"), 0);
    // The callback advances the indicator by one and hands its answer back to the synchronization.
    // The indicator was started with the number of records as its length.
    const tCustomerSyncCounts counts =
        synchronizeCustomerFiles(folder, fDatabase, fDatabaseName, [&progress] { return progress.Continue(1); });
    progress.Stop();
    if (counts.refused > 0)
        DisplayFailureMessage((std::to_string(counts.refused) +
                              " student IDs cannot name a customer file; their files were left alone.")
                                 .c_str());
}

void TImportFileWindow::HandleFind(OSType identifier) {
    if (identifier == fourCC("clea"))
        ClearPanelData(kFindTab);
    else if (identifier == fourCC("find"))
        Find();
}

// Searches by one field: the first one with text, counted from field 1. With texts in fields 2 and
// 4, field 2 is searched and field 4 ignored; with none, an empty text is looked up in field 1.
void TImportFileWindow::Find() {
    short field = 1;
    std::string text;
    for (short n = 1; n <= kShownFieldCount; ++n) {
        TEditText* search = FieldText(kFindTab, n);
        if (search && !search->GetText().empty()) {
            field = n;
            text = macRoman(search->GetText());
            break;
        }
    }
    // The database is sorted by the searched field before the lookup, so the neighbours met when
    // stepping on from the result follow in the order of that field.
    fDatabase.SetSortField(field);
    fDatabase.Sort();
    // The lookup may answer with a position past the last record, so it is held to the size: 13 in
    // a database of 12 shows record 12. In an empty database the result is 0.
    const long found = std::min(fDatabase.GetEqualItemNo(text, field), fDatabase.GetSize());
    // Set before the switch, because TabChosen loads the browse panel from it.
    fCurrent = found;
    SwitchToTab(kBrowseTab);
}

void TImportFileWindow::HandleAdd(OSType identifier) {
    if (identifier == fourCC("clea"))
        ClearPanelData(kAddTab);
    else if (identifier == fourCC("addr"))
        AddPanelData();
}

void TImportFileWindow::HandleEdit(OSType identifier) {
    if (identifier == fourCC("save"))
        ReplacePanelData();
}

// Checks the shown fields against the delimiter of the database file and stops at the first
// refused one. It displays the reason itself, so callers just have to give up.
bool TImportFileWindow::FieldsRefused(const TRecordObject& record) {
    for (short n = 1; n <= kShownFieldCount; ++n) {
        if (const auto refusal = refusalOfDatabaseField(record.Get(n), Delimiter())) {
            DisplayFailureMessage(refusal->c_str());
            return true;
        }
    }
    return false;
}

void TImportFileWindow::AddPanelData() {
    const TRecordObject record = GetPanelData(kAddTab);
    // The refusal check comes last because it displays a message; it is not reached without a
    // database or with an empty panel.
    if (!fDatabase.IsLoaded() || record.ShownFieldsEmpty() || FieldsRefused(record)) {
        SysBeep(1);
        return;
    }
    paramText(record.Key());
    if (Alert(kAddAlert) == 1)
        return;
    long position = 0;
    // On a key that already exists the panel stays open with its texts, and the key is selected so
    // that it can be typed over.
    if (fDatabase.Add(record, &position) == RecordChange::duplicateKey) {
        SysBeep(1);
        DisplayFailureMessage(("A Record With Key Field [" + record.Key() + "] Already Exists!").c_str());
        if (TEditText* key = FieldText(kAddTab, 1))
            key->SelectAll();
        return;
    }
    fDatabase.SetSortField(1);
    fDatabase.Sort();
    // The record is found again by its key, since the sort can move it away from the position that
    // Add reported.
    fCurrent = fDatabase.FindKey(record.Key());
    // The other tabs were disabled while adding a student for another window, so they are enabled
    // again before browsing is chosen.
    if (fAddingStudent)
        EndAddingStudent();
    SwitchToTab(kBrowseTab);
}

// Stores the edit panel over the current record. The question is asked when a shown field differs;
// an unchanged record goes through without one.
void TImportFileWindow::ReplacePanelData() {
    const TRecordObject record = GetPanelData(kEditTab);
    const TRecordObject* shown = fDatabase.At(fCurrent);
    if (!shown || FieldsRefused(record))
        return;
    if (record.ShownFieldsDiffer(*shown)) {
        paramText(record.Key());
        if (Alert(kReplaceAlert) == 1)
            return;
    }
    // Worked out before Replace, because shown points into the database that Replace is about to
    // change.
    const bool changed = record.ShownFieldsDiffer(*shown);
    long position = 0;
    if (fDatabase.Replace(fCurrent, record, &position) == RecordChange::duplicateKey) {
        SysBeep(1);
        DisplayFailureMessage("Record is not unique!");
        if (TEditText* key = FieldText(kEditTab, 1))
            key->SelectAll();
        return;
    }
    // The sitting's customer file of the student follows the edit, when there is one.
    if (changed && !fSittingFolder.empty())
        (void)updateCustomerFileFromRecord(fSittingFolder, record, fDatabaseName);
    // Replace reports where the record now stands, which browsing then shows; the old position
    // could belong to a different student after a key change.
    fCurrent = position;
    SwitchToTab(kBrowseTab);
}

void TImportFileWindow::RemovePanelData() {
    const TRecordObject* shown = fDatabase.At(fCurrent);
    if (!shown)
        return;
    paramText(shown->Key());
    // Any answer other than 4 keeps the record.
    if (Alert(kDeleteAlert) != 4)
        return;
    const long position = fCurrent;
    (void)fDatabase.Remove(position);
    // The following record moves up into the freed position and is shown next. After removing
    // record 5 of 5, the minimum of 5 and 4 shows the new last one; after removing the sole record
    // the position is 0 and the panel is blank.
    SetPanelData(std::min(position, fDatabase.GetSize()));
}

// Handles the school tab. Opening a school takes the name as typed, converted to MacRoman.
void TImportFileWindow::HandleSchool(OSType identifier) {
    if (identifier == fourCC("stdb")) {
        // The review window's sitting is linked to the school in use: changing it needs a yes.
        if (!fSittingFolder.empty() && !fDatabaseName.empty()) {
            paramText(fDatabaseName);
            if (Alert(kChangeSchoolAlert) == 1)
                return;
        }
        auto* name = findSubViewAs<TEditText>(*this, fourCC("schl"));
        (void)OpenSchool(name ? macRoman(name->GetText()) : std::string());
    } else if (identifier == fourCC("open")) {
        ChooseImportFile();
    } else if (identifier == fourCC("recb") || identifier == fourCC("recf")) {
        // Steps within the sample from 1 to PreviewCount. At either end it beeps and shows the
        // same record again.
        const long next = fPreview + (identifier == fourCC("recf") ? 1 : -1);
        if (next < 1 || next > PreviewCount())
            SysBeep(1);
        else
            fPreview = next;
        ShowPreview();
    } else if (identifier == fourCC("load")) {
        LoadImport();
    } else if (identifier == fourCC("xprt")) {
        ExportWithPrompt();
    } else if (identifier == fourCC("svlb")) {
        SaveLabels();
    } else if (identifier == fourCC("ldlb")) {
        LoadLabels();
    }
}

// Read from the preferences on each call, so a changed delimiter applies from the next file that
// is read or written.
char TImportFileWindow::Delimiter() const { return databaseDelimiter(getMyDatabasePrefs()->fieldDelimiter); }

// An empty path means there is no file to write to: no school, no folder, or a name that is
// refused. AutomaticExport relies on this to do nothing.
fs::path TImportFileWindow::DatabaseFile() const {
    if (fDatabaseName.empty() || fDatabaseFolder.empty() || refusalOfSchoolName(fDatabaseName))
        return {};
    return studentDatabaseFile(fDatabaseFolder, fDatabaseName).value_or(fs::path());
}

// Replaces the open school by the named one. A name that gives no file path is turned down before
// anything changes, so the current school stays open. The name must not be a view of
// fDatabaseName, which is overwritten here while the name is still needed.
bool TImportFileWindow::OpenSchool(std::string_view name) {
    const auto file = fDatabaseFolder.empty() ? std::nullopt : studentDatabaseFile(fDatabaseFolder, name);
    if (!file)
        return false;
    // Comes before the database and the name are replaced, because it writes the old school's
    // changes using both.
    Backup();
    fDatabase = TStudentDatabase();
    fCurrent = 0;
    fImport.clear();
    fDatabaseName = std::string(name);
    if (auto* field = findSubViewAs<TEditText>(*this, fourCC("schl")))
        field->SetText(utf8(name));
    std::error_code error;
    // Asked before loading, so that a school that had no file can be told apart afterwards. The
    // link itself is examined, so a link whose target is gone still counts as existing.
    const bool existed = fs::exists(fs::symlink_status(*file, error));
    if (!loadStudentDatabase(fDatabase, *file, Delimiter())) {
        AdjustView();
        return false;
    }
    if (existed) {
        // The switch refreshes the panel while the position is still 0; the first record is then
        // shown once browsing is the current tab.
        SwitchToTab(kBrowseTab);
        SetPanelData(1);
        return true;
    }
    paramText(name);
    if (Alert(kNewSchoolAlert) == 2)
        ChooseImportFile();
    AdjustView();
    return true;
}

void TImportFileWindow::ChooseImportFile() {
    if (!fDatabase.IsLoaded()) {
        DisplayFailureMessage("Please choose the school first…");
        return;
    }
    // The school's own folder first, where its export files are kept; the launch folder without one.
    const tFileDialogAnswer chosen = chooseFileToOpen(importFileRequest("Please Select a File To IMPORT", fDatabaseFolder));
    if (!chosen)
        return;
    // Reads into a local list, so an unreadable or empty file leaves an import that was chosen
    // earlier as it was.
    std::vector<TRecordObject> records;
    if (!readStudentFile(*chosen, Delimiter(), &records))
        return;
    if (records.empty()) {
        DisplayFailureMessage("There are no records in the file; please select an import file…");
        return;
    }
    fImport = std::move(records);
    fImportFile = *chosen;
    fPreview = 1;
    // A new file: every column taken again, a row for each of its columns.
    if (TLabelListView* labels = LabelList()) {
        labels->InitializeLabelView(CurrentLabels());
        labels->SetNumberOfImportFields(importColumnCount(fImport));
    }
    ShowPreview();
}

TLabelListView* TImportFileWindow::LabelList() { return findSubViewAs<TLabelListView>(*this, kLabelList); }

// Takes the labels from the import list, in MacRoman. Fields without a row there, or all of them
// without a list, stay empty.
tFieldLabels TImportFileWindow::CurrentLabels() {
    tFieldLabels labels;
    const TLabelListView* list = LabelList();
    for (short n = 1; list && n <= kShownFieldCount; ++n)
        if (const tImportLabel* row = list->Labels().Row(n))
            labels[size_t(n - 1)] = row->label;
    return labels;
}

// A file of 3 records can be stepped through completely, one of 500 up to record 10.
long TImportFileWindow::PreviewCount() const { return std::min(long(fImport.size()), kPreviewRecords); }

void TImportFileWindow::ShowPreview() {
    std::vector<std::string> rows;
    // The preview counts from 1, the vector from 0. With fPreview at 0, as after a load, there is
    // no record and the list is emptied.
    const TRecordObject* record = fPreview >= 1 && fPreview <= PreviewCount() ? &fImport[size_t(fPreview - 1)] : nullptr;
    // A text a row, beside the label of its column.
    const short columns = LabelList() ? LabelList()->Labels().Count() : kShownFieldCount;
    for (short n = 1; record && n <= columns; ++n)
        rows.push_back(utf8(record->Get(n)));
    if (auto* list = findSubViewAs<TTextListView>(*this, kImportPreview))
        list->SetItems(rows, kImportRowHeight);
    setText(*this, fourCC("imfl"), fImport.empty() ? std::string() : fImportFile.filename().string());
    // The total is that of the whole file and not of the sample, so a file of 500 shows "Record 2
    // of 500".
    setText(*this, fourCC("info"), fImport.empty() ? std::string()
                                                   : "Record " + std::to_string(fPreview) + " of " +
                                                         std::to_string(fImport.size()));
    AdjustView();
}

// Merges the entire import, not just the previewed records, then writes the school's file and
// shows the first record.
void TImportFileWindow::LoadImport() {
    if (fImport.empty() || !fDatabase.IsLoaded()) {
        SysBeep(1);
        return;
    }
    // The rows marked in the label list determine which columns are taken and how they map;
    // without a list the order is empty.
    const std::vector<short> order = LabelList() ? LabelList()->Labels().GetImportOrder() : std::vector<short>();
    (void)fDatabase.Merge(fImport, [](const TRecordObject& held, const TRecordObject&) {
        paramText(held.Key());
        // The alert names the key of the record already held. An answer other than 2, 3 or 4 skips
        // this one record.
        switch (Alert(kDuplicateAlert)) {
        case 2:
            return DuplicateAnswer::replace;
        case 3:
            return DuplicateAnswer::stop;
        case 4:
            return DuplicateAnswer::skipAll;
        default:
            return DuplicateAnswer::skip;
        }
    }, order);
    fImport.clear();
    fImportFile.clear();
    fPreview = 0;
    if (TLabelListView* labels = LabelList())
        labels->InitializeLabelView(CurrentLabels());
    ShowPreview();
    // Written without asking whether the database has changed, unlike in Backup.
    AutomaticExport(false);
    SwitchToTab(kBrowseTab);
    SetPanelData(1);
}

void TImportFileWindow::ExportWithPrompt() {
    tSaveFileRequest request;
    request.prompt = "Export Data…";
    request.startFolder = fDatabaseFolder;
    request.proposedName = utf8(fDatabaseName);
    const tFileDialogAnswer chosen = chooseWhereToSave(request);
    if (!chosen)
        return;
    // Exporting can alter the changed flag, so its state is kept. After an export to some other
    // file it is put back; otherwise the next Backup would see no changes and leave the school's
    // file out of date.
    const bool changed = fDatabase.IsChanged();
    if (exportStudentDatabase(fDatabase, *chosen, Delimiter()) == noErr && *chosen != DatabaseFile())
        fDatabase.SetChanged(changed); // the school's own file still lacks the changes
}

void TImportFileWindow::SaveLabels() {
    tSaveFileRequest request;
    request.prompt = "Save Label Template File";
    request.startFolder = fDatabaseFolder;
    request.proposedName = kLabelTemplateFileName;
    const tFileDialogAnswer chosen = chooseWhereToSave(request);
    if (!chosen)
        return;
    // The labels are read from the browse panel as they are shown and turned back into MacRoman. A
    // label that is not found there stays empty in the template.
    tFieldLabels labels;
    for (short n = 1; n <= kShownFieldCount; ++n) {
        TView* label = Panel(kBrowseTab) ? Panel(kBrowseTab)->FindSubView(labelID(n)) : nullptr;
        if (auto* button = dynamic_cast<TButton*>(label))
            labels[size_t(n - 1)] = macRoman(button->GetTitle());
        else if (auto* text = dynamic_cast<TStaticText*>(label))
            labels[size_t(n - 1)] = macRoman(text->GetText());
    }
    (void)writeLabelTemplate(*chosen, labels);
}

void TImportFileWindow::LoadLabels() {
    tOpenFileRequest request;
    request.prompt = "Please select a label template file…";
    request.startFolder = fDatabaseFolder;
    request.fileTypes = {kLabelTemplateFileType};
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    tFieldLabels labels;
    if (!chosen || !readLabelTemplate(*chosen, &labels))
        return;
    // The chosen template becomes the one the database folder starts with; a refused file never
    // replaces it.
    const fs::path standard = fDatabaseFolder / kLabelTemplateFileName;
    std::error_code error;
    // When the operator picks the standard template itself, it is not written over itself. If the
    // comparison fails, for instance because there is no standard file yet, the result is false
    // and the file is written.
    if (!fs::equivalent(*chosen, standard, error))
        (void)writeLabelTemplate(standard, labels);
    ShowLabelsOnPanels(labels);
    if (TLabelListView* list = LabelList())
        list->SetLabels(labels);
}

// An unchanged folder returns at once, so the repeated calls from studentDatabaseWindow do not
// read the template again or undo labels shown since. A folder without a readable template leaves
// the labels as they are.
void TImportFileWindow::SetDatabaseFolder(const fs::path& folder) {
    if (folder == fDatabaseFolder)
        return;
    fDatabaseFolder = folder;
    const fs::path standard = folder / kLabelTemplateFileName;
    std::error_code error;
    tFieldLabels labels;
    if (!folder.empty() && fs::is_regular_file(standard, error) && readLabelTemplate(standard, &labels))
        ShowLabelsOnPanels(labels);
}

// Sets the labels on the four record panels, converting them from MacRoman; the import list is
// updated separately by the caller.
void TImportFileWindow::ShowLabelsOnPanels(const tFieldLabels& labels) {
    for (short tab = kBrowseTab; tab <= kEditTab; ++tab) {
        for (short n = 1; n <= kShownFieldCount; ++n) {
            TView* label = Panel(tab) ? Panel(tab)->FindSubView(labelID(n)) : nullptr;
            if (auto* button = dynamic_cast<TButton*>(label))
                button->SetTitle(utf8(labels[size_t(n - 1)]));
            else if (auto* text = dynamic_cast<TStaticText*>(label))
                text->SetText(utf8(labels[size_t(n - 1)]));
        }
    }
}

// Writes the school's file if there are unsaved changes, so calling it more than once costs
// nothing.
void TImportFileWindow::Backup() { AutomaticExport(true); }

// Confines the operator to the add tab, or lifts that again. With the done button hidden and the
// back button disabled, Escape remains, and HandleCommon ignores it while fAddingStudent is set.
void TImportFileWindow::EnableOtherTabs(bool on) {
    EnableTabs({kBrowseTab, kFindTab, kEditTab, kSchoolTab}, on);
    if (TView* done = FindSubView(fourCC("done")))
        if (QWidget* button = widgetOf(*done))
            button->setVisible(on);
    if (TView* back = Panel(kAddTab) ? Panel(kAddTab)->FindSubView(kBrowseBack) : nullptr)
        enable(back, on);
}

// Opens the add panel for a student whose key is already known, given in UTF-8 as the field
// expects it.
void TImportFileWindow::BeginAddingStudent(const std::string& utf8Key) {
    fAddingStudent = true;
    SwitchToTab(kAddTab);
    ClearPanelData(kAddTab);
    // Set after the panel is cleared, which would otherwise wipe the key. The focus then goes to
    // field 2, as field 1 is filled.
    if (TEditText* key = FieldText(kAddTab, 1))
        key->SetText(utf8Key);
    EnableOtherTabs(false);
    if (TEditText* next = FieldText(kAddTab, 2))
        if (QWidget* widget = widgetOf(*next))
            widget->setFocus();
    AdjustView();
}

void TImportFileWindow::EndAddingStudent() {
    fAddingStudent = false;
    EnableOtherTabs(true);
}

// Does nothing without a file path or a loaded database. With onlyWhenChanged it also skips a
// database that has no changes.
void TImportFileWindow::AutomaticExport(bool onlyWhenChanged) {
    const fs::path file = DatabaseFile();
    if (file.empty() || !fDatabase.IsLoaded() || (onlyWhenChanged && !fDatabase.IsChanged()))
        return;
    // The sitting is linked to the file only once the file has been written, and only if the
    // sitting has images.
    if (exportStudentDatabase(fDatabase, file, Delimiter()) == noErr && !fSittingFolder.empty() && fSittingHasImages)
        (void)linkSittingFolderToDatabase(fSittingFolder, file);
}

void TImportFileWindow::SetSittingFolder(const fs::path& folder, bool hasImages) {
    fSittingFolder = folder;
    fSittingHasImages = hasImages;
}

// A sitting without a known database keeps whatever school is open. The school already open is not
// loaded again, which would reset the position and the import.
void TImportFileWindow::OpenDatabaseForThisSittingFolder() {
    if (fSittingFolder.empty() || fDatabaseFolder.empty())
        return;
    const auto file = databaseOfSittingFolder(fSittingFolder, fDatabaseFolder);
    if (!file)
        return;
    // The file name is the school's name, and it is converted to MacRoman to compare with
    // fDatabaseName.
    const std::string name(Str255::fromUtf8(file->filename().string()).text());
    if (name != fDatabaseName || !fDatabase.IsLoaded())
        (void)OpenSchool(name);
}

// Creates the window on first use and reuses it later with its database still loaded. The folders
// are passed in on every call, as the sitting may have changed. Returns null when the window
// cannot be built or is of another type.
TImportFileWindow* studentDatabaseWindow(const tStudentDatabasePlaces& places) {
    std::unique_ptr<TWindow>& window = theWindow();
    if (!window)
        window = NewTemplateWindowOrNull(kStudentDatabaseViewID);
    auto* database = dynamic_cast<TImportFileWindow*>(window.get());
    if (database) {
        database->SetDatabaseFolder(places.databaseFolder);
        database->SetSittingFolder(places.sittingFolder, places.sittingHasImages);
    }
    return database;
}

// The school is chosen before the window is posed, and changes are written once it has been closed
// by the operator.
void runStudentDatabaseWindow(const tStudentDatabasePlaces& places) {
    TImportFileWindow* window = studentDatabaseWindow(places);
    if (!window) {
        SysBeep(1);
        return;
    }
    window->OpenDatabaseForThisSittingFolder();
    (void)PoseModally(*window);
    window->Backup();
}

// The database lives inside the window, so its changes must be written before the window is
// destroyed. Without a window both steps do nothing.
void closeStudentDatabaseWindow() {
    if (auto* window = dynamic_cast<TImportFileWindow*>(theWindow().get()))
        window->Backup();
    theWindow().reset();
}

TImportFileWindow* existingStudentDatabaseWindow() { return dynamic_cast<TImportFileWindow*>(theWindow().get()); }

// Tabs count from 1 here and from 0 in Qt, so tab 5 is index 4.
void TImportFileWindow::EnableTabs(std::initializer_list<short> tabs, bool on) {
    auto* tabView = findSubViewAs<TTabbedView>(*this, kTabs);
    auto* widget = tabView ? widgetOf<QTabWidget>(*tabView) : nullptr;
    for (const short tab : tabs)
        if (widget)
            widget->setTabEnabled(tab - 1, on);
}

// Borrows the window to pick a customer. The done button is retitled and the cancel button shown
// for the time of the modal run, and both are put back along with the tabs, whatever the answer.
std::optional<TRecordObject> TImportFileWindow::PoseToFindCustomer() {
    auto* display = findSubViewAs<TButton>(*this, fourCC("done"));
    TView* cancel = FindSubView(fourCC("cabt"));
    const std::string doneTitle = display ? display->GetTitle() : std::string();
    // Browsing stays on: a search shows its record there, and the operator may step from it.
    EnableTabs({kAddTab, kEditTab, kSchoolTab}, false);
    SwitchToTab(kFindTab);
    if (display)
        display->SetTitle("&Display");
    if (QWidget* widget = cancel ? widgetOf(*cancel) : nullptr)
        widget->show();
    if (TEditText* first = FieldText(kFindTab, 1))
        if (QWidget* widget = widgetOf(*first))
            widget->setFocus(Qt::OtherFocusReason);
    const OSType answer = PoseModally(*this);
    // Pressing Display straight from the find panel, without Find, still runs the search first.
    // With the panel left blank, the current record is the answer.
    if (answer == fourCC("done") && CurrentTab() == kFindTab && !GetPanelData(kFindTab).ShownFieldsEmpty())
        Find();
    if (display)
        display->SetTitle(doneTitle);
    if (QWidget* widget = cancel ? widgetOf(*cancel) : nullptr)
        widget->hide();
    EnableTabs({kAddTab, kEditTab, kSchoolTab}, true);
    Backup();
    // Returned as a copy, so the caller's record does not depend on the database, which may be
    // sorted or replaced later. Another answer than done, or no current record, gives an empty
    // result.
    const TRecordObject* shown = fDatabase.At(fCurrent);
    if (answer != fourCC("done") || !shown)
        return std::nullopt;
    return *shown;
}

// Opens the window on one student's record for editing. False means the key is empty or not in the
// database and no window was shown; true does not tell whether the operator saved anything.
bool TImportFileWindow::PoseToEditStudent(std::string_view macRomanKey) {
    fDatabase.SetSortField(1);
    fDatabase.Sort();
    // Only the student's own record: the nearest other one would be edited in the student's name.
    const long position = macRomanKey.empty() ? 0 : fDatabase.FindKey(macRomanKey);
    if (!fDatabase.At(position))
        return false;
    fCurrent = position;
    // Without this, a window still on the edit tab would count as loaded and keep showing the
    // texts of the student edited before.
    fEditLoaded = false;
    SwitchToTab(kEditTab);
    (void)PoseModally(*this);
    Backup();
    return true;
}

