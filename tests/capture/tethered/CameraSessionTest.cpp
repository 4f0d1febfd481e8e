// The tethered camera's session over the simulated camera: captures, downloads in blocks, the
// settings, the cable, broken downloads and a camera that stops answering.

#include "capture/tethered/CameraSession.h"
#include "capture/tethered/DeliveryFile.h"
#include "capture/tethered/SimulatedCamera.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace vorn::tethered;
namespace fs = std::filesystem;

namespace {

using vorn::test::kPatience;

// The bytes repeat every 251, a length that does not divide the block sizes used here, so a block
// that is lost, repeated or out of place changes the content. The seed shifts the whole pattern
// and tells one sample from another.
std::string pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 % 251);
    return bytes;
}

// A test adds its samples, calls start(), adjusts the camera if needed and then connects. The
// session answers through reports, so each helper sends a request and waits with until() for the
// report that settles it.
class CameraSessionTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(fSamples); }

    void addSample(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the sample is complete on
        // disk before the camera is started.
        std::ofstream(fSamples / name, std::ios::binary) << bytes;
        fSampleBytes[name] = bytes;
    }

    void start() {
        auto camera = std::make_unique<CSimulatedCamera>(fSamples, "Test Body");
        // The plain pointer is taken before the camera is moved into the session, which owns it
        // from then on. Tests use it to work the cable, block size and faults from outside.
        fCamera = camera.get();
        fSession = std::make_unique<CCameraSession>(std::move(camera));
    }

    // Reports until one of the kind arrives (that one last); fails after the patience.
    std::vector<tCameraReport> until(tReportKind kind) {
        // Keeps the reports that came before the wanted one too, so a test can check that
        // something was not reported in between.
        std::vector<tCameraReport> seen;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            // Waits in short slices, so the deadline is looked at again even when no report comes.
            fSession->waitForReport(std::chrono::milliseconds(50));
            for (tCameraReport& report : fSession->takeReports()) {
                // Compared before the report is moved into the list. Reports that follow the
                // wanted one in the same batch are not returned, so a test must not wait for them
                // later.
                const bool found = report.kind == kind;
                seen.push_back(std::move(report));
                if (found)
                    return seen;
            }
        }
        // Marks the test as failed but does not stop it.
        ADD_FAILURE() << "no report of kind " << int(kind);
        return seen;
    }

    void connect() {
        fSession->connect();
        // The model name shows that the answer comes from the camera made in start().
        ASSERT_EQ(until(tReportKind::connected).back().model, "Test Body");
    }

    tCameraItem shoot() {
        // The call brings back no picture itself; the item is known only from the report that it
        // was added to the card.
        fSession->capture();
        return until(tReportKind::pictureAdded).back().item;
    }

    tCameraReport fetch(const tCameraItem& item, const fs::path& file) {
        fSession->download(item, file);
        // Only a completed download ends the wait. Where a failure is expected, fetchFailing()
        // waits for the other report.
        std::vector<tCameraReport> seen = until(tReportKind::downloaded);
        return seen.back();
    }

    tCameraReport fetchFailing(const tCameraItem& item, const fs::path& file) {
        fSession->download(item, file);
        return until(tReportKind::downloadFailed).back();
    }

    TempDir fTemp;
    // Built from fTemp, so it must stay declared after it. Members are destroyed in reverse order,
    // so the session and its camera go before the folder they work in.
    fs::path fSamples = fTemp / "samples";
    std::map<std::string, std::string> fSampleBytes;
    // Not owned; valid only as long as fSession lives.
    CSimulatedCamera* fCamera = nullptr;
    std::unique_ptr<CCameraSession> fSession;
};

struct tSequenceCase {
    const char* name;
    std::vector<std::pair<std::string, std::size_t>> samples;
    int shots;
    std::size_t blockSize;
    // One entry for each shot, in order: the name the camera must give and the sample whose bytes
    // must arrive. The test indexes it by shot, so it needs at least as many entries as shots.
    std::vector<std::pair<std::string, std::string>> expected; // camera name, sample taken
};

class CaptureSequences : public CameraSessionTest, public testing::WithParamInterface<tSequenceCase> {};

TEST_P(CaptureSequences, EachShotIsAnnouncedAndDownloadsWhole) {
    const tSequenceCase& c = GetParam();
    // Each sample gets the next letter as its seed, so a download of the wrong sample fails even
    // if the sizes agree.
    char seed = 'a';
    for (const auto& [name, size] : c.samples)
        addSample(name, pattern(size, seed++));
    start();
    // Set after start(), which creates the camera, and before anything is downloaded.
    fCamera->setBlockSize(c.blockSize);
    connect();
    for (int shot = 0; shot < c.shots; ++shot) {
        const tCameraItem item = shoot();
        const auto& [cameraName, sample] = c.expected[std::size_t(shot)];
        EXPECT_EQ(item.name, cameraName);
        // A new file for every shot, because a download does not write over a file that exists.
        const fs::path file = fTemp / ("shot" + std::to_string(shot));
        const tCameraReport report = fetch(item, file);
        EXPECT_EQ(report.file, file);
        EXPECT_EQ(readFileText(file), fSampleBytes[sample]) << cameraName;
    }
}

// The camera's names count the shots and take the sample's extension in capitals. The samples are
// used in name order, not in the order they were added, and start again after the last. 1,048,576
// bytes are exactly two blocks of 0x80000, so there the end falls on a block's edge.
INSTANTIATE_TEST_SUITE_P(
    Simulated, CaptureSequences,
    testing::Values(
        tSequenceCase{"OnePicture", {{"a.jpg", 1000}}, 1, 4096, {{"DSC_0001.JPG", "a.jpg"}}},
        tSequenceCase{"SamplesInNameOrderRoundAndRound",
                      {{"b.nef", 3000}, {"a.jpg", 1200}},
                      3,
                      4096,
                      {{"DSC_0001.JPG", "a.jpg"}, {"DSC_0002.NEF", "b.nef"}, {"DSC_0003.JPG", "a.jpg"}}},
        // 1,300,000 bytes in blocks of 512 KiB: two full blocks and a short one.
        tSequenceCase{"ManyBlocksWithAShortLastOne", {{"big.jpg", 1300000}}, 1, 0x80000, {{"DSC_0001.JPG", "big.jpg"}}},
        tSequenceCase{"ExactMultipleOfTheBlock", {{"even.jpg", 1048576}}, 1, 0x80000, {{"DSC_0001.JPG", "even.jpg"}}}),
    [](const testing::TestParamInfo<tSequenceCase>& info) { return std::string(info.param.name); });

// Values are positions in the camera's list of choices, not the camera's own codes. The answer
// says whether the write is accepted or refused, and readBack is the position expected afterwards.
struct tSettingCase {
    const char* name;
    tCameraSetting setting;
    int write;
    tReportKind answer;
    int readBack;
};

class SettingRoundTrips : public CameraSessionTest, public testing::WithParamInterface<tSettingCase> {};

TEST_P(SettingRoundTrips, WhatIsWrittenIsReadBack) {
    const tSettingCase& c = GetParam();
    addSample("a.jpg", "x");
    start();
    connect();
    fSession->writeSetting(c.setting, c.write);
    // A refused write must name its setting as well, so that the caller knows which one failed.
    const std::vector<tCameraReport> written = until(c.answer);
    EXPECT_EQ(written.back().setting, c.setting);
    // Asked for anew after the write, so the value comes from the camera and not from the report
    // of the write.
    fSession->readSetting(c.setting);
    const tCameraReport read = until(tReportKind::settingRead).back();
    EXPECT_EQ(read.choices.current, c.readBack);
    EXPECT_FALSE(read.choices.choices.empty());
}

// Both ends of a list are accepted. One past the end and a negative position are refused, and 2,
// where these settings started, is read back.
INSTANTIATE_TEST_SUITE_P(
    Simulated, SettingRoundTrips,
    testing::Values(tSettingCase{"FileTypeRaw", tCameraSetting::fileType, 3, tReportKind::settingWritten, 3},
                    tSettingCase{"FirstIso", tCameraSetting::iso, 0, tReportKind::settingWritten, 0},
                    tSettingCase{"LastAperture", tCameraSetting::aperture, 5, tReportKind::settingWritten, 5},
                    // A value the camera does not list is refused and the setting stays.
                    tSettingCase{"PastTheList", tCameraSetting::iso, 5, tReportKind::settingFailed, 2},
                    tSettingCase{"Negative", tCameraSetting::shutterSpeed, -1, tReportKind::settingFailed, 2}),
    [](const testing::TestParamInfo<tSettingCase>& info) { return std::string(info.param.name); });

TEST_F(CameraSessionTest, ACameraPluggedInLaterConnectsAndAPulledCableIsToldOnce) {
    addSample("a.jpg", "x");
    start();
    // Pulled before the first attempt, so connecting fails with a report and leaves the session
    // usable.
    fCamera->pullCable();
    fSession->connect();
    EXPECT_EQ(until(tReportKind::connectFailed).back().status, tCameraStatus::notConnected);
    EXPECT_FALSE(fSession->connected());

    fCamera->plugIn();
    // Plugging in is not enough in this test's sequence; the session is asked to connect again.
    connect();
    EXPECT_TRUE(fSession->connected());

    fCamera->pullCable();
    // Waits for the one report of the lost connection. Any later one would turn up in the list
    // that ends with the failed capture.
    until(tReportKind::disconnected);
    EXPECT_FALSE(fSession->connected());
    fSession->capture();
    const std::vector<tCameraReport> after = until(tReportKind::captureFailed);
    EXPECT_EQ(after.back().status, tCameraStatus::notConnected);
    for (const tCameraReport& report : after)
        EXPECT_NE(report.kind, tReportKind::disconnected) << "the pulled cable was told again";

    fCamera->plugIn();
    connect();
    // The failed capture took no number, so the first picture is still 0001.
    EXPECT_EQ(shoot().name, "DSC_0001.JPG");
}

TEST_F(CameraSessionTest, ABrokenDownloadLeavesNoFileAndThePictureOnTheCard) {
    addSample("a.jpg", pattern(5000, 'q'));
    start();
    fCamera->setBlockSize(1024);
    connect();
    const tCameraItem item = shoot();
    // With blocks of 1024 bytes, 2500 falls inside the third one (2048 to 3071), so part of the
    // picture has been delivered before the break.
    fCamera->breakDownloads(2500);
    const fs::path file = fTemp / "partial";
    const tCameraReport failed = fetchFailing(item, file);
    EXPECT_EQ(failed.status, tCameraStatus::failed);
    EXPECT_EQ(failed.item.id, item.id);
    // The name must be free again: the second download goes to the same path, and a file left
    // there would make it fail.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(fCamera->card().size(), 1u);

    // Taken again, it comes whole.
    fetch(item, file);
    EXPECT_EQ(readFileText(file), fSampleBytes["a.jpg"]);
}

TEST_F(CameraSessionTest, ADownloadNeverWritesOverAFileThatIsThere) {
    addSample("a.jpg", "picture");
    start();
    connect();
    const tCameraItem item = shoot();
    const fs::path taken = fTemp / "taken";
    // Put in place before the download, with content that differs from the sample, so any
    // overwriting shows.
    std::ofstream(taken) << "someone else's";
    const tCameraReport failed = fetchFailing(item, taken);
    EXPECT_NE(failed.message, "");
    EXPECT_EQ(readFileText(taken), "someone else's");
}

TEST_F(CameraSessionTest, ACameraThatStopsAnsweringIsSeenAndTheSessionStillCloses) {
    addSample("a.jpg", "x");
    start();
    connect();
    // From here the camera's calls do not return, so the capture below stays unanswered until the
    // hold is lifted.
    fCamera->holdCalls(true);
    fSession->capture();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Polls because the session needs a moment to take up the capture and let 20 ms go by; the
    // deadline keeps a failure from hanging the test.
    while (!fSession->stalled(std::chrono::milliseconds(20)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more, as the loop also ends when the deadline passes.
    EXPECT_TRUE(fSession->stalled(std::chrono::milliseconds(20)));
    // The held capture then goes through and is reported as usual, so a stall is a state that
    // passes and does not lose the request.
    fCamera->holdCalls(false);
    EXPECT_EQ(until(tReportKind::pictureAdded).back().item.name, "DSC_0001.JPG");
    EXPECT_FALSE(fSession->stalled(std::chrono::seconds(5)));
}

struct tDeliveryCase {
    const char* name;
    // The size given before the first block; 0 means that it is not known.
    std::uint64_t announced;
    std::vector<std::pair<std::uint64_t, std::string>> blocks; // offset, bytes
    bool appendsAll;
    bool finishes;
};

class DeliveryFiles : public testing::TestWithParam<tDeliveryCase> {};

TEST_P(DeliveryFiles, OnlyAWholeInOrderDeliveryStays) {
    const tDeliveryCase& c = GetParam();
    TempDir temp;
    const fs::path path = temp / "delivery";
    // Starts as true, so a case without blocks counts as having appended everything.
    bool appended = true;
    bool finished = false;
    {
        // The inner block destroys the file object before the path is checked, so the test sees
        // what stays behind after an unfinished delivery.
        CDeliveryFile file(path, c.announced);
        for (const auto& [offset, bytes] : c.blocks)
            appended = appended && file.append(offset, bytes.data(), bytes.size());
        // Called even after a refused block, and must then fail: what was accepted before the
        // refusal does not make a whole delivery.
        finished = file.finish();
        // An error text is there exactly when the delivery did not finish.
        EXPECT_EQ(file.error().empty(), c.finishes) << file.error();
    }
    EXPECT_EQ(appended, c.appendsAll);
    EXPECT_EQ(finished, c.finishes);
    EXPECT_EQ(fs::exists(path), c.finishes);
}

// A block must start where the last one ended: after "abc" only offset 3 fits, so 4 is a gap and 0
// a repeat. It may not pass the announced size either: 3 + 3 = 6 is beyond 4. With no size
// announced any content will do, but an empty delivery does not finish.
INSTANTIATE_TEST_SUITE_P(Blocks, DeliveryFiles,
                         testing::Values(tDeliveryCase{"Whole", 6, {{0, "abc"}, {3, "def"}}, true, true},
                                         tDeliveryCase{"SizeNotAnnounced", 0, {{0, "abc"}}, true, true},
                                         tDeliveryCase{"NothingWithoutASize", 0, {}, true, false},
                                         tDeliveryCase{"ShortOfTheSize", 6, {{0, "abc"}}, true, false},
                                         tDeliveryCase{"BeyondTheSize", 4, {{0, "abc"}, {3, "def"}}, false, false},
                                         tDeliveryCase{"AGap", 6, {{0, "abc"}, {4, "ef"}}, false, false},
                                         tDeliveryCase{"ARepeat", 6, {{0, "abc"}, {0, "abc"}}, false, false}),
                         [](const testing::TestParamInfo<tDeliveryCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
