#include "spooler/app/SpoolerStartup.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return runVornProcessor(parseSpoolerArguments(std::vector<std::string>(argv + 1, argv + argc)));
}
