/*
 * Runs a fuzz target over an empty input and then the corpus files in sorted order, each first
 * unchanged and then as mutated copies. One generator per input, seeded from the input's position,
 * supplies the choices for its mutations, so an extra or missing draw in one changes those after
 * it. Exceptions are not caught here, and the target's return value is ignored.
 */
#include "support/FuzzReplay.h"
#include "support/Fixtures.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tBytes = std::vector<std::uint8_t>;

// xorshift64*: small, fast and the same on every machine.
class tMutationRandom {
public:
    // The added 1 keeps seed 0 from giving the all-zero state, which xorshift would never leave.
    explicit tMutationRandom(std::uint64_t seed) : fState(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        fState ^= fState >> 12;
        fState ^= fState << 25;
        fState ^= fState >> 27;
        return fState * 0x2545F4914F6CDD1Dull;
    }
    std::size_t below(std::size_t n) { return n ? std::size_t(next() % n) : 0; }

private:
    std::uint64_t fState;
};

constexpr std::uint32_t kBoundaryValues[] = {0,      1,      0x7F,       0x80,       0xFF,       0x100,
                                             0x7FFF, 0x8000, 0xFFFF,     0x10000,    0x7FFFFFFF, 0x80000000,
                                             0xFFFFFFFF, 70000, 0x40000000, 0xFFFFFFFE, 16, 64};

void putValue(tBytes& bytes, std::size_t at, std::uint32_t value, int width, bool bigEndian) {
    // Bytes past the end are dropped, so the buffer never grows. With width 2, 0x100 is written 01
    // 00 big-endian and 00 01 little-endian, while 0x10000 keeps only its low bytes, 00 00.
    for (int i = 0; i < width && at + i < bytes.size(); ++i) {
        const int shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes[at + i] = std::uint8_t(value >> shift);
    }
}

void mutateOnce(tBytes& bytes, tMutationRandom& random) {
    const std::size_t size = bytes.size();
    // An empty input can take only case 0, since the other cases need an existing byte. Cases 2
    // and 3 share a body, which doubles the odds of a boundary value.
    switch (random.below(size ? 7 : 1)) {
    case 0: { // insert a few random bytes
        const std::size_t at = random.below(size + 1);
        const std::size_t count = 1 + random.below(16);
        tBytes chunk(count);
        for (auto& b : chunk)
            b = std::uint8_t(random.next());
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), chunk.begin(), chunk.end());
        break;
    }
    case 1:
        bytes[random.below(size)] ^= std::uint8_t(1u << random.below(8));
        break;
    case 2:
    case 3: {
        static constexpr int kWidths[] = {1, 2, 4};
        const int width = kWidths[random.below(3)];
        putValue(bytes, random.below(size), kBoundaryValues[random.below(std::size(kBoundaryValues))], width,
                 random.below(2) == 0);
        break;
    }
    case 4: // cut the tail
        bytes.resize(random.below(size));
        break;
    case 5: { // repeat a chunk
        const std::size_t from = random.below(size);
        // from is below size, so the chunk has at least one byte and stays in range: size 10 and
        // from 7 give a count of 1 to 3.
        const std::size_t count = 1 + random.below(std::min<std::size_t>(size - from, 256));
        // Copied first, because a vector may not insert a range of its own elements.
        tBytes chunk(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + count));
        bytes.insert(bytes.begin() + std::ptrdiff_t(random.below(size + 1)), chunk.begin(), chunk.end());
        break;
    }
    default: // remove a chunk
    {
        const std::size_t from = random.below(size);
        const std::size_t count = 1 + random.below(std::min<std::size_t>(size - from, 64));
        bytes.erase(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + count));
        break;
    }
    }
}

tBytes readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return tBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::filesystem::path fuzzCorpusFolder(std::string_view corpus) {
    return fixturesFolder("fuzz") / std::string(corpus);
}

std::size_t replayFuzzCorpus(std::string_view corpus, tFuzzTarget target, int mutationsPerInput) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A corpus folder that cannot be opened gives no entries, which leaves the empty input and its
    // mutations: 201 runs at the default count.
    for (const auto& entry : std::filesystem::directory_iterator(fuzzCorpusFolder(corpus), error))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            files.push_back(entry.path());
    // Directory order is unspecified and an input's index decides its seed, so sorting keeps each
    // file's mutations the same; a new file shifts the seeds of those after it.
    std::sort(files.begin(), files.end());

    std::vector<tBytes> inputs{tBytes{}};
    for (const auto& file : files)
        inputs.push_back(readAll(file));

    std::size_t runs = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        target(inputs[i].data(), inputs[i].size());
        ++runs;
        tMutationRandom random(i + 1);
        for (int m = 0; m < mutationsPerInput; ++m) {
            tBytes mutated = inputs[i];
            const std::size_t steps = 1 + random.below(4);
            for (std::size_t s = 0; s < steps; ++s)
                mutateOnce(mutated, random);
            target(mutated.data(), mutated.size());
            ++runs;
        }
    }
    return runs;
}
