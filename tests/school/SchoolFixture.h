#pragma once
// A sitting folder on disk for the school tests: the file-copy fixture's temporary tree, its
// directory index and recorded messages, and helpers that make images and order files.

#include "imaging/ImageFileWriting.h"
#include "imaging/TestWorlds.h"
#include "school/StudentOrderFiles.h"
#include "utilities/copying/FileCopyFixture.h"

#include <initializer_list>
#include <utility>

class SchoolFixture : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fSitting = makeFolder("sitting");
    }

    std::filesystem::path image(const std::string& name, const std::filesystem::path& folder = {}) {
        const std::filesystem::path path = (folder.empty() ? fSitting : folder) / name;
        writeFile(path, "jpeg");
        return path;
    }

    // A real JPEG picture of one colour (0xAARRGGBB) in the sitting, with no thumbnail inside it.
    std::filesystem::path picture(const std::string& name, UInt32 argb) {
        const vorn::tOwnedOffscreen world = makeTestWorld(40, 30, false);
        fillWorld(world.get(), argb);
        const FSSpec spec = itemSpec(fSitting, name);
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72), noErr) << name;
        return fSitting / name;
    }

    // An order of the given {package, quantity} pairs.
    static tStudentOrder orderOf(std::initializer_list<std::pair<short, SInt16>> quantities) {
        tStudentOrder order;
        for (const auto& [package, quantity] : quantities)
            order.setQuantity(package, quantity);
        return order;
    }

    static std::vector<unsigned char> bytesOf(const std::filesystem::path& path) {
        const std::string text = readFileText(path);
        return {text.begin(), text.end()};
    }

    std::filesystem::path fSitting;
};
