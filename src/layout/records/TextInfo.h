#pragma once
// The text style of text objects and caption stamps: seven 16-bit words, red, green, blue, size,
// font number, face and justification. The record itself is the one the predefined texts keep
// (settings/PredefinedTexts.h), so that a style moves between them unchanged; here are the two
// byte-order converters of the layout records.

#include "settings/ByteOrder.h"
#include "settings/PredefinedTexts.h"

void swapFromHost_tTextInfo(tTextInfo& record, bool flag);
void swapTextInfo(tTextInfo& record, bool flag);
// The layout readers and writers pass the record by address; null does nothing.
void swapFromHost_tTextInfo(tTextInfo* record, bool flag);
void swapTextInfo(tTextInfo* record, bool flag);
