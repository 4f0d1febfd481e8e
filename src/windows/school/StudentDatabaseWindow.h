#pragma once
// The student database window (view resource 1286, 'ipwd', `TImportFileWindow`): the school's
// students on five tabs, each record panel holding the record form (view resource 1715) with
// the 20 field texts 'st00'… and their labels 'tt00'…:
//   1 browse ('pan1'): Previous, Next, Edit, Find, Add, Delete, Copy to Texts ('copy'), Sync
//     Customer Files ('sync'); 'tt00' to 'tt04' sort by their field;
//   2 find ('pan2'): the first filled field is searched, in the order of that field;
//   3 add ('pan3'), 4 edit ('pan4'): Add and Save, refused for a key already held;
//   5 school ('pan5'): the school's name ('schl', 'stdb'), an import file chosen ('open'),
//     previewed record by record ('impt', 'recb', 'recf') beside the label list that tells
//     which of its columns are taken ('labl'), and merged ('load'); the export ('xprt') and the
//     label template ('svlb', 'ldlb').
// While the window lives its database answers the station's look-ups (StudentLookups.h). It is
// made once, posed each time it is used and hidden after, when changes are written back.
// Escape on any tab but Browse goes back to browsing; Return presses the tab's own button.

#include "platform/framework/Views.h"
#include "windows/framework/Grids.h"
#include "school/ImportLabels.h"
#include "school/StudentDatabase.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr short kStudentDatabaseViewID = 1286;
inline constexpr short kStudentRecordFormViewID = 1715;

class TEditText;

// The label list ('labl'): a row a column of the import file, "√" when the column is taken, and
// the label of the field it fills. A click on the mark, or Space on a row, takes or leaves the
// column; the key column cannot be left.
class TLabelListView : public TGridView {
public:
    void DoPostCreate() override;
    std::string GetText(short row, short column) const override;
    void DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) override;

    const TImportLabelList& Labels() const { return fLabels; }
    // Twenty rows of these labels, every column taken.
    void InitializeLabelView(const tFieldLabels& labels);
    void SetLabels(const tFieldLabels& labels);
    void SetNumberOfImportFields(short n);
    // Takes or leaves the row's column; beeps for the key column.
    void ToggleImport(short row);

protected:
    void ConnectWidget() override;

private:
    void Rebuild();

    TImportLabelList fLabels;
};

class TImportFileWindow : public TWindow {
public:
    enum : short { kBrowseTab = 1, kFindTab = 2, kAddTab = 3, kEditTab = 4, kSchoolTab = 5 };

    ~TImportFileWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // The folder of the schools' database files; its label template, when it has one, labels
    // the record panels.
    void SetDatabaseFolder(const std::filesystem::path& folder);
    // The current sitting: its link opens the database it was photographed with, and a sitting
    // with images is linked to the database after each automatic export.
    void SetSittingFolder(const std::filesystem::path& folder, bool hasImages);
    // Opens the database the sitting folder is linked to, unless it is the one open.
    void OpenDatabaseForThisSittingFolder();
    // Opens the school's database, or starts a new one after asking whether to import a file
    // (alert 1076). False, told, for a name that cannot name a file or a file that is refused.
    bool OpenSchool(std::string_view macRomanName);
    const std::string& DatabaseName() const { return fDatabaseName; }
    TStudentDatabase& Database() { return fDatabase; }

    short CurrentTab() const;
    void SwitchToTab(short tab);
    long CurrentPosition() const { return fCurrent; }
    // Shows the record at the position on the current panel; an invalid one empties the fields.
    void SetPanelData(long position);
    // The text of field n (1 to 20) on the panel of the tab, UTF-8.
    TEditText* FieldText(short tab, short n);

    // Writes the database back to its file when it has changes (the window hidden).
    void Backup();

    // A student not in the database is added: the add panel with the key in field 1, the other
    // tabs and Done unavailable until the record is added (or the window cancelled).
    void BeginAddingStudent(const std::string& utf8Key);
    // The other tabs and Done back.
    void EndAddingStudent();

    // --- The review window's customers ---
    // Posed on the find tab, the add, edit and school tabs off, 'done' titled "Display" and
    // 'cabt' shown: the record shown when the operator displays it (what the find panel holds is
    // searched first); none when cancelled or when no record is shown.
    std::optional<TRecordObject> PoseToFindCustomer();
    // Posed on the edit tab with the record whose key is the student's (ASCII case aside); false,
    // not posed, when the database holds no such record.
    bool PoseToEditStudent(std::string_view macRomanKey);

private:
    TView* Panel(short tab);
    TRecordObject GetPanelData(short tab);
    void ClearPanelData(short tab);
    void AdjustView();
    void TabChosen(short tab);
    void SetDefaultButton(short tab);
    void HandleCommon(OSType identifier);
    void HandleBrowse(OSType identifier);
    void HandleFind(OSType identifier);
    void HandleAdd(OSType identifier);
    void HandleEdit(OSType identifier);
    void HandleSchool(OSType identifier);
    void SortByField(short field);
    void Find();
    bool FieldsRefused(const TRecordObject& record);
    void AddPanelData();
    void ReplacePanelData();
    void RemovePanelData();
    // Fields 1 to 20 of the student shown become the predefined texts ('copy').
    void CopyToPredefinedTexts();
    // Every student's customer file in the sitting folder, or in a folder chosen when there is
    // no sitting, takes the student's fields ('sync', alert 1073 asks first).
    void SynchronizeCustomerFiles();
    void ChooseImportFile();
    void ShowPreview();
    TLabelListView* LabelList();
    tFieldLabels CurrentLabels();
    long PreviewCount() const;
    void LoadImport();
    void ExportWithPrompt();
    void SaveLabels();
    void LoadLabels();
    void ShowLabelsOnPanels(const tFieldLabels& labels);
    std::filesystem::path DatabaseFile() const;
    // Writes the database to its file, then links the sitting to it.
    void AutomaticExport(bool onlyWhenChanged);
    char Delimiter() const;
    void EnableOtherTabs(bool on);
    void EnableTabs(std::initializer_list<short> tabs, bool on);

    std::filesystem::path fDatabaseFolder;
    std::filesystem::path fSittingFolder;
    bool fSittingHasImages = false;
    std::string fDatabaseName; // MacRoman
    TStudentDatabase fDatabase;
    long fCurrent = 0;
    bool fEditLoaded = false;
    std::vector<TRecordObject> fImport;
    std::filesystem::path fImportFile;
    long fPreview = 0;
    bool fAddingStudent = false;
};

struct tStudentDatabasePlaces;
// The window of the run (made on first use from view resource 1286, kept hidden between uses),
// over the places; null when it cannot be made.
TImportFileWindow* studentDatabaseWindow(const tStudentDatabasePlaces& places);
// Poses it, with the sitting's database open; its changes are written back when it is hidden.
void runStudentDatabaseWindow(const tStudentDatabasePlaces& places);
// Closes it (the program ending).
void closeStudentDatabaseWindow();
// The window when it has been made this run (opened once, or made for a look-up); null otherwise.
TImportFileWindow* existingStudentDatabaseWindow();
