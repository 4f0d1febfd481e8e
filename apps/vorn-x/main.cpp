#include "platform/toolbox/Version.h"

#include <cstdio>

int main() {
    // The application shell comes with the framework; until then say so rather than pretend.
    std::printf("Vorn-X %s\nThe photo station's application shell is not built yet: only its libraries and their tests exist.\n",
                vornVersionString());
    return 0;
}
