#pragma once
// The graphics-folder choice: the default category of the graphics folder and three switches
// of the graphics windows.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/PascalString.h"

// The first item of the category popup, stored as the category when it is chosen.
inline constexpr const char* kNoGraphicCategoryName = "Don't Use Any Graphic";

struct tSelectOverlayfolderPrefStruct {
    Str31 defaultGraphicsCategory; // a sub-folder name as the popup lists it (upper case)
    SInt16 promptGraphicsCategory = 0;
    SInt16 openCategoryWindow = 0;
    SInt16 copyToSpoolFolderFlag = 0;
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tSelectOverlayfolderPrefStruct> {
    using R = tSelectOverlayfolderPrefStruct;
    using Layout = RecordLayout<R, 166, Field<0, &R::defaultGraphicsCategory>, Field<32, &R::promptGraphicsCategory>,
                                Field<34, &R::openCategoryWindow>, Field<36, &R::copyToSpoolFolderFlag>,
                                Field<38, &R::reserved>>;
};

// Kept in the older settings file as the little-endian program held it in memory.
inline constexpr short kOverlayFolderPrefResID = 5043;

tSelectOverlayfolderPrefStruct* getMySelectOverlayfolderPrefs();
bool setMySelectOverlayfolderPrefToFactoryDefaults(tSelectOverlayfolderPrefStruct* prefs);

// "graphicsPref" on the global record; the name goes as its whole 32-byte field.
class TSelectGraphicPrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};
