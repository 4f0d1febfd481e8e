// Our export as a program of its own, for the benchmarks that time a whole process against
// vipsthumbnail, convert and Pillow's script (bench/ImageFileBench.cpp), streamed on one thread
// (StreamedJpegExport.h), so it starts no job pool:
//   vorn-bench-export-jpeg reduced|full IN WIDTH HEIGHT OUT
// Exit status 0 when OUT is written; 1 with the reason on standard error; 2 for bad arguments.

#include "harness/StreamedJpegExport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const std::string mode = argc == 6 ? argv[1] : "";
    const int width = argc == 6 ? std::atoi(argv[3]) : 0, height = argc == 6 ? std::atoi(argv[4]) : 0;
    if ((mode != "reduced" && mode != "full") || width < 1 || height < 1 || width > 32767 || height > 32767) {
        std::fputs("usage: vorn-bench-export-jpeg reduced|full IN WIDTH HEIGHT OUT\n", stderr);
        return 2;
    }
    const std::string problem = bench::streamedExportJpeg(argv[2], argv[5], width, height, mode == "reduced");
    if (!problem.empty()) {
        std::fprintf(stderr, "vorn-bench-export-jpeg: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
