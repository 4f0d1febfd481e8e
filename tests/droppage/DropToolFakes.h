#pragma once
// For the tests of the tool windows: a drop page whose slots are given by their size, and an
// input shell whose review window mode the test sets.

#include "DropPageFakes.h"
#include "sittings/InputHandlerShell.h"

class TSizedDropPage : public TTestDropPage {
public:
    using TTestDropPage::TTestDropPage;
    // A slot of that size in points; BuildSubviews makes its node.
    void addSlot(int width, int height) {
        AddObject(TImageObject::New(CLongRect_AC{0, 0, IntToFixed(height), IntToFixed(width)}));
    }
};

class TModeShell : public TQuietInputHandlerShell {
public:
    short mode = 3;
    short GetAppMode() override { return mode; }
    bool ReviewWindowExists() override { return true; }
    bool ReviewWindowIsActive() override { return true; }
};
