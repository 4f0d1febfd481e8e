/*
 * Gives each colour-adjust record a pair of conversions that pass record and flag on to the
 * generic swaps. The swapFromHost_ functions convert from host order and the swapMy functions
 * convert to it, so the direction lies in the function chosen. No state is kept between calls.
 */
#include "settings/ColorAdjustRecords.h"

void swapFromHost_ImageColorAdjustInfo(myImageColorAdjustInfo& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyImageColorAdjustInfo(myImageColorAdjustInfo& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_ValueRec(myValueRec& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyValueRec(myValueRec& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyUpdColorAdjustInfo(myUpdColorAdjustInfo& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyUpdColorAdjustInfo(myUpdColorAdjustInfo& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyUpdColorAdjustInfo2(myUpdColorAdjustInfo2& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyUpdColorAdjustInfo2(myUpdColorAdjustInfo2& record, bool flag) { swapRecordToHost(record, flag); }
// The twelve 12-byte values fill offsets 6 to 149, which puts noiseFlag at 150.
void swapFromHost_myFujiColorAdjustInfo(myFujiColorAdjustInfo& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyFujiColorAdjustInfo(myFujiColorAdjustInfo& record, bool flag) { swapRecordToHost(record, flag); }
