#pragma once
// The database text's settings window (view resource 1134, 'dtbs'): the database field that fills
// the object at print time ('prdf', fields 1 to 20), the text shown in the designer ('txtf'), the
// rotation and the text window's style controls. A field choice writes nothing until Apply;
// Revert puts back the text, field and style of attach time.

#include "windows/layout/TextSettingsWindow.h"

class TDatabaseObject;

inline constexpr short kDatabaseSettingsViewID = 1134;

class TDatabaseSettingsWindow : public TTextSettingsWindow {
protected:
    void FillControls() override;
    void Apply() override;
    void Revert() override;

private:
    TDatabaseObject* Database() const;
};
