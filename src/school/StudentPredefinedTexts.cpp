/*
 * Copies the record's fields by number into a local handler and writes them once, explicitly, so
 * that the result can be returned; saving on deletion is switched off.
 */
#include "school/StudentPredefinedTexts.h"

#include "platform/toolbox/PascalString.h"
#include "settings/PredefinedTexts.h"

bool copyStudentToPredefinedStrings(const TRecordObject& record) {
    TPredefinedStringHandler predefined;
    predefined.SetSaveOnDelete(false);
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n)
        predefined.SetString(n, Str255(record.Get(n)));
    return predefined.WriteStringsToResource();
}
