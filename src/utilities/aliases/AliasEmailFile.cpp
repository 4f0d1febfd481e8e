/*
 * Follows an image file's resource fork to an alias record, resolves that record to a text file
 * and hands the file's leading bytes to the installed reader. A step that fails ends the call
 * silently, so the caller gets no sign whether the reader ran.
 */
#include "utilities/aliases/AliasEmailFile.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceFork.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/aliases/AliasResolution.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

// The first bytes of a file's data, up to the buffer's size; false when it cannot be read.
bool readLeadingBytes(const std::filesystem::path& file, std::array<char, kEmailBufferSize + 1>& buffer) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t filled = 0;
    bool ok = true;
    // One read may return fewer bytes than asked, so the loop goes on until the buffer is full,
    // the file ends or an error comes. An interrupted read is simply tried again.
    while (filled < kEmailBufferSize) {
        const ssize_t count = read(fd, buffer.data() + filled, kEmailBufferSize - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            ok = false;
        if (count <= 0)
            break;
        filled += size_t(count);
    }
    close(fd);
    return ok;
}

} // namespace

constinit vorn::Installed<EmailBufferReader> gEmailBufferReader;

void checkIfFileIsAlreadSaved(FSSpec spec) {
    // Fetched before anything else, so that without a reader no file is touched.
    const EmailBufferReader reader = gEmailBufferReader.get();
    if (!reader)
        return;
    std::filesystem::path image;
    if (pathFromFSSpec(&spec, &image) != noErr)
        return;
    const std::vector<unsigned char> forkBytes = readResourceFork(image);
    tResourceFork fork;
    if (forkBytes.empty() || decodeResourceFork(forkBytes, fork) != noErr)
        return;
    const auto found = fork.resources.find({kEmailAliasResourceType, kEmailAliasResourceID});
    if (found == fork.resources.end())
        return;
    std::filesystem::path addressFile;
    if (resolveAliasRecord(found->second.data, &addressFile) != noErr)
        return;
    // Zero-filled and one byte longer than the read limit, so the text is terminated even when the
    // file supplies all 1000 bytes.
    std::array<char, kEmailBufferSize + 1> buffer{};
    if (!readLeadingBytes(addressFile, buffer))
        return;
    reader(buffer.data());
}
