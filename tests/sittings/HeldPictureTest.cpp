#include "sittings/HeldPicture.h"

#include "platform/files/FileSpecs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::tHeldPicture;
namespace fs = std::filesystem;

// A sitting's list of the files of one folder, named in list order; read from the disk at
// each look, as the station's list is.
class CFolderList final : public vorn::MPictureList {
public:
    CFolderList(fs::path folder, std::vector<std::string> names)
        : fFolder(std::move(folder)), fNames(std::move(names)) {}
    long NumberOfImages() const override { return long(fNames.size()); }
    std::optional<FSSpec> ImageFile(long n) const override {
        FSSpec spec{};
        if (n < 1 || n > NumberOfImages() || myMakeFSSpecFromPath(fFolder / fNames[size_t(n - 1)], &spec) != noErr)
            return std::nullopt;
        return spec;
    }

private:
    fs::path fFolder;
    std::vector<std::string> fNames;
};

void write(const fs::path& file) { std::ofstream(file) << file.filename().string(); }

// Image b is held at place 2 of a, b, c; the disk and the list change; the holder finds its
// picture where it stands now, under the name it has now, or knows it left the sitting.
TEST(HeldPictureTest, FindsItsPictureByWhatItIsAfterTheListChanges) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> onDisk;
        std::vector<std::string> now;
        long found;
        const char* nameNow; // the held file's name afterwards
    };
    const std::vector<Case> cases = {
        {"unchanged", {}, {"a", "b", "c"}, 2, "b"},
        {"moved to the top", {}, {"b", "a", "c"}, 1, "b"},
        {"a capture went in before it", [](const fs::path& f) { write(f / "new"); }, {"new", "a", "b", "c"}, 3, "b"},
        {"the sitting read again in another order", {}, {"c", "b", "a"}, 2, "b"},
        {"renamed", [](const fs::path& f) { fs::rename(f / "b", f / "z"); }, {"a", "z", "c"}, 2, "z"},
        {"renamed, then moved to the top",
         [](const fs::path& f) { fs::rename(f / "b", f / "z"); },
         {"z", "a", "c"},
         1,
         "z"},
        {"removed from the list, the file kept", {}, {"a", "c"}, 0, "b"},
        {"moved to the trash",
         [](const fs::path& f) { fs::rename(f / "b", f.parent_path() / "trashed-b"); },
         {"a", "c"},
         0,
         "b"},
        {"deleted, a neighbour in its place", [](const fs::path& f) { fs::remove(f / "b"); }, {"a", "c"}, 0, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir / "sitting";
        fs::create_directory(folder);
        for (const char* name : {"a", "b", "c"})
            write(folder / name);
        std::optional<tHeldPicture> held = tHeldPicture::At(CFolderList(folder, {"a", "b", "c"}), 2);
        ASSERT_TRUE(held && held->item) << "the held picture knows its file and the file's identity";
        if (c.onDisk)
            c.onDisk(folder);
        const CFolderList now(folder, c.now);
        EXPECT_EQ(held->FindIn(now, 2), c.found);
        EXPECT_EQ(held->file.name.toUtf8(), "b") << "finding changes nothing";
        EXPECT_EQ(held->FollowIn(now, 2), c.found);
        EXPECT_EQ(held->file.name.toUtf8(), c.nameNow);
    }
}

// A list that knows no files holds no picture: its holders keep positions as before.
TEST(HeldPictureTest, AListWithoutFilesHoldsNothing) {
    struct CNoFiles final : vorn::MPictureList {
        long NumberOfImages() const override { return 3; }
        std::optional<FSSpec> ImageFile(long) const override { return std::nullopt; }
    };
    EXPECT_FALSE(tHeldPicture::At(CNoFiles(), 2));
    TempDir dir;
    write(dir / "a");
    EXPECT_FALSE(tHeldPicture::At(CFolderList(dir.path(), {"a"}), 2)) << "outside the list";
}

} // namespace
