#pragma once
// The operator's default processing settings for Kodak DCS Pro pictures (DCR files): stamped
// into every new capture and edited in the colour balance window. One global record, 160 bytes,
// kept as 'Pref' 5046 "Kodak 760 Prefs" of the older settings file. Also the 19 looks (a colour
// rendition each, an ICC profile file) and the words their profile descriptions carry.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <string>

inline constexpr SInt16 kKodak760PrefResID = 5046;
inline constexpr std::size_t kKodak760SettingsBytes = 160;
inline constexpr int kKodakLookCount = 19;
inline constexpr SInt32 kKodakDefaultLook = 8;

struct tKodak760Settings {
    SInt32 illuminant = 0; // 0..3, the white-balance preset of the colour balance window
    SInt32 look = kKodakDefaultLook;
    SInt32 sharpness = 0;
    SInt32 noiseReductionMode = 0;
    float exposure = 0; // stops
    UInt16 whiteBalance[3] = {200, 200, 200};
    UInt8 reserved26[2] = {};
    SInt32 noiseReductionValue = 0;
    SInt32 noiseRadius = 0;
    SInt32 sharpening[3] = {}; // the image's sharpening triple
    Str31 profileName;         // the look's profile file, always set from `look`
    UInt8 reserved80[80] = {};
};

template <> struct RecordDefinition<tKodak760Settings> {
    using R = tKodak760Settings;
    using Layout =
        RecordLayout<R, 160, Field<0, &R::illuminant>, Field<4, &R::look>, Field<8, &R::sharpness>,
                     Field<12, &R::noiseReductionMode>, Field<16, &R::exposure>, Field<20, &R::whiteBalance>,
                     Field<26, &R::reserved26>, Field<28, &R::noiseReductionValue>, Field<32, &R::noiseRadius>,
                     Field<36, &R::sharpening>, Field<48, &R::profileName>, Field<80, &R::reserved80>>;
};

// Validates the global record in place and answers it; never null.
tKodak760Settings* getMyKodak760Settings();
// The factory values of the numbers; the profile name and the reserved bytes are left alone.
void setMyKodak760SettingsToFactoryDefaults(tKodak760Settings* settings);
// Values outside their ranges become 0 (noise radius 0..100, sharpening 0..20, 0..100, 0..255);
// a stored exposure that is no number becomes 0; the profile name follows the look.
void validateMyKodak760Settings(tKodak760Settings* settings);
// Every triple is a white balance the library takes.
void validateMyKodak760WhiteBalance(UInt16* triple);

// The profile file of a look; any number outside 1..19 names the portrait look's.
std::string GetImageProfileName(short look);
// The look whose words a profile description carries, the more particular words tested first;
// -1 when it carries none.
short GetLookFromProfileString(const std::string& description);

// Registers the record with the older settings file ('Pref' 5046 "Kodak 760 Prefs").
void registerKodak760Record();
