// What the hot folder says of a file it does not take: a picture of a kind the station does not
// read is named as such (the operator must not look for a transfer fault that is not there), and
// a picture really cut off keeps saying so; a camera's hot folder names a file that is not the
// camera's.

#include "HotFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The smallest whole files of each kind: a 1 x 1 GIF, a 1 x 1 BMP of 24 bits, a lossless WebP
// of one pixel and the file-type box that begins a HEIC.
const std::string kGif = "GIF89a\1\0\1\0\200\0\0\377\377\377\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;"s;
const std::string kBmp = "BM:\0\0\0\0\0\0\0006\0\0\0(\0\0\0\1\0\0\0\1\0\0\0\1\0\030\0\0\0\0\0\4\0\0\0"
                         "\023\013\0\0\023\013\0\0\0\0\0\0\0\0\0\0\0\0\377\0"s;
const std::string kWebp = "RIFF\032\0\0\0WEBPVP8L\015\0\0\0/\0\0\0\020\007\020\021\021\210\210\376\007\0"s;
const std::string kHeic = "\0\0\0\030ftypheic\0\0\0\0mif1heic"s;

struct tRefusalCase {
    const char* name;
    const char* file;
    const std::string* content; // null: a JPEG of the station's own, cut off before its end
    const char* said;
};

class HotFolderRefusals : public HotFolderFixture, public testing::WithParamInterface<tRefusalCase> {};

TEST_P(HotFolderRefusals, SayWhatTheFileIs) {
    const tRefusalCase& c = GetParam();
    if (c.content) {
        writeFile(fHot / c.file, *c.content);
    } else {
        const std::filesystem::path image = makeImage(fHot, c.file);
        const std::string whole = readFileText(image);
        writeFile(image, whole.substr(0, whole.size() - 40));
    }
    pollSettled();
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0) << "nothing is taken";
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"The file \"" + std::string(c.file) + "\" in the hot folder " +
                                                          c.said + "; it was not taken."})
        << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HotFolderRefusals,
    testing::Values(
        tRefusalCase{"Gif", "IMG_0001.gif", &kGif, "is a GIF picture, a kind the station does not read"},
        tRefusalCase{"Bmp", "IMG_0002.bmp", &kBmp, "is a BMP picture, a kind the station does not read"},
        tRefusalCase{"WebP", "IMG_0003.webp", &kWebp, "is a WebP picture, a kind the station does not read"},
        tRefusalCase{"Heic", "IMG_0004.HEIC", &kHeic, "is a HEIC picture, a kind the station does not read"},
        tRefusalCase{"GifNamedAsJpeg", "IMG_0005.jpg", &kGif, "is a GIF picture, a kind the station does not read"},
        tRefusalCase{"CutOffJpeg", "IMG_0006.jpg", nullptr, "is not a complete image"}),
    [](const testing::TestParamInfo<tRefusalCase>& info) { return std::string(info.param.name); });

// A camera's hot folder takes the camera's pictures only: another file is named, with why, in words.
TEST_F(HotFolderFixture, ACameraHotFolderSaysWhichFileIsNotTheCamerasAndWhy) {
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    makeImage(fHot, "portrait.jpg");
    makeImage(fHot, "IMG_0001.jpg");
    pollSettled();
    pollSettled();
    EXPECT_EQ(listedNames(), std::vector<std::string>{"IMG_0001.jpg"}) << "the camera's picture is taken";
    EXPECT_EQ(
        fMessages.texts(),
        std::vector<std::string>{"The file \"portrait.jpg\" in the hot folder is not one of the camera's pictures "
                                 "(their names begin with \"IMG\"); it was not taken."})
        << "said once";
}

} // namespace
