/*
 * Writes a download block by block into a new file and keeps that file only if finish() succeeds.
 * append() takes the blocks in order, and finish() checks the total and flushes it to disk. The
 * first error is kept as the reason, and unless finish() has succeeded, the destructor removes the
 * file.
 */
#include "capture/tethered/DeliveryFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vorn::tethered {

CDeliveryFile::CDeliveryFile(std::filesystem::path path, std::uint64_t expected)
    : fPath(std::move(path)), fExpected(expected) {
    // O_EXCL makes the open fail when the path already exists, so an earlier picture is never
    // overwritten.
    fDescriptor = ::open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    fCreated = fDescriptor >= 0;
    if (!fCreated)
        fError = "cannot create " + fPath.string() + ": " + std::strerror(errno);
}

CDeliveryFile::~CDeliveryFile() {
    if (!fFinished)
        discard();
}

void CDeliveryFile::fail(std::string why) {
    if (fError.empty())
        fError = std::move(why);
}

bool CDeliveryFile::append(std::uint64_t offset, const char* data, std::size_t length) {
    if (!ok())
        return false;
    if (offset != fReceived) {
        fail("the camera sent a block at " + std::to_string(offset) + " after " + std::to_string(fReceived) + " bytes");
        return false;
    }
    // Comparing by subtraction avoids an overflow in fReceived + length; the first test keeps the
    // difference from going below zero. An expected size of 0 means unknown and sets no limit.
    if (fExpected != 0 && (length > fExpected || fReceived > fExpected - length)) {
        fail("the camera sent more than the " + std::to_string(fExpected) + " bytes it announced");
        return false;
    }
    // write() may take only part of the block, so the loop goes on with the rest.
    while (length > 0) {
        const ssize_t written = ::write(fDescriptor, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail("cannot write " + fPath.string() + ": " + std::strerror(written < 0 ? errno : ENOSPC));
            return false;
        }
        data += written;
        length -= std::size_t(written);
        fReceived += std::uint64_t(written);
    }
    return true;
}

bool CDeliveryFile::finish() {
    if (!ok())
        return false;
    // With no announced size, any length but zero counts as complete.
    if (fExpected != 0 ? fReceived != fExpected : fReceived == 0) {
        fail("the download ended after " + std::to_string(fReceived) + " of " + std::to_string(fExpected) + " bytes");
        return false;
    }
    const bool synced = ::fsync(fDescriptor) == 0;
    const bool closed = ::close(fDescriptor) == 0;
    // Given up even when close() failed, so discard() does not close the same number again.
    fDescriptor = -1;
    if (!synced || !closed) {
        fail("cannot write " + fPath.string() + ": " + std::strerror(errno));
        return false;
    }
    fFinished = true;
    return true;
}

void CDeliveryFile::discard() {
    if (fDescriptor >= 0) {
        ::close(fDescriptor);
        fDescriptor = -1;
    }
    // Only a file this object created: a failed create must not remove another's file.
    if (!fFinished && fCreated) {
        std::error_code ignored;
        std::filesystem::remove(fPath, ignored);
    }
    fCreated = false;
}

} // namespace vorn::tethered
