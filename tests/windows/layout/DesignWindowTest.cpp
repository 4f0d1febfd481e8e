/*
 * Tests the layout designer from opening a template file to closing it, along with the dialog that
 * asks a new layout's size. The fixture writes a small template to a temporary folder, and tests
 * that need a different or damaged file overwrite it under the same name before opening. Opening
 * hides the window the designer came from and closing shows it again, while the designer itself is
 * gone only once the posted commands have run. Questions asked on closing are answered from a
 * queue, which has to be filled before Close is called.
 */
#include "windows/layout/DesignWindow.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/TextObjects.h"
#include "windows/layout/LayoutSizeWindow.h"
#include "windows/layout/LayoutView.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/streams/CBufferStream_AC.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ShownMessages.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Asks for the menu list anew on each call, so the same check serves before and after a designer
// closes.
bool inMenuBar(SInt16 menuID) {
    const auto menus = MenuBarMenus();
    return std::find(menus.begin(), menus.end(), menuID) != menus.end();
}

// A template file "Class" with one image slot, and a shown window the designer returns to.
class DesignWindowTest : public ::testing::Test {
protected:
    // The view classes are registered before a window is built from a description, and the file is
    // written before its spec is made. The spec names the file, not its contents, so tests may
    // rewrite the file and go on using it.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerLayoutViewClasses();
        THeadlessAlerts::shared().reset();
        fBytes = templateBytes(classLayout());
        writeFile(fBytes);
        ASSERT_EQ(myMakeFSSpecFromPath(fTemp / "Class", &fFile), noErr);
        fReturnTo = NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="main">
            <property name="windowTitle"><string>Main</string></property></widget></ui>)");
        fReturnTo->Show(true);
    }
    // Commands posted by closing designers run here, while the application and the return window
    // still exist; the fixture's members are destroyed only after this.
    void TearDown() override {
        vorn::test::runPostedCommands();
        THeadlessAlerts::shared().reset();
    }
    // The page of "Class", 432 by 288 points, with its one image slot.
    static tTemplateLayout classLayout() {
        tTemplateLayout layout;
        layout.pageWidth = 432;
        layout.pageHeight = 288;
        layout.untitled = false;
        layout.version = 1103;
        layout.objects.push_back(TImageObject::New({0, 0, IntToFixed(144), IntToFixed(144)}));
        return layout;
    }
    // Writes the layout to memory and copies the bytes out before the stream goes. The check is an
    // EXPECT because an ASSERT can't be used in a function that returns a value.
    static std::vector<unsigned char> templateBytes(tTemplateLayout layout) {
        CBufferStream_AC stream;
        EXPECT_EQ(writeTemplate(stream, layout), noErr);
        const auto bytes = stream.Bytes();
        return {bytes.begin(), bytes.end()};
    }
    // Truncating matters when the new bytes are fewer than the old, as no old tail may remain. The
    // stream closes on return, so the file is complete before a designer reads it.
    void writeFile(const std::vector<unsigned char>& bytes) {
        std::ofstream out(fTemp / "Class", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Members are destroyed in reverse order, so the return window goes first and the application
    // last. Keep the application declared ahead of whatever needs it.
    TApplication fApplication;
    TempDir fTemp;
    std::vector<unsigned char> fBytes;
    FSSpec fFile;
    std::unique_ptr<TWindow> fReturnTo;
};

TEST_F(DesignWindowTest, OpensTheFileOverTheWindowItCameFromAndClosesBackToIt) {
    // The menu bar is loaded before the designer opens, so that its two layout menus have a bar to
    // be added to.
    LoadMenuBar();
    TDesignWindow* designer = openLayoutFileInDesigner(fourCC("tmpl"), fFile, fReturnTo.get());
    ASSERT_NE(designer, nullptr);
    EXPECT_TRUE(designer->IsShown());
    EXPECT_FALSE(fReturnTo->IsShown());
    EXPECT_EQ(designer->GetTitle(), "Template Definition: Class [100%]");
    EXPECT_EQ(designer->GetLayoutView()->GetLayoutObjects().size(), 1u);
    EXPECT_TRUE(inMenuBar(kLayoutMenuID));
    EXPECT_TRUE(inMenuBar(kLayoutViewMenuID));
    EXPECT_EQ(openLayoutDesignerCount(), 1u);
    TWindow* palette = findWindowByIdentifier(fourCC("tpal"));
    ASSERT_NE(palette, nullptr) << "the tool palette comes with the designer";
    EXPECT_TRUE(palette->IsShown());
    // Pending events are handled first, so that the window has been laid out before it is grabbed
    // as a picture.
    vorn::test::processEvents();
    QWidget* top = widgetOf(*designer);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->grab().save(
        QString::fromStdString((vorn::test::screenshotFolder() / "layout-designer-opened.png").string())));

    designer->Close();
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), 0u) << "nothing changed: nothing to ask";
    EXPECT_TRUE(fReturnTo->IsShown());
    EXPECT_FALSE(inMenuBar(kLayoutMenuID));
    EXPECT_FALSE(inMenuBar(kLayoutViewMenuID));
    // The return window and the menus are back at once after Close, but the designer count and the
    // palette are checked only after the posted commands have run.
    vorn::test::runPostedCommands();
    EXPECT_EQ(openLayoutDesignerCount(), 0u);
    EXPECT_EQ(findWindowByIdentifier(fourCC("tpal")), nullptr) << "and goes with the last one";
    ClearMenuBar();
}

TEST_F(DesignWindowTest, ClosingWithChangesAsksAndCancelKeepsItOpen) {
    TDesignWindow* designer = openLayoutFileInDesigner(fourCC("tmpl"), fFile, fReturnTo.get());
    ASSERT_NE(designer, nullptr);
    TLayoutView& view = *designer->GetLayoutView();
    // Selecting everything and duplicating it is a real edit through the menu command, so the
    // changed flag comes from the view and isn't set by hand.
    view.SelectAll(true);
    view.DoMenuCommand(cDuplicateObject);
    ASSERT_TRUE(view.IsChanged());

    // The answer is queued first because Close asks its question before it returns.
    THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, kSaveChangesCancel);
    designer->Close();
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), 1u);
    EXPECT_TRUE(designer->IsShown());
    EXPECT_FALSE(fReturnTo->IsShown());

    // The cancelled close must leave the designer usable, so the same pointer is closed again,
    // this time dropping the changes.
    THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, kSaveChangesDontSave);
    designer->Close();
    EXPECT_TRUE(fReturnTo->IsShown());
    vorn::test::runPostedCommands();
    EXPECT_EQ(openLayoutDesignerCount(), 0u);
}

TEST_F(DesignWindowTest, AFileThatIsNoWholeTemplateOpensNothing) {
    // The first case loses its last 40 bytes but still begins like a template, so it fails partway
    // through; the second is wrong from its first bytes. Both are built before the loop starts to
    // overwrite the file.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } const cases[] = {
        {"cut in its record", std::vector<unsigned char>(fBytes.begin(), fBytes.end() - 40)},
        {"not a template", {'J', 'F', 'I', 'F', 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        writeFile(c.bytes);
        EXPECT_EQ(openLayoutFileInDesigner(fourCC("tmpl"), fFile, fReturnTo.get()), nullptr) << c.name;
        // A refused file must not leave the operator without a window: the one the designer would
        // have replaced stays shown.
        EXPECT_TRUE(fReturnTo->IsShown()) << c.name;
        EXPECT_EQ(openLayoutDesignerCount(), 0u) << c.name;
    }
}

// A file from an older designer with a node that names no file and a second attribute object
// opens without them, says so naming the file, and the save the close offers writes it repaired.
TEST_F(DesignWindowTest, AFileAgainstTheKindRulesOpensRepairedAndSavesSo) {
    tTemplateLayout layout = classLayout();
    // The empty spec makes this a node that names no file. The two attribute objects below differ
    // in size, 10 and 20 points, so that the test can tell which one was kept.
    layout.objects.push_back(TNodeViewObject::New({0, IntToFixed(200), IntToFixed(100), IntToFixed(300)}, FSSpec{}));
    layout.objects.push_back(TAttributeObject::New({0, 0, IntToFixed(10), IntToFixed(10)}));
    layout.objects.push_back(TAttributeObject::New({0, 0, IntToFixed(20), IntToFixed(20)}));
    writeFile(templateBytes(std::move(layout)));

    // Has to exist before the file is opened, since the message comes during the opening. Both
    // repairs are expected in one message.
    ShownMessages messages;
    TDesignWindow* designer = openLayoutFileInDesigner(fourCC("tmpl"), fFile, fReturnTo.get());
    ASSERT_NE(designer, nullptr);
    ASSERT_EQ(messages.texts().size(), 1u);
    const std::string told = messages.texts().front();
    EXPECT_NE(told.find("\u201CClass\u201D"), std::string::npos) << told;
    EXPECT_NE(told.find("a node without a node file and a second page-attribute object"), std::string::npos) << told;
    TLayoutView& view = *designer->GetLayoutView();
    std::vector<OSType> kinds;
    for (const auto& object : view.GetLayoutObjects())
        kinds.push_back(object->GetTypeCode());
    EXPECT_EQ(kinds, (std::vector<OSType>{fourCC("imag"), fourCC("attr")}));
    EXPECT_EQ(view.GetLayoutObjects().back()->Bounds().right, IntToFixed(10)) << "the first attribute object stays";
    EXPECT_TRUE(view.IsChanged()) << "so that closing offers the save";

    THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, kSaveChangesSave);
    designer->Close();
    tTemplateLayout read;
    // Reads the file itself and not the view, so the check proves that the save reached the disk.
    ASSERT_EQ(readTemplateFile(fFile, kTemplateFileType, read), kTemplateRead);
    kinds.clear();
    for (const auto& object : read.objects)
        kinds.push_back(object->GetTypeCode());
    EXPECT_EQ(kinds, (std::vector<OSType>{fourCC("imag"), fourCC("attr")})) << "the file is repaired";
}

// A file whose objects lie beyond its page (a page made smaller, an older designer) is checked
// as it opens: what fits is slid back onto the page, what cannot goes, and the operator is told.
TEST_F(DesignWindowTest, ObjectsBeyondThePageAreCheckedWhenTheFileOpens) {
    tTemplateLayout layout = classLayout(); // 432 by 288 points
    // This text spans 400 to 500 on a page 432 wide, so it moves 68 points left to 332 to 432 and
    // keeps its size and height on the page.
    layout.objects.push_back(TTextObject::New({IntToFixed(10), IntToFixed(400), IntToFixed(40), IntToFixed(500)}));
    // This one sticks out at the top by 20 and at the left by 30, and moves by just that much to
    // 0, 0, 30, 50.
    layout.objects.push_back(TTextObject::New({IntToFixed(-20), IntToFixed(-30), IntToFixed(10), IntToFixed(20)}));
    // From -100 to 250 is 350 points high, more than the page's 288, so no move can make it fit.
    layout.objects.push_back(TTextObject::New({IntToFixed(-100), 0, IntToFixed(250), IntToFixed(100)}));
    writeFile(templateBytes(std::move(layout)));

    ShownMessages messages;
    TDesignWindow* designer = openLayoutFileInDesigner(fourCC("tmpl"), fFile, fReturnTo.get());
    ASSERT_NE(designer, nullptr);
    TLayoutView& view = *designer->GetLayoutView();
    std::vector<CLongRect_AC> bounds;
    for (const auto& object : view.GetLayoutObjects())
        bounds.push_back(object->Bounds());
    EXPECT_EQ(bounds, (std::vector<CLongRect_AC>{
                          {0, 0, IntToFixed(144), IntToFixed(144)},
                          {IntToFixed(10), IntToFixed(332), IntToFixed(40), IntToFixed(432)},
                          {0, 0, IntToFixed(30), IntToFixed(50)},
                      }))
        << "the slot stays, the two texts come back onto the page, the text taller than the page goes";
    // Three objects were out of place but one message is expected: the deletion is told, the two
    // moves are not.
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts().front(),
              "A Node object was deleted because the boundaries did not fit within the layout!");
    EXPECT_TRUE(view.IsChanged()) << "so that closing offers the save";
    // Clears the flag so that Close has nothing to ask; no answer is queued in this test.
    view.SetChanged(false);
    designer->Close();
}

TEST_F(DesignWindowTest, TheSizeDialogShowsTheSizeInTheUnitChosen) {
    vorn::test::CWindowKit kit(kLayoutSizeViewID);
    auto& window = dynamic_cast<TLayoutSizeWindow&>(kit.window());
    // The height comes first. The width of 612 points is 8.5 inches at 72 to the inch, and 8.5
    // times 2.54 gives the 21.59 centimetres expected below.
    window.SetLayoutSize({792, 612});
    EXPECT_EQ(kit.textOf(fourCC("hsiz")), "8.5");
    kit.choose(fourCC("hpop"), 3);
    EXPECT_EQ(kit.textOf(fourCC("hsiz")), "21.59");
    // Width and height have a unit popup each, so the height can show points while the width stays
    // in centimetres.
    kit.choose(fourCC("vpop"), 1);
    EXPECT_EQ(kit.textOf(fourCC("vsiz")), "792");
    // Changing units alters only what is shown; the size handed back is still the original in
    // points.
    EXPECT_EQ(window.GetLayoutSize(), (CLongPoint_AC{792, 612}));
    kit.screenshot("layout-size-window");
}

TEST_F(DesignWindowTest, ANewLayoutAsksItsSizeFirst) {
    // Queued before the call below because that call waits in the dialog; the timer fires from the
    // dialog's own event loop and fills it in.
    QTimer::singleShot(0, [] {
        TWindow* posed = frontWindow();
        ASSERT_NE(posed, nullptr);
        // The dialog takes inches at first: 6 by 4 becomes the 432 by 288 points checked below.
        findSubViewAs<TFloatText>(*posed, fourCC("hsiz"))->SetValue(6);
        findSubViewAs<TFloatText>(*posed, fourCC("vsiz"))->SetValue(4);
        findSubViewAs<TButton>(*posed, fourCC("ok  "))->Press();
    });
    TDesignWindow* designer = newLayoutInDesigner(fourCC("ordx"), fReturnTo.get());
    ASSERT_NE(designer, nullptr);
    // The layout belongs to the designer's view, so it is read before the designer closes.
    const tTemplateLayout& layout = designer->GetLayoutView()->GetLayout();
    EXPECT_EQ(layout.pageWidth, 432);
    EXPECT_EQ(layout.pageHeight, 288);
    EXPECT_TRUE(layout.untitled);
    // Finding the text at position 0 is a test of how the title begins; the zoom in the brackets
    // is left open.
    EXPECT_EQ(designer->GetTitle().rfind("Node Definition: Untitled [", 0), 0u) << designer->GetTitle();
    designer->Close();
    EXPECT_TRUE(fReturnTo->IsShown());

    // Cancelling the size dialog makes no designer at all.
    QTimer::singleShot(0, [] { findSubViewAs<TButton>(*frontWindow(), fourCC("canc"))->Press(); });
    EXPECT_EQ(newLayoutInDesigner(fourCC("tmpl"), fReturnTo.get()), nullptr);
}

} // namespace
