#pragma once
// The handler's rotation lent to one image's full-size read and given back, so that it never
// reaches the images captured afterwards (new images take the handler's rotation).

#include "sittings/VORNFileHandler.h"

class TRotationKeeper {
public:
    explicit TRotationKeeper(TVORNFileHandler& handler) : fHandler(handler), fSaved(handler.GetRotation()) {}
    ~TRotationKeeper() { fHandler.SetRotationFloat(fSaved); }
    TRotationKeeper(const TRotationKeeper&) = delete;
    TRotationKeeper& operator=(const TRotationKeeper&) = delete;

private:
    TVORNFileHandler& fHandler;
    float fSaved;
};
