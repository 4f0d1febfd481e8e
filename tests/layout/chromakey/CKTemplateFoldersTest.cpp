// The chroma-key template folders: which files of a category are listed and in which order, the
// category menu, and the templates' previews, made when missing.
#include "layout/chromakey/CKTemplateFolderFixture.h"

#include "layout/files/TemplatePictures.h"
#include "layout/files/TemplateThumbnails.h"
#include "platform/framework/Menus.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ProgressIndicator.h"

#include <gtest/gtest.h>

namespace {

class CKTemplateFolders : public CKTemplateFolderTest {
protected:
    void SetUp() override {
        CKTemplateFolderTest::SetUp();
        // Catalogue order is the bytes of the names on disk: upper case before lower case.
        writeTyped("Keyed/Beach/sunset", kChromaKeyTemplateFileType);
        writeTyped("Keyed/Beach/Alpine", kChromaKeyTemplateFileType);
        writeTyped("Keyed/Beach/Zebra", kChromaKeyTemplateFileType);
        writeTyped("Keyed/Beach/plain", kTemplateFileType);
        writeTyped("Keyed/Beach/notes", fourCC("TEXT"));
        writeTyped("Keyed/Beach/.hidden", kChromaKeyTemplateFileType);
        writeTyped("Keyed/Beach/ghost", kChromaKeyTemplateFileType, "x", kIsInvisible);
        writeTyped("Keyed/Beach/Nested/deep", kChromaKeyTemplateFileType);
        writeTyped("Templates/Ordinary", kTemplateFileType);
        writeTyped("Templates/keyed", kChromaKeyTemplateFileType);
        writeTyped("Templates/readme", fourCC("TEXT"));
    }

    static std::vector<std::string> listNames(const std::vector<tCKTemplateFile>& files) {
        std::vector<std::string> names;
        for (const tCKTemplateFile& file : files)
            names.emplace_back(file.listName.text());
        return names;
    }
};

struct ListingCase {
    const char* category;
    bool templateFolderToo;
    std::vector<std::string> listed;
};

class CKTemplateListing : public CKTemplateFolders, public testing::WithParamInterface<ListingCase> {};

TEST_P(CKTemplateListing, ListsTheVisibleTemplatesOfTheCategoryInCatalogueOrder) {
    const ListingCase& c = GetParam();
    const std::vector<tCKTemplateFile> files = listCKTemplateCategory(c.category, c.templateFolderToo);
    EXPECT_EQ(listNames(files), c.listed);
    // Each listed file is found under its name on disk, whatever case the list shows.
    for (const tCKTemplateFile& file : files) {
        EXPECT_FALSE(pathOf(file.file).empty()) << file.listName.text();
        EXPECT_NE(file.type, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Categories, CKTemplateListing,
    testing::Values(ListingCase{"Beach", false, {"ALPINE", "ZEBRA", "SUNSET"}},
                    ListingCase{"bEACH", true, {"ALPINE", "ZEBRA", "SUNSET"}},
                    // The ordinary templates folder: what it holds are ordinary templates.
                    ListingCase{"UseTemplateFolder", true, {"ORDINARY", "KEYED"}},
                    // The strip has no such branch: it is a category like any other.
                    ListingCase{"UseTemplateFolder", false, {}},
                    ListingCase{"Missing", true, {}},
                    ListingCase{"", true, {}},
                    ListingCase{"../Templates", true, {}},
                    ListingCase{"Beach/Nested", true, {}}),
    [](const testing::TestParamInfo<ListingCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(CKTemplateFolders, TheNextTemplateStepsThroughTheFolderAndStopsWithAnEmptyName) {
    const FSSpec folder = folderForm("Keyed/Beach");
    short index = 1;
    std::vector<std::string> names;
    std::vector<short> indexes;
    for (Str255 name = getFileNameOfNextCKFileInFolder(folder, index); !name.empty();
         name = getFileNameOfNextCKFileInFolder(folder, index)) {
        names.emplace_back(name.text());
        indexes.push_back(index);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ALPINE", "ZEBRA", "SUNSET"}));
    // .hidden 1, Alpine 2, Nested 3, Zebra 4, ghost 5, notes 6, plain 7, sunset 8.
    EXPECT_EQ(indexes, (std::vector<short>{3, 5, 9}));
    EXPECT_EQ(index, 9) << "the index stays where the last template left it";
    short from = 4;
    EXPECT_EQ(getFileNameOfNextCKFileInFolder(folder, from).text(), "ZEBRA");
}

TEST_F(CKTemplateFolders, FoldersNotSetListNothing) {
    resetFolderGlobals();
    EXPECT_TRUE(listCKTemplateCategory("Beach", true).empty());
    EXPECT_TRUE(listCKTemplateCategory("UseTemplateFolder", true).empty());
    EXPECT_TRUE(ckTemplateCategoryNames().empty());
}

TEST_F(CKTemplateFolders, OnlyTheTemplatesFolderListingShowsProgress) {
    CHeadlessProgressSink sink;
    MProgressSink* before = getTMyProgressIndicator()->SetSink(&sink);
    listCKTemplateCategory("Beach", true);
    EXPECT_TRUE(sink.Runs().empty());
    listCKTemplateCategory("UseTemplateFolder", true);
    getTMyProgressIndicator()->SetSink(before);
    ASSERT_EQ(sink.Runs().size(), 1u);
    const CHeadlessProgressSink::tRun& run = sink.Runs()[0];
    EXPECT_EQ(run.windowId, kCKTemplateListingProgressWindowID);
    EXPECT_EQ(run.title, "Getting Template Files\u2026");
    EXPECT_EQ(run.maximum, 3);
    EXPECT_TRUE(run.finished);
}

TEST_F(CKTemplateFolders, TheCategoryMenuHoldsTheSubfoldersUpperCasedAndFindsThemIgnoringCase) {
    makeFolder("Keyed/alpine");
    makeFolder("Keyed/Default ChromaKey Folder");
    MenuRef menu = NewMenu(kCKCategoryMenuID, Str255("Category"));
    AppendMenuItemText(menu, Str255("STALE"));

    EXPECT_EQ(fillCKCategoryMenu(), 3);
    menu = GetMenuHandle(kCKCategoryMenuID);
    std::vector<std::string> items;
    for (SInt16 item = 1; item <= CountMenuItems(menu); ++item) {
        Str255 text;
        GetMenuItemText(menu, item, text);
        items.emplace_back(text.text());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"BEACH", "DEFAULT CHROMAKEY FOLDER", "ALPINE"}));
    EXPECT_EQ(findCKCategoryMenuItem("Alpine"), 3);
    EXPECT_EQ(findCKCategoryMenuItem("STALE"), 0);

    // A new category goes at the end until the next fill puts it in its place.
    makeFolder("Keyed/Autumn");
    EXPECT_EQ(appendCKCategoryMenuItem("Autumn"), 4);
    EXPECT_EQ(findCKCategoryMenuItem("autumn"), 4);
    EXPECT_EQ(fillCKCategoryMenu(), 4);
    EXPECT_EQ(findCKCategoryMenuItem("autumn"), 1);
    DisposeMenu(GetMenuHandle(kCKCategoryMenuID));
}

// A category folder named in mixed case, as the preferences now store it, and as older settings
// stored it upper-cased: every reader of a stored category finds its folder, the folder of that
// very spelling first when two differ only in case.
TEST_F(CKTemplateFolders, EveryReaderFindsAMixedCaseCategoryByTheNameStoredInAnyCase) {
    struct tCase {
        const char* stored;
        std::vector<const char*> folders; // under Keyed; the first is the one that must be found
    };
    const std::vector<tCase> cases = {
        {"Studio Backs", {"Studio Backs"}},
        {"STUDIO BACKS", {"Studio Backs"}},
        {"studio backs", {"Studio Backs"}},
        {"Studio Backs", {"Studio Backs", "STUDIO BACKS"}},
        {"STUDIO BACKS", {"STUDIO BACKS", "Studio Backs"}},
    };
    int row = 0;
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " among " + std::to_string(c.folders.size()) + " folders");
        const std::string keyed = "Keyed " + std::to_string(++row) + "/";
        gTemplateFSSpec2 = folderForm(keyed);
        for (const char* folder : c.folders)
            writeTyped(keyed + folder + "/Blue " + folder, kChromaKeyTemplateFileType);
        const SInt32 wanted = makeFolder(keyed + c.folders.front());

        const std::optional<FSSpec> folder = ckCategoryFolder(c.stored, false);
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(folder->parID, wanted);
        EXPECT_EQ(findFolder(gTemplateFSSpec2, Str255(c.stored)), wanted);
        const std::vector<tCKTemplateFile> listed = listCKTemplateCategory(c.stored, false);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed.front().file.parID, wanted);

        fillCKCategoryMenu();
        const short item = findCKCategoryMenuItem(c.stored);
        ASSERT_GT(item, 0) << "the category menu shows it";
        Str255 text;
        GetMenuItemText(GetMenuHandle(kCKCategoryMenuID), item, text);
        EXPECT_EQ(std::string(text.text()), "STUDIO BACKS");
        DisposeMenu(GetMenuHandle(kCKCategoryMenuID));
    }
}

// --- Previews ---

Rect frameOf(PicHandle picture) {
    Rect frame{};
    if (picture)
        GetPictureFrame(picture, &frame);
    return frame;
}

TEST_F(CKTemplateFolderTest, AMissingPreviewIsMadeStoredWithTheTemplateAndReadAfterwards) {
    writeLayout("Keyed/Beach/Tall", kChromaKeyTemplateFileType, 144, 288);
    writeTyped("Keyed/Beach/Broken", kChromaKeyTemplateFileType, "not a template at all");
    const std::vector<tCKTemplateFile> files = listCKTemplateCategory("Beach", false);
    ASSERT_EQ(files.size(), 2u);
    const tCKTemplateFile& tall = findListed(files, "TALL");
    EXPECT_EQ(readCKTemplateThumbnail(tall, false), nullptr);

    PicHandle made = readCKTemplateThumbnail(tall, true);
    ASSERT_NE(made, nullptr);
    const Rect frame = frameOf(made);
    EXPECT_EQ(frame.right - frame.left, 80);
    EXPECT_EQ(frame.bottom - frame.top, 160);
    KillPicture(made);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(disk() / "Keyed/Beach/Tall", &info), noErr);
    EXPECT_TRUE(info.flags & kHasCustomIcon);
    PicHandle stored = readCKTemplateThumbnail(tall, false);
    EXPECT_NE(stored, nullptr);
    KillPicture(stored);
    EXPECT_TRUE(fMessages.texts().empty());

    // A file that is no template gets no preview, and the reader says why.
    const size_t before = THeadlessAlerts::shared().shownCount();
    EXPECT_EQ(readCKTemplateThumbnail(findListed(files, "BROKEN"), true), nullptr);
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), before + 1);
    EXPECT_TRUE(readResourceFork(disk() / "Keyed/Beach/Broken").empty());
}

TEST_F(CKTemplateFolderTest, TheTemplatesFolderListingReadsPreviewsAndThumbnailsButNeverWrites) {
    writeLayout("Templates/WithThumb", kTemplateFileType, 288, 144);
    ASSERT_EQ(createThumbnail4TemplateFile(specIn("Templates", "WithThumb")), noErr);
    writeLayout("Templates/Bare", kTemplateFileType);
    writeLayout("Templates/KeyedBare", kChromaKeyTemplateFileType);
    const std::vector<tCKTemplateFile> files = listCKTemplateCategory(kUseTemplateFolderCategory, true);
    ASSERT_EQ(files.size(), 3u);

    PicHandle thumbnail = readCKTemplateThumbnail(findListed(files, "WITHTHUMB"), false);
    EXPECT_EQ(frameOf(thumbnail).right, kTemplateThumbnailSide);
    KillPicture(thumbnail);
    // What the lists ask for in this listing: never a preview made.
    EXPECT_EQ(readCKTemplateThumbnail(findListed(files, "KEYEDBARE"), false), nullptr);
    // Even when asked to make one, an ordinary template is not written to.
    EXPECT_EQ(readCKTemplateThumbnail(findListed(files, "BARE"), true), nullptr);
    EXPECT_TRUE(readResourceFork(disk() / "Templates/Bare").empty());
    EXPECT_TRUE(readResourceFork(disk() / "Templates/KeyedBare").empty());
}

} // namespace
