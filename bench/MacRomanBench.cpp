// Mac OS Roman <-> UTF-8 over a few MB of text, against glibc's iconv ("MACINTOSH").

#include "harness/Harness.h"

#include "platform/toolbox/MacRoman.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Western European prose: mostly ASCII, with accented letters and typographic punctuation.
// 0xC6 and 0xF0 are left out: glibc reads them as U+0394 and U+E01E where we read U+2206 and
// U+F8FF, and the two sides must produce identical output.
std::string makeMacRomanText(std::size_t size) {
    // Both conversions have to agree on each of these bytes, because texts() compares whole
    // outputs and a single differing character makes every benchmark here skip.
    static constexpr unsigned char kHigh[] = {0x80, 0x83, 0x85, 0x87, 0x88, 0x89, 0x8A, 0x8D, 0x8E, 0x8F, 0x90,
                                              0x92, 0x94, 0x96, 0x97, 0x9A, 0x9C, 0x9F, 0xA7, 0xA9, 0xAA, 0xC7,
                                              0xC8, 0xC9, 0xCA, 0xCE, 0xD0, 0xD1, 0xD2, 0xD3, 0xD5, 0xDB, 0xE1};
    // The fixed seed gives the same text on each run. It must not be zero, since a xorshift state
    // of zero stays zero.
    std::uint32_t state = 0x2545F491;
    const auto next = [&] {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    };
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        // One draw serves twice: r % 100 picks the kind of character and r >> 8 picks which one.
        // For r = 5140 the remainder 40 selects a letter, and 5140 >> 8 = 20 makes it 'u'. The
        // thresholds give about 15% spaces, 2% sentence or line ends, 8% high bytes and 75%
        // letters.
        const std::uint32_t r = next();
        if (r % 100 < 15)
            text += ' ';
        else if (r % 100 < 17)
            text += (r >> 8) % 4 ? '.' : '\r';
        else if (r % 100 < 25)
            text += char(kHigh[(r >> 8) % sizeof kHigh]);
        else
            text += char('a' + (r >> 8) % 26);
    }
    return text;
}

// Owns one conversion descriptor for its lifetime; copying is deleted because two owners would
// close the same descriptor twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : fCd(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok())
            iconv_close(fCd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure as the value -1, not as null, so the destructor needs this test
    // before closing.
    bool ok() const { return fCd != iconv_t(-1); }

    // Converts all of `in` through `buffer` (sized for the worst case by the caller) into a
    // string, as our functions return one; false when iconv stops early.
    bool convert(std::string_view in, char* buffer, std::size_t bufferSize, std::string& out) {
        // Puts the descriptor back in its initial state, so one descriptor can be reused across
        // iterations whatever the previous call left behind.
        iconv(fCd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = buffer;
        std::size_t outLeft = bufferSize;
        // iconv advances both pointers and lowers both counts as it goes, so outPtr - buffer below
        // is the number of bytes written.
        if (iconv(fCd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || inLeft != 0)
            return false;
        out.assign(buffer, std::size_t(outPtr - buffer));
        return true;
    }

private:
    iconv_t fCd;
};

struct Texts {
    std::string macRoman;
    std::string utf8;
    std::string problem; // why the two sides cannot be compared, if they cannot
};

// Built on the first call and kept for the run. The first caller is usable(), ahead of the timed
// loop, so neither generating nor checking the text is measured.
const Texts& texts() {
    static const Texts t = [] {
        Texts t;
        t.macRoman = makeMacRomanText(bench::inputSize(4 << 20, 4096));
        t.utf8 = macRomanToUtf8(t.macRoman);
        Iconv toUtf8("UTF-8", "MACINTOSH");
        Iconv toMacRoman("MACINTOSH", "UTF-8");
        if (!toUtf8.ok() || !toMacRoman.ok()) {
            t.problem = "iconv has no MACINTOSH charset";
            return t;
        }
        // A Mac Roman byte becomes at most three UTF-8 bytes, so 4096 bytes of input need at most
        // 12288.
        auto buffer = std::make_unique_for_overwrite<char[]>(3 * t.macRoman.size());
        std::string theirs;
        // The order matters: t.utf8 is first shown equal to iconv's output, then serves as input
        // for the way back. That result has one byte per character, so t.utf8.size() is room
        // enough.
        if (!toUtf8.convert(t.macRoman, buffer.get(), 3 * t.macRoman.size(), theirs) || theirs != t.utf8)
            t.problem = "iconv and ours disagree on Mac OS Roman -> UTF-8";
        else if (!toMacRoman.convert(t.utf8, buffer.get(), t.utf8.size(), theirs) || theirs != t.macRoman)
            t.problem = "iconv and ours disagree on UTF-8 -> Mac OS Roman";
        else if (utf8ToMacRoman(t.utf8) != t.macRoman)
            t.problem = "the text does not survive our round trip";
        return t;
    }();
    return t;
}

bool usable(benchmark::State& state) {
    if (texts().problem.empty())
        return true;
    // Skipping does not leave the benchmark function, so each caller must return when this answers
    // false.
    state.SkipWithError(texts().problem.c_str());
    return false;
}

void oursMacRomanToUtf8(benchmark::State& state) {
    if (!usable(state))
        return;
    for (auto _ : state) {
        std::string out = macRomanToUtf8(texts().macRoman);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts input bytes, the same figure for both sides of a pair; the opposite
    // direction counts UTF-8 bytes instead.
    state.SetBytesProcessed(state.iterations() * std::int64_t(texts().macRoman.size()));
}

void iconvMacRomanToUtf8(benchmark::State& state) {
    if (!usable(state))
        return;
    // Opened once outside the loop, so the charset lookup and the buffer allocation stay out of
    // the time, while the copy into `out` is included.
    Iconv cd("UTF-8", "MACINTOSH");
    const std::string& in = texts().macRoman;
    auto buffer = std::make_unique_for_overwrite<char[]>(3 * in.size());
    for (auto _ : state) {
        std::string out;
        if (!cd.convert(in, buffer.get(), 3 * in.size(), out)) {
            state.SkipWithError("iconv failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
}

void oursUtf8ToMacRoman(benchmark::State& state) {
    if (!usable(state))
        return;
    for (auto _ : state) {
        std::string out = utf8ToMacRoman(texts().utf8);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(texts().utf8.size()));
}

void iconvUtf8ToMacRoman(benchmark::State& state) {
    if (!usable(state))
        return;
    Iconv cd("MACINTOSH", "UTF-8");
    const std::string& in = texts().utf8;
    // Converting to Mac Roman cannot lengthen the text, so the input's size suffices here.
    auto buffer = std::make_unique_for_overwrite<char[]>(in.size());
    for (auto _ : state) {
        std::string out;
        if (!cd.convert(in, buffer.get(), in.size(), out)) {
            state.SkipWithError("iconv failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
}

} // namespace

// The part before the slash pairs the two sides of one direction, so a name filter can run them
// together.
BENCHMARK(oursMacRomanToUtf8)->Name("macroman_to_utf8/ours");
BENCHMARK(iconvMacRomanToUtf8)->Name("macroman_to_utf8/iconv");
BENCHMARK(oursUtf8ToMacRoman)->Name("utf8_to_macroman/ours");
BENCHMARK(iconvUtf8ToMacRoman)->Name("utf8_to_macroman/iconv");
