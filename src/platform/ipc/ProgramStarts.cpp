#include "platform/ipc/ProgramStarts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <map>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorn {

namespace {

struct tRunning {
    tProgramEnded ended;
    int pidFd = -1;
    // Owned by the application, so that one whose deletion is still pending when the event loop
    // ends goes with the application.
    QPointer<QSocketNotifier> notifier;
};

// Event thread only, as the starts are.
std::map<pid_t, tRunning>& running() {
    static std::map<pid_t, tRunning> programs;
    return programs;
}

// Reaps the one program when it has ended; true when it had.
bool reapOne(pid_t pid) {
    auto found = running().find(pid);
    if (found == running().end())
        return true;
    const std::optional<int> status = reapIfEnded(pid);
    if (!status)
        return false;
    tRunning program = std::move(found->second);
    running().erase(found);
    // The notifier may be the one whose signal runs this: it goes once the signal has returned.
    if (program.notifier)
        program.notifier->deleteLater();
    if (program.pidFd >= 0)
        close(program.pidFd);
    if (program.ended)
        program.ended(*status);
    return true;
}

} // namespace

tStartedProgram startProgramWithoutWaiting(const std::vector<std::string>& argv, tProgramEnded ended) {
    reapEndedPrograms();
    const tStartedProgram started = startProgram(argv);
    if (started.pid < 0)
        return started;
    tRunning& program = running()[started.pid];
    program.ended = std::move(ended);
    if (QCoreApplication::instance()) {
        program.pidFd = int(syscall(SYS_pidfd_open, started.pid, 0));
        if (program.pidFd >= 0) {
            program.notifier = new QSocketNotifier(program.pidFd, QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(program.notifier.data(), &QSocketNotifier::activated,
                             [pid = started.pid] { reapOne(pid); });
        }
    }
    return started;
}

std::size_t reapEndedPrograms() {
    std::vector<pid_t> pids;
    for (const auto& [pid, program] : running())
        pids.push_back(pid);
    for (pid_t pid : pids)
        reapOne(pid);
    return running().size();
}

} // namespace vorn
