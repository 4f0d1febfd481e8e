#pragma once
// The output-file panel ("Output Files", view resource 1048): the JPEG quality slider 'scqu'
// with its value 'qual' (a move goes into the record at once, as the image writer reads it),
// the file-type popups ('type', 'typ1' to 'typ3', item = save-as type; print to file has no
// plain copy, so item 1 of 'typ3' is off), asking before saving, and the cut-to size.

#include "preferences/general/OutputFileSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TOutputPreferences : public TSwitchPanel<tOutputPrefStruct> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tOutputPrefStruct& record) override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

protected:
    tOutputPrefStruct& Record() override { return *getMyOutputPrefs(); }
    void SetFactoryValues(tOutputPrefStruct& record) override { setMyOutputPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tOutputPrefStruct>> Switches() const override;
    std::span<const tPopupWord<tOutputPrefStruct>> Popups() const override;

private:
    void ShowQuality(long quality);
};
