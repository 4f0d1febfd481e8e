#pragma once
// The keys of a barcode scanner that types into the keyboard, collected into one ID: printable
// keys within the time-out of each other are one ID, a carriage return ends it. A key after a
// pause starts a new ID; an ID longer than the longest allowed is refused whole.

#include "platform/toolbox/MacTypes.h"

#include <string>

class TBarcodeKeyCollector {
public:
    static constexpr UInt32 kTimeoutTicks = 120;
    static constexpr size_t kLongestID = 22;

    enum class Outcome { collecting, ignored, complete, tooLong };
    struct tKeyResult {
        Outcome outcome = Outcome::ignored;
        std::string id; // complete: the ID; tooLong: the text that was refused, return included
    };

    // A key down at `ticks`: the character and whether Control or Option was held.
    tKeyResult KeyDown(unsigned char c, bool controlOrOption, UInt32 ticks);
    // A key up: the time-out runs from the release of a collected key.
    void KeyUp(unsigned char c, bool controlOrOption, UInt32 ticks);

    // A key the window acts on (Space takes a picture, 'p' turns it) is no part of an ID: what
    // was collected is dropped, so a scan right after it is read alone.
    void Forget() { fText.clear(); }

    const std::string& Collected() const { return fText; }

private:
    std::string fText;
    UInt32 fLastKey = 0;
};
