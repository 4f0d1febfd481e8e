#pragma once
// The older resource-format settings file: every settings record a 'Pref' resource with its
// numbers big-endian, each printer type's 40 canvases 40 more, and a version record. The
// settings object writes and reads the whole file in the current resource file.

#include "settings/CanvasModel.h"
#include "settings/OlderSettingsRecords.h"

#include <string_view>

inline constexpr std::string_view prefFileName = "VORN-X v13 Prefs";
inline constexpr OSType kPrefFileType = fourCC("pref");
inline constexpr OSType kPrefFileCreator = fourCC("KUVz");

// The version record written last; its name and value are those last read.
extern tPrefStruct gPrefStruct;

// The version test: the record becomes the stored version record (a copy of gPrefStruct when
// there is none). A version above the current one shows alert 4003: its load item loads another
// settings file, whose version is tested in turn; any other answer fails. Below the backup
// version and with `makeBackup` the file is copied first (myDuplicateResFile); below the oldest
// readable version alert 4001 is shown and the test fails.
bool checkForValidVersionNumber(tPrefStruct* record, bool makeBackup);

// Reads one printer type's media block from the current resource file: a stored block replaces
// the whole live block (zeros behind a short one); a type without block or stored record does
// nothing.
void readInAssociatedMediaPref(SInt16 printerType);

class TVorn1000Preferences {
public:
    TVorn1000Preferences() = default;
    TVorn1000Preferences(const TVorn1000Preferences&) = default;
    TVorn1000Preferences& operator=(const TVorn1000Preferences&) = default;

    // Factory values of the records this object reads itself.
    void IVorn1000Preferences();
    // Generic canvas values, resolution 300; a null record is ignored.
    void InitializeCanvasStruct(tNewCanvasSizesVersion14* canvas) const;

    // The whole file in the current resource file: records, changed canvases, version record,
    // then the file is updated.
    void WriteFile() const;
    // The version test, then every record and canvas; false when the test failed (the operator
    // has been told through its alerts) and nothing was read. Ending the program is the caller's
    // decision.
    bool ReadFile();

    void WritePrefs() const;
    void ReadPrefs();
    // Every type 1 to 44 with a table, a canvas base and its changed flag; `clearChanged` clears
    // the flags afterwards.
    void WriteCanvasResources(bool clearChanged) const;
    // Reads the stored canvases of every type with a table and a canvas base over its table.
    void ReadCanvasResources();
    // Reads slots base to base + 39; the last read result, -1 for a null table.
    short ReadCanvasResourcesVersion14(tNewCanvasSizesVersion14* table, short base);
    static void CopyToCurrentCanvasStructFromVersion14(tNewCanvasSizesVersion14* destination,
                                                       const tNewCanvasSizesVersion14& source);

    SInt16 version() const { return fVersion; }

private:
    SInt16 fVersion = kCurrentPrefVersion;
};
