// vorn-road [--demo-folder DIR] [--canvas N]: the road from capture to print on a demo data
// folder, and where its printed pages are. With --prepare-only it only makes what the demo folder
// lacks and prints the folder's path, for the photo station to be started on it with its windows.

#include "RoadDriver.h"
#include "Wiring.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kUsage = "Usage: vorn-road [--demo-folder DIR] [--canvas N | --prepare-only]\n";

bool parseCanvas(const std::string& text, SInt16* number) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 40)
        return false;
    *number = SInt16(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    tRoadOptions options;
    bool prepareOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (argument == "--help") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (argument == "--prepare-only") {
            prepareOnly = true;
        } else if (argument == "--demo-folder" && hasValue) {
            options.demoFolder = std::filesystem::absolute(argv[++i]);
        } else if (argument == "--canvas" && hasValue && parseCanvas(argv[i + 1], &options.canvasNumber)) {
            ++i;
        } else {
            std::fprintf(stderr, "vorn-road: \"%s\" is not understood (a canvas is 1 to 40)\n%s", argument.c_str(),
                         kUsage);
            return 2;
        }
    }
    if (options.demoFolder.empty())
        options.demoFolder = defaultDemoFolder();

    const CRoadWiring wiring(argc, argv);
    if (prepareOnly) {
        const tDemoPrepareResult prepared = prepareDemoForPrograms(options.demoFolder);
        if (prepared.error != noErr) {
            std::fprintf(stderr, "vorn-road: the demo folder could not be prepared: %s\n", prepared.failure.c_str());
            return 1;
        }
        std::printf("%s\n", prepared.places.folder.c_str());
        return 0;
    }

    std::printf("Demo folder: %s\n", options.demoFolder.c_str());
    const tRoadResult road = runRoad(options);
    if (!road.ok) {
        std::fprintf(stderr, "vorn-road: %s\n", road.failure.c_str());
        return 1;
    }
    std::printf("%ld capture(s) entered the sitting; %zu page(s) printed into %s:\n", road.captures, road.pages.size(),
                road.pagesFolder.c_str());
    for (const std::filesystem::path& page : road.pages)
        std::printf("  %s\n", page.c_str());
    return 0;
}
