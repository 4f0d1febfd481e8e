#include "platform/toolbox/MacRoman.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Upper half of Mac OS Roman (0x80-0xFF), with 0xDB as the euro sign.
constexpr char16_t kHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

constexpr int countPages() {
    bool used[256] = {};
    int pages = 0;
    for (char16_t cp : kHigh)
        if (!used[cp >> 8])
            used[cp >> 8] = true, ++pages;
    return pages;
}

// Code point -> byte as a direct two-level table over the basic plane: the code point's high
// byte picks one of the few pages that hold a character, its low byte the entry. 0 means no
// form (no code point from 0x80 on has an ASCII byte); page 0 is all such.
struct tReverseTable {
    std::array<unsigned char, 256> pageOf{};
    std::array<std::array<unsigned char, 256>, countPages() + 1> pages{};
};

constexpr tReverseTable makeReverseTable() {
    tReverseTable t;
    int used = 0;
    for (int i = 0; i < 128; ++i) {
        const int high = kHigh[i] >> 8;
        if (t.pageOf[high] == 0)
            t.pageOf[high] = static_cast<unsigned char>(++used);
        t.pages[t.pageOf[high]][kHigh[i] & 0xFF] = static_cast<unsigned char>(0x80 + i);
    }
    return t;
}

constexpr tReverseTable kReverse = makeReverseTable();

// The byte of a code point from 0x80 on, 0 when it has none.
inline unsigned char highByteOf(char32_t cp) {
    return cp > 0xFFFF ? 0 : kReverse.pages[kReverse.pageOf[cp >> 8]][cp & 0xFF];
}

// Decodes the sequence at `p` (before `end`) into `cp` and gives its length; an invalid
// sequence is U+FFFD of length 1.
inline size_t decodeSequence(const unsigned char* p, const unsigned char* end, char32_t& cp) {
    const unsigned char lead = *p;
    size_t extra = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07;
    } else {
        cp = 0xFFFD;
        return 1;
    }
    if (size_t(end - p) <= extra) {
        cp = 0xFFFD;
        return 1;
    }
    for (size_t i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
        return 1;
    }
    return extra + 1;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The length of the run of ASCII bytes from `p` on, eight bytes at a time while it lasts.
inline size_t asciiRun(const unsigned char* p, const unsigned char* end) {
    const unsigned char* q = p;
    for (std::uint64_t word; end - q >= 8; q += 8) {
        std::memcpy(&word, q, 8);
        if (word & kHighBits)
            break;
    }
    while (q < end && *q < 0x80)
        ++q;
    return size_t(q - p);
}

} // namespace

char32_t macRomanToUnicode(unsigned char byte) { return byte < 0x80 ? char32_t(byte) : char32_t(kHigh[byte - 0x80]); }

std::optional<unsigned char> unicodeToMacRoman(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    if (const unsigned char byte = highByteOf(codePoint))
        return byte;
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char32_t decodeUtf8(std::string_view text, size_t& pos) {
    if (pos >= text.size())
        return 0xFFFD;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    char32_t cp = 0;
    pos += decodeSequence(p + pos, p + text.size(), cp);
    return cp;
}

std::string macRomanToUtf8(std::string_view macRoman) {
    std::string out;
    out.reserve(macRoman.size());
    for (unsigned char c : macRoman)
        appendUtf8(out, macRomanToUnicode(c));
    return out;
}

std::string utf8ToMacRoman(std::string_view utf8, char replacement) {
    // Every character takes at least one byte of UTF-8, so the output is never longer.
    std::string out(utf8.size(), '\0');
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    char* o = out.data();
    while (p < end) {
        const size_t run = asciiRun(p, end);
        std::memcpy(o, p, run);
        p += run, o += run;
        if (p == end)
            break;
        char32_t cp = 0;
        p += decodeSequence(p, end, cp);
        const unsigned char byte = highByteOf(cp);
        *o++ = byte ? char(byte) : replacement;
    }
    out.resize(size_t(o - out.data()));
    return out;
}
