// The keying tools embedded in the drop page's tool windows ('ddtw', 'ckto', 'natw'), over a page
// whose upper node keys a green screen away to show the lower node: the defocus dialog, Load
// Default with its Undo and the mask dialogs all act on the node's own manager, record and
// picture, and the node stays keyed when a window goes.

#include "windows/chromakey/ChromaKeyTools.h"
#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyParameterFiles.h"
#include "chromakey/KeyerManager.h"
#include "windows/chromakey/KeyViewDialogs.h"
#include "windows/chromakey/KeyingCommands.h"
#include "windows/chromakey/MaskEditor.h"
#include "droppage/DropPageFakes.h"
#include "droppage/KeyingDefaultsKept.h"
#include "windows/droppage/AllToolsWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPageWindow.h"
#include "windows/droppage/SavedCKRecords.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "sittings/ImageFileObject.h"
#include "support/TempDir.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr OSType kDefocusWindow = fourCC("dfcs");
constexpr OSType kJunkMaskWindow = fourCC("jmsk");
constexpr OSType kExclusionWindow = fourCC("exms");
constexpr OSType kMaskPicture = fourCC("view");
constexpr OSType kTools = fourCC("tool");

// Image 1 is red all over; image 2 a blue subject right of its middle before a green screen, twice
// as wide as it is high, so that the picture's pixels and the node's differ.
class CScreenPictures : public vorn::MDropPictureSource {
public:
    static constexpr short kWidth = 200, kHeight = 100;
    vorn::tDropPicture LoadPicture(short position) override {
        const Rect bounds{0, 0, kHeight, kWidth};
        if (position != 2)
            return vorn::adoptDropPicture(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0, 0}));
        vorn::tDropPicture picture = vorn::adoptDropPicture(myNewColoredGWorld(&bounds, RGBColor{0, 0xFFFF, 0}));
        const Rect subject{20, 105, 80, 145};
        GWorldPtr blue = myNewColoredGWorld(&subject, RGBColor{0, 0, 0xFFFF});
        (void)copyGWorldToGWorld(blue, picture.get(), &subject, &subject);
        myDisposeGWorld(blue);
        return picture;
    }
};

// The sitting's files: PNG files, read as they are.
class CPngHandler : public TVORNFileHandler {
public:
    bool IsValidFile(CFileObject* file) override { return file->GetFileSpec().name.toUtf8().ends_with(".png"); }
};

// The review window as far as the nodes ask for it: its identifier, page-mode popup and template
// button around the page.
constexpr const char* kReviewWindow =
    "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"prev\">"
    "<property name=\"windowTitle\"><string>Review</string></property><layout class=\"QVBoxLayout\">"
    "<item><widget class=\"QComboBox\" name=\"pmod\"><item><property name=\"text\"><string>Page</string></property></item></widget></item>"
    "<item><widget class=\"QPushButton\" name=\"chtm\"><property name=\"text\"><string>Template</string></property></widget></item>"
    "<item><widget class=\"QWidget\" name=\"view\"><property name=\"vornClass\" stdset=\"0\"><string>TDropView</string></property>"
    "<property name=\"minimumSize\"><size><width>640</width><height>330</height></size></property></widget></item>"
    "</layout></widget></ui>";

bool nearColour(QColor shown, QColor expected) {
    return std::abs(shown.red() - expected.red()) < 40 && std::abs(shown.green() - expected.green()) < 40 &&
           std::abs(shown.blue() - expected.blue()) < 40;
}

class KeyingToolViewTest : public DropPageFolderTest {
protected:
    void SetUp() override {
        DropPageFolderTest::SetUp();
        writeKeyedPairTemplate();
        // The sitting's files, which the nodes' records are saved for.
        makeFolder("App/Sitting");
        for (const char* name : {"IMG_1.png", "IMG_2.png"}) {
            FSSpec file = folderForm("App/Sitting");
            file.name.assign(name);
            const vorn::tDropPicture picture = fPictures.LoadPicture(1);
            ASSERT_EQ(writeGWorldToImageFile(picture.get(), &file, kFileTypePNG, 72), noErr);
        }
        const FSSpec sitting = folderForm("App/Sitting");
        fHandler.PutFilesInList(sitting.vRefNum, sitting.parID, false);
        fSavedHandler = setCurrentInputHandler(&fHandler);
        fInstallations.Install(vorn::gDropKeyingStore, static_cast<vorn::MDropKeyingStore*>(&fStore));
        installKeyViewDialogs(fInstallations);
        THeadlessAlerts::shared().reset();
        fSitting.fCount = 2;

        fKit = std::make_unique<vorn::test::CWindowKit>(NewWindowFromDesigner(kReviewWindow));
        widgetOf(fKit->window())->resize(700, 420);
        vorn::test::processEvents();
        fPage = &fKit->viewAs<TDropView>(kDropViewId);
        fPage->SetSources(fSitting, fPictures);
        FSSpec file;
        file.name.assign("Keyed Pair");
        ASSERT_EQ(fPage->DrawViews(file), noErr);
        fPage->GetPage().fFirstDragDone = true;
        vorn::test::processEvents();
        lower().PreviewImage(1);
        keyed().PreviewImage(2);
        shownAt(QPoint(0, 0)); // drawn once: the keyed node's manager has its images
        // The operator picks the green screen as the backdrop.
        TKeyerMgr2& manager = Manager();
        manager.SetOperationMode(kKeySelectBackground);
        ASSERT_TRUE(manager.Reshape(5, 5, true));
        keyed().NodeChanged();
        fPage->InvalidatePage();
        ASSERT_TRUE(nearColour(shownAt(Backdrop()), Qt::red)) << "the lower node shows through the green";
        ASSERT_TRUE(nearColour(shownAt(Subject()), Qt::blue));
    }
    void TearDown() override {
        fKit.reset();
        setCurrentInputHandler(fSavedHandler);
        fInstallations.Restore();
        THeadlessAlerts::shared().reset();
        FolderTreeTest::TearDown();
    }

    TDropPreviewImage& lower() { return dropNodeView(*fPage, 0); }
    TDropPreviewImage& keyed() { return dropNodeView(*fPage, 1); }
    TKeyerMgr2& Manager() { return *keyed().GetChromaKeyMgr(); }
    QPoint inKeyed(double across) {
        const Rect& frame = keyed().GetFrame();
        return fPage->GetPageFrame().topLeft() +
               QPoint(frame.left + int(frame.width() * across), frame.top + frame.height() / 2);
    }
    // Where a pixel of the keyed node's picture shows on the page.
    QPoint ofPicture(int x, int y) {
        const vorn::TDropImagePicture& picture = keyed().GetPicture();
        const Rect& from = picture.SourceRect();
        const Rect& to = picture.DestRect();
        const Rect& frame = keyed().GetFrame();
        return fPage->GetPageFrame().topLeft() +
               QPoint(frame.left + to.left + (x - from.left) * to.width() / from.width(),
                      frame.top + to.top + (y - from.top) * to.height() / from.height());
    }
    // Over the lower node's picture, and on the subject beyond it.
    QPoint Backdrop() { return inKeyed(0.2); }
    QPoint Subject() { return inKeyed(0.85); }
    QColor shownAt(QPoint where) {
        vorn::test::processEvents();
        return widgetOf(*fPage)->grab().toImage().pixelColor(where);
    }

    // The keyed node edited in the keying tool window of the page mode (5 'ckto', 6 'natw') on
    // its keying tab, or selected with the page's own tool window on its keying panel (mode 0).
    TWindow& openTools(short mode) {
        fPage->SetWindowMode(mode);
        keyed().Select();
        TWindow* tools = nullptr;
        if (mode == 0) {
            tools = findWindowByIdentifier(kDropToolWindowId);
            if (tools)
                findSubViewAs<TPopup>(*tools, fourCC("opti"))->Choose(kKeyingPanel);
        } else {
            keyed().StartEdit();
            tools = findWindowByIdentifier(mode == kChromaKeyTemplatePageMode ? kAllToolsWindowId : kChromaKeyToolWindowId);
            if (tools)
                findSubViewAs<TTabbedView>(*tools, fourCC("stab"))
                    ->SetCurrentTab(mode == kChromaKeyTemplatePageMode ? kAllToolsKeyingTab : kKeyingTab);
        }
        vorn::test::processEvents();
        EXPECT_NE(tools, nullptr) << "no tool window for mode " << mode;
        return *tools;
    }
    const tCKImageProperties* SavedRecord() {
        const auto found = fStore.fImages.find("IMG_2.png");
        return found == fStore.fImages.end() ? nullptr : found->second.get();
    }
    // The page and the tool window side by side, as the operator sees them.
    void screenshotOverPage(TWindow& tools, const std::string& name) {
        const QImage page = widgetOf(fKit->window())->grab().toImage();
        const QImage window = widgetOf(tools)->grab().toImage();
        QImage both(page.width() + window.width() + 8, std::max(page.height(), window.height()), QImage::Format_RGB32);
        both.fill(Qt::darkGray);
        QPainter painter(&both);
        painter.drawImage(0, 0, page);
        painter.drawImage(page.width() + 8, 0, window);
        painter.end();
        ASSERT_TRUE(both.save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string())));
    }

    TApplication fApplication;
    CPngHandler fHandler;
    TVORNFileHandler* fSavedHandler = nullptr;
    CRecordStore fStore;
    vorn::CInstallations fInstallations;
    TFakeDropSitting fSitting;
    CScreenPictures fPictures;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TDropView* fPage = nullptr;
};

TEST_F(KeyingToolViewTest, EachToolWindowKeysTheNodeInPlaceAndClosingLeavesItKeyed) {
    struct tCase {
        short mode;
        OSType window;
        const char* screenshot;
    };
    for (const tCase& c : {tCase{0, kDropToolWindowId, "keying-tools-drop-tool-window"},
                           tCase{kOneUpPageMode, kChromaKeyToolWindowId, "keying-tools-chroma-key-tool-window"},
                           tCase{kChromaKeyTemplatePageMode, kAllToolsWindowId, "keying-tools-all-tools-window"}}) {
        SCOPED_TRACE(c.screenshot);
        TWindow& tools = openTools(c.mode);
        EXPECT_EQ(tools.GetIdentifier(), c.window);
        auto& view = dynamic_cast<TChromaKeyTools&>(*tools.FindSubView(kTools));
        EXPECT_EQ(view.GetOwnerImage(), &keyed());
        EXPECT_EQ(view.GetManager(), &Manager());
        // The matte through the tool view shows on the page, and the composite comes back.
        vorn::test::CWindowKit toolKit(tools);
        toolKit.click(fourCC("radb"));
        EXPECT_TRUE(nearColour(shownAt(Backdrop()), Qt::black)) << "the matte is black where the backdrop was";
        toolKit.click(fourCC("rada"));
        EXPECT_TRUE(nearColour(shownAt(Backdrop()), Qt::red));
        screenshotOverPage(tools, c.screenshot);

        TKeyerMgr2* manager = &Manager();
        tools.Close();
        vorn::test::runPostedCommands();
        keyed().NodeChanged();
        fPage->InvalidatePage();
        EXPECT_EQ(keyed().GetChromaKeyMgr(), manager) << "the node keeps its manager";
        EXPECT_TRUE(nearColour(shownAt(Backdrop()), Qt::red)) << "and its key";
        EXPECT_TRUE(nearColour(shownAt(Subject()), Qt::blue));
    }
}

TEST_F(KeyingToolViewTest, TheDefocusDialogReachesManagerNodeAndRecordAndCancelChangesNone) {
    TWindow& tools = openTools(kOneUpPageMode);
    vorn::test::CWindowKit toolKit(tools);
    keyed().SetDefocusValues(3, 0, 0.5f);
    Manager().SetDefocusValues(3, 0, 0.5f);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int writes = fStore.fWrites;
        vorn::test::whilePosed(kDefocusWindow, [ok](TWindow& window) {
            vorn::test::CWindowKit dialog(window);
            EXPECT_EQ(dialog.textOf(fourCC("defo")), "3") << "the dialog opens on the node's values";
            for (OSType field : {fourCC("defo"), fourCC("shri")})
                static_cast<QLineEdit&>(dialog.widget(field)).clear();
            dialog.type(fourCC("defo"), "12");
            dialog.type(fourCC("shri"), "0.75");
            dialog.click(fourCC("inwa"));
            dialog.click(fourCC(ok ? "ok  " : "canc"));
        });
        toolKit.click(fourCC("test"));
        SInt16 defocus = 0, inward = 0;
        float shrink = 0;
        Manager().GetDefocusValues(&defocus, &inward, &shrink);
        EXPECT_EQ(defocus, ok ? 12 : 3);
        EXPECT_EQ(inward, ok ? 1 : 0);
        EXPECT_FLOAT_EQ(shrink, ok ? 0.75f : 0.5f);
        keyed().GetDefocusValues(&defocus, &inward, &shrink);
        EXPECT_EQ(defocus, ok ? 12 : 3);
        EXPECT_EQ(inward, ok ? 1 : 0);
        EXPECT_FLOAT_EQ(shrink, ok ? 0.75f : 0.5f);
        if (!ok) {
            EXPECT_EQ(fStore.fWrites, writes) << "Cancel saves nothing";
            continue;
        }
        EXPECT_EQ(toolKit.textOf(fourCC("defo")), "12") << "the window's fields, which it hands the node next";
        EXPECT_TRUE(static_cast<QAbstractButton&>(toolKit.widget(fourCC("inwa"))).isChecked());
        const tCKImageProperties* record = SavedRecord();
        ASSERT_NE(record, nullptr) << "the node saved its record";
        EXPECT_EQ(record->masks.defocusValue, 12);
        EXPECT_EQ(record->masks.inwardFlag, 1);
        EXPECT_FLOAT_EQ(record->masks.shrinkValue, 0.75f);
    }
}

// The refinement fields of the tool windows take the way the defocus dialog's OK does: manager,
// node and record, and the node keyed again on the page.
TEST_F(KeyingToolViewTest, ARefinementEditReachesManagerAndNodeAndRedrawsTheKeyedNode) {
    struct tEdit {
        const char* what;
        std::function<void(vorn::test::CWindowKit&)> edit;
        SInt16 defocus, inward;
    };
    const tEdit edits[] = {
        {"defocus", [](vorn::test::CWindowKit& kit) { kit.choose(fourCC("defo"), 21); }, 20, 0},
        {"inward", [](vorn::test::CWindowKit& kit) { kit.click(fourCC("inwa")); }, 20, 1},
    };
    for (short mode : {kOneUpPageMode, kChromaKeyTemplatePageMode}) {
        SCOPED_TRACE(mode);
        keyed().SetDefocusValues(0, 0, 0);
        Manager().SetDefocusValues(0, 0, 0);
        TWindow& tools = openTools(mode);
        vorn::test::CWindowKit toolKit(tools);
        for (const tEdit& e : edits) {
            SCOPED_TRACE(e.what);
            const QImage before = widgetOf(*fPage)->grab().toImage();
            e.edit(toolKit);
            vorn::test::runPostedCommands();
            SInt16 defocus = -1, inward = -1;
            float shrink = -1;
            Manager().GetDefocusValues(&defocus, &inward, &shrink);
            EXPECT_EQ(defocus, e.defocus);
            EXPECT_EQ(inward, e.inward);
            keyed().GetDefocusValues(&defocus, &inward, &shrink);
            EXPECT_EQ(defocus, e.defocus);
            EXPECT_EQ(inward, e.inward);
            vorn::test::processEvents();
            EXPECT_NE(widgetOf(*fPage)->grab().toImage(), before) << "the page shows the change";
        }
        tools.Close();
        vorn::test::runPostedCommands();
    }
}

// A node keyed afresh starts its manager's modes over; the open tool windows' buttons follow.
TEST_F(KeyingToolViewTest, KeyedAfreshTheToolWindowsShowTheManagersModesAgain) {
    for (short mode : {short(0), kOneUpPageMode, kChromaKeyTemplatePageMode}) {
        SCOPED_TRACE(mode);
        TWindow& tools = openTools(mode);
        vorn::test::CWindowKit toolKit(tools);
        toolKit.click(fourCC("rad2"));
        toolKit.click(fourCC("radb"));
        ASSERT_EQ(Manager().GetOperationMode(), 1);
        ASSERT_EQ(Manager().GetDisplayMode(), 1);
        keyed().NodeChanged();
        fPage->InvalidatePage();
        EXPECT_TRUE(nearColour(shownAt(Backdrop()), Qt::red)) << "keyed afresh, the composite shows";
        EXPECT_EQ(Manager().GetOperationMode(), 0);
        EXPECT_EQ(Manager().GetDisplayMode(), 0);
        for (OSType button : {fourCC("rad1"), fourCC("rada")})
            EXPECT_TRUE(static_cast<QAbstractButton&>(toolKit.widget(button)).isChecked()) << fourCCToString(button);
        if (mode != 0) {
            tools.Close();
            vorn::test::runPostedCommands();
        }
    }
}

// Let go while it shows its matte, a keyed node shows its composite again.
TEST_F(KeyingToolViewTest, ADeselectedKeyedNodeShowsItsCompositeAgain) {
    TWindow& tools = openTools(0);
    vorn::test::CWindowKit(tools).click(fourCC("radb"));
    ASSERT_TRUE(nearColour(shownAt(Backdrop()), Qt::black));
    keyed().Deselect();
    EXPECT_EQ(Manager().GetDisplayMode(), 0);
    EXPECT_TRUE(nearColour(shownAt(Backdrop()), Qt::red));
    EXPECT_TRUE(nearColour(shownAt(Subject()), Qt::blue));
}

TEST_F(KeyingToolViewTest, LoadDefaultIsUndoneAndTheNodeShowsItsKeyAgain) {
    // The default key takes the blue subject for the backdrop.
    const fixcoef picked = *Manager().GetParameters();
    const Rect& frame = keyed().GetFrame();
    ASSERT_TRUE(Manager().Reshape(SInt16(frame.width() * 0.85), SInt16(frame.height() / 2), true));
    const fixcoef blueKey = *Manager().GetParameters();
    ASSERT_TRUE(setDefaultChromaKeySettings(&blueKey, true));
    Manager().SetParameters(picked);
    Manager().SetReshaped(1);
    keyed().NodeChanged();
    fPage->InvalidatePage();
    ASSERT_TRUE(nearColour(shownAt(Subject()), Qt::blue));

    TWindow& tools = openTools(kOneUpPageMode);
    vorn::test::CWindowKit toolKit(tools);
    toolKit.click(fourCC("lddf"));
    vorn::test::runPostedCommands();
    EXPECT_FALSE(nearColour(shownAt(Subject()), Qt::blue)) << "the default key takes the subject away";
    ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
    EXPECT_EQ(std::memcmp(Manager().GetParameters(), &picked, sizeof picked), 0) << "Undo gives back the exact block";
    EXPECT_TRUE(nearColour(shownAt(Subject()), Qt::blue)) << "the node is drawn with its key again";
    EXPECT_TRUE(nearColour(shownAt(Backdrop()), Qt::red));
}

// The masks are drawn on the node's picture, in its pixels, whatever the node's size; they reach
// the node and its record. The keying tool window comes back after its dialog, keying the node,
// and the page's own stays. The masks do what their dialogs say: the exclusion mask cuts away
// what lies outside it, the junk masks keep what lies inside them whole, whatever its colour.
TEST_F(KeyingToolViewTest, MaskDialogsOnTheToolViewReachTheNode) {
    // From a quarter of the shown picture across and down to `right` across and three quarters down.
    const auto drawMask = [](OSType dialogID, bool ok, double right = 0.75) {
        vorn::test::whilePosed(dialogID, [ok, right, dialogID](TWindow& window) {
            vorn::test::CWindowKit dialog(window);
            auto& picture = dynamic_cast<TCompositeMaskPicture&>(dialog.view(kMaskPicture));
            const Rect& f = picture.Fit().fitted;
            dialog.dragWithin(kMaskPicture, QPoint(f.left + f.width() / 4, f.top + f.height() / 4),
                              QPoint(f.left + int(f.width() * right), f.top + 3 * f.height() / 4));
            dialog.screenshot(dialogID == kJunkMaskWindow ? "mask-dialog-junk" : "mask-dialog-exclusion");
            dialog.click(fourCC(ok ? "ok  " : "canc"));
        });
    };
    const auto inPicturePixels = [](const tJunkMaskStructure& mask, double right = 0.75) {
        const int w = CScreenPictures::kWidth, h = CScreenPictures::kHeight;
        EXPECT_NEAR(mask.left, w / 4, 3);
        EXPECT_NEAR(mask.right, w * right, 3);
        EXPECT_NEAR(mask.top, h / 4, 3);
        EXPECT_NEAR(mask.bottom, 3 * h / 4, 3);
    };
    const auto keyingTheNode = [this](TWindow& window) {
        auto* keying = dynamic_cast<TNewCKToolWindow*>(&window);
        return window.IsShown() && keying && keying->GetViewToAdjust() == &keyed() && keyed().IsEditing();
    };

    // Cancel: nothing changes, and the keying tool window comes back on the node.
    TWindow& tools = openTools(kOneUpPageMode);
    drawMask(kJunkMaskWindow, false);
    vorn::test::CWindowKit(tools).click(fourCC("rdrw"));
    vorn::test::runPostedCommands();
    EXPECT_TRUE(isEmptyMask(keyed().GetJunkMaskData()[1]));
    EXPECT_TRUE(keyingTheNode(tools)) << "after Cancel";

    // The exclusion mask reaches the manager that keys the node, and the node shows the new key:
    // the subject, outside the mask, is cut away; the backdrop inside it is keyed as before.
    openTools(kOneUpPageMode);
    const QImage before = widgetOf(*fPage)->grab().toImage();
    drawMask(kExclusionWindow, true, 0.375);
    vorn::test::CWindowKit(tools).click(fourCC("excl"));
    vorn::test::runPostedCommands();
    inPicturePixels(keyed().GetExclusionMask(), 0.375);
    EXPECT_TRUE(keyingTheNode(tools)) << "after OK";
    vorn::test::processEvents();
    EXPECT_NE(widgetOf(*fPage)->grab().toImage(), before);
    inPicturePixels(Manager().GetExclusionMask(), 0.375);
    EXPECT_FALSE(nearColour(shownAt(ofPicture(125, 50)), Qt::blue)) << "the subject outside the mask is cut away";
    EXPECT_TRUE(nearColour(shownAt(ofPicture(60, 50)), Qt::red)) << "the backdrop inside it is still keyed";
    vorn::test::whilePosed(kExclusionWindow, [](TWindow& window) {
        vorn::test::CWindowKit dialog(window);
        dialog.click(fourCC("clma"));
        dialog.click(fourCC("ok  "));
    });
    vorn::test::CWindowKit(tools).click(fourCC("excl"));
    vorn::test::runPostedCommands();
    ASSERT_TRUE(nearColour(shownAt(ofPicture(125, 50)), Qt::blue)) << "without a mask the subject shows";

    // The junk masks keep what lies inside them whole; outside them the keying goes on as usual.
    openTools(kOneUpPageMode);
    drawMask(kJunkMaskWindow, true);
    vorn::test::CWindowKit(tools).click(fourCC("rdrw"));
    vorn::test::runPostedCommands();
    inPicturePixels(keyed().GetJunkMaskData()[1]);
    ASSERT_NE(SavedRecord(), nullptr);
    inPicturePixels(SavedRecord()->masks.firstMask);
    EXPECT_TRUE(keyingTheNode(tools));
    EXPECT_TRUE(nearColour(shownAt(ofPicture(60, 50)), Qt::green)) << "the backdrop inside the mask is kept whole";
    EXPECT_TRUE(nearColour(shownAt(ofPicture(125, 22)), Qt::blue)) << "the subject outside it is keyed as usual";
    EXPECT_TRUE(nearColour(shownAt(ofPicture(10, 50)), Qt::red)) << "and the backdrop outside it keyed out";
    screenshotOverPage(tools, "mask-dialog-tool-window-back");
    tools.Close();
    vorn::test::runPostedCommands();

    // The page's own tool window stays open after its dialog.
    TWindow& pageTools = openTools(0);
    drawMask(kExclusionWindow, false);
    vorn::test::CWindowKit(pageTools).click(fourCC("excl"));
    vorn::test::runPostedCommands();
    EXPECT_TRUE(pageTools.IsShown());
    EXPECT_EQ(dynamic_cast<TDragAndDropToolWindow&>(pageTools).GetCurrentPanel(), kKeyingPanel);
    // Hidden for a while, as the dialogs and screen-filling windows hide the floating windows,
    // it comes back keying the node.
    pageTools.Show(false);
    vorn::test::processEvents();
    pageTools.Show(true);
    vorn::test::processEvents();
    EXPECT_EQ(dynamic_cast<TDragAndDropToolWindow&>(pageTools).GetCurrentPanel(), kKeyingPanel);
}

// A key file read through a keying tool window gives the node the defocus values and the
// exclusion mask it holds.
// Whichever tool window holds the key view, the bound node takes the defocus values it reads: the
// next keying starts the manager from the node's. The exclusion mask goes to a node being edited.
TEST_F(KeyingToolViewTest, AKeyFileReadOnTheToolViewGivesTheNodeItsDefocusAndExclusionMask) {
    const CKeyingDefaultsKept kept;
    TempDir temp;
    gExclusionMaskRect = tJunkMaskStructure{20, 30, 60, 90, kRectMaskShape};
    gDefocusValue = 5, gInwardFlag = 1, gShrinkValue = 0.25f;
    {
        const std::vector<unsigned char> bytes = keyParameterFileBytes(*Manager().GetParameters());
        std::ofstream(temp.path() / "key", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                    std::streamsize(bytes.size()));
    }
    for (short mode : {short(0), kOneUpPageMode}) {
        SCOPED_TRACE(mode);
        gExclusionMaskRect = tJunkMaskStructure{};
        gDefocusValue = 0, gInwardFlag = 0, gShrinkValue = 0;
        keyed().SetDefocusValues(0, 0, 0);

        TWindow& tools = openTools(mode);
        THeadlessFileDialogs::shared().queueChoice(temp.path() / "key");
        vorn::test::CWindowKit(tools).click(fourCC("rdky"));
        vorn::test::runPostedCommands();
        SInt16 defocus = 0, inward = 0;
        float shrink = 0;
        keyed().GetDefocusValues(&defocus, &inward, &shrink);
        EXPECT_EQ(defocus, 5);
        EXPECT_EQ(inward, 1);
        EXPECT_FLOAT_EQ(shrink, 0.25f);
        if (mode == kOneUpPageMode) {
            const tJunkMaskStructure mask = keyed().GetExclusionMask();
            EXPECT_EQ((std::array<int, 4>{mask.top, mask.left, mask.bottom, mask.right}),
                      (std::array<int, 4>{20, 30, 60, 90}));
            EXPECT_EQ(vorn::test::CWindowKit(tools).textOf(fourCC("defo")), "5") << "the window shows them";
            tools.Close();
            vorn::test::runPostedCommands();
        }
    }

}

TEST_F(KeyingToolViewTest, LoadDefaultOnThePageToolWindowGivesTheNodeTheDefaultDefocus) {
    const CKeyingDefaultsKept kept;
    const fixcoef block = *Manager().GetParameters();
    gDefocusValue = 7, gInwardFlag = 1, gShrinkValue = 0.5f;
    ASSERT_TRUE(setDefaultChromaKeySettings(&block, true));
    keyed().SetDefocusValues(0, 0, 0);
    TWindow& tools = openTools(0);
    ASSERT_EQ(findWindowByIdentifier(kChromaKeyToolWindowId), nullptr);
    vorn::test::CWindowKit(tools).click(fourCC("lddf"));
    vorn::test::runPostedCommands();
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    keyed().GetDefocusValues(&defocus, &inward, &shrink);
    EXPECT_EQ(defocus, 7);
    EXPECT_EQ(inward, 1);
    EXPECT_FLOAT_EQ(shrink, 0.5f);
}

} // namespace
