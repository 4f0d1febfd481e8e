#pragma once
// An array of length-prefixed texts (256 bytes each, up to 255 characters), as list views
// keep their rows. Indexes count from 1.

#include "platform/toolbox/PascalString.h"

#include <vector>

class TStringArray {
public:
    TStringArray() = default;

    // Appends a copy of the text; a null text is appended as an empty one, so that indexes
    // stay those the caller counted.
    void Insert(ConstStr255Param text);
    // A copy of the text at the 1-based index; an empty text for an index outside 1 to
    // GetSize().
    Str255 At(long index) const;
    // The number of texts.
    long GetSize() const { return long(fTexts.size()); }

private:
    std::vector<Str255> fTexts;
};
