/*
 * Two files count as equal when both are regular files that open, give the same bytes block by
 * block and are read to their ends.
 */
#include "utilities/files/FileComparison.h"

#include <algorithm>
#include <array>
#include <fstream>

bool filesHaveSameBytes(const std::filesystem::path& first, const std::filesystem::path& second) {
    // A folder opens as a stream that reads nothing, so two folders would pass as equal files.
    std::error_code error;
    if (!std::filesystem::is_regular_file(first, error) || !std::filesystem::is_regular_file(second, error))
        return false;
    std::ifstream streamA(first, std::ios::binary), streamB(second, std::ios::binary);
    if (!streamA || !streamB)
        return false;
    std::array<char, 65536> bufferA, bufferB;
    while (streamA && streamB) {
        streamA.read(bufferA.data(), bufferA.size());
        streamB.read(bufferB.data(), bufferB.size());
        // The last block may be short: 70000 bytes come as 65536, then 4464, so only gcount()
        // bytes are compared.
        if (streamA.gcount() != streamB.gcount() ||
            !std::equal(bufferA.begin(), bufferA.begin() + streamA.gcount(), bufferB.begin()))
            return false;
    }
    // A read error also ends the loop; only two ends of file prove equality.
    return streamA.eof() && streamB.eof();
}
