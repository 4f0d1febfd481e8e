#include "settings/MediaRecords.h"

void swapFromHost_MediaData(tMediaTypePref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyMediaData(tMediaTypePref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_AllMediaData(tDefaultMediaTypePref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapAllMediaData(tDefaultMediaTypePref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MitsuMediaData(tMitsubishiMediaPref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyMitsuMediaData(tMitsubishiMediaPref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_AllMitsubishiMediaData(tMitsubishiPref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapAllMitsubishiMediaData(tMitsubishiPref& record, bool flag) { swapRecordToHost(record, flag); }
