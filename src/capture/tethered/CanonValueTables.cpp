/*
 * Holds one table of code and text pairs per Canon setting and looks values up in either
 * direction. canonValueTable() picks the table, and the two lookups search it from the front
 * through findValue(). The search is linear, so the order of rows matters only where two rows
 * share a text: the earlier one then answers for that text. The tables are constants, so views and
 * pointers into them stay valid for the whole run.
 */
#include "capture/tethered/CanonValueTables.h"

#include <algorithm>

namespace vorn::tethered {

namespace {

// The codes are those the camera reports for the property. -1 (all ones) is the camera saying
// it has no valid value.
constexpr tCanonValue kApertures[] = {
    {-1, "invalid"},     {0x08, "1"},   {0x0B, "1.1"},       {0x0C, "1.2"}, {0x0D, "1.2 (1/3)"}, {0x10, "1.4"},
    {0x13, "1.6"},       {0x14, "1.8"}, {0x15, "1.8 (1/3)"}, {0x18, "2"},   {0x1B, "2.2"},       {0x1C, "2.5"},
    {0x1D, "2.5 (1/3)"}, {0x20, "2.8"}, {0x23, "3.2"},       {0x24, "3.5"}, {0x25, "3.5 (1/3)"}, {0x28, "4"},
    {0x2B, "4 (1/3)"},   {0x2C, "4.5"}, {0x2D, "5.6 (1/3)"}, {0x30, "5.6"}, {0x33, "6.3"},       {0x34, "6.7"},
    {0x35, "7.1"},       {0x38, "8"},   {0x3B, "9"},         {0x3C, "9.5"}, {0x3D, "10"},        {0x40, "11"},
    {0x43, "13 (1/3)"},  {0x44, "13"},  {0x45, "14"},        {0x48, "16"},  {0x4B, "18"},        {0x4C, "19"},
    {0x4D, "20"},        {0x50, "22"},  {0x53, "25"},        {0x54, "27"},  {0x55, "29"},        {0x58, "32"},
    {0x5B, "36"},        {0x5C, "38"},  {0x5D, "40"},        {0x60, "45"},  {0x63, "51"},        {0x64, "54"},
    {0x65, "57"},        {0x68, "64"},  {0x6B, "72"},        {0x6C, "76"},  {0x6D, "80"},        {0x70, "91"},
};

// Eight codes make one full stop, as in the apertures: 0x38 is 1 second, 0x40 is 0.5 and 0x48 is
// 1/4. Between two full stops only the offsets 3, 4 and 5 occur, for example 0x5B, 0x5C and 0x5D
// after 0x58. Where two neighbours would read the same, one carries "(1/3)", as in "20" (0x14) and
// "20 (1/3)" (0x15). The texts must stay distinct, or the second code could no longer be found
// from its text.
constexpr tCanonValue kShutterSpeeds[] = {
    {-1, "invalid"},  {0x0C, "Bulb"},   {0x10, "30"},     {0x13, "25"},         {0x14, "20"},     {0x15, "20 (1/3)"},
    {0x18, "15"},     {0x1B, "13"},     {0x1C, "10"},     {0x1D, "10 (1/3)"},   {0x20, "8"},      {0x23, "6 (1/3)"},
    {0x24, "6"},      {0x25, "5"},      {0x28, "4"},      {0x2B, "3.2"},        {0x2C, "3"},      {0x2D, "2.5"},
    {0x30, "2"},      {0x33, "1.6"},    {0x34, "1.5"},    {0x35, "1.3"},        {0x38, "1"},      {0x3B, "0.8"},
    {0x3C, "0.7"},    {0x3D, "0.6"},    {0x40, "0.5"},    {0x43, "0.4"},        {0x44, "0.3"},    {0x45, "0.3 (1/3)"},
    {0x48, "1/4"},    {0x4B, "1/5"},    {0x4C, "1/6"},    {0x4D, "1/6 (1/3)"},  {0x50, "1/8"},    {0x53, "1/10 (1/3)"},
    {0x54, "1/10"},   {0x55, "1/13"},   {0x58, "1/15"},   {0x5B, "1/20 (1/3)"}, {0x5C, "1/20"},   {0x5D, "1/25"},
    {0x60, "1/30"},   {0x63, "1/40"},   {0x64, "1/45"},   {0x65, "1/50"},       {0x68, "1/60"},   {0x6B, "1/80"},
    {0x6C, "1/90"},   {0x6D, "1/100"},  {0x70, "1/125"},  {0x73, "1/160"},      {0x74, "1/180"},  {0x75, "1/200"},
    {0x78, "1/250"},  {0x7B, "1/320"},  {0x7C, "1/350"},  {0x7D, "1/400"},      {0x80, "1/500"},  {0x83, "1/640"},
    {0x84, "1/750"},  {0x85, "1/800"},  {0x88, "1/1000"}, {0x8B, "1/1250"},     {0x8C, "1/1500"}, {0x8D, "1/1600"},
    {0x90, "1/2000"}, {0x93, "1/2500"}, {0x94, "1/3000"}, {0x95, "1/3200"},     {0x98, "1/4000"}, {0x9B, "1/5000"},
    {0x9C, "1/6000"}, {0x9D, "1/6400"}, {0xA0, "1/8000"},
};

// The same step of 8 doubles the sensitivity: 0x48 is 100, 0x50 is 200 and 0x58 is 400. The third
// steps sit at offsets 3 and 5, so 0x4B is 125 and 0x4D is 160.
constexpr tCanonValue kISOs[] = {
    {-1, "Not valid"}, {0x28, "6"},    {0x30, "12"},   {0x38, "25"},   {0x40, "50"},   {0x48, "100"},
    {0x4B, "125"},     {0x4D, "160"},  {0x50, "200"},  {0x53, "250"},  {0x55, "320"},  {0x58, "400"},
    {0x5B, "500"},     {0x5D, "640"},  {0x60, "800"},  {0x63, "1000"}, {0x65, "1250"}, {0x68, "1600"},
    {0x6B, "2000"},    {0x6D, "2400"}, {0x70, "3200"}, {0x78, "6400"},
};

// Eight codes are one EV. Negative values are listed as a single byte in two's complement: –1 is
// 256 - 8 = 0xF8, and –1/3 is 256 - 3 = 0xFD. They are positive numbers in the 32-bit code, so -8
// itself matches no row, and -1 stays free for "Not valid". The minus sign in the texts is an en
// dash, which compensationEV() in ChoiceCodes.cpp looks for; with a plain hyphen it would read "-2
// 2/3" as -2 + 2/3.
constexpr tCanonValue kCompensations[] = {
    {-1, "Not valid"}, {0x00, "0"},      {0x03, "+1/3"},   {0x04, "+1/2"},   {0x05, "+2/3"},   {0x08, "+1"},
    {0x0B, "+1 1/3"},  {0x0C, "+1 1/2"}, {0x0D, "+1 2/3"}, {0x10, "+2"},     {0x13, "+2 1/3"}, {0x14, "+2 1/2"},
    {0x15, "+2 2/3"},  {0x18, "+3"},     {0xE8, "–3"},     {0xEB, "–2 2/3"}, {0xEC, "–2 1/2"}, {0xED, "–2 1/3"},
    {0xF0, "–2"},      {0xF3, "–1 2/3"}, {0xF4, "–1 1/2"}, {0xF5, "–1 1/3"}, {0xF8, "–1"},     {0xFB, "–2/3"},
    {0xFC, "–1/2"},    {0xFD, "–1/3"},
};

// Here -1 is a real choice, "Click", and not the mark for an invalid value as in the tables above.
// The numbering has gaps: 7, 13, 14 and 17 have no row and so read as the fallback text.
// whiteBalanceCode() in ChoiceCodes.cpp uses the numbers 5, 6, 8 and 9 directly and must follow
// any change to them.
constexpr tCanonValue kWhiteBalances[] = {
    {-2, "Pasted"},      {-1, "Click"},       {0, "Auto"},         {1, "Daylight"},   {2, "Cloudy"},
    {3, "Tungsten"},     {4, "Fluorescent"},  {5, "Strobe"},       {6, "WhitePaper"}, {8, "Shade"},
    {9, "ColorTemp"},    {10, "PCSet1"},      {11, "PCSet2"},      {12, "PCSet3"},    {15, "WhitePaper2"},
    {16, "WhitePaper3"}, {18, "WhitePaper4"}, {19, "WhitePaper5"}, {20, "PCSet4"},    {21, "PCSet5"},
};

// Several texts appear twice because two codes share a meaning. Each code finds its text, but the
// text leads back to the earlier row only: 0x00130F0F reads "Large Fine Jpeg", and that text gives
// 0x00130000. Turning a code into text and back can therefore change it, and swapping two such
// rows changes which code is chosen.
constexpr tCanonValue kQualities[] = {
    {0x00100F0F, "Large Jpeg"},
    {0x00120000, "Large Normal Jpeg"},
    {0x00120F0F, "Large Normal Jpeg"},
    {0x00130000, "Large Fine Jpeg"},
    {0x00130F0F, "Large Fine Jpeg"},
    {0x00640010, "RAW + Large Jpeg"},
    {0x00640012, "RAW + Large Normal Jpeg"},
    {0x00640013, "RAW + Large Fine Jpeg"},
    {0x00640112, "RAW + Middle Normal Jpeg"},
    {0x00640113, "RAW + Middle Fine Jpeg"},
    {0x00640210, "RAW + Small Jpeg"},
    {0x00640212, "RAW + Small Normal Jpeg"},
    {0x00640213, "RAW + Small Fine Jpeg"},
    {0x00640510, "RAW + Middle1 Jpeg"},
    {0x00640610, "RAW + Middle2 Jpeg"},
    {0x00640F0F, "RAW"},
    {0x01120000, "Middle Normal Jpeg"},
    {0x01120F0F, "Middle Normal Jpeg"},
    {0x01130000, "Middle Fine Jpeg"},
    {0x01130F0F, "Middle Fine Jpeg"},
    {0x02100F0F, "Small Jpeg"},
    {0x02120000, "Small Normal Jpeg"},
    {0x02120F0F, "Small Normal Jpeg"},
    {0x02130000, "Small Fine Jpeg"},
    {0x02130F0F, "Small Fine Jpeg"},
    {0x02640010, "Small RAW + Large Jpeg"},
    {0x02640012, "What is 2 = 0x02640012"},
    {0x02640013, "What is 1 = 0x02640013"},
    {0x02640112, "What is 4 = 0x02640112"},
    {0x02640113, "What is 3 = 0x02640113"},
    {0x02640210, "Small RAW + Small Jpeg"},
    {0x02640212, "What is 6 = 0x02640212"},
    {0x02640213, "What is 5 = 0x02640213"},
    {0x02640510, "Small RAW + Middle1 Jpeg"},
    {0x02640610, "Small RAW + Middle2 Jpeg"},
    {0x02640F0F, "Small RAW"},
    {0x05100F0F, "Middle1 Jpeg"},
    {0x06100F0F, "Middle2 Jpeg"},
};

} // namespace

// The result is a small view onto one of the constant arrays, so returning it by value copies no
// rows. A setting without a table gives nullopt, which callers have to check unless they pass a
// setting that is known to have one.
std::optional<tCanonValueTable> canonValueTable(tCameraSetting setting) {
    switch (setting) {
    case tCameraSetting::aperture:
        return tCanonValueTable{kApertures, "WHAT Aperture???"};
    case tCameraSetting::shutterSpeed:
        return tCanonValueTable{kShutterSpeeds, "WHAT ShutterSpeed???"};
    case tCameraSetting::iso:
        return tCanonValueTable{kISOs, "WHAT ISO???"};
    case tCameraSetting::exposureCompensation:
        return tCanonValueTable{kCompensations, "WHAT Exposure Compensation???"};
    case tCameraSetting::whiteBalance:
        return tCanonValueTable{kWhiteBalances, "WHAT White Balance???"};
    case tCameraSetting::fileType:
        return tCanonValueTable{kQualities, "WHAT Quality???"};
    case tCameraSetting::exposureMode:
    case tCameraSetting::imageSize:
        break;
    }
    return std::nullopt;
}

namespace {

// Returns the first row the predicate accepts, or null. The pointer leads into the constant array
// behind the span and not into the table object, so it outlives the caller's local copy of that
// object.
template <class Matches> const tCanonValue* findValue(const tCanonValueTable& table, Matches&& matches) {
    const auto found = std::find_if(table.values.begin(), table.values.end(), matches);
    return found == table.values.end() ? nullptr : &*found;
}

} // namespace

std::string canonValueText(tCameraSetting setting, std::int32_t code) {
    const std::optional<tCanonValueTable> table = canonValueTable(setting);
    if (!table)
        return {};
    const tCanonValue* found = findValue(*table, [&](const tCanonValue& v) { return v.code == code; });
    return found ? found->text : table->fallback;
}

// The reverse lookup wants the exact text, including case: "400" for the ISO gives 0x58, but
// "bulb" does not find "Bulb". Fallback texts are not rows, so they give no code. Callers that
// need looser matching use canonCodeOfChoice().
std::optional<std::int32_t> canonValueCode(tCameraSetting setting, std::string_view text) {
    const std::optional<tCanonValueTable> table = canonValueTable(setting);
    const tCanonValue* found =
        table ? findValue(*table, [&](const tCanonValue& v) { return v.text == text; }) : nullptr;
    return found ? std::optional<std::int32_t>(found->code) : std::nullopt;
}

} // namespace vorn::tethered
