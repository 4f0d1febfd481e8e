#include "platform/toolbox/Version.h"

#include <cstdio>

int main() {
    std::printf("Vorn-Processor %s\nThe print spooler is not built yet: only its libraries and their tests exist.\n",
                vornVersionString());
    return 0;
}
