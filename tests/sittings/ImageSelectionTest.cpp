// Fetching images by number: the layouts of the image count choices, the order the numbers are
// searched in (neighbours, the limit of a search of every folder, numbers no name carries), a
// stopped search, the thumbnails stored for the places and read back, and the chosen images
// handed to the current input handler with the announcements that show them.

#include "sittings/ImageSelection.h"
#include "SittingFixture.h"

#include "imaging/ThumbnailPictureFile.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CroppedCopies.h"

#include <gtest/gtest.h>

namespace {

// Records the numbers asked for and answers from a table of number -> names found.
class TRecordingSearch : public MImageNumberSearch {
public:
    // The folder is recorded but does not filter the table. The limit is the largest short, so a
    // search of one folder is practically unbounded.
    void InFolder(const FSSpec& main, const std::string& folder, SInt32 number, MFoundImageSink& sink) override {
        fAsked.push_back("folder " + folder + " " + std::to_string(number));
        add(main, number, sink, 0x7FFF);
    }
    // The number is recorded before stop is asked, so a search that is stopped still shows up in
    // fAsked. Finding nothing counts as success; false means stopped.
    bool InTree(const FSSpec& main, SInt32 number, MFoundImageSink& sink, short limit,
                const std::function<bool()>& stop) override {
        fAsked.push_back("tree " + std::to_string(number));
        if (stop && stop())
            return false;
        add(main, number, sink, limit);
        return true;
    }
    std::map<SInt32, std::vector<std::string>> fFiles;
    std::vector<std::string> fAsked;

private:
    // The limit applies to everything the sink holds, not to the files of this number: with a
    // limit of 3 and two files held, one more enters. A number absent from fFiles gets an empty
    // entry through operator[] and adds nothing.
    void add(const FSSpec& main, SInt32 number, MFoundImageSink& sink, short limit) {
        for (const std::string& name : fFiles[number]) {
            if (sink.GetNumberOfFiles() >= limit)
                return;
            // Volume and directory come from the main folder and just the name is replaced, so
            // these specs need no file on disk.
            FSSpec spec = main;
            spec.name = Str63(name);
            sink.AddToList(spec);
        }
    }
};

// Accepts the made-up specs of TRecordingSearch, which have no image behind them.
bool anyFile(const FSSpec&) { return true; }

// Keeps the order in which the files were found, which the tests compare.
std::vector<std::string> namesOf(const CFoundImages& found) {
    std::vector<std::string> names;
    for (const FSSpec& spec : found.Files())
        names.push_back(spec.name.toUtf8());
    return names;
}

TEST(ImageSelection, LayoutOfEachImageCountChoice) {
    // For choices 1 to 5 the neighbours are choice - 1 and the places 2 * neighbours + 1, so
    // choice 4 gives 3 and 7. Other values, negative ones included, get the five places and the
    // view of choice 3, but no neighbours.
    const struct {
        short choice;
        short neighbours, places, view;
    } cases[] = {{1, 0, 1, 1619}, {2, 1, 3, 1620}, {3, 2, 5, 1610}, {4, 3, 7, 1611},
                 {5, 4, 9, 1612}, {0, 0, 5, 1610}, {6, 0, 5, 1610}, {-3, 0, 5, 1610}};
    for (const auto& c : cases) {
        const tSelectionLayout layout = selectionLayoutFor(c.choice);
        EXPECT_EQ(layout.neighbours, c.neighbours) << c.choice;
        EXPECT_EQ(layout.places, c.places) << c.choice;
        EXPECT_EQ(layout.viewID, c.view) << c.choice;
    }
}

TEST(ImageSelection, NumbersAreSearchedInTheirOrder) {
    struct Case {
        const char* name;
        const char* folder;
        SInt32 id;
        short neighbours;
        std::map<SInt32, std::vector<std::string>> files;
        std::vector<std::string> asked;
        std::vector<std::string> found;
    };
    // A search of every folder fills 2 * neighbours + 1 places and stops when they are full. For
    // image 10 with one neighbour, number 10 gives two files and 9 gives one more, so B_9.jpg is
    // left out and 11 is not asked for. A named folder is searched without that limit; it takes
    // the requested number first and skips numbers below 1, whereas the tree search still tries 0.
    const Case cases[] = {
        {"every folder from 1: below 1 only 0, then upwards until five are found",
         "",
         1,
         2,
         {{1, {"A_1.jpg"}}, {0, {"A_0.jpg"}}, {2, {"A_2.jpg", "B_2.jpg"}}, {3, {"A_3.jpg"}}},
         {"tree 1", "tree 0", "tree 2", "tree 3"},
         {"A_1.jpg", "A_0.jpg", "A_2.jpg", "B_2.jpg", "A_3.jpg"}},
        {"every folder stops searching once the places are full",
         "",
         10,
         1,
         {{10, {"A_10.jpg", "B_10.jpg"}}, {9, {"A_9.jpg", "B_9.jpg"}}, {11, {"A_11.jpg"}}},
         {"tree 10", "tree 9"},
         {"A_10.jpg", "B_10.jpg", "A_9.jpg"}},
        {"two files of one number both enter",
         "",
         5,
         1,
         {{5, {"A_5.jpg", "B_5.jpg"}}},
         {"tree 5", "tree 4", "tree 6"},
         {"A_5.jpg", "B_5.jpg"}},
        {"one folder: the number first, then the neighbours rising, none below 1",
         "Smith",
         1,
         2,
         {{1, {"S_1.jpg"}}, {2, {"S_2.jpg"}}, {3, {"S_3.jpg"}}},
         {"folder Smith 1", "folder Smith 2", "folder Smith 3"},
         {"S_1.jpg", "S_2.jpg", "S_3.jpg"}},
        {"one folder around 7",
         "Smith",
         7,
         1,
         {{6, {"S_6.jpg"}}, {7, {"S_7.jpg"}}, {8, {"S_8.jpg"}}},
         {"folder Smith 7", "folder Smith 6", "folder Smith 8"},
         {"S_7.jpg", "S_6.jpg", "S_8.jpg"}},
    };
    for (const Case& c : cases) {
        // A fresh search and result list per case, because both accumulate what they are given.
        TRecordingSearch search;
        search.fFiles = c.files;
        tSelectionRequest request;
        request.folderId = c.folder;
        request.imageId = c.id;
        request.neighbours = c.neighbours;
        CFoundImages found(anyFile);
        // No stop function is passed, which the search has to treat as "carry on".
        EXPECT_TRUE(findSelectionImages(request, search, found, nullptr)) << c.name;
        EXPECT_EQ(search.fAsked, c.asked) << c.name;
        EXPECT_EQ(namesOf(found), c.found) << c.name;
    }
}

TEST(ImageSelection, AStoppedSearchEndsAtOnce) {
    TRecordingSearch search;
    search.fFiles = {{4, {"A_4.jpg"}}};
    tSelectionRequest request;
    request.imageId = 4;
    request.neighbours = 2;
    CFoundImages found(anyFile);
    int polls = 0;
    // The first poll returns false and lets number 4 finish; the second returns true during number
    // 3. Number 5, which would be next, is not asked for.
    EXPECT_FALSE(findSelectionImages(request, search, found, [&polls] { return ++polls > 1; }));
    EXPECT_EQ(search.fAsked, (std::vector<std::string>{"tree 4", "tree 3"}));
    EXPECT_EQ(cannotFindImageMessage(request), "Cannot Find Your Image:\rFolder ID: \rImage ID: 4");
}

// Runs against real files: four numbered images in one folder, one image nested deeper, and a text
// file that shares the number 3.
class ImageSelectionFiles : public SittingFixture {
protected:
    void SetUp() override {
        SittingFixture::SetUp();
        // The select preferences are reached through a pointer and outlive a test, so a copy is
        // kept here and written back in TearDown before the base class cleans up.
        fSavedSelect = *getMySelectImagePrefs();
        fSmith = makeFolder("MAIN/Smith");
        fJones = makeFolder("MAIN/Jones/Day 2");
        for (int n = 1; n <= 4; ++n)
            makeImage(fSmith, "Smith_000" + std::to_string(n) + ".png", short(8 + n), 6);
        // Lies two levels below the main folder, so finding it proves that the tree search
        // descends.
        makeImage(fJones, "Jones_0003.png", 20, 10);
        writeFile(fMain / "Notes_0003.txt", "not an image");
    }
    void TearDown() override {
        *getMySelectImagePrefs() = fSavedSelect;
        SittingFixture::TearDown();
    }
    tSelectImagePrefStruct fSavedSelect;
    std::filesystem::path fSmith, fJones;
};

TEST_F(ImageSelectionFiles, TheFileSystemSearchFindsImagesOnly) {
    tSelectionRequest request;
    request.mainFolder = folderSpec(fMain);
    request.imageId = 3;
    request.neighbours = 1;
    // Built without a filter of its own, so the default acceptance check decides what enters.
    CFoundImages found;
    ASSERT_TRUE(searchSelectionImages(request, fileSystemImageSearch(), found));
    std::vector<std::string> names = namesOf(found);
    // Two files carry the number 3, and the order in which a directory walk meets them is not
    // fixed, hence the sort. Together with Smith_0002.png they fill the three places, so number 4
    // does not appear.
    std::sort(names.begin(), names.end());
    // The text file carries the number too but is no image.
    EXPECT_EQ(names, (std::vector<std::string>{"Jones_0003.png", "Smith_0002.png", "Smith_0003.png"}));

    // The folder is matched without regard to case. Here the order is certain and is compared
    // unsorted: the number itself, then the lower and the upper neighbour.
    request.folderId = "smith";
    CFoundImages inFolder;
    ASSERT_TRUE(searchSelectionImages(request, fileSystemImageSearch(), inFolder));
    EXPECT_EQ(namesOf(inFolder), (std::vector<std::string>{"Smith_0003.png", "Smith_0002.png", "Smith_0004.png"}));
}

TEST_F(ImageSelectionFiles, ThumbnailsOfThePlacesReadBackFromTheIconFile) {
    std::vector<FSSpec> files;
    for (int n = 1; n <= 4; ++n)
        files.push_back(existingSpec(fSmith / ("Smith_000" + std::to_string(n) + ".png")));
    // Declared outside the block so that the path can still be checked after the holder is gone.
    std::filesystem::path iconPath;
    {
        CIconResourceFile icons;
        iconPath = icons.Path();
        ASSERT_FALSE(iconPath.empty());
        // Other users of the machine must not be able to read the scratch file.
        EXPECT_EQ(std::filesystem::status(iconPath).permissions() & std::filesystem::perms::others_read,
                  std::filesystem::perms::none);
        // Three places for four files: only the first three are stored.
        EXPECT_EQ(storeSelectionThumbnails(files, 3, iconPath, Point{30, 40}), 3);
        // Places count from 1. Point takes the vertical value first, so thumbnails fit a box 40
        // wide and 30 high: a 9 by 6 image becomes 40 wide and about 27 high. These small images
        // are enlarged to fill the width.
        for (long place = 1; place <= 3; ++place) {
            vorn::tOwnedOffscreen picture = readThumbnailPicture(iconPath, place);
            ASSERT_TRUE(picture) << place;
            Rect bounds;
            GetPortBounds(picture.get(), &bounds);
            EXPECT_EQ(bounds.right - bounds.left, 40) << place;
            EXPECT_LE(bounds.bottom - bounds.top, 30) << place;
        }
        // A place that was not stored reads back as an empty picture.
        EXPECT_FALSE(readThumbnailPicture(iconPath, 4));
    }
    EXPECT_FALSE(std::filesystem::exists(iconPath)) << "the scratch file goes with its holder";
}

TEST_F(ImageSelectionFiles, LoadingThePreviewsOfAListStoresThePlacesAsked) {
    loadFolder(fSmith);
    ASSERT_EQ(fHandler->GetNumberOfFiles(), 4);
    // Must stay alive while the thumbnails are read, because its destruction removes the file.
    CIconResourceFile icons;
    EXPECT_EQ(LoadImagesIntoResourceFile(*fHandler, icons.Path(), Point{20, 20}, 3), 3);
    // Runs one place past the three requested, to show that the fourth listed image was not
    // stored.
    for (long place = 1; place <= 4; ++place)
        EXPECT_EQ(bool(readThumbnailPicture(icons.Path(), place)), place <= 3) << place;
    // A file the fork cannot be written to is told and stores nothing.
    EXPECT_EQ(LoadImagesIntoResourceFile(*fHandler, fRoot / "gone" / "icons", Point{20, 20}, 2), 0);
    EXPECT_FALSE(messages().empty());
}

TEST_F(ImageSelectionFiles, ChosenImagesJoinTheListAndAreShown) {
    std::vector<FSSpec> files;
    for (int n = 1; n <= 3; ++n)
        files.push_back(existingSpec(fSmith / ("Smith_000" + std::to_string(n) + ".png")));
    // The choices are places counted from 1 in files. Place 7 has no file and is skipped, so the
    // result counts the two images that were added.
    EXPECT_EQ(putChosenImagesInList(files, {1, 3, 7}, *fHandler), 2);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Smith_0001.png", "Smith_0003.png"}));

    for (SInt16 flag : {0, 1}) {
        getMyPreviewPrefs()->zoomAfterSelecting = flag;
        fChanges.fCodes.clear();
        fChanges.fObjects.clear();
        // Announces a jump to the image added last, here position 2. With the preference set, the
        // choice by hand is announced before the jump.
        showChosenImages(*fHandler);
        const std::vector<long> expected =
            flag ? std::vector<long>{cImageChosenByHand, cJumpToImage} : std::vector<long>{cJumpToImage};
        EXPECT_EQ(fChanges.fCodes, expected) << flag;
        EXPECT_EQ(fChanges.fObjects.back(), fHandler->GetImage(2));
    }
    // With an empty list there is no image to show, so nothing may be announced.
    fHandler->ClearFileList();
    fChanges.fCodes.clear();
    showChosenImages(*fHandler);
    EXPECT_TRUE(fChanges.fCodes.empty());
}

} // namespace
