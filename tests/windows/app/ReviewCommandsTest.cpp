// The review window's own commands on the sitting of three pictures: what its menu offers in each
// mode, the range and e-mail dialogs, the image adjustment button and Command-Delete.

#include "windows/app/MenuBarChoices.h"
#include "windows/app/ReviewWindowFixture.h"

#include "app/CurrentInputHandler.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/graphics/OffscreenImage.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewCommands.h"
#include "windows/review/RGBValuesUnderMouse.h"
#include "sittings/EmailAddresses.h"
#include "sittings/ImageAdjustmentDefaults.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/UploadFolderSetting.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace {

using vorn::test::whilePosed;

// Holds the one-up settings still around each test and gives the tests short ways to fill a field,
// press a button and read which images are marked. The helpers assert inside void functions, so a
// field or button that isn't found records a failure and returns from the helper alone; the
// calling test runs on.
class ReviewCommandsTest : public ReviewWindowFixture {
protected:
    // The copy is taken after the base set-up, so whatever that leaves in the one-up settings is
    // what each test starts from and what is put back.
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        fSavedOneUp = *getMyNewOneUpPrefs();
    }
    // The settings go back before the base takes its own things down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        *getMyNewOneUpPrefs() = fSavedOneUp;
        ReviewWindowFixture::TearDown();
    }

    // Replaces the whole text of the field instead of adding to it, so a test can correct an
    // earlier entry by calling this again.
    static void type(TWindow& window, OSType field, const std::string& text) {
        auto* edit = findSubViewAs<TEditText>(window, field);
        ASSERT_NE(edit, nullptr);
        edit->SetText(text);
    }
    static void press(TWindow& window, OSType button) {
        auto* found = findSubViewAs<TButton>(window, button);
        ASSERT_NE(found, nullptr);
        found->Press();
    }
    // Collects positions counted from 1 in rising order, so the result compares directly with a
    // written list: with the second and third of three images marked it is {2, 3}, and with none
    // marked it is empty.
    static std::vector<long> marked() {
        std::vector<long> positions;
        TImageFileList* list = getCurrentInputHandler()->GetFileList();
        for (long i = 1; i <= list->GetSize(); ++i)
            if (list->At(i)->IsImageMarked())
                positions.push_back(i);
        return positions;
    }

    // A full copy of the record by value, so a test may change several of its fields without
    // restoring them itself.
    tNewOneUpPrefStruct fSavedOneUp;
};

// Walks one open window through four modes, then closes it. The menu number 136 is looked up on
// the bar before and after, so the test covers the menu's coming and going as well as the state of
// its items.
TEST_F(ReviewCommandsTest, TheReviewMenuComesWithTheWindowAndFollowsItsMode) {
    TPreviewImageWindow& review = openOnTheSitting();
    const auto bar = MenuBarMenus();
    EXPECT_NE(std::find(bar.begin(), bar.end(), 136), bar.end()) << "the review menu is on the bar";
    struct tCase {
        SInt16 mode;
        bool emailForShown;
        bool fullScreen;
    };
    // Entering an e-mail for the shown image and the full-screen preview go together: both are
    // expected in the single-image and one-up modes, and neither with two images or a chroma key
    // template.
    const tCase cases[] = {{kSingleImageReviewMode, true, true},
                           {kTwoImagesReviewMode, false, false},
                           {kOneUpReviewMode, true, true},
                           {kChromaKeyTemplateReviewMode, false, false}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.mode);
        review.DoModeChange(c.mode, true);
        // The menus are set up again after every mode change, so that the checks below read the
        // state for this mode and not the one left by the round before.
        gApplication->SetupTheMenus();
        EXPECT_EQ(IsCommandEnabled(cEnterEmailForShown), c.emailForShown);
        EXPECT_EQ(IsCommandEnabled(cFullScreenPreview), c.fullScreen);
        EXPECT_TRUE(IsCommandEnabled(cMarkRange)) << "the sitting holds images";
        EXPECT_TRUE(IsCommandEnabled(cCustomRotation));
        EXPECT_FALSE(IsCommandEnabled(cEnterEmailForMarked)) << "no sitting is running";
        EXPECT_TRUE(IsCommandEnabled(cSlideShowControls)) << "in every mode";
    }
    fWindows.CloseSittingWindows();
    const auto after = MenuBarMenus();
    EXPECT_EQ(std::find(after.begin(), after.end(), 136), after.end()) << "and goes with it";
}

TEST_F(ReviewCommandsTest, MarkARangeMarksTheImagesGivenAndRefusesOnesBeyondTheSitting) {
    openOnTheSitting();
    // The answer to the dialog is handed over before the command is chosen, because the marks are
    // checked as soon as the command returns and the dialog has to be over by then. The later
    // tests keep the same order.
    whilePosed(fourCC("mrng"), [this](TWindow& dialog) {
        auto* from = findSubViewAs<TEditText>(dialog, fourCC("from"));
        auto* to = findSubViewAs<TEditText>(dialog, fourCC("toim"));
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from->GetText(), "1") << "the shown image";
        EXPECT_EQ(to->GetText(), "3") << "the last image";
        screenshot(dialog, "review-mark-range");
        // Just the start is changed; the end keeps the 3 the dialog offered, so the range runs
        // from 2 to 3 and image 1 stays unmarked.
        type(dialog, fourCC("from"), "2");
        press(dialog, kOKIdentifier);
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cMarkRange));
    EXPECT_EQ(marked(), (std::vector<long>{2, 3}));

    // The marks of the first range are cleared, since otherwise images 2 and 3 would still be
    // marked and the empty list expected below could not show the refusal.
    getCurrentInputHandler()->MarkAllImages(false, true);
    whilePosed(fourCC("mrng"), [](TWindow& dialog) {
        // The range now reaches past the three images of the sitting. It is refused as a whole and
        // not cut down to the images that exist, so not even those get a mark.
        type(dialog, fourCC("toim"), "9");
        press(dialog, kOKIdentifier);
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cMarkRange));
    EXPECT_TRUE(marked().empty()) << "image 9 is not in the sitting";
}

// The dialog is met three times: with an address that is refused, with one that is taken, and once
// more to see that address offered. Image 3 is left unmarked to show that the address goes no
// further than the marks.
TEST_F(ReviewCommandsTest, TheMarkedImagesTakeAValidAddressOnlyAndItIsOfferedAgain) {
    TPreviewImageWindow& review = openOnTheSitting();
    getCurrentInputHandler()->MarkRange(true, 1, 2, true);
    whilePosed(fourCC("emmk"), [this](TWindow& dialog) {
        screenshot(dialog, "review-email-for-marked");
        type(dialog, fourCC("eml1"), "anna@example");
        // The answer for the second posing is set from inside the first, so each posing meets its
        // own: first the address that ends at "example", then the one with ".com".
        press(dialog, kOKIdentifier);
        // Refused: the dialog comes again.
        whilePosed(fourCC("emmk"), [](TWindow& again) {
            type(again, fourCC("eml1"), "anna@example.com");
            press(again, kOKIdentifier);
        });
    });
    review.EnterEmailForMarked();
    EXPECT_NE(toldTheOperator().find("Invalid E-mail Address"), std::string::npos);
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    EXPECT_EQ(std::string(list->At(1)->GetEmail(0).text()), "anna@example.com");
    EXPECT_EQ(std::string(list->At(2)->GetEmail(0).text()), "anna@example.com");
    EXPECT_EQ(std::string(list->At(3)->GetEmail(0).text()), "") << "not marked";

    // This posing reads the field and cancels. The text it finds can come only from the earlier
    // entry, as nothing is typed here.
    whilePosed(fourCC("emmk"), [](TWindow& dialog) {
        auto* field = findSubViewAs<TEditText>(dialog, fourCC("eml1"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetText(), "anna@example.com");
        press(dialog, kCancelIdentifier);
    });
    review.EnterEmailForMarked();
}

// The adjustment button never opens its panel without an image file to work on.
TEST_F(ReviewCommandsTest, TheAdjustmentButtonWantsTheSettingAndAnImage) {
    // Three presses of the same button take the three ways out in turn: the setting is off, the
    // setting is on but two images are shown with none selected, and one image is shown with the
    // setting on.
    TPreviewImageWindow& review = openOnTheSitting();
    vorn::test::CWindowKit kit(review);
    getMyNewOneUpPrefs()->useCoreImageColorAdjust = 0;
    kit.click(fourCC("colr"));
    EXPECT_NE(toldTheOperator().find("Preference NOT Turned ON!"), std::string::npos);

    getMyNewOneUpPrefs()->useCoreImageColorAdjust = 1;
    review.DoModeChange(kTwoImagesReviewMode, true);
    kit.click(fourCC("colr"));
    EXPECT_NE(toldTheOperator().find("Please Select an Image to Edit"), std::string::npos);
    EXPECT_EQ(toldTheOperator().find("adjustment panel"), std::string::npos) << "no panel without an image";

    review.DoModeChange(kSingleImageReviewMode, true);
    // The flag is what proves the panel came up: were it never posed, the handler would not run
    // and nothing inside it could fail.
    bool opened = false;
    whilePosed(fourCC("adjp"), [&](TWindow& panel) {
        opened = true;
        if (auto* cancel = findSubViewAs<TButton>(panel, fourCC("canc")))
            cancel->Press();
    });
    kit.click(fourCC("colr"));
    EXPECT_TRUE(opened) << "the shown image opens the panel";
}

// Notes the full-screen preview showing, and closes it so that nothing waits on it.
class TPreviewShownWatch : public QObject {
public:
    // Installed on the application, the filter sees the events of its objects and picks the
    // preview out by its object name. The close is queued with a zero timer, so it runs after the
    // show event has been delivered and not in the middle of it. Returning false lets each event
    // go on to its receiver.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->objectName() == "ppvw") {
            fShown = true;
            QTimer::singleShot(0, static_cast<QWidget*>(object), &QWidget::close);
        }
        return false;
    }
    bool fShown = false;
};

// Stops the run titled "Applying Adjustments…" at its first step, as the Stop button would.
class TStopAdjusting : public MProgressSink {
public:
    // Compares the start of the title, so the ellipsis at its end doesn't matter, and lets
    // progress under other titles run on. The indicator arrives as const, hence the cast before
    // the stop is requested.
    void ProgressContinued(const TMyProgressIndicator& indicator) override {
        if (pascalToUtf8(indicator.Title().bytes).starts_with("Applying Adjustments")) {
            ++fStops;
            const_cast<TMyProgressIndicator&>(indicator).RequestStop();
        }
    }
    // Counts the requests, so a test can tell a run that was stopped from one that never reported
    // any progress.
    int fStops = 0;
};

// The picture of an image with an adjustment of its own shows adjusted, while the station adjusts
// images that way: here the red gain taken away turns the red picture dark. At full size the
// adjustment runs under the progress window, whose Stop shows nothing.
TEST_F(ReviewCommandsTest, TheShownPictureFollowsTheAdjustmentKeptWithTheImage) {
    // The record is written to A_0001.jpg before the window opens. The picture is then read three
    // ways: in the window with the setting off and on, at full size with the setting on, and at
    // full size with the run stopped.
    myCocoaImageColorAdjustInfo record;
    vorn::tImageAdjustments noRed;
    noRed[vorn::tAdjustment::red] = 0;
    setRecordValues(record, noRed);
    FSSpec first;
    ASSERT_EQ(myMakeFSSpecFromPath(fFolder / "A_0001.jpg", &first), noErr);
    getMyNewOneUpPrefs()->useCoreImageColorAdjust = 1; // records are kept only with it on
    ASSERT_EQ(saveColorAdjustToFile(first, &record), noErr);
    // Reads the red part, 0 to 255, of the pixel in the middle of the single-image view, or gives
    // -1 when there is no view or no picture. The limits used with it are wide, 40 and 200,
    // because JPEG does not keep colours exactly.
    const auto shownRed = [](TPreviewImageWindow& review) {
        auto* view =
            findSubViewAs<TOffscreenPicture>(*review.GetPreviewMainView(kSingleImageReviewMode), fourCC("cpic"));
        const QImage image = view ? offscreenToImage(view->GetOffscreen()) : QImage();
        return image.isNull() ? -1 : image.pixelColor(image.width() / 2, image.height() / 2).red();
    };
    // The window reads the settings as it opens: the switch is set once it is open, and the
    // first image shown again.
    TPreviewImageWindow& review = openOnTheSitting();
    // The setting is off in the first round and on in the second, so the same file is seen red and
    // then dark, and the difference comes from the setting and not from the file.
    for (SInt16 adjusting : {0, 1}) {
        SCOPED_TRACE(adjusting ? "adjusting" : "not adjusting");
        getMyNewOneUpPrefs()->useCoreImageColorAdjust = adjusting;
        // A step to the second image and back makes the window show the first one afresh under the
        // setting just changed. The position is asserted afterwards because the first image is the
        // one that was given the record.
        review.HandleReviewKey({kRightArrowCharacter, 124});
        review.HandleReviewKey({kLeftArrowCharacter, 123});
        ASSERT_EQ(review.GetShownPosition(), 1);
        if (adjusting)
            EXPECT_LT(shownRed(review), 40);
        else
            EXPECT_GT(shownRed(review), 200);
    }

    // Stays at -1 if the preview never poses or holds no picture. That is why the value is checked
    // to be at least 0 as well as below 40: -1 alone would pass the upper limit.
    int fullSizeRed = -1;
    whilePosed(fourCC("ppvw"), [&](TWindow& preview) {
        auto* view = findSubViewAs<TOffscreenPicture>(preview, fourCC("view"));
        const QImage image = view ? offscreenToImage(view->GetOffscreen()) : QImage();
        fullSizeRed = image.isNull() ? -1 : image.pixelColor(image.width() / 2, image.height() / 2).red();
        // The picture is read before Escape is sent, while the preview is still up.
        QTest::keyClick(widgetOf(preview), Qt::Key_Escape);
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cHighResolutionFullScreen));
    EXPECT_GE(fullSizeRed, 0);
    EXPECT_LT(fullSizeRed, 40);

    TStopAdjusting stopper;
    // The earlier sink is kept and put back below. The stopper is a local object, so the indicator
    // must not hold on to it once the test ends.
    MProgressSink* before = getTMyProgressIndicator()->SetSink(&stopper);
    TPreviewShownWatch watch;
    qApp->installEventFilter(&watch);
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cHighResolutionFullScreen));
    qApp->removeEventFilter(&watch);
    getTMyProgressIndicator()->SetSink(before);
    // At least one stop must have been asked for; without this, a preview that failed to open for
    // some other reason would look like a stopped adjustment.
    EXPECT_GE(stopper.fStops, 1);
    EXPECT_FALSE(watch.fShown) << "a stopped adjustment shows nothing";
}

// The file information palette opens on the shown image and follows the next one shown.
TEST_F(ReviewCommandsTest, FileInformationFollowsTheShownImage) {
    TPreviewImageWindow& review = openOnTheSitting();
    ASSERT_TRUE(vorn::test::chooseFromBar(review, "Review", "File Information"));
    TWindow* info = findWindowByIdentifier(fourCC("fiin"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsShown());
    // Looks the field up and reads it at each call, so the same lambda gives the name before and
    // after the step to the next image.
    auto name = [&] { return findSubViewAs<TStaticText>(*info, fourCC("flnm"))->GetText(); };
    const std::string first = name();
    EXPECT_NE(first, "No Image");
    EXPECT_NE(findSubViewAs<TStaticText>(*info, fourCC("wdth"))->GetText(), "0") << "the pixel size is known";
    review.DoMenuCommand(cFileInformation); // twice: still one palette
    review.HandleReviewKey({kRightArrowCharacter, 124});
    EXPECT_NE(name(), first);
}

TEST_F(ReviewCommandsTest, CameraControlsSayWhenThereIsNoTetheredCamera) {
    openOnTheSitting();
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cCameraControls));
    EXPECT_NE(toldTheOperator().find("tethered Nikon or Canon camera only"), std::string::npos);
}

// The middle one of three images is deleted, so there is one after it to move up: A_0003.jpg goes
// from position 3 to position 2.
TEST_F(ReviewCommandsTest, CommandDeleteTrashesTheShownImageAndTheNextTakesItsPlace) {
    TPreviewImageWindow& review = openOnTheSitting();
    review.HandleReviewKey({kRightArrowCharacter, 124});
    ASSERT_EQ(review.GetShownPosition(), 2);
    // On the Mac, Qt reports the Command key as the Control modifier and the Delete key as
    // Backspace.
    QTest::keyClick(widgetOf(review), Qt::Key_Backspace, Qt::ControlModifier);
    vorn::test::processEvents();
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 2) << toldTheOperator();
    EXPECT_FALSE(std::filesystem::exists(fFolder / "A_0002.jpg"));
    EXPECT_EQ(review.GetShownPosition(), 2);
    // The position is 2 both before and after the deletion, so it is the label that shows another
    // image has taken the place, and that the count has dropped to two.
    EXPECT_EQ(label(*review.GetPreviewMainView(kSingleImageReviewMode)), "A_0003.jpg  [W:300 H:200]   (2 of 2)");
}

TEST_F(ReviewCommandsTest, FullScreenShowsTheShownImageFittedOrAtItsOwnSizeAndEscapeCloses) {
    openOnTheSitting();
    // The setting is the same for both rounds, so the difference in size comes from the command
    // chosen.
    getMyPreviewPrefs()->zoomToFullResolution = 0;
    struct tCase {
        long command;
        bool ownSize;
    };
    for (const tCase c : {tCase{cFullScreenPreview, false}, tCase{cHighResolutionFullScreen, true}}) {
        SCOPED_TRACE(c.command);
        bool shown = false;
        whilePosed(fourCC("ppvw"), [&](TWindow& preview) {
            shown = true;
            EXPECT_EQ(preview.GetTitle(), "Preview of A_0001.jpg");
            // At its own size the picture must measure exactly 300 by 200, as the file does. The
            // fitted size depends on the screen, so there it is enough that the width is more than
            // zero.
            const Point size = shownSize(preview, fourCC("view"));
            if (c.ownSize)
                EXPECT_EQ((std::pair{size.h, size.v}), (std::pair<SInt16, SInt16>{300, 200})) << "the file's own size";
            else
                EXPECT_GT(size.h, 0);
            if (!c.ownSize)
                screenshot(preview, "review-full-screen");
            QTest::keyClick(widgetOf(preview), Qt::Key_Escape);
            // Checked inside the handler, right after the key, so it is Escape that ends the
            // posing and not the handler's return.
            EXPECT_FALSE(isPosingModally(preview)) << "Escape closes it";
        });
        EXPECT_TRUE(vorn::test::chooseMenuCommand(c.command));
        EXPECT_TRUE(shown);
    }
}

// The addresses a customer gives are kept for the upload with the image, which goes into the
// upload folder; the next entry for the image starts from them.
TEST_F(ReviewCommandsTest, EmailEntryKeepsTheAddressesWithTheImageAndCopiesItForUpload) {
    const std::filesystem::path upload = fRoot / "upload";
    std::filesystem::create_directories(upload);
    CUploadFolderSetting uploadFolder(upload);
    // Kept and put back by hand, because the copy this class makes covers the one-up settings and
    // not the upload settings.
    const SInt16 locationBefore = getMyInternetUploadPrefs()->locationNumber;
    getMyInternetUploadPrefs()->locationNumber = 7;
    TPreviewImageWindow& review = openOnTheSitting();
    // The second image is shown, so the names checked below, which all carry A_0002, tell the
    // shown image from the first of the sitting.
    review.HandleReviewKey({kRightArrowCharacter, 124});
    whilePosed(fourCC("emen"), [this](TWindow& entry) {
        screenshot(entry, "review-email-entry");
        type(entry, fourCC("name"), "Anna");
        type(entry, fourCC("last"), "Smith");
        type(entry, fourCC("emai"), "anna@example");
        // The invalid address is refused while the entry stays up, and corrected there.
        press(entry, kOKIdentifier);
        EXPECT_NE(toldTheOperator().find("Invalid E-mail Address!"), std::string::npos);
        type(entry, fourCC("emai"), "anna@example.com");
        // Moves on from Anna's entry to a second one. Just the address is typed there, and the
        // record kept for it has empty names, so the first entry's names are not carried over.
        press(entry, fourCC("next"));
        type(entry, fourCC("emai"), "bert@example.org");
        // The customer confirms the address and wants no other.
        whilePosed(fourCC("emcf"), [](TWindow& confirm) {
            whilePosed(fourCC("emmo"), [](TWindow& another) { press(another, kOKIdentifier); });
            press(confirm, kOKIdentifier);
        });
        // This press leads through two further windows, each answered by a handler set before the
        // press that brings it up: the confirmation first and then, from inside that one, the
        // question about another address.
        press(entry, kOKIdentifier);
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cEnterEmailForShown));
    TImageFileObject* image = getCurrentInputHandler()->GetImage(2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(image->GetEmail(0).text()), "anna@example.com");
    const FSSpec file = image->GetFileSpec();
    // Read back by the image's file and not from the image object, which shows that both entries
    // were kept in the order they were given.
    const std::vector<tEmailRecord> kept = keptEmailAddresses(file);
    EXPECT_EQ(kept, (std::vector<tEmailRecord>{{"Anna", "Smith", "anna@example.com"}, {"", "", "bert@example.org"}}));
    // Two things arrive in the upload folder: a text file named after the image, directly in it,
    // and the image itself in a subfolder named after the sitting.
    EXPECT_TRUE(std::filesystem::exists(upload / "A_0002.jpg e-mail.txt"));
    EXPECT_TRUE(std::filesystem::exists(upload / "sitting" / "A_0002.jpg")) << "the image is copied for upload";

    // The entry opens at the first of the two kept records, so Anna's name and address are
    // expected and not the second address, which was typed last.
    whilePosed(fourCC("emen"), [](TWindow& entry) {
        auto* address = findSubViewAs<TEditText>(entry, fourCC("emai"));
        auto* first = findSubViewAs<TEditText>(entry, fourCC("name"));
        ASSERT_TRUE(address && first);
        EXPECT_EQ(address->GetText(), "anna@example.com") << "what was kept comes back";
        EXPECT_EQ(first->GetText(), "Anna");
        press(entry, kCancelIdentifier);
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cEnterEmailForShown));
    EXPECT_EQ(keptEmailAddresses(file).size(), 2u) << "a cancel keeps them";
    getMyInternetUploadPrefs()->locationNumber = locationBefore;
}

TEST_F(ReviewCommandsTest, ClosingTheWindowDropsTheSettingsChangedWhileReviewing) {
    const SInt16 stored = getMyPreviewPrefs()->thumbnailSize;
    openOnTheSitting();
    // One more than the stored value, so the change is a real one whatever was stored. The test
    // doesn't put it back, because closing the window is what has to do so.
    getMyPreviewPrefs()->thumbnailSize = SInt16(stored + 1);
    fWindows.CloseSittingWindows();
    EXPECT_EQ(getMyPreviewPrefs()->thumbnailSize, stored);
}

// One-up's resets put the rotation of new images back, with the property record kept in the file,
// and leave the images they are not for as they were.
TEST_F(ReviewCommandsTest, ResettingTheMarkedImagesLeavesTheOthersTurned) {
    // The whole record is copied, as two of its fields are changed. Both changes are made before
    // the window opens, so it opens with them in place.
    const tInputPrefs savedInput = *getMyInputPrefs();
    getMyInputPrefs()->keepImageProperties = 1;
    getMyInputPrefs()->defaultRotation = 3; // no turn
    TPreviewImageWindow& review = openOnTheSitting();
    review.DoModeChange(kOneUpReviewMode, true);
    TVORNFileHandler& handler = *getCurrentInputHandler();
    for (short position : {1, 2, 3})
        handler.GetImage(position)->Rotate(1151);
    // The shown image is left out of the marks, so the two resets can be told apart: the first
    // must leave it at 90 and the second must bring it to 0.
    handler.MarkRange(true, 2, 3, true);
    EXPECT_TRUE(vorn::test::chooseFromBar(review, "Review", "Reset the Marked Images"));
    EXPECT_EQ(handler.GetImage(1)->GetRotation(), 90) << "not marked";
    for (short position : {2, 3}) {
        TImageFileObject* image = handler.GetImage(position);
        EXPECT_EQ(image->GetRotation(), 0) << position;
        // The record is loaded from the file again, so the test sees that the reset reached the
        // file and not just the image in memory.
        tImageProperties record;
        const FSSpec file = image->GetFileSpec();
        ASSERT_TRUE(loadPropertiesFromFile(file, &record)) << position;
        EXPECT_EQ(record.rotation, 0) << position;
    }
    EXPECT_TRUE(vorn::test::chooseFromBar(review, "Review", "Reset This Image"));
    EXPECT_EQ(handler.GetImage(1)->GetRotation(), 0) << "the shown image";
    *getMyInputPrefs() = savedInput;
}

} // namespace

namespace {

// The colour values window (1165) shows the colour under the mouse over the shown picture; the
// colour window (1184) opens over the shown image's view in the modes that show one image.
TEST_F(ReviewCommandsTest, TheColourWindowsOpenFromTheMenuOverTheShownPicture) {
    // The first half moves a real mouse pointer over the picture and reads the values window; the
    // second tries the colour window in a mode that doesn't offer it and in one that does.
    TPreviewImageWindow& review = openOnTheSitting();
    ASSERT_TRUE(vorn::test::chooseFromBar(review, "Review", "Colour Values"));
    TWindow* values = findWindowByIdentifier(fourCC("rgbw"));
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->IsShown());
    vorn::test::CWindowKit reviewKit(review);
    vorn::test::CWindowKit valuesKit(*values);
    QWidget& picture = reviewKit.widget(fourCC("cpic"));
    const QPoint middle = picture.rect().center();
    // From elsewhere first: a move to where the mouse already is sends nothing.
    QTest::mouseMove(&picture, middle - QPoint(20, 20));
    vorn::test::processEvents();
    QTest::mouseMove(&picture, middle);
    vorn::test::processEvents();
    // A_0001.jpg is red all over.
    EXPECT_GT(std::stoi(valuesKit.textOf(fourCC("red "))), 240);
    EXPECT_LT(std::stoi(valuesKit.textOf(fourCC("gree"))), 15);
    EXPECT_LT(std::stoi(valuesKit.textOf(fourCC("blue"))), 15);
    // The position is expected as the point inside the picture's widget, counted from its top left
    // corner, which is how the middle was worked out.
    EXPECT_EQ(valuesKit.textOf(fourCC("horz")), std::to_string(middle.x()));
    EXPECT_EQ(valuesKit.textOf(fourCC("vert")), std::to_string(middle.y()));
    valuesKit.screenshot("review-colour-values-window");
    closeRGBValuesWindow();

    struct tCase {
        SInt16 mode;
        bool offered;
    };
    // The mode that doesn't offer the window comes first. In the other order the window opened for
    // the single image could still be up when its absence is checked.
    for (const tCase& c : {tCase{kTwoImagesReviewMode, false}, tCase{kSingleImageReviewMode, true}}) {
        SCOPED_TRACE(c.mode);
        review.DoModeChange(c.mode, true);
        gApplication->SetupTheMenus();
        EXPECT_EQ(IsCommandEnabled(cColourAdjustWindow), c.offered);
        EXPECT_EQ(vorn::test::chooseFromBar(review, "Review", "Colour Adjustment…"), c.offered);
        TWindow* colour = findWindowByIdentifier(fourCC("pclr"));
        // A window that doesn't exist and one that exists but is hidden both count as not open;
        // the null check comes first so that IsShown is called on a real window.
        EXPECT_EQ(colour != nullptr && colour->IsShown(), c.offered);
    }
}

} // namespace
