#pragma once
// The controls of a print-to-file output, shared by the photo station's print-to-file panel and
// the spooler's print-to-file sets panel, whose records differ but whose controls are the same:
// the folder's use-default switch 'defa', the page orientation ('land' or 'port' in 'clus'), the
// turn direction 'rota', the file type 'frmt' (its extension follows into 'exte'), the base name
// 'bsnm' (its group 'view' shown only for naming method 1), the naming method 'nmtp', the forced
// orientation 'foor', and one switch of each program ('prom' asks for the base name; 'sapc', the
// spooler's, keeps the set's properties switch). A control a panel does not have is skipped.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "windows/preferences/PreferencesView.h"
#include "settings/FolderRecords.h"

#include <optional>
#include <string>
#include <utility>

class TEventHandler;
class TView;

struct tPrintToFileControlValues {
    SInt16 useDefaultFolder = 0;
    SInt16 orientation = 1;   // 1 landscape, 2 portrait
    SInt16 turnDirection = 2; // rotation code: 2 = 90, 1 = 270 degrees
    SInt16 fileType = 3;
    std::string baseName;  // UTF-8
    std::string extension; // UTF-8
    SInt16 forceOrientation = 0;
    SInt16 namingMethod = 1;
    SInt16 askBaseName = 0;
    SInt16 propertiesSwitch = 0;

    bool operator==(const tPrintToFileControlValues&) const = default;
};

// Where a record keeps the values: a word the record does not have is null (its control's value
// is then neither shown nor kept).
template <class R, class BaseName> struct tPrintToFileFields {
    tFolderFSSpec R::*folder;
    SInt16 R::*orientation;
    SInt16 R::*turnDirection;
    SInt16 R::*fileType;
    BaseName R::*baseName;
    Str31 R::*extension;
    SInt16 R::*forceOrientation = nullptr;
    SInt16 R::*namingMethod = nullptr;
    SInt16 R::*askBaseName = nullptr;
    SInt16 R::*propertiesSwitch = nullptr;
};

template <class R, class B>
tPrintToFileControlValues printToFileValuesOf(const R& record, const tPrintToFileFields<R, B>& fields) {
    tPrintToFileControlValues values;
    values.useDefaultFolder = (record.*fields.folder).createDefault;
    values.orientation = record.*fields.orientation;
    values.turnDirection = record.*fields.turnDirection;
    values.fileType = record.*fields.fileType;
    values.baseName = (record.*fields.baseName).toUtf8();
    values.extension = (record.*fields.extension).toUtf8();
    for (auto [word, value] :
         {std::pair{fields.forceOrientation, &values.forceOrientation},
          std::pair{fields.namingMethod, &values.namingMethod}, std::pair{fields.askBaseName, &values.askBaseName},
          std::pair{fields.propertiesSwitch, &values.propertiesSwitch}})
        if (word)
            *value = record.*word;
    return values;
}

template <class R, class B>
void takePrintToFileValues(const tPrintToFileControlValues& values, R& record, const tPrintToFileFields<R, B>& fields) {
    (record.*fields.folder).createDefault = values.useDefaultFolder;
    record.*fields.orientation = values.orientation;
    record.*fields.turnDirection = values.turnDirection;
    record.*fields.fileType = values.fileType;
    record.*fields.baseName = B::fromUtf8(values.baseName);
    record.*fields.extension = Str31::fromUtf8(values.extension);
    for (auto [word, value] :
         {std::pair{fields.forceOrientation, values.forceOrientation},
          std::pair{fields.namingMethod, values.namingMethod}, std::pair{fields.askBaseName, values.askBaseName},
          std::pair{fields.propertiesSwitch, values.propertiesSwitch}})
        if (word)
            record.*word = value;
}

// Shows the values in the panel's controls.
void showPrintToFileControls(TView& panel, const tPrintToFileControlValues& values);
// The values the controls show; a value without a control keeps that of `base`.
tPrintToFileControlValues takePrintToFileControls(TView& panel, tPrintToFileControlValues base);
// What the controls do to one another: a file type puts its extension into 'exte', a naming
// method shows the base name's group only for method 1. True when `source` was one of them.
bool followPrintToFileControl(TView& panel, TEventHandler* source);
// Enables or disables every print-to-file control the panel has, and its folder button.
void enablePrintToFileControls(TView& panel, bool enable);
// The base name and the extension become parts of file names: a separator in them, or more
// characters than the record keeps, is refused beside its field.
std::optional<tPanelRefusal> refusePrintToFileNames(TView& panel, size_t baseNameCapacity, size_t extensionCapacity);

inline constexpr OSType kPrintToFileFolderButton = 0x63686E67; // 'chng'
