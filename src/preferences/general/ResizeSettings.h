#pragma once
// The resizing settings (which resampling type makes images smaller and which makes them
// larger; both travel in every print job header) and the prompt-for-images settings of the
// image selection window.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

// Resampling types.
enum : SInt16 {
    kResampleNearest = 1,
    kResampleBoxOrLinear = 2, // box when reducing, linear when enlarging
    kResampleLanczos2 = 3,
    kResampleLanczos3 = 4,
};

struct tResizePrefStruct {
    SInt16 reduceResampling = 0;
    SInt16 enlargeResampling = 0;
};

template <> struct RecordDefinition<tResizePrefStruct> {
    using R = tResizePrefStruct;
    using Layout = RecordLayout<R, 4, Field<0, &R::reduceResampling>, Field<2, &R::enlargeResampling>>;
};

inline constexpr short kResizePrefResID = 5000;

tResizePrefStruct* getMyResizePrefs();
bool setMyResizePrefToFactoryDefaults(tResizePrefStruct* prefs);
// Any value is kept: the job header carries the words exactly as they are.
void validateResizePrefs(tResizePrefStruct* prefs);
void swap_MyResizePrefStruct(tResizePrefStruct& prefs, bool flag);
void swapFromHost_MyResizePrefStruct(tResizePrefStruct& prefs, bool flag);

// "resizePrefs" on the global record.
class TResizeObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

struct tSelectImagePrefStruct {
    SInt16 imagesPerViewItem = 0; // 1 one image, 2 three, 3 five, 4 seven, 5 nine
    SInt16 searchAllFolders = 0;
    SInt16 showAfterSelecting = 0;
    SInt16 auzoOption = 0;
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tSelectImagePrefStruct> {
    using R = tSelectImagePrefStruct;
    using Layout = RecordLayout<R, 136, Field<0, &R::imagesPerViewItem>, Field<2, &R::searchAllFolders>,
                                Field<4, &R::showAfterSelecting>, Field<6, &R::auzoOption>, Field<8, &R::reserved>>;
};

// Kept in the older settings file as the little-endian program held it in memory.
inline constexpr short kSelectImagePrefResID = 5041;

tSelectImagePrefStruct* getMySelectImagePrefs();
bool setMySelectImagePrefToFactoryDefaults(tSelectImagePrefStruct* prefs);

// "promptForImagesPref" on the global record.
class TSelectImagePrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};
