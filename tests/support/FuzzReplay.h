#pragma once
// Replays a fuzz target in the ordinary test run: every input of its corpus folder
// (tests/fixtures/fuzz/<corpus>/, inputs that once crashed included) and a fixed number of
// deterministic mutations of each: bit flips, boundary values in 1, 2 and 4 bytes of either
// byte order, cuts, repeated and inserted chunks. The same inputs every run, so a failure
// reproduces; a sanitizer build (-DVORN_SANITIZE=ON) turns memory faults into failures.
// Real coverage-guided fuzzing of the same target: -DVORN_FUZZ=ON with clang (docs/TESTING.md).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

using tFuzzTarget = int (*)(const std::uint8_t* data, std::size_t size);

std::filesystem::path fuzzCorpusFolder(std::string_view corpus);

// Runs the target over the corpus and its mutations; the number of inputs run. The target must
// simply return: a crash, a sanitizer report or an escaped exception is the failure.
std::size_t replayFuzzCorpus(std::string_view corpus, tFuzzTarget target, int mutationsPerInput = 200);
