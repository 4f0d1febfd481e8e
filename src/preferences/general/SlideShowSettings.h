#pragma once
// The slide-show settings: paging delay, automatic start, marked images only, the image size
// loaded, and the expert grid with its caption stamps (MonitorStamp.h).

#include "platform/streams/MStreamable_AC.h"
#include "preferences/general/MonitorStamp.h"

inline constexpr int kSlideShowStampCount = 6; // entry 0 is stored but never shown

struct tSlideShowPrefStruct {
    SInt16 slideDelay = 0; // ticks between pages
    SInt16 startWithReviewWindow = 0;
    SInt16 expertMode = 0;
    SInt16 spare6 = 0;
    SInt16 largeImageFit = 0; // 1 crop to fill, 2 fit inside, else own size
    SInt16 smallImageFit = 0; // 1 crop to fill, 2 fit inside, 3 centred, else own size
    SInt16 announceImageOnClose = 0;
    SInt16 markedImagesOnly = 0;
    SInt16 autoStart = 0;
    SInt16 autoStartDelay = 0; // seconds without pointer movement
    SInt16 gridRows = 0;
    SInt16 gridColumns = 0;
    SInt16 slideImageSize = 0; // 0 full size, 1 preview, 2 thumbnail
    SInt16 useExternalDisplays = 0;
    tMonitorStamp slideStamps[kSlideShowStampCount];
    unsigned char reserved[98] = {};
};

// Kept in the older settings file as the little-endian program held it in memory.
template <> struct RecordDefinition<tSlideShowPrefStruct> {
    using R = tSlideShowPrefStruct;
    using Layout = RecordLayout<
        R, 1050, Field<0, &R::slideDelay>, Field<2, &R::startWithReviewWindow>, Field<4, &R::expertMode>,
        Field<6, &R::spare6>, Field<8, &R::largeImageFit>, Field<10, &R::smallImageFit>,
        Field<12, &R::announceImageOnClose>, Field<14, &R::markedImagesOnly>, Field<16, &R::autoStart>,
        Field<18, &R::autoStartDelay>, Field<20, &R::gridRows>, Field<22, &R::gridColumns>,
        Field<24, &R::slideImageSize>, Field<26, &R::useExternalDisplays>, Field<28, &R::slideStamps>,
        Field<952, &R::reserved>>;
};

inline constexpr short kSlideShowPrefResID = 5036;

tSlideShowPrefStruct* getMySlideShowPrefs();
bool setMySlideShowPrefToFactoryDefaults(tSlideShowPrefStruct* prefs);
void validateSlideShowPref(tSlideShowPrefStruct* prefs);

// "slideShowPrefs" on the global record: the fourteen words, the six stamps, the reserved block.
class TSlideShowPrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
    // One stamp: its thirteen words, then its text as raw bytes.
    void WriteStamp(CStream_AC* stream, const tMonitorStamp* stamp) const;
    void ReadStamp(CStream_AC* stream, tMonitorStamp* stamp);
};
