#include "harness/StreamedJpegExport.h"

#include "imaging/ResampleScale.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/codecs/ImageWriters.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <vector>

namespace bench {

namespace {

// A file mapped read-only: its pages come from the page cache, where a copy would take fresh
// memory. Empty when it cannot be mapped.
class CMappedFile {
public:
    explicit CMappedFile(const std::filesystem::path& file) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat about {};
        if (fd < 0)
            return;
        if (fstat(fd, &about) == 0 && about.st_size > 0) {
            void* mapped = mmap(nullptr, std::size_t(about.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (mapped != MAP_FAILED)
                fBytes = {static_cast<const UInt8*>(mapped), std::size_t(about.st_size)};
        }
        close(fd);
    }
    ~CMappedFile() {
        if (!fBytes.empty())
            munmap(const_cast<UInt8*>(fBytes.data()), fBytes.size());
    }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;
    std::span<const UInt8> bytes() const { return fBytes; }

private:
    std::span<const UInt8> fBytes;
};

// Resamples the decoder's rows as they arrive, with Lanczos-3 in one band, and hands each
// target row to the JPEG writer as soon as it is made.
class CResizingSink final : public vorn::MImageRowSink {
public:
    CResizingSink(vorn::CJpegRowWriter& writer, int width, int height, bool reduced)
        : fWriter(writer), fWidth(width), fHeight(height), fReduced(reduced), fOutput(std::size_t(width) * 4) {}
    void requestSize(const vorn::tImageInfo& natural, int& minWidth, int& minHeight) override {
        minWidth = fReduced ? fWidth : natural.width;
        minHeight = fReduced ? fHeight : natural.height;
    }
    bool beginImage(int width, int height) override {
        fRecord.reset(initScale(kScaleLanczos3, kScaleLanczos3, 4, width, fWidth, height, fHeight));
        fRow.assign(std::size_t(width) * 4, 0);
        return bool(fRecord);
    }
    void putRow(int, const UInt8* argb) override {
        std::copy_n(argb, fRow.size(), fRow.data());
        while (fOutputRow < fHeight) {
            const int result = doScale(fRow.data(), fOutput.data(), fRecord.get());
            if (result == 1 || result == 2)
                emit();
            if (result == 0 || result == 2)
                return;
        }
    }
    // The rows below the last source row's reach, made from the last row presented again;
    // false when the image was not begun or a row was not written.
    bool finish() {
        if (!fRecord)
            return false;
        while (fOutputRow < fHeight && fWritten)
            if (doScale(fRow.data(), fOutput.data(), fRecord.get()) != 0)
                emit();
        return fWritten;
    }

private:
    void emit() {
        fWritten = fWritten && fWriter.putRow(fOutput.data());
        ++fOutputRow;
    }

    vorn::CJpegRowWriter& fWriter;
    int fWidth, fHeight;
    bool fReduced;
    vorn::ScalePtr fRecord;
    std::vector<UInt8> fRow, fOutput;
    int fOutputRow = 0;
    bool fWritten = true;
};

} // namespace

std::string streamedExportJpeg(const std::filesystem::path& in, const std::filesystem::path& out, int width, int height,
                               bool reduced) {
    const CMappedFile file(in);
    if (file.bytes().empty())
        return "cannot map " + in.string();
    vorn::CJpegRowWriter writer(out, width, height, {});
    CResizingSink sink(writer, width, height, reduced);
    vorn::tImageInfo info;
    if (!vorn::decodeImageBytes(file.bytes(), in.extension().string(), {}, info, sink) || !sink.finish())
        return "our decoding, resizing or writing failed";
    return writer.commit() ? "" : "our writing failed";
}

} // namespace bench
