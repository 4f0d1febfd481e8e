// Our camera library over the simulated camera, driven through the entries as the handlers do:
// the camera found, its memory folder listed newest first, a grab announced by the events, a
// picture read whole and taken out of the folder.

#include "KodakLibraryFixture.h"

#include "support/Eventually.h"
#include "support/TempDir.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Loads the camera library into a table of entry points, opens it, points it at a folder with two
// sample files and works on the references it hands out. The fixture holds the library and the
// camera and gives them back in TearDown: camera, then library, then the loaded table. The other
// references are freed by the test or helper that asked for them. A grab may return before its
// picture is in the memory folder, so the grab test polls the folder before it looks at events or
// contents.
constexpr std::uint32_t kSimulatedFolder = 112;

struct tEvents {
    std::vector<std::uint32_t> seen;
};

// The context pointer comes back as the tEvents given at registration. Codes are kept in order of
// arrival, because the test compares the order as well as the contents.
void onEvent(std::uint32_t event, std::uint32_t, const char*, std::uint32_t, void* context) {
    static_cast<tEvents*>(context)->seen.push_back(event);
}

class KodakCameraLibrary : public KodakLibraryFixture {
protected:
    void SetUp() override {
        KodakLibraryFixture::SetUp();
        ASSERT_EQ(KPDCLoader_Load(kKodakPro4SLRLibrary, &fProcs), kKPDCNoErr);
        ASSERT_EQ(fProcs.KPDCInitialize(1, &fLibrary), kKPDCNoErr);
        fs::create_directories(fTemp / "samples");
        // The samples differ in length and filling, so a size of 1000 or a run of 'b' tells which
        // of them a grab delivered.
        std::ofstream(fTemp / "samples" / "a.dcr", std::ios::binary) << std::string(3000, 'a');
        std::ofstream(fTemp / "samples" / "b.dcr", std::ios::binary) << std::string(1000, 'b');
        const std::string folder = (fTemp / "samples").string();
        // The count of a text value takes in the closing zero, hence size() + 1: a path of 20
        // characters is sent as 21.
        ASSERT_EQ(fProcs.KPDCSetAttributeValue(fLibrary, kSimulatedFolder, kKPDCTypeText,
                                               std::uint32_t(folder.size() + 1), folder.c_str()),
                  kKPDCNoErr);
    }
    void TearDown() override {
        // The references are still null when SetUp stopped early or the test never asked for a
        // camera, so each is given back only if it was obtained.
        if (fCamera) {
            EXPECT_EQ(fProcs.KPDCFreeRef(fCamera), kKPDCNoErr);
        }
        if (fLibrary) {
            EXPECT_EQ(fProcs.KPDCTerminate(fLibrary), kKPDCNoErr);
        }
        EXPECT_EQ(KPDCLoader_Unload(&fProcs), kKPDCNoErr);
        KodakLibraryFixture::TearDown();
    }

    // Expects exactly one camera, so the iterator's second step has to report the end. The camera
    // outlives the iterator freed here; the tests put it in fCamera, which leaves the freeing to
    // TearDown.
    KPDCRef firstCamera() {
        KPDCRef iterator = nullptr, camera = nullptr;
        EXPECT_EQ(fProcs.KPDCAllocCameraIterator(fLibrary, &iterator), kKPDCNoErr);
        EXPECT_EQ(fProcs.KPDCIteratorNext(iterator, &camera), kKPDCNoErr);
        KPDCRef more = nullptr;
        EXPECT_EQ(fProcs.KPDCIteratorNext(iterator, &more), kKPDCIterEnd);
        EXPECT_EQ(fProcs.KPDCFreeRef(iterator), kKPDCNoErr);
        return camera;
    }

    std::string text(KPDCRef ref, std::uint32_t attribute) {
        // The zeroed buffer makes a read that stores nothing come back as an empty string.
        char buffer[128] = {};
        EXPECT_EQ(fProcs.KPDCGetAttributeValue(ref, attribute, kKPDCTypeText, sizeof buffer, buffer), kKPDCNoErr);
        return buffer;
    }

    // The names in the memory folder, in the iterator's order.
    std::vector<std::string> memory(const std::string& path) {
        KPDCRef folder = nullptr, iterator = nullptr, item = nullptr;
        std::vector<std::string> names;
        EXPECT_EQ(fProcs.KPDCAllocDirItemByPath(fCamera, path.c_str(), &folder), kKPDCNoErr);
        EXPECT_EQ(fProcs.KPDCAllocDirectoryIterator(folder, &iterator), kKPDCNoErr);
        // Any code but success ends the loop, the end of the folder and an error alike. Each item
        // is a reference of its own and is freed before the next step overwrites the variable.
        while (fProcs.KPDCIteratorNext(iterator, &item) == kKPDCNoErr) {
            names.push_back(text(item, 601));
            EXPECT_EQ(fProcs.KPDCFreeRef(item), kKPDCNoErr);
        }
        EXPECT_EQ(fProcs.KPDCFreeRef(iterator), kKPDCNoErr);
        EXPECT_EQ(fProcs.KPDCFreeRef(folder), kKPDCNoErr);
        return names;
    }

    // Lists the folder afresh every 10 ms and is content with more pictures than asked for. The
    // deadline is looked at only after a listing came up short, so there is at least one listing.
    bool waitForPictures(const std::string& path, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + vorn::test::kPatience;
        while (memory(path).size() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    KPDCProcs_struct fProcs{};
    KPDCRef fLibrary = nullptr;
    KPDCRef fCamera = nullptr;
};

TEST_F(KodakCameraLibrary, GrabbedPicturesAreAnnouncedListedNewestFirstReadWholeAndTakenOut) {
    fCamera = firstCamera();
    ASSERT_NE(fCamera, nullptr);
    tEvents events;
    ASSERT_EQ(fProcs.KPDCSetCameraEventNotification(fCamera, onEvent, &events), kKPDCNoErr);
    // The first part of the path is read from the camera; the end of this test shows that another
    // first part finds nothing.
    const std::string path = text(fCamera, 501) + "/MEMORY";
    EXPECT_TRUE(memory(path).empty());

    // Waiting for each picture before going on settles which one is newest and keeps the events of
    // the two grabs from mixing.
    ASSERT_EQ(fProcs.KPDCSendCommand(fCamera, 8), kKPDCNoErr);
    ASSERT_TRUE(waitForPictures(path, 1));
    ASSERT_EQ(fProcs.KPDCSendCommand(fCamera, 8), kKPDCNoErr);
    ASSERT_TRUE(waitForPictures(path, 2));
    EXPECT_EQ(events.seen, (std::vector<std::uint32_t>{9, 4, 9, 4})) << "file added, then folder content";
    const std::vector<std::string> names = memory(path);

    // The first item is the newest: the second sample.
    KPDCRef folder = nullptr, iterator = nullptr, picture = nullptr, io = nullptr;
    ASSERT_EQ(fProcs.KPDCAllocDirItemByPath(fCamera, path.c_str(), &folder), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCAllocDirectoryIterator(folder, &iterator), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCIteratorNext(iterator, &picture), kKPDCNoErr);
    std::int32_t size = 0;
    ASSERT_EQ(fProcs.KPDCGetAttributeValue(picture, 602, kKPDCTypeInt32, 1, &size), kKPDCNoErr);
    EXPECT_EQ(size, 1000);
    ASSERT_EQ(fProcs.KPDCAllocIORef(picture, &io), kKPDCNoErr);
    std::string bytes(600, '\0');
    std::uint32_t length = 600;
    EXPECT_EQ(fProcs.KPDCRead(io, bytes.data(), &length), kKPDCNoErr);
    EXPECT_EQ(length, 600u);
    // The length goes in as the bytes wanted and comes out as the bytes delivered. Of 1000 bytes
    // the first read took 600, so this one gets 400 together with a code that is not success, and
    // those 400 still count. They land at the start of the buffer, over the first read's bytes.
    length = 600;
    EXPECT_NE(fProcs.KPDCRead(io, bytes.data() + 0, &length), kKPDCNoErr) << "only 400 were left";
    EXPECT_EQ(length, 400u);
    EXPECT_EQ(bytes.substr(0, 400), std::string(400, 'b'));
    std::uint32_t none = 1;
    EXPECT_NE(fProcs.KPDCWrite(io, "x", &none), kKPDCNoErr) << "a camera's picture is not written";

    // Deleting takes the picture out of the folder but does not use up the references to it, which
    // are still freed below. The listing taken before had the newest first, so names[1] is the one
    // that stays.
    EXPECT_EQ(fProcs.KPDCDeleteDirItem(picture), kKPDCNoErr);
    EXPECT_EQ(memory(path), std::vector<std::string>{names[1]});
    for (KPDCRef ref : {io, picture, iterator, folder})
        EXPECT_EQ(fProcs.KPDCFreeRef(ref), kKPDCNoErr);
    EXPECT_EQ(fProcs.KPDCFreeRef(folder), kKPDCBadParameter) << "freed twice";

    KPDCRef wrong = nullptr;
    EXPECT_EQ(fProcs.KPDCAllocDirItemByPath(fCamera, "ELSEWHERE/MEMORY", &wrong), kKPDCIterItemNotFound);
}

TEST_F(KodakCameraLibrary, PropertiesAreFoundByNameAndKeepTheirValue) {
    fCamera = firstCamera();
    ASSERT_NE(fCamera, nullptr);
    KPDCRef properties = nullptr, property = nullptr;
    ASSERT_EQ(fProcs.KPDCAllocPropertyIterator(fCamera, &properties), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCIteratorFind(properties, "maxMemoryImages", &property), kKPDCNoErr);
    std::uint32_t type = 0, count = 0;
    // The type and count the library reports are passed back unchanged to both the set and the
    // get.
    ASSERT_EQ(fProcs.KPDCGetAttributeInfo(property, 1004, &type, &count), kKPDCNoErr);
    const std::int32_t twenty = 20;
    EXPECT_EQ(fProcs.KPDCSetAttributeValue(property, 1004, type, count, &twenty), kKPDCNoErr);
    std::int32_t read = 0;
    EXPECT_EQ(fProcs.KPDCGetAttributeValue(property, 1004, type, count, &read), kKPDCNoErr);
    EXPECT_EQ(read, 20);
    KPDCRef missing = nullptr;
    EXPECT_EQ(fProcs.KPDCIteratorFind(properties, "noSuchProperty", &missing), kKPDCIterItemNotFound);
    EXPECT_EQ(fProcs.KPDCFreeRef(property), kKPDCNoErr);
    EXPECT_EQ(fProcs.KPDCFreeRef(properties), kKPDCNoErr);
}

TEST_F(KodakCameraLibrary, WithoutACameraTheIteratorIsEmpty) {
    const std::string nowhere = (fTemp / "no-such-folder").string();
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fLibrary, kSimulatedFolder, kKPDCTypeText, std::uint32_t(nowhere.size() + 1),
                                           nowhere.c_str()),
              kKPDCNoErr);
    // No sample folder: the library falls back on libgphoto2.
    KPDCRef iterator = nullptr, camera = nullptr;
    ASSERT_EQ(fProcs.KPDCAllocCameraIterator(fLibrary, &iterator), kKPDCNoErr);
    // The outcome depends on the machine: with a real camera attached the rest cannot hold, so the
    // references are freed before the skip leaves the function.
    if (fProcs.KPDCIteratorNext(iterator, &camera) == kKPDCNoErr) {
        EXPECT_EQ(fProcs.KPDCFreeRef(camera), kKPDCNoErr);
        EXPECT_EQ(fProcs.KPDCFreeRef(iterator), kKPDCNoErr);
        GTEST_SKIP() << "a camera libgphoto2 can open is attached to this machine";
    }
    // The iterator gave nothing, so camera is still null here, and a command sent to it is
    // answered with an error code.
    EXPECT_EQ(fProcs.KPDCSendCommand(camera, 8), kKPDCNoCamera);
    EXPECT_EQ(fProcs.KPDCFreeRef(iterator), kKPDCNoErr);
}

} // namespace
