#pragma once
// The printer families: each handler says who the printer is (family, model number,
// resolution) and which colour-adjust record of the printer settings goes with a print.
// Rendering, job writing and output are the base handler's.

#include "printing/handlers/PrintHandler.h"

struct myUpdColorAdjustInfo2;
struct myFujiColorAdjustInfo;

// The Sony colour information handed to the printer: nine words made from a colour record.
struct tSonyColorInfo {
    SInt16 words[9] = {};
};
extern tSonyColorInfo gMySonyColorInfo;

class TSonyPrintHandler : public TVornPrintHandler {
public:
    void InitializePrinterSettings() override;
    // Fills gMySonyColorInfo from a myUpdColorAdjustInfo and sets the print-image lamination.
    void* SetColorSettingsForPrinter(void* settings) override;

protected:
    // Variant = the low byte of the record's use word; colour settings = the record.
    tPrintSettings* settingsWithRecord(myUpdColorAdjustInfo2* record);
};

class TSony8800PrintHandler : public TSonyPrintHandler {
public:
    void InitializePrinterSettings() override;
    tPrintSettings* GetPrintSettings() override;
};
class TSony8800dpi300PrintHandler : public TSony8800PrintHandler {
public:
    void InitializePrinterSettings() override;
};
class TSony5500PrintHandler : public TSonyPrintHandler {
public:
    void InitializePrinterSettings() override;
    tPrintSettings* GetPrintSettings() override;
};
class TSony1500PrintHandler : public TSonyPrintHandler {
public:
    void InitializePrinterSettings() override;
};
class TSonyD50PrintHandler : public TSonyPrintHandler {
public:
    void InitializePrinterSettings() override;
    tPrintSettings* GetPrintSettings() override;
};
class TSonyDR100PrintHandler : public TSonyPrintHandler {
public:
    void InitializePrinterSettings() override;
    tPrintSettings* GetPrintSettings() override;
};
class TSonyDR150PrintHandler : public TSonyPrintHandler {
public:
    void InitializePrinterSettings() override;
    tPrintSettings* GetPrintSettings() override;
};

class TKodakPrintHandler : public TVornPrintHandler {
public:
    void InitializePrinterSettings() override;
    // Variant 1, no colour settings; lamination flag and type from the Kodak settings.
    tPrintSettings* GetPrintSettings() override;
};
class TKodakXLS8600PrintHandler : public TKodakPrintHandler {
public:
    void InitializePrinterSettings() override;
};
class TKodakDS8650PrintHandler : public TKodakPrintHandler {
public:
    void InitializePrinterSettings() override;
};
class TKodakDS8657PrintHandler : public TKodakPrintHandler {
public:
    void InitializePrinterSettings() override;
};

class TFujiPrintHandler : public TVornPrintHandler {
public:
    void InitializePrinterSettings() override;
    void* SetColorSettingsForPrinter(void* settings) override { return settings; }

protected:
    tPrintSettings* settingsWithRecord(myFujiColorAdjustInfo* record);
    // The canvas's resolution when a canvas is set, else the model's.
    void takeResolution(SInt16 modelResolution);
};
class TFuji3000PrintHandler : public TFujiPrintHandler {
public:
    void InitializePrinterSettings() override;
    tPrintSettings* GetPrintSettings() override;
};
class TFuji4000PrintHandler : public TFujiPrintHandler {
public:
    void InitializePrinterSettings() override;
    tPrintSettings* GetPrintSettings() override;
};

// System printing: its pages go to the system print dialog. Printing through the system is not
// built in this station yet; the print request sends such canvases to the spooler instead.
class TChooserPrintHandler : public TVornPrintHandler {
public:
    void InitializePrinterSettings() override;
};
