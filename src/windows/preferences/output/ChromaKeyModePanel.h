#pragma once
// The chroma-key mode panel ("  ChromaKey Prefs", view resource 1071): the folder of chroma-key
// templates in use ('ovfo', the sub-folders in upper case, listed once when the panel opens;
// the stored name shown ignoring case and stored again only when the operator chooses another
// folder, so a look leaves "Default ChromaKey Folder" as it is), the default template ('link')
// and the preview template ('psel'), each shown at once when valid and held until OK, how images
// fit the nodes,
// what zooming a node shows ('whzo'; the preview group 'view' only for the keyed page and the
// print preview) and the switches of the record.

#include "preferences/general/ChromaKeyModeSettings.h"
#include "windows/preferences/SwitchPanel.h"
#include "windows/preferences/output/PopupItems.h"

class TNewOneUpPrefs : public TSwitchPanel<tNewOneUpPrefStruct> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tNewOneUpPrefStruct& record) override;
    void SetFactorySettings() override;
    void StoreSettings() override;
    // The two template labels, from the record: the templates OK keeps.
    void ShowFolders() override;

protected:
    tNewOneUpPrefStruct& Record() override { return *getMyNewOneUpPrefs(); }
    void SetFactoryValues(tNewOneUpPrefStruct& record) override { setMyNewOneUpPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tNewOneUpPrefStruct>> Switches() const override;
    std::span<const tNumberWord<tNewOneUpPrefStruct>> Numbers() const override;
    std::span<const tPopupWord<tNewOneUpPrefStruct>> Popups() const override;
    std::span<const tChoiceWord<tNewOneUpPrefStruct>> Choices() const override;

private:
    void FollowZoom();
    void ChooseTemplate();
    void ChoosePreviewTemplate();

    CNamePopupChoice fFolder;
};
