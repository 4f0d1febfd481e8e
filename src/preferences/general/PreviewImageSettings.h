#pragma once
// The preview-image settings: what the main window's preview-images button does.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

class CStream_AC;

struct tPreviewImagePrefStruct {
    // 1 choose images (the flag while Option is held), 2 the same with the flag set, 3 (repaired to
    // 1) the window of view 1256, 4 the review window without images, 5 the same after choosing
    // a folder, 6 print all orders, any other value posts command 1205.
    SInt16 previewImagesAction = 0;
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tPreviewImagePrefStruct> {
    using R = tPreviewImagePrefStruct;
    using Layout = RecordLayout<R, 130, Field<0, &R::previewImagesAction>, Field<2, &R::reserved>>;
};

// Kept in the older settings file as the little-endian program held it in memory.
inline constexpr short kPreviewImagePrefResID = 5042;

tPreviewImagePrefStruct* getMyPreviewImagePrefs();
bool setMyPreviewImagePrefToFactoryDefaults(tPreviewImagePrefStruct* prefs);
// Turns action 3 into 1; false only for null. Applied to the older settings file only.
bool validateMyPreviewImagePrefs(tPreviewImagePrefStruct* prefs);

// "previewImagesPref": the action word, then the reserved block.
void writePreviewImagePrefs(CStream_AC& stream, const tPreviewImagePrefStruct& prefs);
void readPreviewImagePrefs(CStream_AC& stream, tPreviewImagePrefStruct& prefs);
