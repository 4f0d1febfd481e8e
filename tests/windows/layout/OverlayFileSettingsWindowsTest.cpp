// The settings windows of the overlay file and the group photo objects, and the check that a
// chosen graphic lies in a category folder of the graphics folder.

#include "windows/layout/OverlayFileSettingsWindows.h"

#include "layout/files/TemplateFile.h"
#include "layout/graphics/GraphicsFolder.h"
#include "windows/layout/LayoutView.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/layout/OverlayFixture.h"
#include "windows/layout/TemplateView.h"
#include "windows/layout/ToolPalette.h"
#include "windows/framework/DataDrag.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Menus.h"

#include <QDeadlineTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace {

using vorn::test::CWindowKit;

// The graphics folder of OverlayCategoriesTest and a template designer on a letter page.
class OverlaySettingsTest : public OverlayCategoriesTest {
protected:
    void SetUp() override {
        OverlayCategoriesTest::SetUp();
        // The headless dialogs are shared by the whole test program; answers left in the queue or
        // requests logged by another test would otherwise upset the counts here.
        THeadlessFileDialogs::shared().reset();
        fKit = std::make_unique<CWindowKit>(kTemplateDesignerViewID);
        fView = &fKit->viewAs<TTemplateView>(kLayoutViewID);
        tTemplateLayout layout;
        // A letter page in points, 8.5 by 72 and 11 by 72.
        layout.pageWidth = 612;
        layout.pageHeight = 792;
        layout.inchWidth = 8.5f;
        layout.inchHeight = 11.0f;
        fView->SetLayout(std::move(layout));
        vorn::test::processEvents();
    }
    void TearDown() override {
        // The designer goes first, while the folders set up by the base fixture are still there.
        // fView points into this kit and must not be used afterwards.
        fKit.reset();
        THeadlessFileDialogs::shared().reset();
        OverlayCategoriesTest::TearDown();
    }
    std::filesystem::path graphics() const { return disk() / kOverlayGraphics; }
    // Null when no settings window is open, or when the open one is not a TSettingsWindow, so
    // callers test it before use.
    TSettingsWindow* settings() const { return dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow()); }
    // Opens the object's window as a click on it does.
    std::unique_ptr<CWindowKit> openFor(TLayoutObject* object) {
        // The click lands on whatever lies in front at that spot, so the object's middle must not
        // be covered by another object.
        const QPoint middle = fView->ViewRect(object->Bounds()).center();
        fKit->press(kLayoutViewID, middle);
        fKit->release(kLayoutViewID, middle);
        run();
        // The kit wraps the window the designer has already opened. The result is null when the
        // click opened none.
        return settings() ? std::make_unique<CWindowKit>(*settings()) : nullptr;
    }
    void run() { vorn::test::runPostedCommands(); }
    // The leading colons pick the free function; without them the name would find this member,
    // which takes no argument, and not compile.
    std::vector<std::unique_ptr<TLayoutObject>> savedAndReadObjects() { return ::savedAndReadObjects(*fView); }

    // Tests compare the number of texts before and after a step to learn whether the step showed a
    // message.
    ShownMessages fMessages;
    std::unique_ptr<CWindowKit> fKit;
    TTemplateView* fView = nullptr;
};

// Takes a snapshot by value, with the names copied into strings, so that a later edit of the
// object does not alter an earlier snapshot. One comparison then covers name, category, both
// flags, mode and the four edges.
auto overlayFields(const TFileOverlayObject& o) {
    const CLongRect_AC& b = o.Bounds();
    return std::tuple(std::string(o.fGraphicFile.name.text()), std::string(o.fCategory.text()), o.fUseCurrentCategory,
                      o.fStatic, o.fKind, b.top, b.left, b.bottom, b.right);
}

// A category is a folder directly inside the graphics folder, judged by where the file really
// lies. The cases lead around this by a like-named folder elsewhere, by links, by '..' steps and
// by a wrong depth.
TEST_F(OverlaySettingsTest, OnlyAGraphicWhoseFolderLiesInTheGraphicsFolderHasACategory) {
    addGraphic("Seasonal", "LEAF.PNG", {10, 10}, Qt::green);
    std::filesystem::create_directories(disk() / "Elsewhere" / "BORDERS");
    // Same folder name and same file name as the real category, so that a comparison of names
    // alone would wrongly accept it.
    std::filesystem::copy_file(graphics() / "BORDERS" / "BANNER.PNG", disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG");
    // The link itself lies in BORDERS but its target does not; the directory link on the next line
    // does the same for a whole folder.
    std::filesystem::create_symlink(disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG", graphics() / "BORDERS" / "LINK.PNG");
    std::filesystem::create_directory_symlink(disk() / "Elsewhere" / "BORDERS", graphics() / "LINKED");
    std::filesystem::create_directories(graphics() / "LOGOS" / "OLD");
    // One level too deep, while LOOSE.PNG on the next line is one level too high.
    std::filesystem::copy_file(graphics() / "LOGOS" / "STAR.PNG", graphics() / "LOGOS" / "OLD" / "STAR.PNG");
    std::filesystem::copy_file(graphics() / "LOGOS" / "STAR.PNG", graphics() / "LOOSE.PNG");

    const struct {
        const char* name;
        std::filesystem::path file;
        const char* category; // nullptr: refused
    } cases[] = {
        {"in a category", graphics() / "BORDERS" / "BANNER.PNG", "BORDERS"},
        {"in a category of other letter case", graphics() / "Seasonal" / "LEAF.PNG", "Seasonal"},
        {"in a folder elsewhere named like a category", disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG", nullptr},
        {"a link in a category leading out", graphics() / "BORDERS" / "LINK.PNG", nullptr},
        {"in a linked folder leading out", graphics() / "LINKED" / "BANNER.PNG", nullptr},
        {"'..' climbing out", graphics() / "BORDERS" / ".." / ".." / ".." / "Elsewhere" / "BORDERS" / "BANNER.PNG",
         nullptr},
        {"'..' staying inside", graphics() / "LOGOS" / ".." / "BORDERS" / "BANNER.PNG", "BORDERS"},
        {"in a folder inside a category", graphics() / "LOGOS" / "OLD" / "STAR.PNG", nullptr},
        {"loose in the graphics folder", graphics() / "LOOSE.PNG", nullptr},
        {"a category folder itself", graphics() / "LOGOS", nullptr},
        {"missing", graphics() / "LOGOS" / "NONE.PNG", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Str31> category = graphicCategoryOfFile(c.file);
        // Counted after the category lookup, so a message that appears is due to validateFSSpec
        // alone.
        const size_t shown = fMessages.texts().size();
        const bool valid = validateFSSpec(c.file);
        if (c.category) {
            ASSERT_TRUE(category.has_value());
            EXPECT_EQ(category->text(), c.category);
            EXPECT_TRUE(valid);
            EXPECT_EQ(fMessages.texts().size(), shown);
        } else {
            EXPECT_FALSE(category.has_value());
            EXPECT_FALSE(valid);
            // One refusal shows exactly one message, and it names the graphics folder.
            ASSERT_EQ(fMessages.texts().size(), shown + 1);
            EXPECT_NE(fMessages.texts().back().find("VORN GRAPHICS FOLDER"), std::string::npos);
        }
    }
    // The file specification form says the same.
    FSSpec inside, outside;
    // The same two files as in the table, given as volume, parent folder and name instead of a
    // path.
    ASSERT_EQ(myMakeFSSpecFromPath(graphics() / "BORDERS" / "BANNER.PNG", &inside), noErr);
    ASSERT_EQ(myMakeFSSpecFromPath(disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG", &outside), noErr);
    EXPECT_TRUE(graphicCategoryOfFile(inside).has_value());
    EXPECT_FALSE(graphicCategoryOfFile(outside).has_value());
}

// Choosing a graphic needs no Apply: the click on the button changes the object at once, as one
// undoable step. The graphic keeps its proportions and is fitted inside the current bounds with
// the top left corner fixed.
TEST_F(OverlaySettingsTest, AChosenGraphicIsAppliedAtOnceAndFitsTheObjectToItsProportions) {
    auto* overlay = static_cast<TFileOverlayObject*>(fView->AddObject(TFileOverlayObject::New(points(100, 100, 300, 300))));
    // Adding the object counts as a change, so the mark is cleared to let IsChanged report what
    // the window does.
    fView->SetChanged(false);
    auto kit = openFor(overlay);
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(settings()->GetIdentifier(), fourCC("fovl"));
    auto& window = dynamic_cast<TFileOverlaySettingsWindow&>(*settings());
    const auto before = overlayFields(*overlay);

    // Cancelled, or a graphic from outside: nothing changes.
    THeadlessFileDialogs::shared().queueCancel();
    kit->click(fourCC("slfi"));
    std::filesystem::create_directories(disk() / "Elsewhere" / "BORDERS");
    std::filesystem::copy_file(graphics() / "BORDERS" / "BANNER.PNG", disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG");
    THeadlessFileDialogs::shared().queueChoice(disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG");
    // Called directly rather than by a click, so that its result can be checked as well.
    EXPECT_FALSE(window.SelectOverlayFile());
    run();
    EXPECT_EQ(overlayFields(*overlay), before);
    EXPECT_FALSE(fView->IsChanged());
    // The cancelled dialog says nothing; the one message belongs to the graphic from outside.
    EXPECT_EQ(fMessages.texts().size(), 1u);
    const auto requests = THeadlessFileDialogs::shared().openRequests();
    ASSERT_EQ(requests.size(), 2u);
    // Both paths are made canonical because the same folder may be spelt in different ways,
    // through a link for instance.
    EXPECT_EQ(std::filesystem::canonical(requests.front().startFolder), std::filesystem::canonical(graphics()));

    // The wide banner (128 by 32) in the square: as wide as before, a quarter as high.
    THeadlessFileDialogs::shared().queueChoice(graphics() / "BORDERS" / "BANNER.PNG");
    kit->click(fourCC("slfi"));
    run();
    EXPECT_EQ(overlay->fGraphicFile.name.text(), "BANNER.PNG");
    EXPECT_EQ(overlay->fCategory.text(), "BORDERS");
    // The square is 200 by 200 and the banner four times as wide as high, so width 200 gives
    // height 50 and the bottom moves from 300 to 150.
    EXPECT_EQ(overlay->Bounds(), points(100, 100, 150, 300));
    EXPECT_EQ(kit->textOf(fourCC("file")), "BANNER.PNG");
    EXPECT_EQ(kit->textOf(fourCC("fold")), "BORDERS");
    EXPECT_TRUE(fView->IsChanged());
    kit->screenshot("overlay-file-settings-window");

    // The tall oval (40 by 80) into those bounds: as high as they are, half as wide.
    THeadlessFileDialogs::shared().queueChoice(graphics() / "BORDERS" / "OVAL.PNG");
    kit->click(fourCC("slfi"));
    run();
    // The space is now 50 high and 200 wide. Height limits the oval: 50 high gives 25 wide, so the
    // right edge is 125.
    EXPECT_EQ(overlay->Bounds(), points(100, 100, 150, 125));

    // Undoes the oval alone; the banner comes back together with the bounds it had been fitted to.
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(overlay->fGraphicFile.name.text(), "BANNER.PNG");
    EXPECT_EQ(overlay->Bounds(), points(100, 100, 150, 300));
}

// Choose Graphic… offers the pictures of the graphics folder, whatever the case of their ending,
// and never the graphics' cache files beside them; a file that is no picture, typed into the
// dialog all the same, is refused with its name and the overlay keeps its graphic.
TEST_F(OverlaySettingsTest, ChooseGraphicOffersPicturesOnlyAndRefusesAnyOtherFile) {
    // Mixed letter case in folder, name and ending, for the check of what the dialog offers.
    addGraphic("Logos", "logo Small.PNG", {20, 10}, Qt::red);
    addGraphic("Logos", "Star.Png", {20, 20}, Qt::green);
    vorn::forgetFolderListings();
    ASSERT_TRUE(createCacheFileForGraphicsFolder(Str31("BORDERS"), false));
    // Makes sure that there is a cache file to leave out, as the loop below would otherwise prove
    // nothing about them.
    ASSERT_TRUE(std::filesystem::exists(graphics() / "BORDERS" / "BANNER.PNG cache"));
    auto* overlay = static_cast<TFileOverlayObject*>(fView->AddObject(TFileOverlayObject::New(points(100, 100, 300, 300))));
    auto kit = openFor(overlay);
    ASSERT_NE(kit, nullptr);
    const auto before = overlayFields(*overlay);

    // A queued choice comes back even if the dialog's filter would hide the file, so it stands for
    // a typed name and reaches the check made after the dialog.
    THeadlessFileDialogs::shared().queueChoice(graphics() / "BORDERS" / "BANNER.PNG cache");
    kit->click(fourCC("slfi"));
    run();
    EXPECT_EQ(overlayFields(*overlay), before);
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_NE(fMessages.texts().front().find("BANNER.PNG cache"), std::string::npos) << fMessages.texts().front();

    const auto requests = THeadlessFileDialogs::shared().openRequests();
    ASSERT_EQ(requests.size(), 1u);
    size_t offered = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(graphics())) {
        // Folders and dot files are passed over; what remains should be offered exactly when it is
        // no cache file.
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with("."))
            continue;
        const bool cache = entry.path().filename().string().ends_with(" cache");
        const bool shown = fileDialogShows(requests.front(), entry.path(), false, fileTypeOf(entry.path()));
        EXPECT_EQ(shown, !cache) << entry.path().filename();
        // The bool adds 0 or 1. The total guards against a loop that met no pictures and so
        // checked nothing.
        offered += shown;
    }
    EXPECT_GE(offered, 5u) << "the pictures of every category, \"logo Small.PNG\" and \"Star.Png\" among them";
}

// The limit is 63 characters, ending included. 59 letters and ".PNG" make 63 and fit; 60 letters
// make 64 and are refused rather than cut short.
TEST_F(OverlaySettingsTest, AGraphicNameLongerThanATemplateHoldsIsRefusedAndNothingIsWritten) {
    const std::string whole = std::string(59, 'W') + ".PNG"; // 63 characters: kept whole
    const std::string longer = std::string(60, 'L') + ".PNG";
    addGraphic("LOGOS", whole, {20, 20}, Qt::green);
    addGraphic("LOGOS", longer, {20, 20}, Qt::green);
    auto* overlay =
        static_cast<TFileOverlayObject*>(fView->AddObject(TFileOverlayObject::New(points(100, 100, 300, 300))));
    auto kit = openFor(overlay);
    ASSERT_NE(kit, nullptr);
    // Gives the overlay a valid graphic first, so that the refusal has something to leave in
    // place.
    THeadlessFileDialogs::shared().queueChoice(graphics() / "BORDERS" / "BANNER.PNG");
    kit->click(fourCC("slfi"));
    run();
    fView->SetChanged(false);
    const auto before = overlayFields(*overlay);

    THeadlessFileDialogs::shared().queueChoice(graphics() / "LOGOS" / longer);
    kit->click(fourCC("slfi"));
    run();
    EXPECT_EQ(overlayFields(*overlay), before);
    EXPECT_EQ(kit->textOf(fourCC("file")), "BANNER.PNG");
    EXPECT_FALSE(fView->IsChanged());
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_NE(fMessages.texts().back().find(longer), std::string::npos) << fMessages.texts().back();
    EXPECT_NE(fMessages.texts().back().find("longer than 63 characters"), std::string::npos);

    THeadlessFileDialogs::shared().queueChoice(graphics() / "LOGOS" / whole);
    kit->click(fourCC("slfi"));
    run();
    EXPECT_EQ(overlay->fGraphicFile.name.text(), whole) << "the whole name, not a shortened form";
    // Still the one message from the refused name, so the 63 character name was taken without
    // complaint.
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

// A frame fills the page, so a press with the overlay tool takes the frame; the tool held on the
// palette and dropped on the page makes a second overlay (a logo) there, which asks for its
// graphic at once; undo takes it away again. A short press on the tool only chooses it.
TEST_F(OverlaySettingsTest, AnOverlayToolDroppedFromThePaletteOnAPageFilledByAFrameMakesASecondOverlay) {
    const CLongPoint_AC page = fView->GetRealSize();
    // Covers the whole page, from 0, 0 to the page's own size, so every point on it belongs to the
    // frame.
    fView->AddObject(TFileOverlayObject::New({0, 0, page.v, page.h}));
    fView->SetChanged(false);
    TToolPaletteWindow* palette = toolPalette();
    ASSERT_NE(palette, nullptr);
    CWindowKit tools(*palette);
    QWidget& icon = tools.widget(fourCC("fovl"));
    const QPoint onIcon = icon.rect().center();
    // Keeps events and posted commands running until the condition holds, and gives up after 20
    // seconds. The result is the condition's last state, so a timeout shows up as false.
    const auto waitFor = [](const std::function<bool()>& done) {
        QDeadlineTimer limit(std::chrono::seconds(20));
        while (!done() && !limit.hasExpired()) {
            vorn::test::processEvents();
            vorn::test::runPostedCommands();
        }
        return done();
    };

    tools.press(fourCC("fovl"), onIcon);
    tools.release(fourCC("fovl"), onIcon);
    run();
    EXPECT_EQ(dynamic_cast<TDataDragger*>(currentTracker()), nullptr) << "a click only chooses the tool";

    // Queued before the drag, because the drop asks for the graphic at once.
    THeadlessFileDialogs::shared().queueChoice(graphics() / "LOGOS" / "STAR.PNG");
    tools.press(fourCC("fovl"), onIcon);
    // The button stays down while events run; the drag starts after the tool has been held, which
    // shows as a TDataDragger becoming the current tracker.
    ASSERT_TRUE(waitFor([] { return dynamic_cast<TDataDragger*>(currentTracker()) != nullptr; }))
        << "held, the tool is dragged";
    auto* package = dynamic_cast<TLayoutObjectPackage*>(dynamic_cast<TDataDragger*>(currentTracker())->GetPackage());
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetObjectKind(), fourCC("fovl"));
    // A one-point rectangle at top 200, left 150 turns this page position into view pixels.
    const QPoint drop = fView->ViewRect(points(200, 150, 201, 151)).topLeft();
    // Comes near first and then onto the spot, so that the drag has moved over the page before the
    // release.
    fKit->moveMouse(kLayoutViewID, drop - QPoint(5, 5));
    fKit->moveMouse(kLayoutViewID, drop);
    fKit->release(kLayoutViewID, drop);
    run();

    ASSERT_EQ(fView->GetLayoutObjects().size(), 2u) << "the frame and the dropped overlay";
    // New objects go to the end of the list, which is the front of the stack, so the frame stays
    // first.
    auto* logo = dynamic_cast<TFileOverlayObject*>(fView->GetLayoutObjects().back().get());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->fGraphicFile.name.text(), "STAR.PNG");
    const QRect made = fView->ViewRect(logo->Bounds());
    // One pixel of tolerance allows for rounding between view pixels and page points.
    EXPECT_LE(std::abs(made.left() - drop.x()), 1) << "made where it was dropped";
    EXPECT_LE(std::abs(made.top() - drop.y()), 1);
    EXPECT_TRUE(fView->IsChanged());
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    // A single undo removes the overlay along with its graphic and leaves the frame.
    EXPECT_EQ(fView->GetLayoutObjects().size(), 1u);
    freeToolPalette();
}

// Drawing an overlay and choosing its graphic form one command. Without a graphic the object is
// withdrawn and no command is left behind; with one, a single undo removes the object and a single
// redo brings it back complete.
TEST_F(OverlaySettingsTest, ADrawnOverlayAsksForItsGraphicAtOnceAndGoesAgainWithoutOne) {
    const QRect drawn = fView->ViewRect(points(100, 100, 300, 300));
    // Each drawing gives the arrow back: the tool is picked for each.
    const auto draw = [&] {
        fView->SetCurrentTool(fourCC("fovl"));
        // QRect::bottomRight lies one pixel inside the true edge, so one is added both ways to
        // drag over the full 200 points.
        fKit->dragWithin(kLayoutViewID, drawn.topLeft(), drawn.bottomRight() + QPoint(1, 1));
        run();
    };
    fView->SetChanged(false);

    // Cancelled, or a graphic from outside the graphics folder: the object goes again and
    // leaves nothing to undo.
    std::filesystem::create_directories(disk() / "Elsewhere" / "BORDERS");
    std::filesystem::copy_file(graphics() / "BORDERS" / "BANNER.PNG", disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG");
    const struct {
        const char* name;
        // No value means that the dialog is cancelled.
        std::optional<std::filesystem::path> answer;
        size_t messages;
    } refused[] = {
        {"cancelled", std::nullopt, 0},
        {"from outside", disk() / "Elsewhere" / "BORDERS" / "BANNER.PNG", 1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const size_t shown = fMessages.texts().size();
        if (c.answer)
            THeadlessFileDialogs::shared().queueChoice(*c.answer);
        else
            THeadlessFileDialogs::shared().queueCancel();
        // The answer has to be in the queue by now, as the dialog opens within the drawing.
        draw();
        EXPECT_TRUE(fView->GetLayoutObjects().empty());
        EXPECT_EQ(settings(), nullptr);
        EXPECT_FALSE(fView->IsChanged());
        // Not even an undone command may remain, or Undo would offer to bring back an object that
        // was refused.
        EXPECT_EQ(gApplication->GetLastCommand(), nullptr);
        EXPECT_EQ(fMessages.texts().size(), shown + c.messages);
    }
    const auto requests = THeadlessFileDialogs::shared().openRequests();
    // One request for each refused drawing, so a refusal does not ask a second time.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::filesystem::canonical(requests.front().startFolder), std::filesystem::canonical(graphics()));

    // Chosen: the object shows it, fitted to its proportions, with its window open on it.
    THeadlessFileDialogs::shared().queueChoice(graphics() / "BORDERS" / "BANNER.PNG");
    draw();
    ASSERT_EQ(fView->GetLayoutObjects().size(), 1u);
    auto* overlay = dynamic_cast<TFileOverlayObject*>(fView->GetLayoutObjects().front().get());
    ASSERT_NE(overlay, nullptr);
    // Beyond name, category and fitted bounds, this fixes the state of a new overlay: both flags
    // off and mode 1.
    const auto chosen = std::tuple(std::string("BANNER.PNG"), std::string("BORDERS"), false, false, SInt16(1), fx(100),
                                   fx(100), fx(150), fx(300));
    EXPECT_EQ(overlayFields(*overlay), chosen);
    ASSERT_NE(settings(), nullptr);
    EXPECT_EQ(settings()->GetObject(), overlay);
    CWindowKit kit(*settings());
    EXPECT_EQ(kit.textOf(fourCC("file")), "BANNER.PNG");
    EXPECT_TRUE(fView->IsChanged());
    kit.screenshot("overlay-file-settings-window-new-object");

    // Drawing and graphic are one step.
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_TRUE(fView->GetLayoutObjects().empty());
    ASSERT_TRUE(gApplication->MenuChoice(cRedo));
    ASSERT_EQ(fView->GetLayoutObjects().size(), 1u);
    // Redo puts back the very same object, not a copy, so the pointer taken before the undo still
    // holds.
    EXPECT_EQ(fView->GetLayoutObjects().front().get(), overlay);
    EXPECT_EQ(overlayFields(*overlay), chosen);
    // Two refused drawings and the accepted one make three; redo reuses the chosen graphic.
    EXPECT_EQ(THeadlessFileDialogs::shared().openRequests().size(), 3u) << "redo asks nothing";
}

// Each case goes through the window's controls and Apply, then compares the live object and also a
// copy read back from a saved layout. The last case returns to mode 1 with both flags off, which
// shows that settings are cleared as well as set.
TEST_F(OverlaySettingsTest, ApplyWritesTheFlagsAndModeThatSaveAndReadBackAndKeepsTheBoundsOfTheSameGraphic) {
    auto* overlay = static_cast<TFileOverlayObject*>(fView->AddObject(TFileOverlayObject::New(points(100, 100, 300, 300))));
    auto kit = openFor(overlay);
    ASSERT_NE(kit, nullptr);
    THeadlessFileDialogs::shared().queueChoice(graphics() / "LOGOS" / "STAR.PNG");
    kit->click(fourCC("slfi"));
    run();
    // The operator stretches it by hand; flags alone must not refit it.
    overlay->SetBounds(points(100, 100, 200, 400));
    const struct {
        const char* name;
        bool followsCurrent, isStatic;
        const char* mode;
        SInt16 kind;
    } cases[] = {
        {"follows the current category", true, false, "mod2", 2},
        {"static", false, true, "mod3", 3},
        {"its own category", false, false, "mod1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to the opposite first, so that the click on the next line flips the box to the
        // wanted state and runs through the window's own handling of a click.
        kit->viewAs<TCheckBox>(fourCC("usec")).SetOn(!c.followsCurrent);
        kit->click(fourCC("usec"));
        kit->viewAs<TCheckBox>(fourCC("stat")).SetOn(c.isStatic);
        kit->viewAs<TRadio>(fourCCFromString(c.mode)).Press();
        kit->click(fourCC("appl"));
        run();
        const auto expected = std::tuple(std::string("STAR.PNG"), std::string("LOGOS"), c.followsCurrent, c.isStatic,
                                         c.kind, fx(100), fx(100), fx(200), fx(400));
        EXPECT_EQ(overlayFields(*overlay), expected);
        // Points into the objects vector, which owns what was read and so must live as long as
        // this pointer is used. The loop keeps the first file overlay it meets.
        const TFileOverlayObject* read = nullptr;
        const auto objects = savedAndReadObjects();
        for (const auto& object : objects)
            if (const auto* found = dynamic_cast<const TFileOverlayObject*>(object.get()); found && !read)
                read = found;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(overlayFields(*read), expected);
    }
}

// The prefix matches in any letter case, and the number counts when it ends the name or is
// followed by a space: "group photo 7 copy" gives 7 but "Group Photo 3b" does not give 3. A
// missing number, a zero, another prefix or an empty name falls back to item 1.
TEST_F(OverlaySettingsTest, AGroupPhotoNameShowsItsNumber) {
    const struct {
        const char* name;
        short item;
    } cases[] = {
        {"Group Photo 12", 12}, {"GROUP PHOTO 7", 7},   {"group photo 7 copy", 7}, {"Group Photo 3b", 1},
        {"Group Photo ", 1},    {"Group Photo 0", 1},   {"Class Picture 4", 1},    {"", 1},
        {"Group Photo 99", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groupPhotoItemOfName(c.name), c.item) << '"' << c.name << '"';
}

// Unlike a chosen overlay graphic, the number picked in the popup takes effect on Apply. The slot
// then holds the group photo folder's id and the name built from the number.
TEST_F(OverlaySettingsTest, AGroupPhotoAppliesTheNumberedFileOfTheGroupPhotoFolder) {
    // The test puts no picture into this folder; the folder's id and the number are enough to fill
    // the slot.
    const SInt32 groupFolder = makeFolder(std::string(kOverlayGraphics) + "/" + kGroupPhotoCategory);
    auto* photo = static_cast<TGroupPhotoObject*>(fView->AddObject(TGroupPhotoObject::New(points(100, 100, 300, 300))));
    // Filled in directly with number 12, so that the window has to take its popup item from the
    // name.
    photo->fPictureFile = FSSpec{gOverlayFilesFSSpec.vRefNum, groupFolder, Str63("Group Photo 12")};
    fView->SetChanged(false);
    auto kit = openFor(photo);
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(settings()->GetIdentifier(), fourCC("grou"));
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("numb")).GetChosenItem(), 12);
    EXPECT_FALSE(fView->IsChanged()) << "opening the window writes nothing";

    kit->choose(fourCC("numb"), 3);
    EXPECT_EQ(photo->fPictureFile.name.text(), "Group Photo 12") << "nothing before Apply";
    kit->click(fourCC("appl"));
    run();
    EXPECT_EQ(photo->fPictureFile.name.text(), "Group Photo 3");
    // Apply writes the whole reference, name and folder, and the category along with them.
    EXPECT_EQ(photo->fPictureFile.parID, groupFolder);
    EXPECT_EQ(photo->fCategory.text(), kGroupPhotoCategory);
    EXPECT_EQ(kit->textOf(fourCC("file")), "Group Photo 3");
    EXPECT_EQ(kit->textOf(fourCC("fold")), kGroupPhotoCategory);
    // The slot's name has to survive saving and reading, not just stay in the live object.
    const auto objects = savedAndReadObjects();
    const auto* read = dynamic_cast<const TGroupPhotoObject*>(objects.back().get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->fPictureFile.name.text(), "Group Photo 3");
    kit->screenshot("group-photo-settings-window");

    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(photo->fPictureFile.name.text(), "Group Photo 12");

    // Without the group photo folder the slot names no folder.
    std::filesystem::remove_all(graphics() / kGroupPhotoCategory);
    // The folder was removed straight from the disk, so listings read before that could still
    // contain it.
    vorn::forgetFolderListings();
    kit->click(fourCC("appl"));
    run();
    EXPECT_EQ(photo->fPictureFile.name.text(), "Group Photo 12");
    // Apply still goes through and keeps the name, but the folder id becomes -1.
    EXPECT_EQ(photo->fPictureFile.parID, -1);
}

// The window of a group photo slot shows the file and folder the slot names as it opens, not
// only after Apply: a slot just drawn with the tool (opened at once), and one an older designer
// kept by its name alone. Opening it writes nothing.
TEST_F(OverlaySettingsTest, AGroupPhotosWindowShowsTheFileAndFolderOfTheSlotAsItOpens) {
    // Its id is compared with the drawn slot's folder at the end.
    const SInt32 groupFolder = makeFolder(std::string(kOverlayGraphics) + "/" + kGroupPhotoCategory);
    const QRect drawn = fView->ViewRect(points(100, 100, 300, 300));
    const struct {
        const char* name;
        std::function<void()> make;
        const char* file;
    } cases[] = {
        {"drawn with the tool",
         [&] {
             fView->SetCurrentTool(fourCC("grou"));
             fKit->dragWithin(kLayoutViewID, drawn.topLeft(), drawn.bottomRight() + QPoint(1, 1));
             run();
         },
         "Group Photo 1"},
        {"named alone by an older designer",
         [&] {
             // Lies below the drawn slot, from 400 down instead of 100 to 300, so that the click
             // in openFor hits this one.
             auto photo = TGroupPhotoObject::New(points(400, 100, 600, 300));
             // Sets the name and no folder; the window is still expected to show the group photo
             // folder.
             photo->fPictureFile.name.assign("Group Photo 2");
             TLayoutObject* added = fView->AddObject(std::move(photo));
             // Drawing and adding both count as changes. Cleared just before the window opens, the
             // mark checked at the end tells of the opening alone.
             fView->SetChanged(false);
             (void)openFor(added);
         },
         "Group Photo 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // The kit made by openFor is gone by now, but the window it wrapped is still open and gets
        // a new kit below.
        ASSERT_NE(settings(), nullptr);
        ASSERT_EQ(settings()->GetIdentifier(), fourCC("grou"));
        CWindowKit kit(*settings());
        EXPECT_EQ(kit.textOf(fourCC("file")), c.file);
        EXPECT_EQ(kit.textOf(fourCC("fold")), kGroupPhotoCategory);
        // The popup reads the same as the file field, so a slot named Group Photo 2 shows item 2
        // and not the first one.
        EXPECT_EQ(kit.textOf(fourCC("numb")), c.file);
        const auto* photo = dynamic_cast<const TGroupPhotoObject*>(fView->GetLayoutObjects().back().get());
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->fPictureFile.name.text(), c.file) << "as the slot keeps it";
    }
    // The first object in the list is the one drawn in the first case, which the second case must
    // have left as it was.
    const auto* drawnPhoto = dynamic_cast<const TGroupPhotoObject*>(fView->GetLayoutObjects().front().get());
    ASSERT_NE(drawnPhoto, nullptr);
    EXPECT_EQ(drawnPhoto->fPictureFile.parID, groupFolder) << "a drawn slot is kept where Apply keeps it";
    EXPECT_FALSE(fView->IsChanged()) << "opening the window writes nothing";
}

} // namespace
