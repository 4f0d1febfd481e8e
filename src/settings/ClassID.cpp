/*
 * Hands the class identifier and its flag unchanged to the generic record swap.
 */
#include "settings/ClassID.h"

void swapFromHost_ClassID(tClassID& record, bool flag) { swapRecordFromHost(record, flag); }
