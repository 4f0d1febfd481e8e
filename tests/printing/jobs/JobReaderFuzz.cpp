// Fuzz entry of the print job reader: the bytes as a job file. A sound reader answers one of its
// results, never reads past the bytes, and what it read writes back into a header that reads
// the same again. A crash, a sanitizer report or an escaped exception is the finding.
#include "platform/streams/CBufferStream_AC.h"
#include "printing/jobs/JobFileReader.h"
#include "support/QuietMessages.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

int fuzzJobReader(const std::uint8_t* data, std::size_t size) {
    const CQuietMessages quiet;
    CBufferStream_AC stream(data, size);
    auto job = std::make_unique<tJobFile>();
    const short result = readJobFile(stream, *job);
    require(result == kJobReadOK || result == kNotAJobFile || result == kJobReadError);
    require(stream.GetPosition() <= size);
    if (result != kJobReadOK)
        return 0;
    CBufferStream_AC written;
    writeJobHeader(written, job->header);
    CBufferStream_AC reread(written.Bytes());
    require(reread.ReadUnsignedShort() == kJobFileMagic);
    auto again = std::make_unique<tJobFileHeader>();
    readJobHeaderAfterMagic(reread, *again);
    require(reread.GetPosition() == written.Bytes().size());
    CBufferStream_AC rewritten;
    writeJobHeader(rewritten, *again);
    require(rewritten.Bytes().size() == written.Bytes().size() &&
            std::equal(rewritten.Bytes().begin(), rewritten.Bytes().end(), written.Bytes().begin()));
    return 0;
}
