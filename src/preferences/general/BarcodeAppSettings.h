#pragma once
// The switches for the companion barcode application and the school-photography capture
// station, with two that act far beyond barcodes: the barcode-application mode (no
// direct-connect sitting at start-up) and whether messages to the user show as alerts.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

class CStream_AC;

// Words are 0 or 1 unless said otherwise; the control of each is named after it.
struct tBarcodeAppPrefs {
    SInt16 threeBarcodeIDs = 0; // 'thre'
    SInt16 autoSelect = 0;      // 'ause'
    SInt16 colu = 0;            // kept and shown only
    Str31 text;                 // 'lcnm'
    // 'sant': set only from the panel for the run; cleared by every read and reset.
    SInt16 sessionRunFlag = 0;
    // Seconds the capture station waits before its first and second capture ('val1', 'val2').
    float firstCaptureDelay = 0;
    float secondCaptureDelay = 0;
    SInt16 autoPrintCanvas = 0;          // 'dem0'
    SInt16 autoPrintPackage = 0;         // 'dem1'
    SInt16 studentIDFromDate = 0;        // 'dem2'
    SInt16 textIntoPredefined20 = 0;     // 'swed'
    SInt16 negativeQuantityAsList = 0;   // 'negq'
    SInt16 landscapePackage = 0;         // 'chc1', package number from 1
    SInt16 portraitPackage = 0;          // 'chc2'
    SInt16 dses = 0;                     // kept and shown only
    SInt16 barcodeAppMode = 0;           // 'dem4': no direct-connect sitting at start-up
    SInt16 doDisplayMessageToUser = 0;   // 'dem5': messages as alerts, not only log lines
    unsigned char reserved[190] = {};

    // The student dialog's 'prom': the first customer number is asked when a student's part of a
    // school sitting starts. It holds for the run only (off at every start, as the dialog has
    // always had it): never written to the settings file, and kept when the record is read again.
    bool promptForStartingNumber = false;
};

inline constexpr size_t kBarcodeAppPrefsLength = 258;

tBarcodeAppPrefs* getMyBarcodeAppPrefs();
// Writes the factory values; the reserved block stays.
bool setMyBarcodeAppPrefToFactoryDefaults(tBarcodeAppPrefs* record);
// Holds both package numbers to the stored packages (at least 1).
void validateBarcodeAppPrefs(tBarcodeAppPrefs* record);

// The message setting of the one message path (the station installs it as gMessageSettingSource).
short barcodeAppMessageSetting();

// Stored order in the user defaults. Reading clears the run-only flag whatever was stored.
void writeBarcodeAppPrefs(CStream_AC& stream, const tBarcodeAppPrefs& record);
void readBarcodeAppPrefs(CStream_AC& stream, tBarcodeAppPrefs& record);
