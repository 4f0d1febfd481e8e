/*
 * Words the refusal of a file by trying reasons in turn: cut off, then a known kind that is not
 * read, then no readable picture. The order matters, as the later checks look only at the first
 * bytes, which a cut-off file can still have intact. A file that cannot be opened counts as
 * incomplete.
 */
#include "capture/HotFolderRefusals.h"

#include "capture/FileSettling.h"
#include "platform/codecs/ImageCodecs.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>

namespace {
std::string namedInHotFolder(const std::string& name) { return "The file \"" + name + "\" in the hot folder "; }
} // namespace

std::string hotFolderRefusal(const std::filesystem::path& file) {
    const std::string named = namedInHotFolder(file.filename().string());
    if (!isCompleteImageFile(file))
        return named + "is not a complete image; it was not taken.";
    std::array<UInt8, 32> head{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // Only the bytes really read are judged, not the zeros that fill up the array for a short
    // file.
    const std::span<const UInt8> read(head.data(), size_t(std::max<std::streamsize>(in.gcount(), 0)));
    if (const std::string_view kind = vorn::unreadPictureKind(read); !kind.empty())
        return named + "is a " + std::string(kind) + " picture, a kind the station does not read; it was not taken.";
    return named + "is not a picture the station can read; it was not taken.";
}

std::string cameraHotFolderNameRefusal(const std::string& name) {
    return namedInHotFolder(name) +
           "is not one of the camera's pictures (their names begin with \"IMG\"); it was not taken.";
}
