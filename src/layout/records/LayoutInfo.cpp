/*
 * Null-tolerant entry points that convert one stored layout head to or from host order.
 */
#include "layout/records/LayoutInfo.h"

void swapLayoutInfo(tLayoutInfo* record, bool flag) {
    if (record)
        swapRecordToHost(*record, flag);
}

void swapFromHost_LayoutInfo(tLayoutInfo* record, bool flag) {
    if (record)
        swapRecordFromHost(*record, flag);
}
