#pragma once
// The media settings of the generic Mitsubishi printer (printer type 23): one `tMitsubishiPref`
// table of 41 entries (entry 0 the default, entry n canvas slot n), its factory values and
// repair. Event-thread state.

#include "platform/toolbox/PascalString.h"
#include "settings/MediaRecords.h"

inline constexpr SInt16 kGenericMitsubishiPrinterType = 23;

extern tMitsubishiPref gMitsubishiPrefs;

tMitsubishiPref* getMyMitsubishiPrefs();

// Clears the entry and stores turn 0, media type 2, cut 0 and cut items 1; always true.
bool setMyMitsubishiMediaPrefToFactoryDefaults(tMitsubishiMediaPref* entry);
// The entry setter, then turn, media type and cut flag from the arguments.
bool setMyMitsubishi8000MediaTypePrefToFactoryDefaults(tMitsubishiMediaPref* entry, short turn, short mediaType,
                                                       short cut);
// Clears the table, gives every entry the factory values and applies the slot map (entries 0 to
// 8 media type 2, 9 to 18 type 3, 19 to 26 type 4, 27 to 31 type 5); false for null.
bool setMyMitsubishi8000MediaPrefToFactoryDefaults(tMitsubishiPref* table);
// The table's factory setter of the store and the canvas panel; false for null.
bool setMyMitsubishiPrefToFactoryDefaults(tMitsubishiPref* table);
// Media type 1 becomes 2 in every entry (the older settings file's rule); false for null.
bool validateMyMitsubishiMediaPref(tMitsubishiPref* table);

// The slot (1 to 40) of the first canvas of the generic Mitsubishi table with this name, 0 when
// none has it.
short findCanvasNameInMitsubishiList(ConstStr255Param name);
// The entry a print job of the canvas carries: that of its slot, entry 0 for an unknown name.
const tMitsubishiMediaPref& mitsubishiMediaEntryForCanvas(ConstStr255Param name);
