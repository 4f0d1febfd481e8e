/*
 * Tests the windows that choose and handle graphic categories: the category window, the question
 * asked before printing, and the window that copies graphics or builds their caches. Categories
 * are folders of graphics on the fixture's disk, and the current one is global state shared by the
 * first two windows. The fixture installs its own change hook and alert presenter in place of the
 * program's, so tests can count announcements and read messages. Expected previews and lists come
 * from the categories BORDERS and LOGOS, plus what a test adds.
 */
#include "windows/layout/GraphicCategoryWindows.h"

#include "windows/layout/OverlayFixture.h"
#include "platform/framework/Alerts.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QComboBox>

#include <algorithm>
#include <set>

namespace {

class GraphicCategoryWindowsTest : public OverlayCategoriesTest {
protected:
    // The base class is set up first, and the alert presenter is installed before a test can cause
    // a message. BORDERS is the settings' category unless a test changes it.
    void SetUp() override {
        OverlayCategoriesTest::SetUp();
        setPreferenceCategory("BORDERS");
        fInstallations.Install(gCategoryChanged, fChanged);
        fInstallations.Install(gAlertPresenter, &THeadlessAlerts::shared());
        fInstallations.Install(gMessageSettingSource, [] { return short(1); });
        THeadlessAlerts::shared().reset();
    }
    // Undoes the setup in reverse: the category window closes while the test's hooks are still
    // installed, then the program's own are restored, and the base class goes last.
    void TearDown() override {
        closeSelectCategoryWindow();
        THeadlessAlerts::shared().reset();
        fInstallations.Restore();
        OverlayCategoriesTest::TearDown();
    }
    static void setPreferenceCategory(const char* category) {
        getMySelectOverlayfolderPrefs()->defaultGraphicsCategory = Str31(category);
    }
    // What the preview slots show: each slot's name, and whether it has a picture.
    static std::vector<std::pair<std::string, bool>> slotsOf(TView& view) {
        std::vector<std::pair<std::string, bool>> shown;
        for (short n = 1; auto* picture = findSubViewAs<TOffscreenPicture>(view, fourCC("pi00") + OSType(n)); ++n)
            shown.emplace_back(findSubViewAs<TStaticText>(view, fourCC("st00") + OSType(n))->GetText(),
                               picture->GetOffscreen() != nullptr);
        return shown;
    }
    // Every file and folder on the disk but the main log, which the messages go to.
    std::set<std::filesystem::path> filesOnDisk() const {
        std::set<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(disk()))
            if (entry.path().filename().string().find("Log") == std::string::npos)
                paths.insert(entry.path());
        return paths;
    }
    // Gives the first text of each alert, in the order shown since the last reset.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            texts.push_back(alert.paramTexts[0]);
        return texts;
    }

    int fChanges = 0;
    // The hook counts through this fixture, so TearDown has to take it out before the fixture is
    // destroyed.
    tCategoryChanged fChanged = [this] { ++fChanges; };
    vorn::CInstallations fInstallations;
};

using Slots = std::vector<std::pair<std::string, bool>>;

TEST_F(GraphicCategoryWindowsTest, TheCategoryWindowOpensOnTheSettingsCategoryAndMakesEachChoiceCurrent) {
    // Starts from a category other than the settings' one, so that opening the window has
    // something to change. The count of 1 below also shows that this direct call announces
    // nothing.
    setCurrentCategory(Str31("LOGOS"));
    TWindow* window = showSelectCategoryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetIdentifier(), kSelectCategoryWindow);
    EXPECT_EQ(getCurrentCategory(), Str31("BORDERS")) << "opening sets the settings' category";
    EXPECT_EQ(fChanges, 1) << "the page is told of the category opening set";
    vorn::test::CWindowKit kit(*window);
    auto& popup = kit.viewAs<TPopup>(fourCC("fold"));
    // Popup items count from 1, the list of texts from 0.
    EXPECT_EQ(popup.GetItemTexts()[size_t(popup.GetChosenItem() - 1)], "BORDERS");
    const Slots borders{{"BANNER.PNG", true}, {"OVAL.PNG", true}, {"", false}, {"", false}, {"", false}, {"", false}};
    EXPECT_EQ(slotsOf(*window), borders) << "slots past the last graphic are empty";
    kit.screenshot("graphics-category-window");

    kit.choose(fourCC("fold"), itemOf(popup, "LOGOS"));
    EXPECT_EQ(getCurrentCategory(), Str31("LOGOS"));
    EXPECT_EQ(fChanges, 2);
    EXPECT_EQ(slotsOf(*window)[0], (std::pair<std::string, bool>{"STAR.PNG", true}));
    EXPECT_EQ(slotsOf(*window)[1], (std::pair<std::string, bool>{"", false}));
    // Chooses the same item a second time; the count has to stay at 2.
    kit.choose(fourCC("fold"), itemOf(popup, "LOGOS"));
    EXPECT_EQ(fChanges, 2) << "the category already current is not announced again";

    EXPECT_EQ(showSelectCategoryWindow(), window) << "one category window";
}

TEST_F(GraphicCategoryWindowsTest, TheQuestionBeforePrintingStartsFromTheOpenCategoryWindowOrTheSettings) {
    const struct {
        const char* name;
        const char* windowChoice; // null: no category window open
        OSType answer;
        std::string shownAtStart;
        bool printed;
        std::string current;
        const char* madeSince = nullptr; // a category made after the category window listed them
    } cases[] = {
        {"settings category, confirmed", nullptr, fourCC("ok  "), "BORDERS", true, "LOGOS"},
        {"category window's choice, confirmed", "LOGOS", fourCC("ok  "), "LOGOS", true, "LOGOS"},
        {"cancelled: the category set while it opened stays", nullptr, fourCC("canc"), "BORDERS", false, "BORDERS"},
        {"category window's choice, categories made since", "LOGOS", fourCC("ok  "), "LOGOS", true, "LOGOS", "AAA"},
    };
    for (const auto& c : cases) {
        closeSelectCategoryWindow();
        // Clears the category so that no case can pass on what the one before it left.
        setCurrentCategory(Str31());
        if (c.windowChoice) {
            TWindow* window = showSelectCategoryWindow();
            ASSERT_NE(window, nullptr);
            auto* popup = findSubViewAs<TPopup>(*window, fourCC("fold"));
            popup->Choose(itemOf(*popup, c.windowChoice));
        }
        // One new name sorts before LOGOS and the other after it, so LOGOS changes its place in a
        // sorted list whichever way that runs. The prompt therefore has to take over the window's
        // choice by name and not by item number.
        if (c.madeSince) {
            addGraphic(c.madeSince, "MOON.PNG", {50, 50}, Qt::green);
            addGraphic(std::string("ZZ") + c.madeSince, "MOON.PNG", {50, 50}, Qt::green);
        }
        std::string shown;
        std::string previewed;
        // Set up before the prompt is called, since that call returns only after a button is
        // pressed. What the prompt showed is kept in the two strings and checked afterwards.
        vorn::test::whilePosed(fourCC("prgc"), [&](TWindow& prompt) {
            auto* popup = findSubViewAs<TPopup>(prompt, fourCC("fold"));
            shown = popup->GetItemTexts()[size_t(popup->GetChosenItem() - 1)];
            previewed = slotsOf(prompt)[0].first;
            vorn::test::CWindowKit(prompt).screenshot("graphics-category-before-printing");
            // LOGOS is chosen in each case, even the cancelled one, where BORDERS has to remain
            // current and the choice be dropped.
            popup->Choose(itemOf(*popup, "LOGOS"));
            findSubViewAs<TButton>(prompt, c.answer)->Press();
        });
        EXPECT_EQ(promptForOverlayCategoryBeforePrinting(), c.printed) << c.name;
        EXPECT_EQ(shown, c.shownAtStart) << c.name;
        // The first preview tells the categories apart: STAR.PNG belongs to LOGOS, BANNER.PNG to
        // BORDERS.
        EXPECT_EQ(previewed, c.shownAtStart == "LOGOS" ? "STAR.PNG" : "BANNER.PNG") << c.name << ": previews another category";
        EXPECT_EQ(std::string(getCurrentCategory().text()), c.current) << c.name;
    }
}

TEST_F(GraphicCategoryWindowsTest, BuildingCachesSkipsNoGraphicAndTheWarnBoxFollowsTheSettings) {
    getMySelectOverlayfolderPrefs()->copyToSpoolFolderFlag = 0;
    {
        // The inner block ends the window's life, because the warn box is written to the settings
        // only then.
        vorn::test::CWindowKit kit(kCopyGraphicsWindowID);
        auto& window = dynamic_cast<TCopyToSpoolerWindow&>(kit.window());
        EXPECT_FALSE(kit.viewAs<TCheckBox>(fourCC("warn")).IsOn());
        // The first code stands for every category, the second for the chosen one alone, which is
        // BORDERS from the settings.
        EXPECT_EQ(window.CategoriesFor(fourCC("cral")), (std::vector<std::string>{"BORDERS", "LOGOS"}));
        EXPECT_EQ(window.CategoriesFor(fourCC("crca")), (std::vector<std::string>{"BORDERS"}));
        EXPECT_FALSE(kit.isShown(fourCC("arrw")));
        kit.screenshot("graphics-copy-window");
        kit.click(fourCC("cral"));
        // Each cache lies beside its graphic under the same name with a suffix, and all three
        // graphics of both categories need one.
        EXPECT_TRUE(exists("BORDERS/BANNER.PNG cache"));
        EXPECT_TRUE(exists("BORDERS/OVAL.PNG cache"));
        EXPECT_TRUE(exists("LOGOS/STAR.PNG cache"));
        EXPECT_TRUE(kit.isShown(fourCC("ok  ")));
        EXPECT_FALSE(kit.isShown(fourCC("arrw")));
        EXPECT_TRUE(messages().empty());
        kit.click(fourCC("warn"));
    }
    EXPECT_EQ(getMySelectOverlayfolderPrefs()->copyToSpoolFolderFlag, 1) << "the box is kept as the window goes";
}

// Twin categories whose folder names differ in case only are each listed by their own name and
// each browsed and copied from its own folder, in the category window and in the copy window.
TEST_F(GraphicCategoryWindowsTest, TwinCategoriesDifferingInCaseOnlyAreEachListedAndBrowsed) {
    // Gives the existing LOGOS a twin with a different graphic, so a mix-up of the two folders
    // shows in the preview.
    addGraphic("Logos", "MOON.PNG", {50, 50}, Qt::green);
    TWindow* window = showSelectCategoryWindow();
    ASSERT_NE(window, nullptr);
    vorn::test::CWindowKit kit(*window);
    auto& popup = kit.viewAs<TPopup>(fourCC("fold"));
    std::vector<std::string> items = popup.GetItemTexts();
    // The entry for no category has to stay first and is left out of the sort; the order of the
    // rest is not what this test checks.
    std::sort(items.begin() + 1, items.end());
    EXPECT_EQ(items, (std::vector<std::string>{kNoGraphicCategory, "BORDERS", "LOGOS", "Logos"}));
    // Goes to one twin, to the other and back. A comparison that ignored case would take a switch
    // for no change and keep the wrong graphic.
    const struct {
        const char* category;
        const char* graphic;
    } cases[] = {{"Logos", "MOON.PNG"}, {"LOGOS", "STAR.PNG"}, {"Logos", "MOON.PNG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        kit.choose(fourCC("fold"), itemOf(popup, c.category));
        EXPECT_EQ(std::string(getCurrentCategory().text()), c.category);
        EXPECT_EQ(slotsOf(*window)[0], (std::pair<std::string, bool>{c.graphic, true}));
        EXPECT_EQ(slotsOf(*window)[1], (std::pair<std::string, bool>{"", false}));
    }
    closeSelectCategoryWindow();

    vorn::test::CWindowKit copy(kCopyGraphicsWindowID);
    auto& copyWindow = dynamic_cast<TCopyToSpoolerWindow&>(copy.window());
    std::vector<std::string> all = copyWindow.CategoriesFor(fourCC("coal"));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"BORDERS", "LOGOS", "Logos"})) << "each twin copied once";
    copy.choose(fourCC("fold"), itemOf(copy.viewAs<TPopup>(fourCC("fold")), "Logos"));
    EXPECT_EQ(copyWindow.CategoriesFor(fourCC("coca")), std::vector<std::string>{"Logos"});
}

// A category that is gone, or a name that would leave the graphics folder, is told and handles
// nothing: no file is made anywhere.
TEST_F(GraphicCategoryWindowsTest, ACategoryThatIsNotThereIsToldAndNothingIsMade) {
    // Covers a missing folder, several ways up and out of the graphics folder, a name with a
    // leading dot and one with a control character.
    const char* const names[] = {"GONE", "..", "../APP", "BORDERS/../..", ".HIDDEN", "A\x01"};
    for (const char* name : names) {
        THeadlessAlerts::shared().reset();
        vorn::test::CWindowKit kit(kCopyGraphicsWindowID);
        auto* combo = widgetOf<QComboBox>(kit.viewAs<TPopup>(fourCC("fold")));
        // The name is put straight into the combo box, as the window would not list it by itself.
        // As items count from 1, the new count is also the number of the item just added.
        combo->addItem(QString::fromStdString(name));
        kit.viewAs<TPopup>(fourCC("fold")).SetChosenItem(short(combo->count()));
        // Taken after the window has opened, so only what the two clicks make could differ.
        const std::set<std::filesystem::path> before = filesOnDisk();
        kit.click(fourCC("crca"));
        kit.click(fourCC("coca"));
        EXPECT_EQ(filesOnDisk(), before) << name;
        // One message for the cache click and one for the copy click; the reset at the top of the
        // loop keeps the count to this name.
        ASSERT_EQ(messages().size(), 2u) << name;
        EXPECT_NE(messages()[0].find("not found"), std::string::npos) << name;
    }
}

} // namespace
