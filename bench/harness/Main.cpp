// vorn_bench [--smoke] [name] [--benchmark_...]
// Runs every benchmark, or those of one comparison name, and prints the paired figures.

#include "harness/Harness.h"
#include "harness/PairReporter.h"
#include "windows/framework/Widgets.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

namespace {
bool gSmoke = false;
std::vector<std::function<void()>> gAtRunEnd;
} // namespace

bool smoke() { return gSmoke; }
void setSmoke(bool on) { gSmoke = on; }

void atRunEnd(std::function<void()> done) { gAtRunEnd.push_back(std::move(done)); }

void runEnded() {
    while (!gAtRunEnd.empty()) {
        const std::function<void()> done = std::move(gAtRunEnd.back());
        gAtRunEnd.pop_back();
        done();
    }
}

std::filesystem::path peerScript(std::string_view name) { return std::filesystem::path(VORN_BENCH_PEERS) / name; }

} // namespace bench

namespace {

std::string escapedForRegex(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args{argv[0]};
    std::string name;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke")
            bench::setSmoke(true);
        else if (arg.starts_with("--"))
            args.push_back(arg);
        else if (name.empty())
            name = arg;
        else {
            std::cerr << "vorn_bench: one benchmark name at most (got " << name << " and " << arg << ")\n";
            return 2;
        }
    }
    if (!name.empty())
        args.push_back("--benchmark_filter=^" + escapedForRegex(name) + "(/|$)");
    // Once per benchmark: the first measuring round already passes a zero minimum time.
    if (bench::smoke())
        args.push_back("--benchmark_min_time=0");

    std::vector<char*> argp;
    for (std::string& a : args)
        argp.push_back(a.data());
    int count = int(argp.size());
    argp.push_back(nullptr);
    benchmark::Initialize(&count, argp.data());
    if (benchmark::ReportUnrecognizedArguments(count, argp.data()))
        return 2;

    // One widget application for the run, made before any benchmark: the review window's need
    // widgets, and a font lookup in an earlier one would otherwise make a plain GUI application
    // that widgets cannot live in. Never destroyed: a Qt application torn down among the
    // program's statics crashes.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    new QApplication(qtArgc, argv);

    bench::PairReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::runEnded();
    // The editors a benchmark left open are freed among the statics, after Qt's own.
    deleteWindowWidgetsLeftOpen();
    benchmark::Shutdown();
    if (ran == 0 && !name.empty()) {
        std::cerr << "vorn_bench: no benchmark named " << name << " (--benchmark_list_tests lists them)\n";
        return 2;
    }
    return reporter.failed() ? 1 : 0;
}
