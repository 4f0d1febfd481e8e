/*
 * Moves a chroma-key block between a stream and memory as raw bytes, checking its size before each
 * transfer.
 */
#include "layout/objects/ChromaKeyBlock.h"

#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

tChromaKeyBlock readChromaKeyBlock(CStream_AC& stream) {
    // Past the end, the subtraction would not give the bytes left, so the position is tested
    // first.
    if (stream.GetPosition() > stream.GetSize() || stream.GetSize() - stream.GetPosition() < kChromaKeyBlockBytes)
        Failure(eofErr, 0);
    tChromaKeyBlock block(kChromaKeyBlockBytes);
    stream.ReadBytes(block.data(), block.size());
    return block;
}

void writeChromaKeyBlock(CStream_AC& stream, const tChromaKeyBlock& block) {
    if (block.size() != kChromaKeyBlockBytes)
        Failure(paramErr, 0);
    stream.WriteBytes(block.data(), block.size());
}
