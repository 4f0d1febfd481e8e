#pragma once
// The customer-order panel ("Customer Order Prefs", view resource 1074): the order summary's
// two switches, the sales tax in percent and the shipping amount ('stax', 'shah', format
// "###0.00"), and the graphic printed on the summary ('chng' chooses a file of a category folder
// of the graphics folder, shown at once and held until OK; 'file' names it).

#include "preferences/general/CustomerOrderSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TCustomerOrderPrefs : public TSwitchPanel<tCustomerOrderPref> {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tCustomerOrderPref& record) override;
    bool IsChanged() override;
    void StoreSettings() override;
    void ViewsEnable(bool enable) override;

    // Lets the operator choose the graphic; true when one of a category folder was taken.
    bool SelectOverlayFile();

protected:
    tCustomerOrderPref& Record() override { return *getMyCustomerOrderPrefs(); }
    void SetFactoryValues(tCustomerOrderPref& record) override { setMyCustomerOrderPrefsToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tCustomerOrderPref>> Switches() const override;

private:
    void ShownAmounts(tCustomerOrderPref& record);
};
