#pragma once
// The launchers of the utilities and main windows: each runs one task window modally and acts on
// its answer, or tells the operator why the window cannot be used here (TaskWindows.h). With
// them the entry into the layout designer, which the opening of a layout file, the layout view
// and the print toolbar use too, and the run that makes new thumbnails for every template file.

#include "layout/files/TemplateFile.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"
#include "school/SchoolQuestions.h"

class TWindow;

// View resources of the launched windows.
enum : short {
    kDeleteSittingFolderWindowID = 1016,
    kNodeChoiceWindowID = 1106,
    kTemplateChoiceWindowID = 1118,
    kImportWindowID = 1125,
    kCKTemplateChoiceWindowID = 1129,
    kFormatCardWindowID = 1186,
    kInternetUploadWindowID = 1234,
    kBackupWindowID = 1267,
    kPackageWindowID = 1380,
    kCKTemplateChooserWindowID = 2142,
    kCKUtilityWindowID = 2147,
};

// Answers of the layout choice windows.
inline constexpr OSType kCreateNew = fourCC("crnw");
inline constexpr OSType kCreateNewCK = fourCC("crtm");
inline constexpr OSType kMakeThumbnails = fourCC("crtn");
inline constexpr OSType kOpenExisting = fourCC("opex");
inline constexpr OSType kOpenExistingCK = fourCC("optm");
inline constexpr OSType kCKUtility = fourCC("ckut");

enum : short {
    kNotAvailableAlert = 1059,   // ^0 what cannot be used here, ^1 why
    kSwitchToKodakAlert = 1020,  // item 1 switches the input
    kMakeThumbnailsAlert = 1038, // item 1 goes ahead
    kStopThumbnailsAlert = 1039, // item 1 stops
    kThumbnailProgressWindow = 9008,
};

void GoToImportWindow();
void GoToInternetUploadWindow();
void GoToBackupWindow();
void GoToDeleteSittingFolderWindow();
void GoToSetupPackageWindow();
void GoToFormatCardWindow();
void GoToNodeWindow();
void GoToTemplateWindow();
void GoToChromaKeyTemplateWindow();
// The student database window and the log compiler of the school photography work.
void GoToStudentDatabaseWindow();
// Where the student database works now: the schools' folder and the current sitting.
tStudentDatabasePlaces stationDatabasePlaces();
void GoToCompileLogFile();

// A new layout of the type in the designer.
void CreateNewLayout(OSType fileType);
// A layout of the type chosen by the operator, opened in the designer.
void EditExistingLayout(OSType fileType);
// Opens the layout file in the designer, which shows `returnTo` (may be null) when it closes.
// A missing file is reported to the operator; false when nothing was opened.
bool gotoTemplateEditor(OSType fileType, FSSpec file, TWindow* returnTo);

// New thumbnails for every template of the templates folder, or every chroma-key template of
// each category folder, after the operator agreed; a run that is stopped leaves the files it
// did not reach as they were.
void createThumbNailsForAllTemplateFiles();
void createThumbNailsForAllCKTemplateFiles();
