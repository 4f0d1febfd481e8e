#pragma once
// The panels of the printers whose settings are a colour-adjust block and nothing the operator
// chooses besides: red, green, blue, dark, light, gamma and the print quantity in number fields
// with their arrows ("  Noritsu", view resource 1085; "  Olmec OP800", 1086). The record takes
// the fields when the panel is stored; nothing to revert.

#include "preferences/printers/NoritsuOlmecSettings.h"
#include "windows/preferences/PreferencesView.h"

#include <span>

struct tValueField;

// The colour values and the quantity of the ten-value block, as the Shinko, Noritsu and Olmec
// panels show them.
std::span<const tValueField> colourBlockFields();

template <class R> class TColorBlockPanel : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    bool IsChanged() override { return false; }
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

protected:
    virtual R& Record() = 0;
    virtual void SetFactoryValues(R& record) = 0;
};

class TNoritsuPrinterPrefs : public TColorBlockPanel<tNoritsuPrinterSettings> {
protected:
    tNoritsuPrinterSettings& Record() override { return *getMyNoritsuPrinterPrefs(); }
    void SetFactoryValues(tNoritsuPrinterSettings& record) override {
        setMyNoritsuPrinterPrefToFactoryDefaults(&record);
    }
};

class TOlmecOP800PrinterPrefs : public TColorBlockPanel<tOlmecOP800PrinterSettings> {
protected:
    tOlmecOP800PrinterSettings& Record() override { return *getMyOlmecOP800PrinterPrefs(); }
    void SetFactoryValues(tOlmecOP800PrinterSettings& record) override {
        setMyOlmecOP800PrinterPrefToFactoryDefaults(&record);
    }
};
