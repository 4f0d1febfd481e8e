#include "spooler/loop/SpoolerErrorLog.h"

#include "platform/files/PosixFiles.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

std::filesystem::path spoolerErrorLogPath() { return applicationFolder() / kErrorLogFileName; }

bool appendSpoolerError(std::string_view text, const std::filesystem::path& file) {
    std::array<unsigned char, kErrorLogRecordSize> record{};
    const size_t length = std::min<size_t>(text.size(), 255);
    record[0] = static_cast<unsigned char>(length);
    std::copy_n(text.begin(), length, record.begin() + 1);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    // Whole records only: another writer's record never lands inside this one.
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    const bool written = locked == 0 && vorn::writeAllBytes(fd, record);
    ::close(fd);
    return written;
}

void CSpoolerErrorReport::Say(std::string_view text) {
    if (text == fSaid)
        return;
    fSaid = text;
    if (!appendSpoolerError(text))
        vorn::appendLogLine(vorn::LogKind::processor, "The error list could not be written: " + fSaid);
    DisplayNormalMessage(fSaid.c_str());
}
