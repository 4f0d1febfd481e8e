#pragma once
// The chroma-key mode settings: the default chroma-key template and template folder of the two
// review-window modes that work with chroma-key templates, how images fit into the nodes of
// such a page, the default shift, zoom and colour of a node image, and the switches other
// parts read. The keying parameters themselves are the chroma-key settings record.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/ToolboxRecords.h"
#include "platform/toolbox/PascalString.h"
#include "settings/ColorAdjustRecords.h"

inline constexpr const char* kDefaultChromaKeyFolderName = "Default ChromaKey Folder";
inline constexpr const char* kDefaultChromaKeyTemplateName = "Default ChromaKey Template";

struct tNewOneUpPrefStruct {
    SInt16 ckMatchOrientation = 0;
    SInt16 ckMatchRotation = 0; // rotation code 2 (90 degrees) or 1 (270 degrees)
    SInt16 ckResizeMode = 0;    // 1 crop to fill the node, anything else fit inside it
    Str31 defaultCKTemplateName;
    Str63 ckFolderName; // sub-folder of the chroma-key templates folder in use
    Point defaultCKOffset;
    SInt16 defaultCKZoom = 0;
    SInt16 keepCKPropertiesInImage = 0;
    SInt16 ckPreviewMode = 0; // 0 zoomed image, 1 keyed page, 2 print preview, 3 rebuilt page
    SInt16 ckPreviewResolution = 0;
    Str31 ckPreviewTemplateName;
    myImageColorAdjustInfo defaultCKColorAdjust;
    SInt16 closeCKFolderWindowOnPick = 0;
    SInt16 useOrientationTemplates = 0;
    SInt16 useCoreImageColorAdjust = 0;
    unsigned char reserved[2] = {};
};

template <> struct RecordDefinition<tNewOneUpPrefStruct> {
    using R = tNewOneUpPrefStruct;
    using Layout = RecordLayout<
        R, 166, Field<0, &R::ckMatchOrientation>, Field<2, &R::ckMatchRotation>, Field<4, &R::ckResizeMode>,
        Field<6, &R::defaultCKTemplateName>, Field<38, &R::ckFolderName>, Field<102, &R::defaultCKOffset>,
        Field<106, &R::defaultCKZoom>, Field<108, &R::keepCKPropertiesInImage>, Field<110, &R::ckPreviewMode>,
        Field<112, &R::ckPreviewResolution>, Field<114, &R::ckPreviewTemplateName>,
        Field<146, &R::defaultCKColorAdjust>, Field<158, &R::closeCKFolderWindowOnPick>,
        Field<160, &R::useOrientationTemplates>, Field<162, &R::useCoreImageColorAdjust>, Field<164, &R::reserved>>;
};

// Kept in the older settings file as the little-endian program held it in memory.
inline constexpr short kNewOneUpPrefResID = 5044;

tNewOneUpPrefStruct* getMyNewOneUpPrefs();
bool setMyNewOneUpPrefToFactoryDefaults(tNewOneUpPrefStruct* prefs);
void validatetMyNewOneUpPrefs(tNewOneUpPrefStruct* prefs);

// "chromaKeyModePref" on the global record. Reading starts from the factory values, so a
// shorter (older) stored value keeps the factory values of the fields it lacks; a read that
// runs out or meets a string too long for its field stops there without a message.
class TChromaKeyModePrefs : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

// At the first start, when the chroma-key templates folder has no sub-folder yet: makes
// "Default ChromaKey Folder" in it, moves the folder's visible files into it, makes it the
// folder in use and saves the settings. Nothing happens while the folder location is unset or
// when the new folder cannot be made (the folder routine reports that).
void setupNewCKFolder();
