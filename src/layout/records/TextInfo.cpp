/*
 * Converts a text style between stored and host order; the reference forms need an existing
 * record, while the pointer forms accept null.
 */
#include "layout/records/TextInfo.h"

void swapFromHost_tTextInfo(tTextInfo& record, bool flag) { swapRecordFromHost(record, flag); }
void swapTextInfo(tTextInfo& record, bool flag) { swapRecordToHost(record, flag); }

void swapFromHost_tTextInfo(tTextInfo* record, bool flag) {
    if (record)
        swapRecordFromHost(*record, flag);
}

void swapTextInfo(tTextInfo* record, bool flag) {
    if (record)
        swapRecordToHost(*record, flag);
}
