// A companion program that comes up slowly, as a real one does: started under a companion's name
// (argv[0]), it writes its process id to "<argv[0]>.pid", waits a moment and then listens at that
// companion's socket until it is ended (or the test that started it ends).

#include "platform/ipc/RuntimeFolder.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::ofstream(std::string(argv[0]) + ".pid") << getpid() << '\n';
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto socketPath = vorn::programSocketPath(std::filesystem::path(argv[0]).filename().string());
    if (!socketPath)
        return 1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath->c_str(), sizeof address.sun_path - 1);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    std::filesystem::remove(*socketPath);
    if (listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, 8) != 0)
        return 1;
    pause();
    return 0;
}
