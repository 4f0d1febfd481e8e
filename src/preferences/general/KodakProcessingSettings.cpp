/*
 * Keeps the global Kodak 760 record and ties its look number to a profile file name and to the
 * words that identify the look in a profile description. The number is the leading value:
 * validation derives the profile name from it each time. Validation runs whenever the record is
 * fetched, and the same function is registered together with the record for the older settings
 * file.
 */
#include "preferences/general/KodakProcessingSettings.h"

#include "settings/OlderPrefRecordForms.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A row's position gives its look number, which the settings hold and kRecognitionOrder refers to.
// Inserting or moving a row would change the meaning of both.
struct tLook {
    const char* profile;
    const char* words;
};

// By look number - 1.
constexpr std::array<tLook, kKodakLookCount> kLooks{{
    {"DCSB&WNormal.icm", "B&W Normal"},
    {"DCSB&WWratten25.icm", "B&W Wratten #25"},
    {"DCSB&WWratten8.icm", "B&W Wratten #8"},
    {"DCSHiContrast.icm", "DCS High Contrast"},
    {"DCSPortraitGrayscale.icm", "Portrait Grayscale"},
    {"DCSPortraitHiColor.icm", "Portrait HiColor"},
    {"DCSPortraitHiColorHold.icm", "Portrait HiColor Hold"},
    {"DCSPortraitLook.icm", "Portrait"},
    {"DCSPortraitLookRed.icm", "Portrait Reduced"},
    {"DCSProductGrayscale.icm", "Product Grayscale"},
    {"DCSProductHiColor.icm", "Product HiColor"},
    {"DCSProductHiColorHold.icm", "Product HiColor Hold"},
    {"DCSProductLook.icm", "Product"},
    {"DCSProductLookRed.icm", "Product Reduced"},
    {"DCSSepia1.icm", "Sepia1"},
    {"DCSSepia2.icm", "Sepia2"},
    {"DCSEventLook.icm", "Event"},
    {"DCSCommercialProductLook.icm", "Commercial Product"},
    {"DCSWeddingLook.icm", "Wedding"},
}};

// Looks in the order their words are tested: a word that contains another comes before it.
constexpr std::array<short, kKodakLookCount> kRecognitionOrder{9,  5,  14, 10, 1,  3,  2, 4,  7, 6,
                                                               12, 11, 15, 16, 18, 13, 8, 17, 19};

tKodak760Settings gKodak760Settings;

// An outside value becomes 0, not the nearest limit: with a range of 0 to 100, 101 gives 0.
SInt32 zeroOutside(SInt32 value, SInt32 low, SInt32 high) { return value < low || value > high ? 0 : value; }

} // namespace

// Repairs on each call, so a change made through an earlier pointer is checked, and the profile
// name brought up to date, at the next fetch.
tKodak760Settings* getMyKodak760Settings() {
    validateMyKodak760Settings(&gKodak760Settings);
    return &gKodak760Settings;
}

// The name and both reserved blocks are copied out first because the assignment clears the whole
// record. The name kept may still belong to the previous look until validation derives it again.
void setMyKodak760SettingsToFactoryDefaults(tKodak760Settings* settings) {
    if (!settings)
        return;
    const Str31 name = settings->profileName;
    UInt8 reserved26[2], reserved80[80];
    std::copy(std::begin(settings->reserved26), std::end(settings->reserved26), reserved26);
    std::copy(std::begin(settings->reserved80), std::end(settings->reserved80), reserved80);
    *settings = tKodak760Settings{};
    settings->profileName = name;
    std::copy(std::begin(reserved26), std::end(reserved26), settings->reserved26);
    std::copy(std::begin(reserved80), std::end(reserved80), settings->reserved80);
}

void validateMyKodak760Settings(tKodak760Settings* settings) {
    if (!settings)
        return;
    settings->noiseRadius = zeroOutside(settings->noiseRadius, 0, 100);
    settings->sharpening[0] = zeroOutside(settings->sharpening[0], 0, 20);
    settings->sharpening[1] = zeroOutside(settings->sharpening[1], 0, 100);
    settings->sharpening[2] = zeroOutside(settings->sharpening[2], 0, 255);
    // A stored float that is no number would reach the library as one.
    if (!std::isfinite(settings->exposure))
        settings->exposure = 0;
    validateMyKodak760WhiteBalance(settings->whiteBalance);
    // Clamping before the narrowing matters: 65537 cut to 16 bits would become 1 and pick the
    // first look, while clamped to 32767 it is out of range and gets the default profile. The look
    // number itself is not corrected.
    settings->profileName = Str31(GetImageProfileName(short(std::clamp<SInt32>(settings->look, -32768, 32767))));
}

void validateMyKodak760WhiteBalance(UInt16*) {}

// A number outside the table gets the default look's profile, so the index stays valid and the
// name is never empty.
std::string GetImageProfileName(short look) {
    return look >= 1 && look <= kKodakLookCount ? kLooks[std::size_t(look - 1)].profile
                                                : kLooks[std::size_t(kKodakDefaultLook - 1)].profile;
}

// Finds the words anywhere in the description, matching case. "Portrait HiColor Hold" also
// contains the words of looks 6 and 8, but 7 is tested before them and wins. Without a match the
// answer is -1, which GetImageProfileName would turn into the default profile.
short GetLookFromProfileString(const std::string& description) {
    for (short look : kRecognitionOrder)
        if (description.find(kLooks[std::size_t(look - 1)].words) != std::string::npos)
            return look;
    return -1;
}

// Passes the address of the global record, so it must stay the same object that
// getMyKodak760Settings answers.
void registerKodak760Record() {
    registerOlderPrefRecord(olderPrefRecordOf(kKodak760PrefResID, "Kodak 760 Prefs", tPrefResourceOrder::bigEndian,
                                              &gKodak760Settings, setMyKodak760SettingsToFactoryDefaults,
                                              validateMyKodak760Settings));
}
