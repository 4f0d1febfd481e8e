// A template made in the designer window with the palette's tools and the mouse, saved and printed by the spooler's job
// loop to a file: the page's pixels show each object where the operator's mouse left it, and a save that fails leaves
// the template on disk as it was.

#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/GraphicCategoryWindows.h"
#include "windows/layout/LayoutSizeWindow.h"
#include "windows/layout/OverlayLists.h"
#include "windows/layout/OverlayWindows.h"
#include "windows/layout/TemplateView.h"
#include "windows/layout/ToolPalette.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/ResizeSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/jobs/JobWriterFixture.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/app/SpoolerStartup.h"
#include "spooler/loop/PrintToFileFolderSetting.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <QColor>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using vorn::test::CWindowKit;

constexpr Fixed fx(double points) { return Fixed(points * kFixedOne); }
CLongRect_AC points(double top, double left, double bottom, double right) {
    return {fx(top), fx(left), fx(bottom), fx(right)};
}

enum class tInk { white, red, blue, other };

tInk inkAt(GWorldPtr page, int x, int y) {
    const UInt8* p = vorn::CLockedPixels(page).view().pixel(y, x);
    const auto high = [](UInt8 value) { return value > 200; };
    const auto low = [](UInt8 value) { return value < 60; };
    if (high(p[1]) && high(p[2]) && high(p[3]))
        return tInk::white;
    if (high(p[1]) && low(p[2]) && low(p[3]))
        return tInk::red;
    if (low(p[1]) && low(p[2]) && high(p[3]))
        return tInk::blue;
    return tInk::other;
}

// The sitting's first image is red; the spooler prints to files at 100 dpi.
class MakeSavePrintTest : public JobWriterTest {
protected:
    void SetUp() override {
        JobWriterTest::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerLayoutViewClasses();
        THeadlessFileDialogs::shared().reset();
        fOldCounting = setCountingProgram(tCountingProgram::spooler);
        fOldRecords = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
        gTemplateFSSpec = folderForm("Templates");
        const Rect bounds{0, 0, 300, 400};
        vorn::tOwnedOffscreen picture(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0, 0}));
        FSSpec file{};
        ASSERT_EQ(myMakeFSSpecFromPath(fImages.fFiles[0], &file), noErr);
        ASSERT_EQ(writeGWorldToImageFile(picture.get(), &file, kFileTypeJPEG, 72), noErr);
        fs::create_directories(disk() / "Prints");
    }
    void TearDown() override {
        freeToolPalette();
        vorn::test::runPostedCommands();
        THeadlessFileDialogs::shared().reset();
        setCountingProgram(fOldCounting);
        setPerImageRecordPolicy(fOldRecords);
        JobWriterTest::TearDown();
    }

    // The template saved at `file`, printed once by the job loop; the page as read back.
    vorn::tOwnedOffscreen printTemplate(const FSSpec& file) {
        tTemplateLayout layout;
        EXPECT_EQ(readTemplateFile(file, kTemplateFileType, layout), kTemplateRead);
        tJobPage job = page(layout.objects, {1});
        tJobFileHeader& header = job.header;
        header.printerType = 17;
        header.canvasName = Str31::fromUtf8("Designed");
        header.resolution = 100;
        header.pageWidth = SInt16(layout.pageWidth);
        header.pageHeight = SInt16(layout.pageHeight);
        header.inchWidth = layout.inchWidth;
        header.inchHeight = layout.inchHeight;
        header.inColor = 1;
        header.resizeWord1 = kResampleBoxOrLinear;
        header.resizeWord2 = kResampleBoxOrLinear;
        header.printToFile.method = 1;
        header.printToFile.fileType = kFileTypePNG;
        header.printToFile.baseName.assign("Designed");
        header.printToFile.extension.assign(".png");
        header.jobInfo.jobName = Str31::fromUtf8("Current");
        EXPECT_TRUE(CreateJobFile4BackgroundPrinting(job, fImages).ok());

        const CPrintToFileFolderSetting setting(disk() / "Prints");
        tSpoolerSession session;
        EXPECT_EQ(openSpoolFolder(disk() / "Spool", session), tStartupResult::ready);
        const tOnceRunResult run = runJobsOnce(session, 10000);
        EXPECT_EQ(run.printed, 1) << readFileText(vorn::logFilePath(vorn::LogKind::main));
        std::vector<fs::path> printed;
        for (const auto& entry : fs::directory_iterator(disk() / "Prints"))
            if (entry.path().filename().string()[0] != '.')
                printed.push_back(entry.path());
        if (printed.size() != 1) {
            ADD_FAILURE() << printed.size() << " files printed";
            return {};
        }
        FSSpec spec{};
        EXPECT_EQ(myMakeFSSpecFromPath(printed.front(), &spec), noErr);
        vorn::tOwnedOffscreen read(getGWorldFromFileSpec(spec));
        // The next print is the only file again (its side files go too).
        for (const auto& entry : fs::directory_iterator(disk() / "Prints"))
            fs::remove_all(entry.path());
        return read;
    }

    TApplication fApplication;
    tCountingProgram fOldCounting{};
    PerImageRecordPolicy fOldRecords{};
};

TEST_F(MakeSavePrintTest, TheObjectsPrintWhereTheDesignerLeftThem) {
    // A new template, its size given in the size window: 2 by 3 inches.
    QTimer::singleShot(0, [] {
        TWindow* posed = frontWindow();
        ASSERT_NE(posed, nullptr);
        findSubViewAs<TFloatText>(*posed, fourCC("hsiz"))->SetValue(2);
        findSubViewAs<TFloatText>(*posed, fourCC("vsiz"))->SetValue(3);
        findSubViewAs<TButton>(*posed, fourCC("ok  "))->Press();
    });
    const auto size = askLayoutSize({792, 612});
    ASSERT_TRUE(size);
    CWindowKit kit(kTemplateDesignerViewID);
    auto& view = kit.viewAs<TTemplateView>(kLayoutViewID);
    tTemplateLayout layout;
    layout.layoutType = kTemplateFileType;
    layout.pageWidth = size->h;
    layout.pageHeight = size->v;
    layout.inchWidth = 2;
    layout.inchHeight = 3;
    layout.resolution = 72;
    view.SetLayout(std::move(layout));
    ASSERT_EQ(view.ViewSize(), QSize(144, 216));

    // The palette's tools draw the first image slot, asked an inch square and one to the page,
    // so centred on it, and a background colour, which covers the page behind everything and is
    // then made a band; the band's bottom-right handle widens it by 24 points, and it is made
    // blue.
    TToolPaletteWindow* palette = toolPalette();
    ASSERT_NE(palette, nullptr);
    CWindowKit tools(*palette);
    tools.click(fourCC("imag"));
    ASSERT_EQ(view.GetCurrentTool(), fourCC("imag"));
    vorn::test::whilePosed(fourCC("osiz"), [](TWindow& size) {
        findSubViewAs<TFloatText>(size, fourCC("hsiz"))->SetValue(1);
        findSubViewAs<TFloatText>(size, fourCC("vsiz"))->SetValue(1);
        findSubViewAs<TButton>(size, fourCC("ok  "))->Press();
    });
    vorn::test::whilePosed(fourCC("nupg"), [](TWindow& grid) {
        findSubViewAs<TCheckNumberText>(grid, fourCC("rows"))->SetText("1");
        findSubViewAs<TCheckNumberText>(grid, fourCC("cols"))->SetText("1");
        findSubViewAs<TButton>(grid, fourCC("ok  "))->Press();
    });
    kit.dragWithin(kLayoutViewID, {20, 20}, {92, 92});
    tools.click(fourCC("bkco"));
    kit.dragWithin(kLayoutViewID, {20, 150}, {100, 200});
    ASSERT_EQ(view.GetLayoutObjects().size(), 2u);
    auto* blue = dynamic_cast<TBackColorObject*>(view.GetLayoutObjects()[0].get());
    TLayoutObject* slot = view.GetLayoutObjects()[1].get();
    ASSERT_NE(blue, nullptr);
    ASSERT_EQ(blue->Bounds(), points(0, 0, 216, 144));
    view.ResizeObject(blue, points(150, 20, 200, 100));
    ASSERT_EQ(slot->Bounds(), points(72, 36, 144, 108));
    ASSERT_EQ(blue->Bounds(), points(150, 20, 200, 100));
    kit.dragWithin(kLayoutViewID, view.ViewRect(blue->Bounds()).bottomRight(),
                   view.ViewRect(blue->Bounds()).bottomRight() + QPoint(24, 0));
    ASSERT_EQ(blue->Bounds(), points(150, 20, 200, 124));
    blue->fColor = RGBColor{0, 0, 0xFFFF};
    view.PageChanged();

    // With the arrow, each dragged by the mouse: the slot 30 to the right and 20 down, the band
    // 10 to the right.
    tools.click(kArrowTool);
    kit.dragWithin(kLayoutViewID, {72, 108}, {102, 128});
    kit.dragWithin(kLayoutViewID, {40, 190}, {50, 190});
    ASSERT_EQ(slot->Bounds(), points(92, 66, 164, 138));
    ASSERT_EQ(blue->Bounds(), points(150, 30, 200, 134));
    kit.screenshot("make-save-print-designed");

    // Saved through the save command into the templates folder.
    THeadlessFileDialogs::shared().queueChoice(disk() / "Templates" / "Portrait");
    view.DoMenuCommand(cLayoutSave);
    ASSERT_FALSE(view.IsChanged());
    EXPECT_EQ(namesIn(disk() / "Templates"), std::vector<std::string>{"Portrait"}) << "no temporary file is left";
    const FSSpec saved = view.GetLayout().file;

    // Printed at 100 dpi: points times 100 / 72.
    struct Probe {
        const char* name;
        int x, y;
        tInk ink;
    } const probes[] = {
        {"middle of the slot", 142, 178, tInk::red},  {"where the slot was", 70, 115, tInk::white},
        {"middle of the band", 114, 260, tInk::blue}, {"where the band began", 34, 260, tInk::white},
        {"below them", 119, 290, tInk::white},
    };
    {
        vorn::tOwnedOffscreen printed = printTemplate(saved);
        ASSERT_TRUE(printed);
        ASSERT_EQ(vorn::CLockedPixels(printed.get()).view().width, 200);
        ASSERT_EQ(vorn::CLockedPixels(printed.get()).view().height, 300);
        for (const Probe& probe : probes)
            EXPECT_EQ(inkAt(printed.get(), probe.x, probe.y), probe.ink) << probe.name;
    }

    // Moved again, and the save fails on a locked file: the template on disk stays whole and
    // prints as it was saved.
    const std::string before = readFileText(disk() / "Templates" / "Portrait");
    kit.dragWithin(kLayoutViewID, {100, 120}, {100, 100});
    ASSERT_TRUE(view.IsChanged());
    fs::permissions(disk() / "Templates" / "Portrait", fs::perms::owner_write, fs::perm_options::remove);
    view.DoMenuCommand(cLayoutSave);
    EXPECT_TRUE(view.IsChanged()) << "the edits are kept to be saved another way";
    EXPECT_EQ(readFileText(disk() / "Templates" / "Portrait"), before);
    EXPECT_EQ(namesIn(disk() / "Templates"), std::vector<std::string>{"Portrait"});
    fs::permissions(disk() / "Templates" / "Portrait", fs::perms::owner_write, fs::perm_options::add);
    {
        vorn::tOwnedOffscreen printed = printTemplate(saved);
        ASSERT_TRUE(printed);
        for (const Probe& probe : probes)
            EXPECT_EQ(inkAt(printed.get(), probe.x, probe.y), probe.ink) << probe.name;
    }
}

// A photographer's graphics keep the names they have on disk, whatever case they are in and
// however a template spells them: the category's strip shows each one, Copy This Category copies
// each under its own name, the caches are built beside them, a template that names one
// upper-cased prints it through the spooler, and a graphic that cannot be handled is named on
// screen with the reason.
TEST_F(MakeSavePrintTest, GraphicsWithMixedCaseNamesShowCopyCacheAndPrint) {
    const std::string graphics = "App/VORN GRAPHICS FOLDER \u0192";
    makeFolder(graphics + "/Frames");
    gOverlayFilesFSSpec = folderForm(graphics);
    vorn::CInstallations installed;
    installed.Install(gAlertPresenter, &THeadlessAlerts::shared());
    THeadlessAlerts::shared().reset();
    const std::string tooLong = std::string(61, 'L') + ".png"; // 65 characters: no template can name it
    const struct {
        std::string name;
        const char* format;
    } graphicsOnDisk[] = {
        {"Red Frame.png", "PNG"}, {"BLUE FRAME.PNG", "PNG"}, {"mixed Case.jpg", "JPEG"}, {tooLong, "PNG"}};
    for (const auto& graphic : graphicsOnDisk) {
        QImage image(QSize(40, 30), QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(
            image.save(QString::fromStdString((disk() / graphics / "Frames" / graphic.name).string()), graphic.format));
    }
    const std::vector<std::string> named{"Red Frame.png", "BLUE FRAME.PNG", "mixed Case.jpg"};
    const auto messages = [] {
        std::vector<std::string> texts;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            if (alert.alertID == 1001) // the messages; questions are answered by their default
                texts.push_back(alert.paramTexts[0]);
        THeadlessAlerts::shared().reset();
        return texts;
    };

    // The strip: a picture for every graphic, the names shown upper-cased; the menu lists the
    // category by its folder's own name.
    {
        CWindowKit strip(kOverlayStripWindowID);
        auto& list = strip.viewAs<TFolderOverlayList>(fourCC("smpc"));
        auto& popup = strip.viewAs<TPopup>(fourCC("fold"));
        const std::vector<std::string> items = popup.GetItemTexts();
        const auto frames = std::find(items.begin(), items.end(), "Frames");
        ASSERT_NE(frames, items.end());
        strip.choose(fourCC("fold"), short(frames - items.begin() + 1));
        list.LoadPictures();
        ASSERT_EQ(list.CountFiles(), 4u);
        std::vector<std::string> shown;
        for (short column = 1; column <= 4; ++column) {
            if (list.GetFileName(column) != tooLong)
                EXPECT_FALSE(list.GetPicture(column).isNull()) << list.GetFileName(column);
            shown.push_back(list.GetText(2, column));
        }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<std::string>{"BLUE FRAME.PNG", std::string(61, 'L') + ".PNG", "MIXED CASE.JPG",
                                                   "RED FRAME.PNG"}));
        strip.screenshot("graphics-mixed-case-strip");
    }
    // Tools > Copy Graphics to the Spool Folder: this category copied and its caches built.
    {
        CWindowKit copier(kCopyGraphicsWindowID);
        auto& popup = copier.viewAs<TPopup>(fourCC("fold"));
        const std::vector<std::string> items = popup.GetItemTexts();
        const auto frames = std::find(items.begin(), items.end(), "Frames");
        ASSERT_NE(frames, items.end());
        copier.choose(fourCC("fold"), short(frames - items.begin() + 1));
        copier.click(fourCC("coca"));
        // One spool folder for the category, named as its own folder is.
        const fs::path copies = spool("VORN GRAPHICS FOLDER \u0192") / "Frames";
        EXPECT_FALSE(fs::exists(spool("VORN GRAPHICS FOLDER \u0192") / "FRAMES"));
        for (const std::string& name : named)
            EXPECT_EQ(readFileText(copies / name), readFileText(disk() / graphics / "Frames" / name)) << name;
        EXPECT_FALSE(fs::exists(copies / tooLong));
        std::vector<std::string> told = messages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(tooLong), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("longer than 63 characters"), std::string::npos) << told[0];

        copier.click(fourCC("crca"));
        for (const std::string& name : named)
            EXPECT_EQ(getFileTypeFromFSSpec(specIn(graphics + "/Frames", name + " cache")), fourCC("cach")) << name;
        told = messages();
        ASSERT_EQ(told.size(), 1u) << "the graphic whose cache name would pass 63 characters";
        EXPECT_NE(told[0].find(tooLong), std::string::npos) << told[0];
        copier.screenshot("graphics-mixed-case-copied");
    }

    // A template whose overlay names the graphic upper-cased, as the menus once handed it out.
    CWindowKit kit(kTemplateDesignerViewID);
    auto& view = kit.viewAs<TTemplateView>(kLayoutViewID);
    tTemplateLayout layout;
    layout.layoutType = kTemplateFileType;
    layout.pageWidth = 144;
    layout.pageHeight = 216;
    layout.inchWidth = 2;
    layout.inchHeight = 3;
    layout.resolution = 72;
    view.SetLayout(std::move(layout));
    auto overlay = TFileOverlayObject::New(points(36, 36, 108, 108));
    overlay->SetNewFile(FSSpec{0, 0, Str63("RED FRAME.PNG")}, Str31("FRAMES"));
    view.AddObject(std::move(overlay));
    view.AddObject(TImageObject::New(points(160, 20, 200, 60))); // a template prints an image
    THeadlessFileDialogs::shared().queueChoice(disk() / "Templates" / "Framed");
    view.DoMenuCommand(cLayoutSave);
    ASSERT_FALSE(view.IsChanged());
    vorn::tOwnedOffscreen printed = printTemplate(view.GetLayout().file);
    ASSERT_TRUE(printed);
    EXPECT_EQ(inkAt(printed.get(), 100, 100), tInk::blue) << "the graphic, in the middle of the overlay";
    EXPECT_EQ(inkAt(printed.get(), 50, 250), tInk::red) << "the sitting's image in its slot";
    EXPECT_EQ(inkAt(printed.get(), 180, 250), tInk::white) << "beside them";
    const std::vector<std::string> told = messages();
    EXPECT_TRUE(told.empty()) << told.front();
    gOverlayFilesFSSpec = unsetFolderSpec();
}

} // namespace
