#pragma once
// The chroma-key block that follows a keyed image record in print job files: the slot's keying
// settings in the job stream form of the chroma-key settings record (its 32-bit values at full
// width). The layout objects carry it as it is stored.

#include "chromakey/ChromaKeySettings.h"
#include "platform/streams/CStream_AC.h"

#include <cstddef>
#include <vector>

inline constexpr size_t kChromaKeyBlockBytes = kChromaKeyStreamSize;

using tChromaKeyBlock = std::vector<unsigned char>;

// Reads one block; a stream with fewer bytes left throws TFailure(eofErr) before reading.
tChromaKeyBlock readChromaKeyBlock(CStream_AC& stream);
// Writes the block; one of another size throws TFailure(paramErr) and writes nothing.
void writeChromaKeyBlock(CStream_AC& stream, const tChromaKeyBlock& block);
