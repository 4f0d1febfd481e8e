#pragma once
// The hook object of a customised sitting start. The image file handler owns the one in use,
// calls it at the start and end of a sitting and asks it for capture names; the concrete hooks
// (server copies, ID entry, backups) derive from it.

#include "platform/toolbox/PascalString.h"

class TStartSittingHandler {
public:
    TStartSittingHandler() = default;
    virtual ~TStartSittingHandler() = default;
    TStartSittingHandler(const TStartSittingHandler&) = delete;
    TStartSittingHandler& operator=(const TStartSittingHandler&) = delete;

    // At the sitting start; false stops the start.
    virtual bool ProcessFunction1() { return true; }
    // At the end of the sitting.
    virtual bool ProcessFunction2() { return true; }
    // True when it supplies the name of capture `number`.
    virtual bool GetFileName(long number, Str255& name) {
        (void)number;
        (void)name;
        return false;
    }
};
