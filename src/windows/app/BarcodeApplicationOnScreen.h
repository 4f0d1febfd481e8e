#pragma once
// The barcode sitting's windows on a display: 8001 asks before the card is read; 8002 ('bcwd')
// waits, centred on the display that holds most of it, while Vorn-Barcode sorts the images. The
// station's socket keeps taking the companions' script commands during its pose: a barcode reply
// presses its hidden 'but1' (ScriptCommandHostOnScreen.h), and Stop ('canc', Escape, the close
// box) ends the barcode sitting.

#include "capture/BarcodeApplication.h"
#include "platform/toolbox/FourCharCode.h"

inline constexpr short kBarcodeStartViewID = 8001;
inline constexpr short kBarcodeWaitViewID = 8002;

class TBarcodeApplicationOnScreen : public TBarcodeCompanion {
public:
    bool ConfirmStart() override;
    // Ends with gBarcodeAppDone (the images were sorted) or gAbortOperation: a wait that ended
    // without the barcode program's 'ok01' (stopped, or a failure or quit reported) has nothing
    // sorted to take into the sitting. The operator's Stop also tells the barcode program to quit.
    void WaitUntilDone() override;
};
