#pragma once
// The file a camera's download is written into: created new (never over another file), filled
// only by blocks that follow on from what it holds and stay within the size the camera
// announced, every write checked. Unless finish() succeeded it is removed when dropped, so a
// broken download leaves nothing behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vorn::tethered {

class CDeliveryFile {
public:
    // `expected` 0: the camera did not say how large the picture is.
    CDeliveryFile(std::filesystem::path path, std::uint64_t expected);
    ~CDeliveryFile();
    CDeliveryFile(const CDeliveryFile&) = delete;
    CDeliveryFile& operator=(const CDeliveryFile&) = delete;

    bool ok() const { return fDescriptor >= 0 && fError.empty(); }
    // False (and the file spoilt) for a block out of order, beyond the size, or not written.
    bool append(std::uint64_t offset, const char* data, std::size_t length);
    // Flushes and closes; true when every announced byte (or, unannounced, at least one) is on disk.
    bool finish();
    void discard();

    std::uint64_t received() const { return fReceived; }
    const std::string& error() const { return fError; }
    const std::filesystem::path& path() const { return fPath; }

private:
    void fail(std::string why);

    std::filesystem::path fPath;
    std::uint64_t fExpected = 0;
    std::uint64_t fReceived = 0;
    int fDescriptor = -1;
    bool fCreated = false;
    bool fFinished = false;
    std::string fError;
};

} // namespace vorn::tethered
