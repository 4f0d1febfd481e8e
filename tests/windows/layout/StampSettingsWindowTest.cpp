/*
 * Operates the stamp settings window through its own controls and checks what reaches the stamp on
 * the page. The fixture adds a stamp, a click on it makes the view supply the settings window, and
 * a kit around that window chooses pop-up items, sets check boxes and presses buttons by their
 * four-character identifiers. Posted commands have to be run after Apply, Revert and Close before
 * the stamp's fields are read. The tests then compare the live stamp, the copy read back from a
 * save and the state after Undo with the values expected.
 */
#include "windows/layout/StampSettingsWindow.h"

#include "layout/objects/StampObject.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/framework/Controls.h"

#include <QLabel>
#include <QWidget>

#include <regex>

#include <gtest/gtest.h>

namespace {

// A stamp beside the second slot of the fixture's page.
class StampSettingsWindowTest : public LayoutViewTest {
protected:
    // The changed flag is cleared after the stamp is added, so that a later IsChanged tells what
    // the settings window did and not what the set-up did.
    void SetUp() override {
        LayoutViewTest::SetUp();
        fStamp = static_cast<TStampObject*>(fView->AddObject(TStampObject::New(points(468, 320, 520, 540))));
        fView->SetChanged(false);
    }
    // Null when the view has no settings window or one of another class, which open turns into a
    // null kit.
    TSettingsWindow* settings() const { return dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow()); }
    // Selects the stamp by clicking its middle and wraps the window that follows. It returns null
    // instead of recording a failure, so a test has to assert the kit before using it.
    std::unique_ptr<vorn::test::CWindowKit> open() {
        clickAt(middleOf(fStamp));
        if (!settings())
            return nullptr;
        return std::make_unique<vorn::test::CWindowKit>(*settings());
    }
    void run() { vorn::test::runPostedCommands(); }
    // The stamp as a save and a read bring it back.
    std::unique_ptr<TStampObject> savedAndRead() {
        // The first stamp found is taken out of the list: release ends the list's ownership and
        // the returned pointer takes it over. The static_cast is sound because the dynamic_cast
        // has just confirmed the class.
        for (auto& object : savedAndReadObjects())
            if (dynamic_cast<TStampObject*>(object.get()))
                return std::unique_ptr<TStampObject>(static_cast<TStampObject*>(object.release()));
        return nullptr;
    }
    // Shown with its label, when it has one.
    static bool shown(vorn::test::CWindowKit& kit, OSType id) {
        // The label is looked up beside the control under the control's name with an L added. If
        // the two disagree the check fails, but the result still follows the control. isHidden
        // looks at the widget's own hidden state, so the answer does not depend on whether the
        // window is on screen.
        QWidget& widget = kit.widget(id);
        const auto* label = widget.parentWidget()->findChild<QWidget*>(widget.objectName() + "L");
        EXPECT_TRUE(!label || label->isHidden() == widget.isHidden()) << widget.objectName().toStdString();
        return !widget.isHidden();
    }

    TStampObject* fStamp = nullptr;
};

// The item members are positions in the pop-ups, counted from 1, while rotation and dateStyle are
// the values stored for them. Rotation items 1 to 4 store 0, 90, 180 and 270, and a date item
// stores one less than its position, so item 5 gives style 4. Folder and file items are stored as
// they are.
struct tStampCase {
    const char* name;
    short kind;
    short rotationItem;
    bool hideExtension, hideNumber, swap;
    short dateItem, folderItem, fileItem;
    // What the stamp holds after Apply.
    SInt16 rotation, dateStyle;
};

TEST_F(StampSettingsWindowTest, ApplyWritesTheShownFieldsAsOneUndoableCommandThatSavesAndReadsBack) {
    const tStampCase cases[] = {
        {"date in ISO style", 1, 1, false, false, false, 5, 1, 1, 0, 4},
        {"file name, hidden extension and swapped names, upside down", 3, 3, true, false, true, 1, 1, 1, 180, 0},
        {"folder name middle part, hidden number, quarter turn", 4, 2, false, true, false, 2, 3, 1, 90, 1},
        {"bare file name last part", 9, 4, false, false, false, 3, 1, 4, 270, 2},
    };
    for (const tStampCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is opened anew for every row, because the end of the loop closes it after the
        // undo.
        auto kit = open();
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(settings()->GetIdentifier(), fourCC("stmp"));
        kit->choose(fourCC("pstm"), c.kind);
        kit->choose(fourCC("rota"), c.rotationItem);
        kit->viewAs<TCheckBox>(fourCC("hiex")).SetOn(c.hideExtension);
        kit->viewAs<TCheckBox>(fourCC("hiin")).SetOn(c.hideNumber);
        kit->viewAs<TCheckBox>(fourCC("swap")).SetOn(c.swap);
        kit->choose(fourCC("dtfm"), c.dateItem);
        kit->choose(fourCC("fosc"), c.folderItem);
        kit->choose(fourCC("fnch"), c.fileItem);
        kit->click(fourCC("appl"));
        run();
        // The same checks run on the live stamp and on the one read back. The second comes out of
        // its unique_ptr as a plain pointer, so the loop deletes it at the end of the body and
        // leaves the fixture's stamp alone.
        for (const TStampObject* stamp : {static_cast<const TStampObject*>(fStamp),
                                          static_cast<const TStampObject*>(savedAndRead().release())}) {
            ASSERT_NE(stamp, nullptr);
            EXPECT_EQ(stamp->fKind, c.kind);
            EXPECT_EQ(stamp->fRotation, c.rotation);
            EXPECT_EQ(stamp->fHideExtension, c.hideExtension);
            EXPECT_EQ(stamp->fHideNumber, c.hideNumber);
            EXPECT_EQ(stamp->fSwapNames, c.swap ? 1 : 0);
            EXPECT_EQ(stamp->fDateStyle, c.dateStyle);
            EXPECT_EQ(stamp->fFolderPart, c.folderItem);
            EXPECT_EQ(stamp->fFilePart, c.fileItem);
            if (stamp != fStamp)
                delete stamp;
        }
        // One undo puts every field back.
        ASSERT_TRUE(gApplication->MenuChoice(cUndo));
        EXPECT_EQ(fStamp->fKind, 1);
        // The starting rotation is taken from a new stamp, since the fixture never sets one and
        // the expected value is whatever New gives.
        EXPECT_EQ(fStamp->fRotation, TStampObject::New(points(0, 0, 10, 10))->fRotation);
        EXPECT_FALSE(fStamp->fHideExtension || fStamp->fHideNumber || fStamp->fSwapNames);
        EXPECT_EQ(fStamp->fDateStyle, 0);
        EXPECT_EQ(fStamp->fFolderPart, 1);
        EXPECT_EQ(fStamp->fFilePart, 1);
        EXPECT_EQ(kit->viewAs<TPopup>(fourCC("pstm")).GetChosenItem(), 1) << "the window follows the undo";
        // Closing and running the posted commands lets the next row's click open a window on the
        // stamp as the undo left it.
        settings()->Close();
        run();
    }
}

TEST_F(StampSettingsWindowTest, AKindChoiceShowsItsControlsButWritesNothingUntilApply) {
    auto kit = open();
    ASSERT_NE(kit, nullptr);
    // A new stamp prints the date: its style and today's sample show, the name controls do not.
    EXPECT_TRUE(shown(*kit, fourCC("view")));
    EXPECT_FALSE(shown(*kit, fourCC("vw02")));
    EXPECT_FALSE(shown(*kit, fourCC("fosc")));
    EXPECT_FALSE(shown(*kit, fourCC("fnch")));
    kit->choose(fourCC("dtfm"), 5);
    // The sample holds the current date, so its form is checked and not its value. regex_match
    // needs the whole text to fit, so extra words around the date would fail.
    EXPECT_TRUE(std::regex_match(kit->viewAs<TStaticText>(fourCC("dtst")).GetText(),
                                 std::regex(R"(\d{4}-\d\d-\d\d)")))
        << kit->viewAs<TStaticText>(fourCC("dtst")).GetText();
    kit->screenshot("stamp-settings-window-date");

    // Going from kind 1 to 4 and then to 3 checks both directions: the date controls go away, the
    // folder control appears, and it goes again when the file name controls take its place.
    kit->choose(fourCC("pstm"), 4);
    EXPECT_FALSE(shown(*kit, fourCC("view")));
    EXPECT_TRUE(shown(*kit, fourCC("fosc")));
    kit->choose(fourCC("pstm"), 3);
    EXPECT_TRUE(shown(*kit, fourCC("vw02")));
    EXPECT_FALSE(shown(*kit, fourCC("fosc")));
    kit->screenshot("stamp-settings-window-file-name");
    // This leaves a check box changed as well as the pop-ups, so closing has pending choices of
    // both sorts to drop.
    kit->click(fourCC("hiex"));
    run();

    // Closed without Apply: the stamp and the page are as they were.
    settings()->Close();
    run();
    EXPECT_EQ(fStamp->fKind, 1);
    EXPECT_EQ(fStamp->fDateStyle, 0);
    EXPECT_FALSE(fStamp->fHideExtension);
    EXPECT_FALSE(fView->IsChanged());
}

// The style sample shows what the stamp prints in that style: a date stamp today's date in the
// date style chosen, never a file name.
TEST_F(StampSettingsWindowTest, TheStyleSampleShowsWhatTheKindChosenPrints) {
    auto kit = open();
    ASSERT_NE(kit, nullptr);
    // Reads the label afresh at every call, because the text changes with each choice made in the
    // loop.
    const auto sample = [&] { return qobject_cast<QLabel*>(&kit->widget(fourCC("smpl")))->text().toStdString(); };
    const struct {
        const char* name;
        short kind, dateItem;
        // Names are matched as patterns too, so the dot in the file name row stands for any
        // character. The time pattern allows text on both sides of the hour and minutes, such as
        // seconds.
        const char* shows; // a pattern
    } cases[] = {
        {"date, ISO style", 1, 5, R"(\d{4}-\d\d-\d\d)"},
        {"date, month day year", 1, 4, R"(\d\d-\d\d-\d{4})"},
        {"time", 2, 1, R"(.*\d:\d\d.*)"},
        {"image file name", 3, 1, "Test Image File Name 0001.txt"},
        {"folder name", 4, 1, "Test Folder Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit->choose(fourCC("pstm"), c.kind);
        kit->choose(fourCC("dtfm"), c.dateItem);
        EXPECT_TRUE(std::regex_match(sample(), std::regex(c.shows))) << sample();
    }
    // The last row left a folder name in the sample, so the date kind and ISO style are chosen
    // again for the picture.
    kit->choose(fourCC("pstm"), 1);
    kit->choose(fourCC("dtfm"), 5);
    kit->screenshot("stamp-settings-window-date-sample");
}

TEST_F(StampSettingsWindowTest, RevertBringsBackTheKindAndHideFlagsOfAttachTimeAndTheSwapFlagLastApplied) {
    // These are set before the window opens, since Revert goes back to what the window found when
    // it attached. Kind 3 and a hidden number differ from a new stamp's values, so a Revert to
    // mere defaults would fail below.
    fStamp->fKind = 3;
    fStamp->fHideNumber = true;
    auto kit = open();
    ASSERT_NE(kit, nullptr);
    kit->choose(fourCC("pstm"), 9);
    kit->viewAs<TCheckBox>(fourCC("hiex")).SetOn(true);
    kit->viewAs<TCheckBox>(fourCC("hiin")).SetOn(false);
    kit->viewAs<TCheckBox>(fourCC("swap")).SetOn(true);
    kit->choose(fourCC("fnch"), 2);
    kit->click(fourCC("appl"));
    run();
    // Revert can prove nothing unless Apply has first changed the stamp, so the test stops here if
    // it has not.
    ASSERT_EQ(fStamp->fKind, 9);
    ASSERT_EQ(fStamp->fSwapNames, 1);

    kit->click(fourCC("rvrt"));
    run();
    EXPECT_EQ(fStamp->fKind, 3);
    EXPECT_FALSE(fStamp->fHideExtension);
    EXPECT_TRUE(fStamp->fHideNumber);
    EXPECT_EQ(fStamp->fSwapNames, 1) << "swap keeps the last Apply";
    EXPECT_EQ(fStamp->fFilePart, 2) << "sections are not reverted";
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("pstm")).GetChosenItem(), 3);
    EXPECT_FALSE(kit->viewAs<TCheckBox>(fourCC("hiex")).IsOn());
    EXPECT_TRUE(kit->viewAs<TCheckBox>(fourCC("hiin")).IsOn());
    EXPECT_TRUE(kit->viewAs<TCheckBox>(fourCC("swap")).IsOn());

    // Revert is undoable too.
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    // Undoing the Revert returns to the applied state, kind 9 with the extension hidden, and not
    // to the kind 3 of attach time.
    EXPECT_EQ(fStamp->fKind, 9);
    EXPECT_TRUE(fStamp->fHideExtension);
}

} // namespace
