/*
 * Exercises the settings windows of the four text kinds, fixed text, editable text, database text
 * and stamp, by working their controls and comparing the object's fields before and after.
 * fieldsOf reduces an object of any of these kinds to one comparable record, which serves for the
 * live object, for the one read back from a save and for the state after Undo. Editable texts also
 * draw on predefined strings that live outside the page, so the fixture copies them at the start
 * and the tests check them along with the object. The colour picker is replaced for the length of
 * a test, and posted commands are run after each click that opens, applies, reverts or closes.
 */
#include "windows/layout/TextSettingsWindow.h"

#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/framework/ColorPicker.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/graphics/Drawing.h"
#include "settings/PredefinedTexts.h"
#include "settings/PredefinedTextsSheet.h"
#include "windows/preferences/canvas/FontStyleView.h"

#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

using vorn::test::CWindowKit;

// Takes the colour picker's place and answers at once, as if red had been chosen and confirmed, so
// a click on the colour button waits for nobody. The rows that use it expect 65535, 0, 0.
bool pickRed(std::string_view, RGBColor& color) {
    color = RGBColor{65535, 0, 0};
    return true;
}

// Looks the number up by family name, so the expected font in the table does not depend on a
// number written into the test.
SInt16 fontNumber(const char* name) {
    SInt16 number = 0;
    GetFNum(Str255(name), &number);
    return number;
}

// The fields every text window edits, and those of each kind, as one comparable record.
struct tTextFields {
    std::string text;
    tTextInfo style;
    SInt16 rotation;
    // Kinds without these members keep the zeros, so two records of such a kind still compare
    // equal.
    SInt16 stringNumber = 0, loadFlag = 0, fieldNumber = 0;

    // The style is compared through a tuple of seven named members. A member of tTextInfo that is
    // not listed here does not take part, so one that should be checked has to be added here and
    // in PrintTo.
    bool operator==(const tTextFields& o) const {
        const auto styleOf = [](const tTextInfo& s) {
            return std::tuple(s.red, s.green, s.blue, s.size, s.font, s.face, s.justification);
        };
        return text == o.text && styleOf(style) == styleOf(o.style) && rotation == o.rotation &&
               stringNumber == o.stringNumber && loadFlag == o.loadFlag && fieldNumber == o.fieldNumber;
    }
};

// GoogleTest finds this function through the argument's namespace, so it has to stay in the same
// namespace as tTextFields. Without it a failed comparison would not show the values by name.
void PrintTo(const tTextFields& f, std::ostream* os) {
    *os << "\"" << f.text << "\" colour " << f.style.red << "," << f.style.green << "," << f.style.blue << " size "
        << f.style.size << " font " << f.style.font << " face " << f.style.face << " just " << f.style.justification
        << " rotation " << f.rotation << " string " << f.stringNumber << " load " << f.loadFlag << " field "
        << f.fieldNumber;
}

// The cast to a reference throws if the object is not a text object, so this must be called with
// one of the text kinds, the stamp included. The pointer casts that follow yield null for other
// kinds, and the members they guard stay 0.
tTextFields fieldsOf(const TLayoutObject& object) {
    const auto& text = dynamic_cast<const TBaseTextObject&>(object);
    tTextFields fields{text.fText.toUtf8(), text.fStyle, text.fRotation};
    if (const auto* edit = dynamic_cast<const TEditTextObject*>(&object)) {
        fields.stringNumber = edit->fStringNumber;
        fields.loadFlag = edit->fLoadFlag;
    }
    if (const auto* database = dynamic_cast<const TDatabaseObject*>(&object))
        fields.fieldNumber = database->fFieldNumber;
    return fields;
}

// The fixture's page with an editable text, a database text and a stamp beside its caption.
class TextSettingsWindowsTest : public LayoutViewTest {
protected:
    void SetUp() override {
        LayoutViewTest::SetUp();
        fEditText = fView->AddObject(TEditTextObject::New(points(440, 300, 460, 540)));
        fDatabase = fView->AddObject(TDatabaseObject::New(points(620, 300, 640, 540)));
        fStamp = fView->AddObject(TStampObject::New(points(660, 300, 690, 540)));
        // As in any test that reads IsChanged, the flag is cleared once the objects are in place,
        // so adding them does not count as a change.
        fView->SetChanged(false);
        // install hands back the picker it replaces, which TearDown needs to put it back.
        fOldPicker = gColorPicker.install(&pickRed);
        // Strings are numbered from 1, and the map uses the same numbers. The copies are what the
        // tests compare with and what TearDown writes back.
        for (short n = 1; n <= kNumberOfPredefinedStrings; ++n)
            fStrings[n] = getPredefinedString(n);
    }
    // Undoes the set-up in reverse, the base class last. A string is written back only when it
    // differs from its copy in fStrings.
    void TearDown() override {
        gColorPicker.install(fOldPicker);
        for (const auto& [n, text] : fStrings)
            if (!(getPredefinedString(n) == text))
                setPredefinedString(n, text);
        LayoutViewTest::TearDown();
    }

    // Any identifier other than the first three gives the stamp, so a further kind needs its own
    // branch.
    TLayoutObject* objectOf(OSType kind) const {
        return kind == fourCC("text")   ? fCaption
               : kind == fourCC("edtx") ? fEditText
               : kind == fourCC("dtbs") ? fDatabase
                                        : fStamp;
    }
    TSettingsWindow* settings() const { return dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow()); }
    // Posted commands are run between the click and the question for the window. As null stands
    // for no window, callers assert the kit before they use it.
    std::unique_ptr<CWindowKit> openFor(TLayoutObject* object) {
        clickAt(middleOf(object));
        run();
        if (!settings())
            return nullptr;
        return std::make_unique<CWindowKit>(*settings());
    }
    void run() { vorn::test::runPostedCommands(); }
    // May be called with no window open; the posted commands are run in either case, so a closing
    // already under way is finished too.
    void close() {
        if (settings())
            settings()->Close();
        run();
    }
    // The object of that kind as a save and a read bring it back.
    tTextFields savedAndRead(OSType kind) {
        // Takes the first object with that type code, so the page should hold one object of each
        // kind tested. The fields are copied into the record, which outlives the objects read
        // back.
        for (const auto& object : savedAndReadObjects())
            if (object->GetTypeCode() == kind)
                return fieldsOf(*object);
        ADD_FAILURE() << "no object of the kind was read back";
        return {};
    }
    // Turns a family name into a pop-up position. Items count from 1 and the vector from 0, so a
    // family at index 4 is item 5. A missing family records a failure and gives 0.
    static short fontItem(CWindowKit& kit, const std::string& family) {
        const std::vector<std::string> items = kit.viewAs<TPopup>(fourCC("PUFN")).GetItemTexts();
        const auto found = std::find(items.begin(), items.end(), family);
        EXPECT_NE(found, items.end()) << family << " is offered";
        return found == items.end() ? 0 : short(found - items.begin() + 1);
    }
    // The field is emptied first, so that the typed words become its whole content and do not join
    // what was there.
    static void retype(CWindowKit& kit, OSType field, const std::string& text) {
        kit.viewAs<TEditText>(field).SetText("");
        kit.type(field, text);
    }

    TLayoutObject* fEditText = nullptr;
    TLayoutObject* fDatabase = nullptr;
    TLayoutObject* fStamp = nullptr;
    ColorPicker fOldPicker = nullptr;
    std::map<short, Str255> fStrings;
};

// One row of the Apply test: act works the controls, and expect makes the same changes to a record
// of the object before them. What expect leaves alone must stay as it was, so a row also catches a
// write to a field it never touched.
struct tApplyCase {
    const char* name;
    OSType kind;
    std::function<void(CWindowKit&)> act;
    std::function<void(tTextFields&)> expect;
};

TEST_F(TextSettingsWindowsTest, ApplyWritesTheShownFieldsOfEachKindAsOneUndoableCommandThatSavesAndReadsBack) {
    const SInt16 serif = fontNumber("Liberation Serif");
    const tApplyCase cases[] = {
        {"fixed text: words, serif bold italic centred, 24 points from the list, upside down", fourCC("text"),
         [](CWindowKit& k) {
             retype(k, fourCC("txtf"), "Class of 2026");
             k.choose(fourCC("PUFN"), fontItem(k, "Liberation Serif"));
             // The size is chosen by position: item 6 of the list is 24 points, and item 5, used
             // in the stamp row, is 18.
             k.choose(fourCC("PUSZ"), 6);
             k.click(fourCC("Bold"));
             k.click(fourCC("Ital"));
             k.click(fourCC("jcen"));
             k.choose(fourCC("rota"), 3);
         },
         [serif](tTextFields& f) {
             f.text = "Class of 2026";
             f.style.font = serif;
             f.style.size = 24;
             // The faces are bits joined in one number, so two clicks on different boxes give
             // both.
             f.style.face = bold | italic;
             // The centre button stores 1 and the right button, in the next row, stores -1.
             f.style.justification = 1;
             f.rotation = 180;
         }},
        {"fixed text: typed size, picked colour, right, quarter turn; the separator keeps the font", fourCC("text"),
         [](CWindowKit& k) {
             // This size is typed into the field beside the list, where the row above picks one by
             // position.
             retype(k, fourCC("Size"), "30");
             k.click(fourCC("clor"));
             k.click(fourCC("jrgt"));
             k.choose(fourCC("rota"), 2);
             // Item 3 is the separator and names no font. The expectation below therefore sets no
             // font, and the one from before must remain.
             k.choose(fourCC("PUFN"), 3);
         },
         [](tTextFields& f) {
             f.style.size = 30;
             f.style.red = 65535;
             f.style.green = f.style.blue = 0;
             f.style.justification = -1;
             f.rotation = 90;
         }},
        {"system font", fourCC("text"), [](CWindowKit& k) { k.choose(fourCC("PUFN"), 1); },
         [](tTextFields& f) { f.style.font = 0; }},
        {"editable text: third string, shadow, left out of the count", fourCC("edtx"),
         [](CWindowKit& k) {
             // The string is chosen before the words are typed, because choosing another string
             // replaces what the text field shows.
             k.choose(fourCC("prdf"), 3);
             retype(k, fourCC("txtf"), "Spring portraits");
             k.click(fourCC("Shad"));
             k.click(fourCC("load"));
         },
         [](tTextFields& f) {
             f.text = "Spring portraits";
             f.stringNumber = 3;
             f.style.face = shadow;
             f.loadFlag = 1;
         }},
        {"database text: field 7, underlined, 270 degrees", fourCC("dtbs"),
         [](CWindowKit& k) {
             k.choose(fourCC("prdf"), 7);
             retype(k, fourCC("txtf"), "Teacher");
             k.click(fourCC("Ulin"));
             k.choose(fourCC("rota"), 4);
         },
         [](tTextFields& f) {
             f.text = "Teacher";
             f.fieldNumber = 7;
             f.style.face = underline;
             f.rotation = 270;
         }},
        {"stamp: condensed outline 18 points", fourCC("stmp"),
         [](CWindowKit& k) {
             k.choose(fourCC("PUSZ"), 5);
             k.click(fourCC("Cond"));
             k.click(fourCC("Olin"));
         },
         [](tTextFields& f) {
             f.style.size = 18;
             f.style.face = condense | outline;
         }},
    };
    for (const tApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLayoutObject* object = objectOf(c.kind);
        // Taken before the window opens, so that anything opening it might write would show up in
        // the comparison ahead of Apply.
        const tTextFields before = fieldsOf(*object);
        auto kit = openFor(object);
        ASSERT_NE(kit, nullptr);
        ASSERT_EQ(settings()->GetIdentifier(), c.kind);
        c.act(*kit);
        EXPECT_EQ(fieldsOf(*object), before) << "nothing is written before Apply";
        kit->click(fourCC("appl"));
        run();
        // The expectation starts as a copy of the old record and is changed step by step. In the
        // database row the text, field number, face and rotation are replaced, while size, font,
        // colour and justification have to match the old values.
        tTextFields expected = before;
        // New texts hold 3 for straight; item 1 writes 0.
        if (expected.rotation == 3)
            expected.rotation = 0;
        // Runs after the straight rotation is evened out, so a row that picks a rotation has the
        // last word: the first row goes from 3 to 0 and then to 180, while the system font row
        // stays at 0.
        c.expect(expected);
        EXPECT_EQ(fieldsOf(*object), expected);
        // The save has to be made before the undo below, while the object still holds the applied
        // values.
        EXPECT_EQ(savedAndRead(c.kind), expected);
        EXPECT_TRUE(fView->IsChanged());
        if (c.kind == fourCC("edtx"))
            EXPECT_EQ(getPredefinedString(3).toUtf8(), expected.text) << "Apply stores the predefined string";

        // One undo puts every field back, and the predefined string with them.
        ASSERT_TRUE(gApplication->MenuChoice(cUndo));
        // The record from before still has the rotation the object started with, so an undo that
        // left the 0 written by Apply would fail here.
        EXPECT_EQ(fieldsOf(*object), before);
        EXPECT_TRUE(getPredefinedString(3) == fStrings[3]);
        close();
        // Cleared for the next row, whose own Apply must set the flag again.
        fView->SetChanged(false);
    }
}

TEST_F(TextSettingsWindowsTest, ClosingWithoutApplyLeavesEveryKindAndThePredefinedStringsAsTheyWere) {
    for (const OSType kind : {fourCC("text"), fourCC("edtx"), fourCC("dtbs"), fourCC("stmp")}) {
        SCOPED_TRACE(fourCCToString(kind));
        TLayoutObject* object = objectOf(kind);
        const tTextFields before = fieldsOf(*object);
        auto kit = openFor(object);
        ASSERT_NE(kit, nullptr);
        // The loop covers windows with different controls, so each is asked whether it has the
        // field before it is used.
        if (kit->has(fourCC("txtf")))
            retype(*kit, fourCC("txtf"), "never applied");
        if (kit->has(fourCC("prdf"))) {
            // Words are typed for string 5 and the choice then moves to 6, so the window holds
            // typing for a string that is no longer shown when it closes.
            kit->choose(fourCC("prdf"), 5);
            retype(*kit, fourCC("txtf"), "typed for the fifth");
            kit->choose(fourCC("prdf"), 6);
        }
        kit->click(fourCC("Bold"));
        kit->click(fourCC("clor"));
        kit->choose(fourCC("rota"), 2);
        // The kit refers to the window, so it is let go before the window is closed.
        kit.reset();
        close();
        EXPECT_EQ(fieldsOf(*object), before);
        EXPECT_FALSE(fView->IsChanged());
        // Compares every predefined string, not just the two chosen, so a write to a wrong number
        // would show as well.
        for (const auto& [n, text] : fStrings)
            EXPECT_TRUE(getPredefinedString(n) == text) << "string " << n;
    }
}

TEST_F(TextSettingsWindowsTest, PlainAndTheFacesKeepEachOtherRight) {
    auto kit = openFor(fCaption);
    ASSERT_NE(kit, nullptr);
    auto& cluster = kit->viewAs<TStyleCluster>(fourCC("Styl"));
    // Reads the box at each call, so the same name can be asked for again after every click.
    const auto on = [&](const char* id) { return kit->viewAs<TCheckBox>(fourCCFromString(id)).IsOn(); };
    EXPECT_TRUE(on("Plai"));
    kit->click(fourCC("Bold"));
    EXPECT_FALSE(on("Plai")) << "a face turns Plain off";
    kit->click(fourCC("Ital"));
    EXPECT_EQ(cluster.GetStyle(), bold | italic);
    kit->click(fourCC("Bold"));
    EXPECT_FALSE(on("Plai")) << "italic is still on";
    kit->click(fourCC("Ital"));
    EXPECT_TRUE(on("Plai")) << "the last face off turns Plain on";
    EXPECT_EQ(cluster.GetStyle(), normal);

    kit->click(fourCC("Shad"));
    kit->click(fourCC("Xten"));
    kit->click(fourCC("Plai"));
    EXPECT_TRUE(on("Plai"));
    EXPECT_FALSE(on("Shad") || on("Xten")) << "Plain turns the faces off";
    // A plain check box would turn off at this second click; here it has to come back on, because
    // otherwise neither Plain nor a face would be chosen.
    kit->click(fourCC("Plai"));
    EXPECT_TRUE(on("Plai")) << "Plain stays on while no face is";
    EXPECT_EQ(cluster.GetStyle(), normal);

    // Showing a style sets every box, so a face left on does not creep into the next one.
    cluster.SetStyle(underline);
    // If SetStyle merely added to the boxes already on, the result would be bold with underline
    // and not bold alone.
    cluster.SetStyle(bold);
    EXPECT_EQ(cluster.GetStyle(), bold);
    EXPECT_FALSE(on("Plai"));
    kit->screenshot("text-settings-window");
}

TEST_F(TextSettingsWindowsTest, RevertBringsBackTheTextAndStyleOfAttachTimeButKeepsTheRotation) {
    auto& caption = static_cast<TTextObject&>(*fCaption);
    // Written straight into the object before the window opens, which makes these the values
    // Revert has to find again. Size 13 is picked because the list does not offer it.
    caption.fText.assign("First words");
    caption.fStyle.size = 13;
    auto kit = openFor(fCaption);
    ASSERT_NE(kit, nullptr);
    // A size the list does not hold shows on item 1 with the real size typed beside it.
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("PUSZ")).GetChosenItem(), 1);
    EXPECT_EQ(kit->viewAs<TEditText>(fourCC("Size")).GetText(), "13");

    // Two rounds of Apply tell attach time apart from the state before the last Apply: Revert must
    // give the first words, and a window that remembered one step would give the second.
    for (const char* words : {"Second words", "Third words"}) {
        retype(*kit, fourCC("txtf"), words);
        kit->click(fourCC("Bold"));
        kit->choose(fourCC("PUSZ"), 3);
        kit->choose(fourCC("rota"), 2);
        kit->click(fourCC("appl"));
        run();
    }
    ASSERT_EQ(caption.fText.toUtf8(), "Third words");
    kit->click(fourCC("rvrt"));
    run();
    EXPECT_EQ(caption.fText.toUtf8(), "First words");
    EXPECT_EQ(caption.fStyle.size, 13);
    EXPECT_EQ(caption.fStyle.face, 0);
    // Rotation item 2 stored 90 in both rounds, and Revert leaves it while text and size go back.
    EXPECT_EQ(caption.fRotation, 90) << "the rotation stays as applied";
    EXPECT_EQ(kit->viewAs<TEditText>(fourCC("txtf")).GetText(), "First words");
    EXPECT_TRUE(kit->viewAs<TCheckBox>(fourCC("Plai")).IsOn());
}

TEST_F(TextSettingsWindowsTest, TheEditableTextKeepsWhatWasTypedPerStringUntilApply) {
    setPredefinedString(2, Str255("Second string"));
    setPredefinedString(4, Str255("Fourth string"));
    // The copies are brought up to date as well, since the checks below compare the stored strings
    // with them.
    fStrings[2] = getPredefinedString(2);
    fStrings[4] = getPredefinedString(4);
    auto kit = openFor(fEditText);
    ASSERT_NE(kit, nullptr);
    kit->choose(fourCC("prdf"), 2);
    EXPECT_EQ(kit->viewAs<TEditText>(fourCC("txtf")).GetText(), "Second string");
    retype(*kit, fourCC("txtf"), "Typed for two");
    // Moving to string 4 and back shows that the window keeps separate words for each string: 2
    // returns with what was typed, while the stored string 2 is still the old one.
    kit->choose(fourCC("prdf"), 4);
    EXPECT_EQ(kit->viewAs<TEditText>(fourCC("txtf")).GetText(), "Fourth string");
    kit->choose(fourCC("prdf"), 2);
    EXPECT_EQ(kit->viewAs<TEditText>(fourCC("txtf")).GetText(), "Typed for two") << "kept in the window";
    EXPECT_TRUE(getPredefinedString(2) == fStrings[2]) << "nothing stored before Apply";
    kit->screenshot("edit-text-settings-window");

    // Apply stores the chosen string only; every editable text using it prints the new words.
    kit->click(fourCC("appl"));
    run();
    EXPECT_EQ(getPredefinedString(2).toUtf8(), "Typed for two");
    // String 4 was shown in the window as well, but it was not the chosen one at Apply, so it must
    // be unchanged.
    EXPECT_TRUE(getPredefinedString(4) == fStrings[4]);
    // This object is not on the page and has only its string number set, so the words it gives
    // must come from the predefined strings.
    auto other = TEditTextObject::New(points(0, 0, 10, 10));
    other->fStringNumber = 2;
    Str255 printed;
    other->GetStringToDraw(printed, true);
    EXPECT_EQ(printed.toUtf8(), "Typed for two");

    // The window that edits every string: what it confirms shows in the text field.
    vorn::test::whilePosed(fourCC("edts"), [](TWindow& window) {
        // Handed over before the click that opens the window, because it has to act while that
        // window is posed. An ASSERT in here leaves only the lambda, and the checks after the
        // click then fail on the missing words.
        auto* field = findSubViewAs<TEditText>(window, predefinedFieldIdentifier(2));
        ASSERT_NE(field, nullptr);
        field->SetText("Edited for all");
        findSubViewAs<TButton>(window, fourCC("ok  "))->Press();
    });
    kit->click(fourCC("edit"));
    EXPECT_EQ(getPredefinedString(2).toUtf8(), "Edited for all");
    EXPECT_EQ(kit->viewAs<TEditText>(fourCC("txtf")).GetText(), "Edited for all");

    // Revert brings back the text and string number of attach time; stored strings stay.
    kit->click(fourCC("rvrt"));
    run();
    // The fixture never sets a string number, so 1 is what the new text had when the window
    // attached. The applied 2 must be gone from both the object and the pop-up.
    EXPECT_EQ(static_cast<TEditTextObject*>(fEditText)->fStringNumber, 1);
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("prdf")).GetChosenItem(), 1);
    EXPECT_EQ(getPredefinedString(2).toUtf8(), "Edited for all");
}

TEST_F(TextSettingsWindowsTest, TheDatabaseAndStampWindowsShowTheirStyle) {
    auto& database = static_cast<TDatabaseObject&>(*fDatabase);
    // The values are set in the object before its window opens, so the controls can have them only
    // from reading the object.
    database.fFieldNumber = 12;
    database.fStyle.face = bold | underline;
    database.fStyle.justification = 1;
    auto kit = openFor(fDatabase);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("prdf")).GetChosenItem(), 12);
    EXPECT_EQ(kit->viewAs<TStyleCluster>(fourCC("Styl")).GetStyle(), bold | underline);
    // The cluster answers with the identifier of the button that is on, so the stored
    // justification 1 has to appear as jcen.
    EXPECT_EQ(kit->viewAs<TCluster>(fourCC("Just")).GetChosen(), fourCC("jcen"));
    kit->screenshot("database-settings-window");
    // The kit goes before its window does, and the variable is then free for the stamp's window.
    kit.reset();
    close();

    kit = openFor(fStamp);
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->has(fourCC("frmt")));
    kit->screenshot("stamp-settings-window-style");
}

} // namespace
