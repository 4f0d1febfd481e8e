#pragma once
// The sepia panel ("Sepiatone Prefs", view resource 1075) and the old-time photo panel ("Old
// Time Color Prefs", 1087): the tint of the rendering as sliders 'red ', 'gree', 'blue' (-100 to
// 100), 'dark', 'ligh', 'gamm', each with its value beside it, and for the old-time photo the
// opacity 'opac' (0 to 100). 'appl' puts red, green, blue (and the opacity) into the record at
// once and tells the sitting's image list, so the toned pages redraw; the rest is stored when
// the panel is left. The sliders and 'appl' stay usable on a locked panel, as the tint is tried
// out there, but a locked panel stores nothing: leaving it puts the record back as it was.

#include "preferences/general/SepiaToneSettings.h"
#include "windows/preferences/PreferencesView.h"

#include <array>

class TTonePanel : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    bool IsChanged() override;
    void StoreSettings() override;
    // Its sliders and Apply try a tint out on the pages while it is locked.
    bool TriesOutWhenLocked() const override { return true; }

protected:
    // The record's tint and opacity (nullptr without one).
    virtual myImageColorAdjustInfo& Color() = 0;
    virtual SInt16* Opacity() { return nullptr; }
    virtual void SetFactoryValues() = 0;

private:
    using tWords = std::array<SInt16, 7>; // red, green, blue, dark, light, gamma, opacity
    tWords RecordWords();
    void ShowWords(const tWords& words);
    tWords ShownWords();
    void Apply();
    // Tells the sitting's image list, so the toned pages redraw.
    void AnnounceTint();

    tWords fOpening{};
};

class TSepiatonePrefs : public TTonePanel {
protected:
    myImageColorAdjustInfo& Color() override { return getMySepiatonePrefs()->sepiaColor; }
    void SetFactoryValues() override { setMySepiatonePrefToFactoryDefaults(getMySepiatonePrefs()); }
};

class TOldTimePhotoPrefs : public TTonePanel {
protected:
    myImageColorAdjustInfo& Color() override { return getMyOldTimePhotoPrefs()->oldTimeColor; }
    SInt16* Opacity() override { return &getMyOldTimePhotoPrefs()->oldTimeOpacity; }
    void SetFactoryValues() override { setMyOldTimePhotoPrefToFactoryDefaults(getMyOldTimePhotoPrefs()); }
};
