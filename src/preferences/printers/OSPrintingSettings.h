#pragma once
// How prints through the system's print dialog (printer type 8) are made: mirrored or not, at
// which resolution, turned to the page, when the dialog shows, whether the printer script
// runs afterwards and whether they go through the spooler anyway.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

class CStream_AC;

struct tChooserPreferences {
    SInt16 mirror = 0;                      // 'mirr'
    SInt16 resolution = 0;                  // 'fdpi': dots per inch, both directions
    SInt16 turnToPage = 0;                  // 'matc'
    SInt16 printDialogOnce = 0;             // 'pone'
    SInt16 packagePrintsCommand = 0;        // 'shpr'
    SInt16 runPrinterScript = 0;            // 'togg'
    SInt16 alwaysPrintThroughProcessor = 0; // 'proc'
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tChooserPreferences> {
    using R = tChooserPreferences;
    using Layout = RecordLayout<R, 142, Field<0, &R::mirror>, Field<2, &R::resolution>, Field<4, &R::turnToPage>,
                                Field<6, &R::printDialogOnce>, Field<8, &R::packagePrintsCommand>,
                                Field<10, &R::runPrinterScript>, Field<12, &R::alwaysPrintThroughProcessor>,
                                Field<14, &R::reserved>>;
};

tChooserPreferences* getMyChooserPrefs();
// All zero, then 72 dpi and turn to page. False for a null record.
bool setMyChooserPrefToFactoryDefaults(tChooserPreferences* record);
// Words 4, 6, 8 and 10 go through validateBoolean; the others are not checked.
void validateChooserPrefs(tChooserPreferences* record);
// Any value other than 0 and 1 becomes 1.
void validateBoolean(short& value);
void swap_MyChooserPref(tChooserPreferences& record, bool flag);
void swapFromHost_MyChooserPref(tChooserPreferences& record, bool flag);

// The stored order of "OSPrintCenterPrefs": the seven words, then the reserved bytes.
void writeChooserPrefs(CStream_AC& stream, const tChooserPreferences& record);
void readChooserPrefs(CStream_AC& stream, tChooserPreferences& record);
