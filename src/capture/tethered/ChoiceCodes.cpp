/*
 * Finds the Canon code for a setting value that a driver names in words. canonCodeOfChoice() picks
 * a way of matching by setting: compensation is compared as a number, while the others are
 * compared as text without regard to case, some after their wording is brought closer to the
 * table's. All of them read the tables of CanonValueTables.cpp, so a changed text there can change
 * what is found here. A word without a counterpart gives nullopt.
 */
#include "capture/tethered/ChoiceCodes.h"

#include "capture/tethered/CanonValueTables.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vorn::tethered {

namespace {

// The UTF-8 bytes of the dash that the compensation table uses as its minus sign.
constexpr std::string_view kEnDash = "\xE2\x80\x93";

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The search goes on behind the inserted text, so a replacement that contains the searched word
// cannot loop for ever. The searched word must not be empty.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A compensation text of the table ("+1 1/3", en dash "2/3") as EV; none for "Not valid".
std::optional<double> compensationEV(std::string_view text) {
    // The sign is kept apart until the end so that it covers whole number and fraction alike: "–2
    // 2/3" adds up 2 + 0.667 and returns -2.667.
    double sign = 1;
    if (text.starts_with("+")) {
        text.remove_prefix(1);
    } else if (text.starts_with(kEnDash)) {
        sign = -1;
        text.remove_prefix(kEnDash.size());
    }
    double value = 0;
    bool any = false;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view part = text.substr(0, space);
        const std::size_t slash = part.find('/');
        // strtod and atof need a terminated string, which a view into the middle of the text is
        // not.
        const std::string number(part);
        if (slash == std::string_view::npos) {
            char* end = nullptr;
            value += std::strtod(number.c_str(), &end);
            if (end == number.c_str())
                return std::nullopt;
        } else {
            const double over = std::atof(number.c_str() + slash + 1);
            if (over == 0)
                return std::nullopt;
            value += std::atof(number.substr(0, slash).c_str()) / over;
        }
        any = true;
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    if (!any)
        return std::nullopt;
    return sign * value;
}

// The driver gives a decimal and the table has fractions, so they match when less than 0.05 EV
// apart. "0.333" meets "+1/3" and gives 0x03; "-0.333" gives 0xFD. Neighbouring rows lie at least
// 1/6 EV apart, so no number can fit two of them.
std::optional<std::int32_t> compensationCode(std::string_view choice) {
    const std::string number(choice);
    char* end = nullptr;
    const double ev = std::strtod(number.c_str(), &end);
    if (end == number.c_str())
        return std::nullopt;
    const std::optional<tCanonValueTable> table = canonValueTable(tCameraSetting::exposureCompensation);
    for (const tCanonValue& value : table->values)
        if (const std::optional<double> listed = compensationEV(value.text); listed && std::fabs(*listed - ev) < 0.05)
            return value.code;
    return std::nullopt;
}

std::optional<std::int32_t> codeIgnoringCase(tCameraSetting setting, std::string_view choice) {
    const std::optional<tCanonValueTable> table = canonValueTable(setting);
    if (!table)
        return std::nullopt;
    const std::string wanted = lower(choice);
    for (const tCanonValue& value : table->values)
        if (lower(value.text) == wanted)
            return value.code;
    return std::nullopt;
}

// The drivers' white-balance words that the table names otherwise.
std::optional<std::int32_t> whiteBalanceCode(std::string_view choice) {
    // Tried before the table, in lower case, so these entries must be lower case too. Two words
    // may share a code, as "manual" and "custom" do.
    static constexpr std::pair<std::string_view, std::int32_t> kWords[] = {
        {"shadow", 8}, {"flash", 5}, {"color temperature", 9}, {"manual", 6}, {"custom", 6}};
    const std::string word = lower(choice);
    for (const auto& [name, code] : kWords)
        if (word == name)
            return code;
    return codeIgnoringCase(tCameraSetting::whiteBalance, choice);
}

// "Medium Fine JPEG" becomes "middle fine jpeg" and gives 0x01130000; "sRAW" becomes "small raw"
// and gives 0x02640F0F.
std::optional<std::int32_t> qualityCode(std::string_view choice) {
    std::string words = lower(choice);
    replaceAll(words, "medium", "middle");
    if (words.starts_with("sraw"))
        words.replace(0, 4, "small raw");
    return codeIgnoringCase(tCameraSetting::fileType, words);
}

} // namespace

std::optional<std::int32_t> canonCodeOfChoice(tCameraSetting setting, std::string_view choice) {
    switch (setting) {
    case tCameraSetting::aperture:
        // The table lists bare numbers: "f/5.6" is looked up as "5.6" and gives 0x30.
        if (choice.starts_with("f/"))
            choice.remove_prefix(2);
        return codeIgnoringCase(setting, choice);
    case tCameraSetting::exposureCompensation:
        return compensationCode(choice);
    case tCameraSetting::whiteBalance:
        return whiteBalanceCode(choice);
    case tCameraSetting::fileType:
        return qualityCode(choice);
    case tCameraSetting::shutterSpeed:
    case tCameraSetting::iso:
        return codeIgnoringCase(setting, choice);
    case tCameraSetting::exposureMode:
    case tCameraSetting::imageSize:
        break;
    }
    return std::nullopt;
}

} // namespace vorn::tethered
