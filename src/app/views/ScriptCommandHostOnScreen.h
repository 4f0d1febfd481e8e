#pragma once
// What a script command from a companion program does to the photo station's windows.

#include "app/ScriptCommands.h"

class TScriptCommandHostOnScreen : public MScriptCommandHost {
public:
    // The operator was in the companion program's window (the barcode reader's, say): the
    // station's shown windows come up, and the one last active (else any shown) takes the keys.
    void BringStationToFront() override;
    // The point-of-sale program's reply goes to the order's wait window.
    void PointOfSaleReply(const std::string& command) override;
};
