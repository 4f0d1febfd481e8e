#pragma once
// Keeps the keying window's current defocus values and exclusion mask, and puts them back however
// the test ends (an ASSERT leaves early).

#include "chromakey/ChromaKeyDefaults.h"

class CKeyingDefaultsKept {
public:
    CKeyingDefaultsKept()
        : fMask(gExclusionMaskRect), fDefocus(gDefocusValue), fInward(gInwardFlag), fShrink(gShrinkValue) {}
    ~CKeyingDefaultsKept() {
        gExclusionMaskRect = fMask;
        gDefocusValue = fDefocus, gInwardFlag = fInward, gShrinkValue = fShrink;
    }
    CKeyingDefaultsKept(const CKeyingDefaultsKept&) = delete;
    CKeyingDefaultsKept& operator=(const CKeyingDefaultsKept&) = delete;

private:
    tJunkMaskStructure fMask;
    SInt16 fDefocus, fInward;
    float fShrink;
};
