/*
 * Keeps the texts in a zero-based vector behind indexes that count from 1.
 */
#include "utilities/text/StringArray.h"

void TStringArray::Insert(ConstStr255Param text) { fTexts.push_back(Str255::fromPascal(text)); }

Str255 TStringArray::At(long index) const {
    if (index < 1 || index > GetSize())
        return Str255();
    return fTexts[std::size_t(index - 1)];
}
