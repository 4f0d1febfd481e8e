/*
 * Prepares a demo folder and feeds a hot folder on real files under the fixture's disk, then
 * checks what lies there. The preparation tests go through prepare(), which itself expects noErr,
 * and compare folderState() maps taken before and after another run. The tests of refused
 * preparations call prepareDemoDataFolder directly, as prepare() would count the error as a
 * failure. The feeding tests build two small folders by hand, so they do not depend on what the
 * preparation makes.
 */
#include "DemoFolderFixture.h"

#include "demo/DemoCanvases.h"
#include "demo/DemoPictures.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/SideFiles.h"
#include "settings/SettingsExchange.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST_F(DemoFolderTest, MakesEveryItemOfTheDemoFolder) {
    const tDemoPrepareResult result = prepare();
    const tDemoDataFolder& places = result.places;
    EXPECT_EQ(places.folder, demo());
    for (const fs::path& folder : {places.hotFolder, places.printedPages, places.samples, places.templates})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    // The two escaped bytes are one character in UTF-8, U+0192, so the expected name does not hang
    // on the encoding of this source.
    EXPECT_EQ(places.templates.filename().string(), "TEMPLATES FOLDER \xC6\x92");

    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(places.settingsFile, &info), noErr);
    EXPECT_EQ(info.creator, kSettingsFileCreator);

    for (const tDemoCanvas& canvas : demoCanvases())
        EXPECT_TRUE(fs::is_regular_file(places.templates / canvas.templateName)) << canvas.templateName;

    for (int number = 1; number <= kDemoPictureCount; ++number) {
        const fs::path sample = places.samples / demoPictureName(number);
        vorn::tImageInfo image;
        // Stops the test on an unreadable sample, since the checks below would otherwise judge an
        // image record that was not filled.
        ASSERT_TRUE(vorn::readImageInfo(sample, image)) << sample;
        EXPECT_EQ(image.format, vorn::tImageFormat::jpeg);
        EXPECT_EQ(image.width, kDemoPictureWidth);
        EXPECT_EQ(image.height, kDemoPictureHeight);
    }
    // Preparing paints the samples but does not feed them: the hot folder stays empty until
    // feedHotFolder runs.
    EXPECT_TRUE(fs::is_empty(places.hotFolder));
    EXPECT_TRUE(fs::is_empty(places.printedPages));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(DemoFolderTest, PreparingAgainChangesNothing) {
    prepare();
    // Taken after the first run. The map holds write times as well as contents, so a file written
    // again with the same bytes can still show as a change.
    const tFolderState before = folderState(demo());
    prepare();
    // Compared inside EXPECT_TRUE, so a failure does not print the contents of the files.
    EXPECT_TRUE(folderState(demo()) == before);
}

// What the operator changed stays; only what is missing is made again.
TEST_F(DemoFolderTest, KeepsWhatTheOperatorChangedAndMakesWhatIsMissing) {
    const tDemoDataFolder places = prepare().places;
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // folderState() reads it.
    std::ofstream(places.settingsFile, std::ios::trunc) << "edited by the operator";
    const fs::path twoUp = places.templates / demoCanvases()[0].templateName;
    std::ofstream(twoUp, std::ios::trunc) << "a template of the operator's";
    const fs::path sample = places.samples / demoPictureName(2);
    // Must come before the removal: it keeps the sample's first bytes, against which the repainted
    // one is compared.
    const tFolderState kept = folderState(demo());
    fs::remove(sample);

    prepare();
    tFolderState now = folderState(demo());
    // Only the content is compared here, as the remade sample gets a new write time. at() throws
    // on a missing key, so a lost file fails the test too.
    EXPECT_EQ(now.at(fs::relative(places.settingsFile, demo()).string()).content, "edited by the operator");
    EXPECT_EQ(now.at(fs::relative(twoUp, demo()).string()).content, "a template of the operator's");
    const std::string sampleKey = fs::relative(sample, demo()).string();
    EXPECT_EQ(now.at(sampleKey).content, kept.at(sampleKey).content) << "the sample is painted the same again";
}

TEST_F(DemoFolderTest, AFileInThePlaceOfAFolderIsReportedAndStopsThePreparation) {
    fs::create_directories(demo());
    // A plain file takes the name the preparation needs for a directory. The parent is made first
    // because opening a stream creates no folders.
    std::ofstream(demo() / kDemoHotFolderName) << "not a folder";

    const tDemoPrepareResult result = prepareDemoDataFolder(demo());
    EXPECT_NE(result.error, noErr);
    EXPECT_NE(result.failure.find(kDemoHotFolderName), std::string::npos) << result.failure;
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_NE(fMessages.texts()[0].find(kDemoHotFolderName), std::string::npos) << fMessages.texts()[0];
    // The settings file is absent, which shows that the preparation ended at the failure instead
    // of going on with the rest.
    EXPECT_FALSE(fs::exists(demo() / kDemoSettingsFileName));
}

TEST_F(DemoFolderTest, NoFolderGivenIsRefused) {
    // The braces make an empty path, which is refused with paramErr and one message.
    EXPECT_EQ(prepareDemoDataFolder({}).error, paramErr);
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

class FeedHotFolderTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        fs::create_directories(samples());
        fs::create_directories(hot());
        // Written out of name order, so a feed in order of creation would not pass the order
        // check.
        std::ofstream(samples() / "IMG_0002.jpg") << "second";
        std::ofstream(samples() / "IMG_0001.jpg") << "first";
        std::ofstream(samples() / ".hidden") << "not a sample";
    }
    fs::path samples() const { return demo() / "samples"; }
    fs::path hot() const { return demo() / "Hot Folder"; }
    static std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no set order, so the names are sorted before
        // they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FeedHotFolderTest, PutsEverySampleInTheHotFolderInNameOrder) {
    std::vector<fs::path> fed;
    ASSERT_EQ(feedHotFolder(samples(), hot(), &fed), noErr);
    EXPECT_EQ(fed, (std::vector<fs::path>{hot() / "IMG_0001.jpg", hot() / "IMG_0002.jpg"}));
    // Nothing left under a temporary name, and the hidden file is no sample.
    EXPECT_EQ(namesIn(hot()), (std::vector<std::string>{"IMG_0001.jpg", "IMG_0002.jpg"}));
    EXPECT_EQ(readFileText(hot() / "IMG_0001.jpg"), "first");
    EXPECT_EQ(readFileText(hot() / "IMG_0002.jpg"), "second");
}

TEST_F(FeedHotFolderTest, AFileTheHotFolderHoldsIsNeitherReplacedNorFedAgain) {
    // The text differs from the sample's "first", so a replaced file would show by its content.
    std::ofstream(hot() / "IMG_0001.jpg") << "taken by the camera earlier";
    std::vector<fs::path> fed;
    ASSERT_EQ(feedHotFolder(samples(), hot(), &fed), noErr);
    // The list names only what this call put there. A name already present is skipped and the call
    // still ends with noErr.
    EXPECT_EQ(fed, (std::vector<fs::path>{hot() / "IMG_0002.jpg"}));
    EXPECT_EQ(readFileText(hot() / "IMG_0001.jpg"), "taken by the camera earlier");
}

TEST_F(FeedHotFolderTest, MissingFoldersAreErrors) {
    // The list of fed files may be left out. A missing hot folder must give dirNFErr, while for
    // missing samples any error will do.
    EXPECT_EQ(feedHotFolder(samples(), demo() / "no such folder"), dirNFErr);
    EXPECT_NE(feedHotFolder(demo() / "no samples", hot()), noErr);
    EXPECT_TRUE(fs::is_empty(hot()));
}

} // namespace
