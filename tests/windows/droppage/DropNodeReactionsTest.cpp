// The page's image nodes following the sitting's image list: a new file saved goes onto the
// extra displays (each node's picture, or once the keyed page in the keyed page modes), new tone
// settings tone the sepia nodes again; the picture size a slot asks for, the node zoomed to full
// screen from its file, and the editable texts of a node's own page.

#include "windows/droppage/DropPreviewImage.h"

#include "droppage/DropPageFakes.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/DropPageWindow.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/TextObjects.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/printing/PrintPreview.h"
#include "windows/framework/ViewClasses.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "review/ExternalDisplayServer.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageFileList.h"
#include "settings/PredefinedTexts.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileObject.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"

#include <QImage>

#include <algorithm>
#include <map>

namespace {

// Each image one solid colour; every read is recorded with the size asked for.
class TSizedPictures : public vorn::MDropPictureSource {
public:
    // A read that names no size is recorded as 0, the same as a read that asks for size 0, so
    // fSizes has one entry for each picture handed out by either method.
    vorn::tDropPicture LoadPicture(short position) override { return LoadPictureOfSize(position, 0); }
    vorn::tDropPicture LoadPictureOfSize(short position, short imageSize) override {
        fSizes.push_back(imageSize);
        // A Rect runs top, left, bottom, right, so this is 80 wide and 60 high. The 4 : 3 shape
        // matters: the display test tells a node's image from a 2.5 : 1 page by it.
        const Rect bounds{0, 0, 60, 80};
        return vorn::adoptDropPicture(myNewColoredGWorld(&bounds, colourOf(position)));
    }
    // Positions count from 1 and wrap after three: 1 is blue, 2 red, 3 green, 4 blue again.
    // Position 0 would give index -1, so callers must pass at least 1.
    static RGBColor colourOf(short position) {
        static const RGBColor colours[] = {{0x2000, 0x4000, 0xE000}, {0xE000, 0x2000, 0x2000}, {0x2000, 0xC000, 0x2000}};
        return colours[(position - 1) % 3];
    }
    // The sizes stand in the order of the reads. Tests compare the whole list, or only its length
    // to show that nothing was read again.
    std::vector<short> fSizes;
};

// One extra display beside the main one, its window a pane.
class CFakeDisplays final : public MDisplaySource {
public:
    // In top, left, bottom, right order: a main display of 1920 by 1080 and, to its right, two of
    // 800 by 600. Only the last two count as external devices in the test below.
    std::vector<tDisplayDevice> displays() const override {
        return {{{0, 0, 1080, 1920}, "main"}, {{0, 1920, 600, 2720}, "extra"}, {{0, 2720, 600, 3520}, "extra 2"}};
    }
};
class CFakeScreen final : public MExternalDisplayScreen {
public:
    // The pane stays owned by fPanes and the caller gets a plain pointer. That pointer ends when
    // the same number is opened again or CloseDisplayWindows clears the map.
    TExternalDisplayPane* OpenDisplayWindow(short number, const tDisplayDevice& display) override {
        return (fPanes[number] = std::make_unique<TExternalDisplayPane>(display.globalRect)).get();
    }
    void CloseDisplayWindows() override { fPanes.clear(); }
    std::optional<short> AskForDisplay(const TExternalWindowInfo&, std::span<TExternalDisplayPane* const>) override {
        return std::nullopt;
    }
    std::map<short, std::unique_ptr<TExternalDisplayPane>> fPanes;
};

// The sitting's files: PNG files, read as they are.
class TPngHandler : public TVORNFileHandler {
public:
    // Judged by the end of the name alone and with case: "Half.png" is taken, "Half.PNG" is not,
    // and the content is not looked at.
    bool IsValidFile(CFileObject* file) override { return file->GetFileSpec().name.toUtf8().ends_with(".png"); }
};

// Preferences, the predefined caption, the node folder and the current input handler are shared by
// the whole program. SetUp therefore saves what TearDown puts back before it changes them, and
// builds its templates on disk before opening the page that reads them.
class DropNodeReactionsTest : public DropPageFolderTest {
protected:
    void SetUp() override {
        DropPageFolderTest::SetUp();
        // The sepia slot names its definition only as "Toned", so the folder of node definitions
        // must be set before a page with that slot is opened.
        gNodeFSSpec = folderForm("App/Nodes");
        // Copies of the whole structures, not pointers: the tests write straight into the live
        // preferences.
        fSavedSepia = *getMySepiatonePrefs();
        fSavedInput = *getMyInputPrefs();
        fSavedChromaKey = *getMyNewOneUpPrefs();
        fSavedDisplays = *getMyExternalVideoPref();
        fSavedCaption = getPredefinedString(kCaptionString);
        // Set before the page is opened, since the caption of the node's page is expected to start
        // out as "Before".
        setPredefinedString(kCaptionString, Str255("Before"));
        // A node definition of one slot, shown in sepia.
        tTemplateLayout node;
        node.layoutType = kNodeFileType;
        node.pageHeight = 144;
        node.pageWidth = 144;
        node.objects.push_back(TImageObject::New(pointsRect(0, 0, 144, 144)));
        auto caption = TEditTextObject::New(pointsRect(120, 0, 144, 144));
        // Ties the text to the predefined string by number, so a later change of that string can
        // reach the caption when texts are reset.
        caption->fStringNumber = kCaptionString;
        node.objects.push_back(std::move(caption));
        const tBytes nodeBytes = writtenTemplate(node);
        writeFile("App/Nodes/Toned", std::string(nodeBytes.begin(), nodeBytes.end()));
        // A plain slot, a slot of thumbnail size and the sepia node, side by side.
        tTemplateLayout layout;
        // 720 points over 10 inches and 288 over 4 both give 72 points to the inch, so the page
        // keeps one scale in both directions.
        layout.pageWidth = 720;
        layout.pageHeight = 288;
        layout.inchWidth = 10;
        layout.inchHeight = 4;
        // The order of these objects decides the node indexes the tests use: 0 plain, 1 thumbnail
        // size, 2 sepia. Each slot is 144 points square with 72 points between neighbours.
        layout.objects.push_back(TImageObject::New(pointsRect(36, 36, 180, 180)));
        auto thumbnail = TImageObject::New(pointsRect(36, 252, 180, 396));
        thumbnail->fImageSize = vorn::kDropThumbnailSize;
        layout.objects.push_back(std::move(thumbnail));
        FSSpec nodeFile;
        nodeFile.name.assign("Toned");
        auto toned = TNodeViewObject::New(pointsRect(36, 468, 180, 612), nodeFile);
        // Sepia is asked for by the slot on the page, not by the node definition, and shows up as
        // the conversion in the Look of node 2.
        toned->fSepia = true;
        layout.objects.push_back(std::move(toned));
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Toned Page", std::string(bytes.begin(), bytes.end()));
        // Two plain slots: a keyed page of them draws without the images' files.
        tTemplateLayout plain;
        // The same 2.5 : 1 shape as the first page; shownOnDisplays recognises a whole page by
        // being more than twice as wide as high.
        plain.pageWidth = 720;
        plain.pageHeight = 288;
        plain.inchWidth = 10;
        plain.inchHeight = 4;
        plain.objects.push_back(TImageObject::New(pointsRect(36, 36, 180, 180)));
        plain.objects.push_back(TImageObject::New(pointsRect(36, 252, 180, 396)));
        const tBytes plainBytes = writtenTemplate(plain);
        writeFile("App/Templates/Two Slots", std::string(plainBytes.begin(), plainBytes.end()));
        fSitting.fCount = 3;
        // The nodes follow the current sitting's list.
        fSavedHandler = setCurrentInputHandler(&fHandler);
        // Opened only now, when the templates, the node folder, the caption and the current
        // handler are all in place.
        fPage = openDropPage(fKit, QSize(900, 420), fSitting, fPictures, "Toned Page");
        fPage->GetPage().fFirstDragDone = true;
    }
    void TearDown() override {
        // The windows go first, while fHandler is still the current handler and the preferences
        // are as the test left them. fPage must not be used after this.
        fKit.reset();
        // fHandler is a member and ends with the fixture, so the program must not be left pointing
        // at it.
        setCurrentInputHandler(fSavedHandler);
        *getMySepiatonePrefs() = fSavedSepia;
        *getMyInputPrefs() = fSavedInput;
        *getMyNewOneUpPrefs() = fSavedChromaKey;
        *getMyExternalVideoPref() = fSavedDisplays;
        setPredefinedString(kCaptionString, fSavedCaption);
        FolderTreeTest::TearDown();
    }

    // Looks the node up through fPage at each call, so it follows when a test opens another page.
    TDropPreviewImage& node(int index) { return dropNodeView(*fPage, index); }
    // Node i takes image i + 1, so node 0 is blue, node 1 red and node 2 the green image in sepia.
    // It needs a page with three nodes and so does not suit "Two Slots".
    void fill() {
        for (int i = 0; i < 3; ++i)
            node(i).PreviewImage(short(i + 1));
        vorn::test::processEvents();
    }
    // The colour in the middle of a node's prepared picture.
    static QColor middleOf(const TDropPreviewImage& view) {
        // Reads the node's own offscreen picture rather than the window, so a change can be
        // checked without the page being drawn again.
        const QImage shown = offscreenToImage(view.GetPicture().ViewWorld());
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }
    // Sends the change through the list of the handler made current in SetUp, the one the nodes
    // follow, then runs the pending events before the caller checks anything.
    void announce(long change) {
        fHandler.GetFileList()->Changed(change, nullptr);
        vorn::test::processEvents();
    }

    static constexpr short kCaptionString = 7;
    Str255 fSavedCaption;
    tSepiatonePrefs fSavedSepia;
    tInputPrefs fSavedInput;
    tNewOneUpPrefStruct fSavedChromaKey;
    tExternalVideoPrefStruct fSavedDisplays;
    TPngHandler fHandler;
    TVORNFileHandler* fSavedHandler = nullptr;
    TFakeDropSitting fSitting;
    TSizedPictures fPictures;
    // Declared after the handler, the sitting and the pictures: members are destroyed in reverse
    // order, so the windows go before what their page uses. Empty until openDropPage fills it.
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TDropView* fPage = nullptr;
};

TEST_F(DropNodeReactionsTest, NewToneSettingsToneOnlyTheSepiaNodesAgainKeepingTheirEditing) {
    // Set before the nodes are filled, so the first toning is already the warm one. Image 3 has
    // equal red and blue (0x2000 each), so any difference between them in node 2 comes from the
    // tone.
    getMySepiatonePrefs()->sepiaColor = myImageColorAdjustInfo{40, 0, -40, 0, 0, 0};
    fill();
    ASSERT_EQ(node(2).GetNode().Look().conversion, vorn::kDropConversionSepia);
    // Editing that a new toning must not lose: the zoom value 6 reads back below as a zoom of 2,
    // and the turn as 180.
    node(2).GetPicture().SetZoomValue(6);
    node(2).GetPicture().Rotate(cRotate180);
    const QColor plain = middleOf(node(0)), warm = middleOf(node(2));
    // Three reads so far, one for each node filled. The count must still be three after the new
    // toning.
    const size_t reads = fPictures.fSizes.size();

    // Writing the preference tells the nodes nothing; it is the announcement that makes them tone
    // again.
    getMySepiatonePrefs()->sepiaColor = myImageColorAdjustInfo{-40, 0, 40, 0, 0, 0};
    announce(cToneSettingsChanged);
    const QColor cool = middleOf(node(2));
    EXPECT_GT(warm.red() - warm.blue(), 20) << warm.name().toStdString();
    EXPECT_GT(cool.blue() - cool.red(), 20) << cool.name().toStdString();
    EXPECT_EQ(middleOf(node(0)), plain);
    EXPECT_EQ(fPictures.fSizes.size(), reads) << "toned again from the picture read, not read again";
    EXPECT_EQ(node(2).GetPicture().Zoom(), 2);
    EXPECT_EQ(node(2).GetPicture().Turn(), 180);
    fPage->InvalidatePage();
    EXPECT_TRUE(std::filesystem::exists(fKit->screenshot("drop-page-node-toned-again")));
    // Other changes leave the pictures alone.
    getMySepiatonePrefs()->sepiaColor = myImageColorAdjustInfo{40, 0, -40, 0, 0, 0};
    // The settings are warm again here, so a node that toned itself on this change would turn from
    // cool to warm and fail the check.
    announce(cImageStateChanged);
    EXPECT_EQ(middleOf(node(2)), cool);
}

TEST_F(DropNodeReactionsTest, ANewFileSavedGoesOntoTheExtraDisplaysAsThePageShowsIt) {
    CFakeDisplays displays;
    CFakeScreen screen;
    vorn::CInstallations installations;
    installations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&displays));
    // Starts from known values whatever preferences were loaded, then switches the displays on.
    setMyExternalVideoPrefToFactoryDefaults(getMyExternalVideoPref());
    getMyExternalVideoPref()->use = 1;
    getMyNewOneUpPrefs()->ckPreviewResolution = 18;
    // Declared after the screen it holds, so it is destroyed before the screen and its panes.
    TExternalVideoWindowServer server(screen);
    server.DoInit();
    // Replaces the page from SetUp; from here on node() reaches the two slots of this one.
    fPage = openDropPage(fKit, QSize(900, 420), fSitting, fPictures, "Two Slots");
    ASSERT_EQ(server.GetNumberOfExternalDevices(), 2);

    // What each display shows: "page" for a picture of the page's proportions (2.5 : 1), else
    // the colour of the node's image (4 : 3).
    const auto shownOnDisplays = [&server] {
        // Displays without an image are left out, so an empty list means nothing was sent to any
        // of them.
        std::vector<std::string> shown;
        for (short number = 1; number <= server.GetNumberOfExternalDevices(); ++number) {
            const TExternalDisplayPane* pane = server.Pane(number);
            if (!pane || !pane->ShowsImage())
                continue;
            const QImage copy = offscreenToImage(pane->GetDrawOffscreen());
            const QColor middle = copy.pixelColor(copy.width() / 2, copy.height() / 2);
            // The page is 2.5 times as wide as high and an image only 1.33 times, so the limit of
            // 2 parts them. The bright channel of a node's image is 0xE0, or 224, well above 160.
            // Any other colour is given by its name, which makes a failed comparison readable.
            shown.push_back(copy.width() > copy.height() * 2 ? "page"
                            : middle.blue() > 160                ? "blue"
                            : middle.red() > 160                 ? "red"
                                                                  : middle.name().toStdString());
        }
        // Sorted because the check is about what is shown, not about which display shows which
        // node.
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    struct tCase {
        const char* name;
        SInt16 showNewImages;
        short mode;
        short previewKind;
        int filled;
        std::vector<std::string> shown;
    };
    // The cases run in order on the same page and server, so each one sets everything it depends
    // on. With two displays open, "page" listed once means the keyed page went to a single
    // display.
    const tCase cases[] = {
        {"settings off", 0, 3, kChromaKeyPreviewPage, 2, {}},
        {"each node its picture", 1, 3, kChromaKeyPreviewPage, 2, {"blue", "red"}},
        {"empty nodes send nothing", 1, 3, kChromaKeyPreviewPage, 0, {}},
        // (Slots without the images' files: filled ones would need them to print.)
        {"the keyed page, once", 1, 6, kChromaKeyPreviewPage, 0, {"page"}},
        {"no print preview at a capture", 1, 5, kChromaKeyPreviewPrint, 2, {}},
        {"the zoomed image kind: each node", 1, 5, kChromaKeyPreviewZoomed, 1, {"blue"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh windows: nothing shown yet.
        server.CloseWindows();
        server.DoInit();
        fPage->SetWindowMode(c.mode);
        // Empties the nodes filled by the case before; otherwise a case with no filled nodes would
        // still have pictures to send.
        fPage->ClearTemplate();
        for (int i = 0; i < c.filled; ++i)
            node(i).PreviewImage(short(i + 1));
        // Both settings must be in place before the announcement, which is the moment the nodes
        // decide what to send.
        getMyInputPrefs()->showOnExternalDisplays = c.showNewImages;
        getMyNewOneUpPrefs()->ckPreviewMode = c.previewKind;
        announce(cNewFileSaved);
        EXPECT_EQ(shownOnDisplays(), c.shown);
    }
    EXPECT_NE(node(0).GetCKPreview(), nullptr) << "the keyed page sent is kept by the node";
    fPage->SetWindowMode(3);
}

TEST_F(DropNodeReactionsTest, ASlotOfThumbnailSizeAsksForTheThumbnailPicture) {
    fill();
    // One read for each node in the order they were filled: 0 for the plain slot, the thumbnail
    // size for the second, 0 again for the sepia node.
    EXPECT_EQ(fPictures.fSizes, (std::vector<short>{0, vorn::kDropThumbnailSize, 0}));
    // Nodes of another picture size are not alike: a first drag reads the picture for each.
    EXPECT_FALSE(node(0).GetNode().IsAlike(node(1).GetNode()));
}

TEST_F(DropNodeReactionsTest, TheEditableTextsOfANodesOwnPageTakeTheirPredefinedTextAgain) {
    // The sepia slot was added to the template last, so it is the last object of the page.
    const TLayoutObject* toned = fPage->GetPage().Objects().back().get();
    const tLayoutObjectList* nodePage = fPage->GetPage().NodePageOf(*toned);
    ASSERT_NE(nodePage, nullptr);
    // Searches the node's page anew at each call but through the list pointer taken once, so the
    // test relies on that list staying in place while its texts are reset.
    const auto caption = [nodePage] {
        for (const std::unique_ptr<TLayoutObject>& object : *nodePage)
            if (auto* text = dynamic_cast<const TEditTextObject*>(object.get()))
                return text->fText.toUtf8();
        // A text none of the checks expects, so a missing caption fails instead of passing for an
        // empty one.
        return std::string("no caption");
    };
    ASSERT_EQ(caption(), "Before");
    setPredefinedString(kCaptionString, Str255("After"));
    fPage->ResetEditText();
    EXPECT_EQ(caption(), "After") << "the node's job record carries the text";
    // A new image in a node resets them too.
    setPredefinedString(kCaptionString, Str255("New customer"));
    // Node 2 is the one whose own page holds the caption; no ResetEditText is called this time.
    node(2).PreviewImage(1);
    EXPECT_EQ(caption(), "New customer");
}

TEST_F(DropNodeReactionsTest, TheZoomedNodeShowsTheFileAtFullSizeAsTheNodeMakesIt) {
    // A file of 200 by 100 pixels, red on its left half.
    const Rect whole{0, 0, 100, 200}, left{0, 0, 100, 100};
    // The right half stays black, so the amount of red alone tells which half a pixel belongs to.
    vorn::tOwnedOffscreen picture(myNewColoredGWorld(&whole, RGBColor{0, 0, 0}));
    vorn::tOwnedOffscreen red(myNewColoredGWorld(&left, RGBColor{0xFFFF, 0, 0}));
    (void)copyGWorldToGWorld(red.get(), picture.get(), &left, &left);
    makeFolder("App/Sitting");
    FSSpec file = folderForm("App/Sitting");
    // The folder's spec becomes that of a file inside it once the name is set. The folder is
    // therefore asked for again below when the list is filled.
    file.name.assign("Half.png");
    ASSERT_EQ(writeGWorldToImageFile(picture.get(), &file, kFileTypePNG, 72), noErr);
    const FSSpec sitting = folderForm("App/Sitting");
    fHandler.PutFilesInList(sitting.vRefNum, sitting.parID, false);
    ASSERT_EQ(fHandler.GetNumberOfFiles(), 1);
    // The preview window is built from view classes, which must be registered before DoZoomImage
    // opens it.
    registerPrintPreviewClasses();

    struct tCase {
        const char* name;
        int node;
        bool highRes;
        QSize size;
        bool redOnTheLeft;
    };
    // Both nodes are turned by 180 degrees. The first preview follows the turn, so red moves to
    // the right; the second shows the file as it lies, with red still on the left. The fake
    // pictures are 80 by 60, so a size of 200 by 100 shows that the pixels came from the file.
    const tCase cases[] = {
        {"at full size, turned as the node", 0, true, {200, 100}, false},
        {"a thumbnail-size slot shows its file", 1, false, {200, 100}, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        node(c.node).PreviewImage(1);
        node(c.node).GetPicture().Rotate(cRotate180);
        QImage shown;
        // Handed over before DoZoomImage, because it has to act while the preview is up: it copies
        // the picture out first, then presses the button that closes the window.
        vorn::test::whilePosed(fourCC("ppvw"), [&](TWindow& preview) {
            auto* view = findSubViewAs<TOffscreenPicture>(preview, fourCC("view"));
            ASSERT_NE(view, nullptr);
            shown = offscreenToImage(view->GetOffscreen());
            findSubViewAs<TButton>(preview, fourCC("ok  "))->Press();
        });
        node(c.node).DoZoomImage(c.highRes);
        // An image that was never filled has size 0 by 0, so the case stops here before any pixel
        // is read from it.
        ASSERT_EQ(shown.size(), c.size);
        // 20 and 180 lie on either side of the middle at 100. Checking both rules out a picture
        // that is red all over or not at all.
        EXPECT_EQ(shown.pixelColor(20, 50).red() > 200, c.redOnTheLeft);
        EXPECT_EQ(shown.pixelColor(180, 50).red() > 200, !c.redOnTheLeft);
    }
}

TEST(DropPictureFrom, TheSlotsSizeTheThumbnailSettingAndTheInputTypeChooseTheSource) {
    struct tCase {
        short imageSize, thumbnailSize, inputType;
        bool kept;
        eDropPictureFrom from;
    };
    // A thumbnail setting above the slot size of 2 used in the cases, so those slots are not of
    // the size the setting names.
    constexpr short kLargest = 3;
    // Slots of size 0 or 1 take the preview even with a thumbnail kept. For size 2 under the
    // setting 3 the input type decides: Canon uses the kept thumbnail or else the preview, the
    // tethered type asks the handler. When slot and setting are both 2 the handler's thumbnail is
    // used, except for generic files, which take the preview.
    const tCase cases[] = {
        {1, kLargest, kInputTypeAllReadableFiles, true, eDropPictureFrom::kPreview},
        {0, kLargest, kInputTypeKodakCard, true, eDropPictureFrom::kPreview},
        {2, kLargest, kInputTypeCanon, true, eDropPictureFrom::kKeptThumbnail},
        {2, kLargest, kInputTypeCanon, false, eDropPictureFrom::kPreview},
        {2, kLargest, kInputTypeKodakTethered, false, eDropPictureFrom::kHandlerThumbnail},
        {2, 2, kInputTypeAllReadableFiles, true, eDropPictureFrom::kHandlerThumbnail},
        {2, 2, kInputTypeKodakCard, true, eDropPictureFrom::kHandlerThumbnail},
        {2, 2, kInputTypeGenericFiles, true, eDropPictureFrom::kPreview},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(dropPictureFrom(c.imageSize, c.thumbnailSize, c.inputType, c.kept), c.from)
            << c.imageSize << " " << c.thumbnailSize << " " << c.inputType << " " << c.kept;
}

} // namespace
