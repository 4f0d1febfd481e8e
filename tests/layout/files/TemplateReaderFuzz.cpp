// Fuzz entries of the readers of outside files in this library: template files (header,
// envelopes, every record kind) and the graphics folder's cache files. Each feeds the bytes to
// the reader and checks what a sound reader promises; a crash, a sanitizer report or an escaped
// exception other than the readers' own failure is the finding.
#include "imaging/OffscreenCacheFiles.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateFile.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "support/QuietMessages.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The readers set the current layout version as they go; each input starts from the same one.
class CKeptLayoutVersion {
public:
    CKeptLayoutVersion() : fVersion(getCurrentLayoutVersion()) {}
    ~CKeptLayoutVersion() { setCurrentLayoutVersion(fVersion); }

private:
    UInt32 fVersion;
};

} // namespace

int fuzzTemplateReader(const std::uint8_t* data, std::size_t size) {
    const CQuietMessages quiet;
    const CKeptLayoutVersion version;
    CBufferStream_AC stream(data, size);
    tTemplateLayout layout;
    layout.untitled = false;
    short result = kNotATemplate;
    bool complete = true;
    try {
        result = readTemplateLayout(stream, layout);
    } catch (const TFailure&) {
        complete = false; // a file shorter than its records: the objects read so far stay
    }
    require(stream.GetPosition() <= size);
    if (result != kTemplateRead || !complete)
        return 0;
    // What was read writes and reads back to the same objects.
    CBufferStream_AC written;
    require(writeTemplate(written, layout) == noErr);
    tTemplateLayout again;
    CBufferStream_AC reread(written.Bytes());
    require(readTemplateLayout(reread, again) == kTemplateRead);
    require(again.objects.size() == layout.objects.size());
    for (size_t i = 0; i < layout.objects.size(); ++i)
        require(again.objects[i]->GetTypeCode() == layout.objects[i]->GetTypeCode());
    return 0;
}

int fuzzGraphicCache(const std::uint8_t* data, std::size_t size) {
    const std::span<const UInt8> bytes(data, size);
    for (const bool earlier : {false, true}) {
        vorn::tCacheContents contents;
        const vorn::tCacheVerdict verdict = vorn::parseCacheFile(bytes, earlier, 1000, 2000, contents);
        if (verdict != vorn::tCacheVerdict::valid)
            continue;
        require(contents.width > 0 && contents.height > 0);
        require(contents.pixels.size() == size_t(contents.width) * size_t(contents.height) * 4);
        require(contents.pixels.data() >= data && contents.pixels.data() + contents.pixels.size() <= data + size);
    }
    return 0;
}
