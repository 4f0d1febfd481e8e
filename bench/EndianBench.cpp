// Big-endian fields of a large array decoded to native numbers: loadNumber<T> against
// glibc's be16toh/be32toh on memcpy'd values.

#include "harness/Harness.h"

#include "platform/toolbox/Endian.h"

#include <benchmark/benchmark.h>
#include <endian.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Built on the first call and kept in a function-local static, so both loaders decode the same
// bytes; the fixed seed repeats them from run to run.
const std::vector<unsigned char>& bigEndianBytes() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(bench::inputSize(16 << 20, 4096));
        std::uint32_t state = 0x9E3779B9;
        for (unsigned char& byte : b) {
            state = state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat quickly: the
            // lowest one merely alternates.
            byte = static_cast<unsigned char>(state >> 24);
        }
        return b;
    }();
    return bytes;
}

template <typename T> void ours(benchmark::State& state) {
    const std::vector<unsigned char>& in = bigEndianBytes();
    std::vector<T> out(in.size() / sizeof(T));
    for (auto _ : state) {
        const unsigned char* p = in.data();
        // The count is rounded down to whole values, so p never reads past the input.
        for (std::size_t i = 0; i < out.size(); ++i, p += sizeof(T))
            out[i] = loadNumber<T>(p, ByteOrder::big);
        // Makes the stored values count as used, or the compiler could drop the decoding loop.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
}

// Overloads by width let the glibc template make one call for either type.
inline UInt16 glibcBigToHost(UInt16 v) { return be16toh(v); }
inline UInt32 glibcBigToHost(UInt32 v) { return be32toh(v); }

template <typename T> void glibc(benchmark::State& state) {
    const std::vector<unsigned char>& in = bigEndianBytes();
    std::vector<T> out(in.size() / sizeof(T));
    for (auto _ : state) {
        const unsigned char* p = in.data();
        for (std::size_t i = 0; i < out.size(); ++i, p += sizeof(T)) {
            T v;
            // The bytes are copied because a cast pointer would break the aliasing rules and could
            // be misaligned.
            std::memcpy(&v, p, sizeof(T));
            out[i] = glibcBigToHost(v);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
}

} // namespace

BENCHMARK(ours<UInt16>)->Name("endian_load16/ours");
BENCHMARK(glibc<UInt16>)->Name("endian_load16/be16toh");
BENCHMARK(ours<UInt32>)->Name("endian_load32/ours");
BENCHMARK(glibc<UInt32>)->Name("endian_load32/be32toh");
