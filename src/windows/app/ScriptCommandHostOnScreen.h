#pragma once
// What a script command from a companion program does to the photo station's windows.

#include "app/ScriptCommands.h"

// The barcode program's waiting window and the button that ends the wait.
inline constexpr OSType kBarcodeWaitWindowID = fourCC("bcwd");
inline constexpr OSType kBarcodeWaitButtonID = fourCC("but1");

class TScriptCommandHostOnScreen : public MScriptCommandHost {
public:
    // The operator was in the companion program's window (the barcode reader's, say): the
    // station's shown windows come up as the operator left them, each in its place among the
    // others, and the one last active (else the front one that takes the keys) takes the keys.
    void BringStationToFront() override;
    // The spooler the station started mapped its window over the display, where no window manager
    // may keep a question over it: the questions come up again, the keys left where they are.
    void BringQuestionsToFront() override;
    // The review window's counter, when the review window is open.
    void RefreshReviewCounter() override;
    // The barcode waiting window, when open, ends as by its button 'but1'.
    void DismissBarcodeWaitWindow() override;
    bool ModalWindowIsUp() override;
    // The point-of-sale program's reply goes to the order's wait window.
    void PointOfSaleReply(const std::string& command) override;
};
