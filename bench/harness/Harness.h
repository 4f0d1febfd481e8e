#pragma once
// What a benchmark file needs beyond Google Benchmark itself. Naming, which the reporter
// relies on:
//   <name>/ours    our code
//   <name>/<peer>  the same work done by a peer (glibc, a system library), on the same input
//   <name>         a figure without a peer; its counters (named by their unit) are printed,
//                  or else its time per iteration
// e.g. BENCHMARK(oursFunction)->Name("macroman_to_utf8/ours");

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace bench {

// True under `bench/run --smoke`: every benchmark runs once, on tiny input.
bool smoke();
void setSmoke(bool on);

// The input size to use: `full` for measuring, `tiny` for the smoke check.
inline std::size_t inputSize(std::size_t full, std::size_t tiny) { return smoke() ? tiny : full; }

// A peer's script in bench/peers, by its absolute path: the compiler may be handed the sources
// by relative paths (ccache's base folder), so __FILE__ does not serve from every folder.
std::filesystem::path peerScript(std::string_view name);

// Runs `done` after the last benchmark, while the program and its Qt application are still
// whole (the last one given first): for what a benchmark keeps for the whole run, which would
// otherwise go among the program's statics after Qt has gone.
void atRunEnd(std::function<void()> done);

} // namespace bench
