#pragma once
// The files of resources/, compiled into the program (see resources/CMakeLists.txt).

#include <span>
#include <string_view>

namespace vorn {

struct EmbeddedFile {
    std::string_view path;   // relative to resources/, '/'-separated
    std::string_view bytes;
};

std::span<const EmbeddedFile> embeddedFiles();

} // namespace vorn
