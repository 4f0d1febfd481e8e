#include "windows/layout/ImageSettingsWindow.h"

#include "imaging/OwnedOffscreen.h"
#include "layout/files/TemplateThumbnails.h"
#include "platform/files/DirectoryIds.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/OffscreenImage.h"
#include "support/TempDir.h"
#include "utilities/files/FolderGlobals.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/framework/ColorPicker.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "utilities/operator/ShownMessages.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <fstream>

#include <gtest/gtest.h>

namespace {

// The image slot window on the fixture's letter page: the photo slot (72, 72) to (432, 540),
// the second slot and a caption.
class ImageSettingsWindowTest : public LayoutViewTest {
protected:
    TSettingsWindow* settings() const { return dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow()); }
    // Clicks the object on the page and answers the kit of the settings window it opened.
    std::unique_ptr<vorn::test::CWindowKit> openFor(TLayoutObject* object) {
        clickAt(middleOf(object));
        if (!settings())
            return nullptr;
        return std::make_unique<vorn::test::CWindowKit>(*settings());
    }
    void run() { vorn::test::runPostedCommands(); }

    ShownMessages fMessages;
};

TEST_F(ImageSettingsWindowTest, TheLayoutViewKeepsOneWindowAndClosesItBeforeItsObjectCanGo) {
    auto kit = openFor(fPhoto);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(settings()->GetIdentifier(), fourCC("imag"));
    EXPECT_EQ(settings()->GetObject(), fPhoto);
    EXPECT_EQ(settings()->GetOwnerView(), fView);
    kit->screenshot("image-settings-window");

    // A click on the selected slot keeps the window and what was set there, unapplied.
    TWindow* window = fView->GetObjectSettingsWindow();
    findSubViewAs<TCheckBox>(*window, fourCC("comp"))->SetOn(true);
    clickAt(middleOf(fPhoto));
    run();
    EXPECT_EQ(fView->GetObjectSettingsWindow(), window);
    EXPECT_TRUE(findSubViewAs<TCheckBox>(*window, fourCC("comp"))->IsOn());
    kit.reset();

    // The bare page closes it without applying.
    clickAt(fView->ViewRect(points(760, 580, 770, 590)).center());
    run();
    EXPECT_EQ(fView->GetObjectSettingsWindow(), nullptr);
    EXPECT_FALSE(static_cast<TImageObject*>(fPhoto)->fComposite);

    // A kind without a window of its own opens none.
    TLayoutObject* overlay = fView->AddObject(TOverlayObject::New(points(745, 300, 785, 400)));
    clickAt(middleOf(overlay));
    run();
    EXPECT_EQ(fView->GetObjectSettingsWindow(), nullptr);
    fView->DelObject(overlay);

    // Deleting an object of another kind keeps it; one of its kind closes it, even another slot.
    clickAt(middleOf(fPhoto));
    run();
    ASSERT_NE(settings(), nullptr);
    fView->DelObject(fCaption);
    EXPECT_NE(settings(), nullptr);
    fView->DelObject(fSecond);
    EXPECT_EQ(settings(), nullptr);

    // Adding any object closes it; another layout too.
    clickAt(middleOf(fPhoto));
    run();
    ASSERT_NE(settings(), nullptr);
    fView->AddObject(TTextObject::New(points(10, 10, 20, 100)));
    EXPECT_EQ(settings(), nullptr);
    clickAt(middleOf(fPhoto));
    run();
    ASSERT_NE(settings(), nullptr);
    fView->SetLayout(tTemplateLayout{});
    EXPECT_EQ(settings(), nullptr);
}

TEST_F(ImageSettingsWindowTest, ApplyWritesTheFieldsShownAsOneUndoableCommandThatSavesAndReadsBack) {
    auto* photo = static_cast<TImageObject*>(fPhoto);
    // Fields the window does not show, which Apply must leave alone.
    photo->fInsetSteps = 3;
    photo->fCategory = Str31("BORDERS");
    photo->fBorderColor = RGBColor{0x1000, 0x2000, 0x3000};
    auto kit = openFor(fPhoto);
    ASSERT_NE(kit, nullptr);
    const CLongRect_AC boundsBefore = photo->Bounds();
    kit->choose(fourCC("rsze"), 2);
    kit->choose(fourCC("rota"), 3);
    kit->choose(fourCC("size"), 3);
    kit->click(fourCC("comp"));
    kit->click(fourCC("brdr"));
    findSubViewAs<TEditText>(*settings(), fourCC("bdsz"))->SetText("3");
    kit->click(fourCC("foor"));
    kit->choose(fourCC("foro"), 2);
    const auto oldPicker = gColorPicker.install([](std::string_view, RGBColor& color) {
        color = RGBColor{0xF000, 0x0800, 0x0400};
        return true;
    });
    kit->click(fourCC("clor"));
    gColorPicker.install(oldPicker);
    EXPECT_EQ(photo->fBorderColor.red, 0x1000) << "the colour waits for Apply";
    fView->SetChanged(false);
    kit->click(fourCC("appl"));
    run();

    struct Field {
        const char* name;
        long before;
        long after;
        long (*read)(const TImageObject&);
    } const fields[] = {
        {"resize mode", 1, 2, [](const TImageObject& s) { return long(s.fResizeMode); }},
        {"rotation", 0, 180, [](const TImageObject& s) { return long(s.fRotation); }},
        {"size code", 0, 2, [](const TImageObject& s) { return long(s.fImageSize); }},
        {"chroma key", 0, 1, [](const TImageObject& s) { return long(s.fComposite); }},
        {"border", 0, 1, [](const TImageObject& s) { return long(s.fBorder); }},
        {"border width", 1, 3, [](const TImageObject& s) { return long(s.fBorderWidth); }},
        {"forced orientation", 0, 1, [](const TImageObject& s) { return long(s.fOrientationFlag); }},
        {"orientation", 2, 1, [](const TImageObject& s) { return long(s.fOrientation); }},
        {"free angle", 0, 0, [](const TImageObject& s) { return long(s.fFreeAngle); }},
        {"inset steps (not shown)", 3, 3, [](const TImageObject& s) { return long(s.fInsetSteps); }},
        {"border red", 0x1000, 0xF000, [](const TImageObject& s) { return long(s.fBorderColor.red); }},
        {"border blue", 0x3000, 0x0400, [](const TImageObject& s) { return long(s.fBorderColor.blue); }},
    };
    const auto expectAll = [&](const TImageObject& slot, bool applied, const char* when) {
        for (const Field& f : fields)
            EXPECT_EQ(f.read(slot), applied ? f.after : f.before) << f.name << " " << when;
    };
    expectAll(*photo, true, "after Apply");
    EXPECT_EQ(photo->Bounds(), boundsBefore) << "a half turn keeps the bounds";
    EXPECT_TRUE(fView->IsChanged());

    // Saved and read back, the record carries what was applied.
    const auto read = savedAndReadObjects();
    ASSERT_FALSE(read.empty());
    const auto* readSlot = dynamic_cast<const TImageObject*>(read.front().get());
    ASSERT_NE(readSlot, nullptr);
    expectAll(*readSlot, true, "read back");
    EXPECT_EQ(std::string(readSlot->fCategory.text()), "BORDERS");

    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    expectAll(*photo, false, "after Undo");
    EXPECT_FALSE(findSubViewAs<TCheckBox>(*settings(), fourCC("comp"))->IsOn()) << "the window follows the undo";
    ASSERT_TRUE(gApplication->MenuChoice(cRedo));
    expectAll(*photo, true, "after Redo");
}

TEST_F(ImageSettingsWindowTest, RotationsThePageCannotTakeAreRefusedAndOnlyTheResizeModeReverts) {
    // A wide slot at the foot of the page: turned a quarter it would reach past the bottom.
    auto* wide = static_cast<TImageObject*>(fView->AddObject(TImageObject::New(points(700, 72, 780, 500))));
    auto kit = openFor(wide);
    ASSERT_NE(kit, nullptr);
    auto& rota = kit->viewAs<TPopup>(fourCC("rota"));
    QWidget& freeAngle = kit->widget(fourCC("myvw"));
    EXPECT_TRUE(freeAngle.isHidden());
    kit->choose(fourCC("rota"), 2);
    EXPECT_EQ(rota.GetChosenItem(), 1) << "refused: the pop-up goes back";
    EXPECT_EQ(fMessages.texts().size(), 1u);
    kit->choose(fourCC("rota"), 3);
    EXPECT_EQ(rota.GetChosenItem(), 3) << "a half turn fits";
    kit->choose(fourCC("rota"), 5);
    EXPECT_FALSE(freeAngle.isHidden()) << "the free-angle group shows before Apply";
    kit->choose(fourCC("rota"), 1);
    EXPECT_TRUE(freeAngle.isHidden());
    EXPECT_EQ(wide->fRotation, 0.0f) << "nothing reaches the slot before Apply";

    // Revert after applying a resize mode and a border puts back the resize mode only.
    ASSERT_EQ(wide->fResizeMode, 1) << "a new slot crops its picture";
    kit->choose(fourCC("rsze"), 2);
    kit->click(fourCC("brdr"));
    kit->click(fourCC("appl"));
    run();
    ASSERT_EQ(wide->fResizeMode, 2);
    ASSERT_EQ(wide->fBorder, 1);
    kit->click(fourCC("rvrt"));
    run();
    EXPECT_EQ(wide->fResizeMode, 1);
    EXPECT_EQ(wide->fBorder, 1);
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("rsze")).GetChosenItem(), 1);

    // Closed without Apply: the slot stays as it was and is deselected.
    kit->click(fourCC("comp"));
    settings()->Close();
    EXPECT_FALSE(wide->fComposite);
    EXPECT_FALSE(fView->IsObjectSelected(wide));
}

// A test images folder with a red picture twice as wide as high and a file that is no picture.
class SamplePictureTest : public ImageSettingsWindowTest {
protected:
    void SetUp() override {
        ImageSettingsWindowTest::SetUp();
        THeadlessFileDialogs::shared().reset();
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(QString::fromStdString((fFolder.path() / "RED.PNG").string()), "PNG"));
        std::ofstream(fFolder.path() / "NOTES.TXT") << "no picture";
        SInt16 volume = 0;
        SInt32 folder = 0;
        ASSERT_EQ(directoryIdForPath(fFolder.path(), &volume, &folder), noErr);
        gTestImagesFSSpec = FSSpec{volume, folder, {}};
    }
    void TearDown() override {
        gTestImagesFSSpec = unsetFolderSpec();
        THeadlessFileDialogs::shared().reset();
        ImageSettingsWindowTest::TearDown();
    }
    // The layout view as the operator sees it.
    QImage shown() {
        vorn::test::processEvents();
        return fKit->widget(kLayoutViewID).grab().toImage();
    }
    // The window's resize popup set to the item (1 crop to fill, 2 fit) and applied; the view
    // as shown then.
    QImage shownWithResizeItem(vorn::test::CWindowKit& window, short item) {
        window.choose(fourCC("rsze"), item);
        window.click(fourCC("appl"));
        run();
        return shown();
    }
    std::vector<unsigned char> templateBytes() {
        fView->GetLayout().version = 1103;
        CBufferStream_AC stream;
        EXPECT_EQ(writeTemplate(stream, fView->GetLayout()), noErr);
        const auto bytes = stream.Bytes();
        return {bytes.begin(), bytes.end()};
    }

    TempDir fFolder;
};

TEST_F(SamplePictureTest, TheSlotShowsTheSamplePictureAsAPrintPlacesItAndTheTemplateNeverHoldsIt) {
    auto* photo = static_cast<TImageObject*>(fPhoto);
    const std::vector<unsigned char> before = templateBytes();
    auto kit = openFor(fPhoto);
    ASSERT_NE(kit, nullptr);
    fView->SetChanged(false);

    THeadlessFileDialogs::shared().queueChoice(fFolder.path() / "RED.PNG");
    kit->click(fourCC("slfi"));
    ASSERT_NE(photo->GetSampleImage(), nullptr);
    const auto requests = THeadlessFileDialogs::shared().openRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(std::filesystem::canonical(requests.front().startFolder), std::filesystem::canonical(fFolder.path()));
    EXPECT_EQ(requests.front().prompt, "Choose a picture.");
    EXPECT_FALSE(fView->IsChanged()) << "a sample is nothing to save";
    EXPECT_EQ(templateBytes(), before) << "nor does the template carry it";
    EXPECT_TRUE(fMessages.texts().empty());

    // The wide picture in the slot, 468 by 360 points: cropped it fills the slot, fitted it
    // leaves the slot's top and bottom bands.
    const QRect slot = fView->ViewRect(photo->Bounds());
    const QPoint nearTop(slot.center().x(), slot.top() + slot.height() / 10);
    const struct {
        const char* name;
        short item;
        bool redNearTop;
    } fits[] = {{"cropped to fill", 1, true}, {"fitted whole", 2, false}};
    for (const auto& c : fits) {
        SCOPED_TRACE(c.name);
        const QImage view = shownWithResizeItem(*kit, c.item);
        EXPECT_EQ(view.pixelColor(slot.center()), QColor(Qt::red));
        EXPECT_EQ(view.pixelColor(nearTop) == QColor(Qt::red), c.redNearTop);
    }
    fKit->screenshot("designer-with-sample-picture");

    // Nor its thumbnail.
    vorn::tOwnedOffscreen thumbnail(drawLayoutForThumbnail(fView->GetLayout()));
    ASSERT_TRUE(thumbnail);
    const QImage page = offscreenToImage(thumbnail.get());
    EXPECT_NE(page.pixelColor(page.width() / 2, (72 + 432) / 2 * page.height() / 792), QColor(Qt::red));

    // A file that is no picture, or a cancelled dialog, keeps the sample shown.
    GWorldPtr sample = photo->GetSampleImage();
    THeadlessFileDialogs::shared().queueChoice(fFolder.path() / "NOTES.TXT");
    kit->click(fourCC("slfi"));
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(kUnreadablePictureList, {kUnreadablePictureEntry}));
    THeadlessFileDialogs::shared().queueCancel();
    kit->click(fourCC("slfi"));
    EXPECT_EQ(fMessages.texts().size(), 1u);
    EXPECT_EQ(photo->GetSampleImage(), sample);
}

// A camera's picture, larger than a sample is kept (so it is kept reduced) and half as wide
// again as high, of a red disc in the middle: in the slot the disc stays round and whole,
// cropped to fill the slot as fitted whole, as the print places the picture.
TEST_F(SamplePictureTest, ALargeSampleKeepsItsProportionsInTheSlot) {
    QImage disc(3000, 2000, QImage::Format_RGB32);
    disc.fill(Qt::white);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.drawEllipse(QPoint(1500, 1000), 700, 700);
    }
    ASSERT_TRUE(disc.save(QString::fromStdString((fFolder.path() / "DISC.PNG").string()), "PNG"));
    auto* photo = static_cast<TImageObject*>(fPhoto);
    auto kit = openFor(fPhoto);
    ASSERT_NE(kit, nullptr);
    THeadlessFileDialogs::shared().queueChoice(fFolder.path() / "DISC.PNG");
    kit->click(fourCC("slfi"));
    ASSERT_NE(photo->GetSampleImage(), nullptr);

    const QRect slot = fView->ViewRect(photo->Bounds());
    const struct {
        const char* name;
        short item;
    } fits[] = {{"cropped to fill", 1}, {"fitted whole", 2}};
    for (const auto& c : fits) {
        SCOPED_TRACE(c.name);
        const QImage view = shownWithResizeItem(*kit, c.item);
        // The bounds of the disc's red inside the slot.
        QRect red;
        for (int y = slot.top() + 1; y < slot.bottom(); ++y)
            for (int x = slot.left() + 1; x < slot.right(); ++x) {
                const QColor at = view.pixelColor(x, y);
                if (at.red() > 200 && at.green() < 80 && at.blue() < 80)
                    red |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(red.isEmpty());
        EXPECT_NEAR(double(red.height()) / red.width(), 1.0, 0.05)
            << "the disc drawn " << red.width() << " wide and " << red.height() << " high";
        EXPECT_GT(red.top(), slot.top() + 2) << "the disc's top is cut off";
        EXPECT_LT(red.bottom(), slot.bottom() - 2) << "the disc's bottom is cut off";
        EXPECT_LE(std::abs(red.center().y() - slot.center().y()), 3) << "the disc lies in the middle";
        fKit->screenshot(std::string("designer-sample-disc-") + (c.item == 1 ? "filled" : "fitted"));
    }
}

} // namespace
