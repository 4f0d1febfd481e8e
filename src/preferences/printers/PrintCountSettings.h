#pragma once
// When the print count window shows without being asked for: at start-up and at quitting.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

class CStream_AC;

struct tPrintCountPrefs {
    SInt16 showAtStart = 0; // 'strt'
    SInt16 showAtQuit = 0;  // 'quit'
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tPrintCountPrefs> {
    using R = tPrintCountPrefs;
    using Layout = RecordLayout<R, 132, Field<0, &R::showAtStart>, Field<2, &R::showAtQuit>, Field<4, &R::reserved>>;
};

tPrintCountPrefs* getMyPrintCountPrefs();
// Both words 0; the reserved bytes are left. False for a null record.
bool setMyPrintCountPrefToFactoryDefaults(tPrintCountPrefs* record);
// Nothing to repair; false for a null record.
bool validateMyPrintCountPref(tPrintCountPrefs* record);
void swap_MyPrintCountPrefStruct(tPrintCountPrefs& record, bool flag);
void swapFromHost_MyPrintCountPrefStruct(tPrintCountPrefs& record, bool flag);

// The stored order of "printCountPref": the two words and the reserved bytes; reading takes
// back only the two words.
void writePrintCountPrefs(CStream_AC& stream, const tPrintCountPrefs& record);
void readPrintCountPrefs(CStream_AC& stream, tPrintCountPrefs& record);
