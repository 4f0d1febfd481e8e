#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/PrintSituation.h"
#include "layout/drawing/TextBox.h"
#include "layout/drawing/TextDrawing.h"
#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateThumbnails.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/graphics/Drawing.h"
#include "settings/PredefinedTexts.h"
#include "utilities/text/DateTimeTexts.h"

namespace {

using namespace pagecheck;

// Fixture for the tests that draw plain text objects. The measurer is installed once for the whole
// suite, so a test in it can draw without setting one up.
class TextDrawing : public testing::Test {
protected:
    static void SetUpTestSuite() { gTextMeasurer.install(platformTextMeasurer()); }
    static void TearDownTestSuite() { gTextMeasurer.install(nullptr); }

    // A text of 24 points in a box two inches wide and half an inch high from (1, 1) inch.
    static std::unique_ptr<TTextObject> boxedText(const char* words, SInt16 justification, SInt16 rotation = 0) {
        // The rectangle given to New is only a starting value, as placed sets the box right after
        // it in the order top, left, bottom, right. The box is 144 points wide and 36 high, so 24
        // point type has room for one line but not for two.
        auto text = TTextObject::New(pointsRect(0, 0, 1, 1));
        placed(*text, 72, 72, 108, 216);
        text->fText.assign(words);
        text->fStyle.size = 24;
        text->fStyle.justification = justification;
        text->fRotation = rotation;
        return text;
    }
};

TEST_F(TextDrawing, PrintedTextStaysInsideItsBox) {
    // At 300 pixels per inch the box runs from 300 to 900 across (72 and 216 points times 300 /
    // 72) and from 300 to 450 down. A page of 1000 x 600 therefore leaves white on all four sides,
    // where stray ink would show.
    auto page = whitePage(1000, 600);
    auto text = boxedText("Hello Vorn", teFlushDefault);
    ASSERT_TRUE(text->Draw4Printing(page.get(), 300, nullptr));
    const Rect box = nearestPrintRect(*text, 300);
    EXPECT_GT(inkCount(page.get(), box), 500) << "text at 100 pixels is drawn";
    const Rect whole{0, 0, 600, 1000};
    // The ink is sought over the whole page and not just in the box. Bounds sought inside the box
    // could not lie outside it, and the four checks below would then prove nothing. Rect lists
    // top, left, bottom, right, while whitePage takes the width first.
    const Rect ink = inkBounds(page.get(), whole);
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_LE(ink.bottom, box.bottom);
    writePageForReview(page.get(), "text-straight");
}

TEST_F(TextDrawing, JustificationPlacesTheLine) {
    struct tCase {
        const char* name;
        SInt16 justification;
    };
    const tCase cases[] = {{"default flushes left", teFlushDefault},
                           {"left", teFlushLeft},
                           {"centre", teCenter},
                           {"right", teFlushRight}};
    // The same short word is drawn under each justification. Two letters at 100 pixels fill only a
    // small part of the 600 pixel box, so left, centre and right positions lie much further apart
    // than the slack.
    for (const tCase& c : cases) {
        auto page = whitePage(1000, 600);
        auto text = boxedText("Hi", c.justification);
        text->Draw4Printing(page.get(), 300, nullptr);
        const Rect box = nearestPrintRect(*text, 300);
        const Rect ink = inkBounds(page.get(), box);
        // An empty rectangle has no edges worth comparing, so the test stops here if nothing was
        // drawn in the box.
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        const int slack = 20; // side bearings of the glyphs
        switch (c.justification) {
        case teCenter:
            // The midpoints are compared, so the width of the word does not matter: for this box
            // the middle is (300 + 900) / 2 = 600.
            EXPECT_NEAR((ink.left + ink.right) / 2, (box.left + box.right) / 2, slack) << c.name;
            break;
        case teFlushRight:
            EXPECT_NEAR(ink.right, box.right, slack) << c.name;
            break;
        // Both teFlushDefault and teFlushLeft come here, which holds the default to the left edge.
        default:
            EXPECT_NEAR(ink.left, box.left, slack) << c.name;
        }
    }
}

// What a preview or the designer shows of a page is what prints: text too wide for a box lower
// than two lines is made smaller to stay on one line in both, not broken and cut at the box.
TEST_F(TextDrawing, TextTooLongForItsBoxIsShrunkAlikeInPrintAndInPreview) {
    // These 36 characters have 144 points to share, 4 points each, far less than type of 24 points
    // takes. The line has to shrink to fit.
    const char* words = "A long line of words for a short box";
    auto printed = whitePage(1000, 600);
    auto text = boxedText(words, teFlushDefault);
    text->Draw4Printing(printed.get(), 300, nullptr);
    const Rect box = nearestPrintRect(*text, 300);
    const Rect printInk = inkBounds(printed.get(), box);
    ASSERT_FALSE(printInk.isEmpty());

    // Both screen views are reached through member pointers, so each one passes the same checks
    // against the one printed page.
    for (const auto& [name, draw] :
         {std::pair<const char*, void (TTextObject::*)(GWorld*, short)>{"preview", &TTextObject::Draw4PreviewAt},
          {"designer", &TTextObject::Draw4DesignerAt}}) {
        SCOPED_TRACE(name);
        auto shown = whitePage(300, 200);
        (text.get()->*draw)(shown.get(), 72);
        // At 72 pixels per inch a point is a pixel, so this box is 72 to 216 across and 72 to 108
        // down on a page of 300 x 200.
        const Rect shownBox = nearestPrintRect(*text, 72);
        const Rect shownInk = inkBounds(shown.get(), shownBox);
        ASSERT_FALSE(shownInk.isEmpty());
        // Printed sizes are brought to screen size by 72 / 300: ink 50 pixels high in print should
        // be 12 high on screen, give or take 3. Text broken into two lines on screen would stand
        // clearly higher than that.
        EXPECT_NEAR(shownInk.height(), printInk.height() * 72.0 / 300.0, 3) << "one line, as printed";
        // A point is the smallest step at 72 pixels per inch, a quarter of one at 300.
        EXPECT_NEAR(shownInk.width(), printInk.width() * 72.0 / 300.0, shownBox.width() / 10.0);
        // Equal counts for the page and for the box mean that no ink lies outside the box.
        EXPECT_EQ(inkCount(shown.get(), Rect{0, 0, 200, 300}), inkCount(shown.get(), shownBox));
    }
}

// Draws one word at each of the three turns and checks its place, its direction and its colours.
// The box is given in its final shape on the page, so a quarter turn needs a tall box and a half
// turn a wide one.
TEST_F(TextDrawing, RotatedTextIsTurnedAndKeepsOnlyTheTextColour) {
    struct tCase {
        SInt16 rotation;
        bool tall; // the text runs up or down the page
    };
    for (const tCase c : {tCase{90, true}, tCase{270, true}, tCase{180, false}}) {
        // The page is square because the tall box reaches down to pixel 750 (180 points times 300
        // / 72), which would not fit on the 600 pixel height used elsewhere.
        auto page = whitePage(1000, 1000);
        auto text = TTextObject::New(pointsRect(0, 0, 1, 1));
        if (c.tall)
            placed(*text, 36, 72, 180, 108); // half an inch wide, two high
        else
            placed(*text, 72, 72, 108, 216);
        text->fText.assign("Turned");
        text->fStyle.size = 24;
        // Style colours have 16 bits a channel, so 0xFFFF is full red. It reads back from the page
        // as 0xFF0000 in the count below.
        text->fStyle.red = 0xFFFF;
        text->fStyle.green = text->fStyle.blue = 0;
        text->fRotation = c.rotation;
        ASSERT_TRUE(text->Draw4Printing(page.get(), 300, nullptr));
        const Rect box = nearestPrintRect(*text, 300);
        const Rect ink = inkBounds(page.get(), Rect{0, 0, 1000, 1000});
        ASSERT_FALSE(ink.isEmpty()) << c.rotation;
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.bottom);
        // The longer side of the ink shows the direction of the text. A word left unturned in the
        // tall box would come out wider than high and fail here.
        EXPECT_EQ(ink.height() > ink.width(), c.tall) << c.rotation;
        // Only exact text-colour pixels are copied: nothing but red and white on the page.
        EXPECT_EQ(inkCount(page.get(), Rect{0, 0, 1000, 1000}, 0xFFFFFF) , inkCount(page.get(), box, 0xFFFFFF));
        // Counts the pixels within the ink that are neither pure red nor pure white. Smoothed
        // glyph edges would give pinks, so a single blended pixel makes the test fail.
        long other = 0;
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) {
                const tRGB v = rgbAt(page.get(), x, y);
                other += v != 0xFF0000 && v != 0xFFFFFF;
            }
        EXPECT_EQ(other, 0) << c.rotation;
        if (c.rotation == 90)
            writePageForReview(page.get(), "text-rotated-90");
    }
}

// The print situation of a test: fixed answers.
class CFixedSituation : public MPrintSituation {
public:
    // The name is read from the field at each call, so a test can change fFileName between two
    // strings without installing the situation again.
    Str255 CurrentImageFileName() const override { return fFileName; }
    Str255 CurrentFolderName() const override { return fFolder; }
    Str255 PackageName() const override { return Str255("Gold"); }
    long PackageQuantity() const override { return 3; }
    long PackageItemCount() const override { return 5; }
    long TotalNumberOfSheets() const override { return 12; }
    // The return value says whether a database answered, not whether the field was found. With the
    // database open, a field other than 2 still returns true and leaves result as the caller
    // passed it.
    bool DatabaseField(const Str255&, short field, Str255& result) const override {
        if (!fDatabaseOpen)
            return false;
        if (field == 2)
            result.assign("from database");
        return true;
    }
    // The answer repeats the name and field it was asked for, so a test sees what the object
    // passed on: field 2 of "Smith, John_0003.jpg" gives "Smith, John_0003.jpg field 2".
    bool CustomerOrderField(const Str255& name, short field, Str255& result) const override {
        if (!fOrderFile)
            return false;
        result.assign(std::string(name.text()) + " field " + std::to_string(field));
        return true;
    }

    void SittingDateAndTime(Str255& date, Str255& time) const override {
        // Without a sitting date the base class fills in both values. With one, the date is passed
        // on as written, even if it is no date, and the time is fixed.
        if (fSittingDate.empty()) {
            MPrintSituation::SittingDateAndTime(date, time);
            return;
        }
        date = fSittingDate;
        time = Str255("3;07;09 PM");
    }

    Str255 fFileName{"Smith, John_0003.jpg"};
    // Underscores separate the pieces that folder stamps pick out: the stamp table below expects
    // "Class4B", the second piece, for part 3.
    Str255 fFolder{"School_Class4B_2009"};
    Str255 fSittingDate; // empty: today, as without a sitting
    // Both sources start closed, so a test opens just the ones it needs and can check which of
    // them is asked first.
    bool fDatabaseOpen = false;
    bool fOrderFile = false;
};

// Fixture for the tests of the words an object draws. It installs only the print situation, so a
// test that also draws installs a text measurer itself.
class PrintWords : public testing::Test {
protected:
    void SetUp() override { fInstallations.Install(gPrintSituation, &fSituation); }
    // The global points at a member of this fixture, so it is put back here, while that member
    // still exists.
    void TearDown() override { fInstallations.Restore(); }

    CFixedSituation fSituation;
    vorn::CInstallations fInstallations;
};

TEST_F(PrintWords, DatabaseTextTakesTheDatabaseThenTheOrderFileThenNothing) {
    auto object = TDatabaseObject::New(pointsRect(0, 0, 10, 10));
    object->fFieldNumber = 2;
    // The string starts with other words so that the checks also show it being replaced, not
    // merely filled when empty.
    Str255 text("stale");
    object->GetStringToDraw(text, false);
    EXPECT_EQ(text.text(), "Database Field 2");

    // The second argument chooses the words: false gives a label with the field number, true looks
    // up what will be printed.
    object->GetStringToDraw(text, true);
    EXPECT_EQ(text.text(), "") << "no database, no order file";
    fSituation.fOrderFile = true;
    object->GetStringToDraw(text, true);
    EXPECT_EQ(text.text(), "Smith, John_0003.jpg field 2");
    // The order file stays on, so getting the database's words here proves that the database comes
    // first.
    fSituation.fDatabaseOpen = true;
    object->GetStringToDraw(text, true);
    EXPECT_EQ(text.text(), "from database");
    object->fFieldNumber = 7; // the customer has no such field: the database still answers
    object->GetStringToDraw(text, true);
    // The order file could still answer "field 7" here. The empty result shows that it is asked
    // only when the database returns false, not when a field is unknown.
    EXPECT_EQ(text.text(), "");
}

TEST_F(PrintWords, EditableTextPrintsItsPredefinedText) {
    // Predefined texts are shared by the whole program, so the old text 4 is kept and put back at
    // the end. The checks in between are EXPECT, which lets the test run on to that line after a
    // failure.
    const Str255 saved = getPredefinedString(4);
    setPredefinedString(4, Str255("Class of 2009"));
    auto object = TEditTextObject::New(pointsRect(0, 0, 10, 10));
    object->fStringNumber = 4;
    object->fText.assign("typed on the page");
    Str255 text;
    object->GetStringToDraw(text, true);
    EXPECT_EQ(text.text(), "Class of 2009");
    object->GetStringToDraw(text, false);
    EXPECT_EQ(text.text(), "typed on the page");
    setPredefinedString(4, saved);
}

// The designer's page shows what the operator will see printed from each text: an editable text
// its own words (not its predefined text's label), a database text its field's name (not an empty
// box). A thumbnail keeps the preview's words.
TEST_F(PrintWords, TheDesignerShowsEachTextByItsContent) {
    // This fixture has no measurer of its own, and both the layout and the comparison pages are
    // drawn with text. The last line of the test takes it out again.
    gTextMeasurer.install(platformTextMeasurer());
    const Str255 saved = getPredefinedString(4);
    setPredefinedString(4, Str255("Class of 2009"));
    tTemplateLayout layout;
    // The page is 4 x 3 inches, given both in points (288 x 216) and in inches. Drawn at 72 pixels
    // per inch it has the same size as the comparison pages below.
    layout.pageWidth = 288;
    layout.pageHeight = 216;
    layout.inchWidth = 4;
    layout.inchHeight = 3;
    auto edit = TEditTextObject::New(pointsRect(0, 0, 10, 10));
    edit->fStringNumber = 4;
    edit->fText.assign("typed on the page");
    placed(*edit, 18, 18, 54, 270);
    auto field = TDatabaseObject::New(pointsRect(0, 0, 10, 10));
    field->fFieldNumber = 2;
    field->fText.assign("");
    placed(*field, 108, 18, 144, 270);
    // Boxes and styles are copied now because the objects are moved into the layout next, which
    // leaves edit and field null.
    const Rect editBox = nearestPrintRect(*edit, 72), fieldBox = nearestPrintRect(*field, 72);
    const tTextInfo editStyle = edit->fStyle, fieldStyle = field->fStyle;
    layout.objects.push_back(std::move(edit));
    layout.objects.push_back(std::move(field));

    vorn::tOwnedOffscreen designer(drawLayoutForDesigner(layout, 72));
    ASSERT_TRUE(designer);
    // The same words drawn alone in the same boxes.
    const auto alone = [&](const char* words, const Rect& box, const tTextInfo& style) {
        auto page = whitePage(288, 216);
        // The style's size in points serves directly as the size in pixels, since the designer
        // page is drawn at 72 pixels per inch.
        drawStyledText(page.get(), words, box, style, style.size);
        return inkCount(page.get(), box);
    };
    EXPECT_EQ(inkCount(designer.get(), editBox), alone("typed on the page", editBox, editStyle));
    // "Label 4" stands for the predefined text's label. Its ink must differ, which shows that the
    // count above can tell the two wordings apart.
    EXPECT_NE(inkCount(designer.get(), editBox), alone("Label 4", editBox, editStyle));
    EXPECT_GT(inkCount(designer.get(), fieldBox), 0) << "the database text is an empty box";
    EXPECT_EQ(inkCount(designer.get(), fieldBox), alone("Database Field 2", fieldBox, fieldStyle));
    writePageForReview(designer.get(), "designer-texts");
    setPredefinedString(4, saved);
    gTextMeasurer.install(nullptr);
}

// Each stamp kind takes its words from one answer of the print situation, with counts written as
// plain digits. For file names, part 4 is the third piece between underscores without the
// extension: "A_B_C.jpg" gives "C", and "A_B.jpg" has no third piece and gives nothing. An unknown
// kind gives an empty string.
TEST_F(PrintWords, StampKindsTable) {
    struct tCase {
        const char* name;
        SInt16 kind;
        SInt16 part;
        bool hideExtension;
        const char* fileName;
        const char* expected;
    };
    const tCase cases[] = {
        {"file name with extension hidden", 3, 1, true, "IMG_0001.JPG", "IMG_0001"},
        {"folder part 3", 4, 3, false, "x.jpg", "Class4B"},
        {"package name", 5, 1, false, "x.jpg", "Gold"},
        {"package quantity", 6, 1, false, "x.jpg", "3"},
        {"package items", 7, 1, false, "x.jpg", "5"},
        {"sheets", 8, 1, false, "x.jpg", "12"},
        {"file part 4", 9, 4, false, "A_B_C.jpg", "C"},
        {"file part 4 without a second separator", 9, 4, false, "A_B.jpg", ""},
        {"unknown kind", 42, 1, false, "x.jpg", ""},
    };
    for (const tCase& c : cases) {
        auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
        stamp->fKind = c.kind;
        // Folder and file part get the same number, so one table column serves both kinds of
        // stamp.
        stamp->fFolderPart = stamp->fFilePart = c.part;
        stamp->fHideExtension = c.hideExtension;
        fSituation.fFileName.assign(c.fileName);
        EXPECT_EQ(stamp->GetStringToDraw4Printing().text(), c.expected) << c.name;
    }
}

// A date stamp prints its date in the style chosen in its settings: the style's sample there
// shows today's date as it prints without a sitting, and a sitting's date comes in the same style.
TEST_F(PrintWords, DateStampsPrintInTheirChosenStyle) {
    struct tCase {
        const char* name;
        SInt16 style;
        const char* sittingDate;
        const char* expected; // nullptr: today's date in the style, as the settings' sample shows it
    };
    // For the sitting's date "12-16-2026", style 4 moves the year to the front, "2026-12-16",
    // while styles 0 and 3 print it unchanged. Style 1 does not use the sitting's date at all, and
    // words that cannot be read as a date go through as they are.
    const tCase cases[] = {
        {"standard, today", 0, "", nullptr},
        {"long, today", 1, "", nullptr},
        {"abbreviated, today", 2, "", nullptr},
        {"month day year, today", 3, "", nullptr},
        {"year month day, today", 4, "", nullptr},
        {"standard, the sitting's date", 0, "12-16-2026", "12-16-2026"},
        {"year month day, the sitting's date", 4, "12-16-2026", "2026-12-16"},
        {"month day year, the sitting's date", 3, "03-07-2026", "03-07-2026"},
        {"long is today's date even in a sitting", 1, "03-07-2001", nullptr},
        {"a date that is no date stays", 4, "Monday", "Monday"},
    };
    for (const tCase& c : cases) {
        auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
        stamp->fKind = 1;
        stamp->fDateStyle = c.style;
        fSituation.fSittingDate.assign(c.sittingDate);
        // Today's text is asked for at run time, so the table holds no date that would grow old.
        // The std::string keeps its own copy, because the value returned by getCurrentDateString
        // lasts only to the end of this statement.
        const std::string expected(c.expected ? std::string_view(c.expected) : getCurrentDateString(c.style).text());
        // A stamp's date holds at most 31 characters, so a longer expected text is cut the same
        // way; a shorter one is left whole by substr.
        EXPECT_EQ(stamp->GetStringToDraw4Printing().text(), expected.substr(0, 31)) << c.name;
    }
}

TEST_F(PrintWords, DateStampsAreCutTo31Characters) {
    auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
    stamp->fKind = 1;
    EXPECT_LE(stamp->GetStringToDraw4Printing().length(), 31u);
    // An empty string would also satisfy the limit above, so the stamp must give some text as
    // well.
    EXPECT_FALSE(stamp->GetStringToDraw4Printing().empty());
}

TEST_F(PrintWords, StampIsPrintedInItsBox) {
    vorn::CInstallations installations;
    installations.Install(gTextMeasurer, platformTextMeasurer());
    auto page = whitePage(1000, 600);
    auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
    placed(*stamp, 72, 72, 108, 216);
    // Kind 5 prints the package name, "Gold" from the situation, at 18 points, which is 75 pixels
    // at 300 pixels per inch.
    stamp->fKind = 5;
    stamp->fStyle.size = 18;
    ASSERT_TRUE(stamp->Draw4Printing(page.get(), 300, nullptr));
    const Rect box = nearestPrintRect(*stamp, 300);
    EXPECT_GT(inkCount(page.get(), box), 100);
    EXPECT_EQ(inkCount(page.get(), Rect{0, 0, 600, 1000}), inkCount(page.get(), box));
}

// The drag-and-drop page shows a stamp as it prints, with the file name the page gave it (not the
// designer's sample), turned or straight; a package stamp shows its sample, as the package is
// known only as it prints.
TEST_F(PrintWords, TheDropPageShowsAStampAsItPrints) {
    vorn::CInstallations installations;
    installations.Install(gTextMeasurer, platformTextMeasurer());
    struct tCase {
        const char* name;
        SInt16 kind;
        SInt16 rotation;
        const char* words; // as drawn alone in the box; nullptr: as the stamp prints
    };
    const tCase cases[] = {
        {"file name", 3, 0, "IMG_0004.jpg"},
        {"file name without extension", 9, 0, "IMG_0004"},
        {"folder", 4, 0, "School_Class4B_2009"},
        {"file name turned", 3, 90, nullptr},
        {"package name", 5, 0, "Package Name"},
        {"sheets", 8, 0, "Total Number of Sheets"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
        // The box covers 300 to 1200 across and 300 to 600 down at 300 pixels per inch, inside the
        // page of 1300 x 700.
        placed(*stamp, 72, 72, 144, 288);
        stamp->fKind = c.kind;
        stamp->fRotation = c.rotation;
        stamp->fStyle.size = 18;
        // This name differs from the situation's "Smith, John_0003.jpg", so the drawn words show
        // which of the two the drop page used.
        stamp->SetFileName(Str255("IMG_0004.jpg"));
        const Rect box = nearestPrintRect(*stamp, 300);
        auto shown = whitePage(1300, 700);
        stamp->Draw4DropPageAt(shown.get(), 300);
        auto expected = whitePage(1300, 700);
        // drawStyledText takes no rotation, so it can supply the expected page only for straight
        // stamps. The turned stamp is compared with its own print instead.
        if (c.words)
            drawStyledText(expected.get(), c.words, box, stamp->fStyle, textSizeAt(stamp->fStyle.size, 300));
        else
            ASSERT_TRUE(stamp->Draw4Printing(expected.get(), 300, nullptr));
        EXPECT_GT(inkCount(shown.get(), box), 100);
        EXPECT_EQ(inkCount(shown.get(), Rect{0, 0, 700, 1300}), inkCount(expected.get(), Rect{0, 0, 700, 1300}));
        // Only the straight file name is also compared with the designer's sample, to show that
        // the two texts differ in ink and that the match above means something.
        if (c.kind == 3 && c.rotation == 0) {
            auto sample = whitePage(1300, 700);
            drawStyledText(sample.get(), "Test Image File Name 0001.txt", box, stamp->fStyle,
                           textSizeAt(stamp->fStyle.size, 300));
            EXPECT_NE(inkCount(shown.get(), box), inkCount(sample.get(), box)) << "not the designer's sample";
        }
    }
}

TEST(TextBox, LinesBreakAtBlanksAndReturns) {
    vorn::CInstallations installations;
    // With 6 pixels a character, 48 pixels hold 8 characters. "one two" takes 42 and fits, but
    // adding "three" would take 78, so the line breaks at the blank before it. The return then
    // ends the line after "three".
    installations.Install(gTextMeasurer, nullptr); // fixed metrics: 12 points, 6 pixels a character
    TextSize(12);
    const std::vector<std::string> expected{"one two", "three", "four"};
    EXPECT_EQ(breakTextIntoLines("one two three\rfour", 48), expected);
    // A word wider than the box is cut at characters.
    EXPECT_EQ(breakTextIntoLines("abcdefghij", 30), (std::vector<std::string>{"abcde", "fghij"}));
    // The text size is shared drawing state, so 12 is not left set for the tests that follow.
    TextSize(0);
}

} // namespace
