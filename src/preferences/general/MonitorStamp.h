#pragma once
// One caption stamp of the slide show and the external displays: whether and where it is drawn,
// its text style and what it shows; its stored record and its stream form.

#include "platform/streams/RecordLayout.h"
#include "settings/PredefinedTexts.h"

#include <string>

class CStream_AC;

// Stamp kinds.
enum : SInt16 {
    kStampDate = 1,
    kStampTime = 2,
    kStampFileName = 3,
    kStampFolderName = 4,
    kStampPackageName = 5,
};

struct tMonitorStamp {
    SInt16 useFlag = 0;
    SInt16 firstOptionFlag = 0;
    tTextInfo textStyle;
    SInt16 kind = 0;
    SInt16 secondOptionFlag = 0;
    SInt16 position = 0;
    SInt16 thirdOptionFlag = 0;
    unsigned char text[128] = {};
};

template <> struct RecordDefinition<tMonitorStamp> {
    using R = tMonitorStamp;
    using Layout = RecordLayout<R, 154, Field<0, &R::useFlag>, Field<2, &R::firstOptionFlag>, Field<4, &R::textStyle>,
                                Field<18, &R::kind>, Field<20, &R::secondOptionFlag>, Field<22, &R::position>,
                                Field<24, &R::thirdOptionFlag>, Field<26, &R::text>>;
};

// "Stamp " and the kind's name ("Date", "Time", "File Name", "Folder Name", "Package Name",
// "??" for any other kind): the title of a stamp's check box.
std::string GetStampString(SInt16 kind);

// The stream form: the stamp's thirteen words, then its text as raw bytes. A read that ends
// early throws TFailure(paramErr), keeping the words read.
void writeMonitorStamp(CStream_AC& stream, const tMonitorStamp& stamp);
void readMonitorStamp(CStream_AC& stream, tMonitorStamp& stamp);
