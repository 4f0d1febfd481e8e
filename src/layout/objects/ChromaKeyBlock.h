#pragma once
// The chroma-key block that follows a keyed image record in print job files: the slot's keying
// settings as 10,710 big-endian bytes. The layout objects carry it as it is stored; its fields
// belong to the chroma-key settings record.

#include "platform/streams/CStream_AC.h"

#include <cstddef>
#include <vector>

inline constexpr size_t kChromaKeyBlockBytes = 10710;

using tChromaKeyBlock = std::vector<unsigned char>;

// Reads one block; a stream with fewer bytes left throws TFailure(eofErr) before reading.
tChromaKeyBlock readChromaKeyBlock(CStream_AC& stream);
// Writes the block; one of another size throws TFailure(paramErr) and writes nothing.
void writeChromaKeyBlock(CStream_AC& stream, const tChromaKeyBlock& block);
