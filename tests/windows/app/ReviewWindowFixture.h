#pragma once
// The station started with its windows on the offscreen display, a sitting folder of three
// pictures (red landscape, green portrait, blue landscape) and the review window opened on it as
// the operator opens it; the preview and canvas settings a test changes are put back.

#include "support/StationOnDisplay.h"

#include "app/ReviewEntries.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "demo/DemoTemplates.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewModes.h"
#include "windows/review/PreviewImageWindow.h"
#include "settings/CanvasModel.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QTest>
#include <QWidget>

#include <fstream>
#include <optional>
#include <stdexcept>

class ReviewWindowFixture : public StationOnDisplayFixture<> {
protected:
    void SetUp() override {
        StationOnDisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(fWindows.MainWindowShown());
        fSavedPreview = *getMyPreviewPrefs();
        getMyPreviewPrefs()->previewMode = kSingleImageReviewMode;
        getMyPreviewPrefs()->scrollToNewest = 0;
        getMyPreviewPrefs()->noShowNewImage = 0;
        fFolder = fRoot / "sitting";
        std::filesystem::create_directories(fFolder);
        // Red landscape, green portrait, blue landscape.
        picture("A_0001.jpg", 300, 200, 0xFF0000);
        picture("A_0002.jpg", 200, 300, 0x00FF00);
        picture("A_0003.jpg", 300, 200, 0x0000FF);
        // A station has its default chroma-key template, as the demo's has: the chroma-key pages
        // start on it without asking for one.
        // Written as bytes: a save through the designer's path would draw its thumbnail.
        std::filesystem::path category;
        ASSERT_EQ(pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &category), noErr);
        category /= kDefaultChromaKeyFolderName;
        std::filesystem::create_directories(category);
        tTemplateLayout layout = demoChromaKeyTemplateLayout();
        const tBytes bytes = writtenTemplate(layout);
        std::ofstream(category / kDefaultChromaKeyTemplateName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        tFinderInfo info;
        info.type = kChromaKeyTemplateFileType;
        ASSERT_EQ(writeFinderInfo(category / kDefaultChromaKeyTemplateName, info), noErr);
    }
    void TearDown() override {
        fWindows.CloseSittingWindows();
        *getMyPreviewPrefs() = fSavedPreview;
        if (fSavedCanvas)
            *getCurrentCanvas() = *fSavedCanvas;
        THeadlessFileDialogs::shared().reset();
        StationOnDisplayFixture::TearDown();
    }

    void picture(const std::string& name, short width, short height, UInt32 colour) {
        const auto path = fFolder / name;
        std::ofstream(path) << "";
        const Rect bounds{0, 0, height, width};
        const RGBColor fill{UInt16((colour >> 16 & 0xFF) * 257), UInt16((colour >> 8 & 0xFF) * 257),
                            UInt16((colour & 0xFF) * 257)};
        vorn::tOwnedOffscreen world(myNewColoredGWorld(&bounds, fill));
        FSSpec spec;
        ASSERT_EQ(myMakeFSSpecFromPath(path, &spec), noErr);
        ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72), noErr);
    }

    // The operator previews the sitting's folder from the main window.
    TPreviewImageWindow& openOnTheSitting() {
        THeadlessFileDialogs::shared().queueChoice(fFolder);
        EXPECT_TRUE(DoNewPreviewImages(false));
        TPreviewImageWindow* review = fWindows.ReviewWindow();
        if (!review)
            throw std::runtime_error("no review window");
        vorn::test::processEvents();
        return *review;
    }

    void press(TPreviewImageWindow& review, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(widgetOf(review), key, modifiers);
        vorn::test::processEvents();
    }

    static std::string label(TView& within) {
        auto* file = findSubViewAs<TStaticText>(within, fourCC("file"));
        return file ? file->GetText() : "(no label)";
    }
    // The picture a view shows: its size (v height, h width); 0 by 0 for none.
    static Point shownSize(TView& within, OSType identifier) {
        auto* view = findSubViewAs<TOffscreenPicture>(within, identifier);
        if (!view || !view->GetOffscreen())
            return Point{};
        Rect bounds;
        GetPortBounds(view->GetOffscreen(), &bounds);
        return Point{SInt16(bounds.height()), SInt16(bounds.width())};
    }
    static bool portrait(Point size) { return size.v > size.h; }

    void screenshot(TWindow& window, const std::string& name) {
        QWidget* widget = widgetOf(window);
        ASSERT_NE(widget, nullptr);
        vorn::test::processEvents();
        EXPECT_TRUE(
            widget->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string())));
    }

    // A letter page of one image slot, as a template of that name in the templates folder.
    static void writeOneSlotTemplate(const std::string& name) {
        tTemplateLayout layout;
        layout.pageHeight = 792;
        layout.pageWidth = 612;
        layout.inchWidth = 8.5f;
        layout.inchHeight = 11;
        layout.objects.push_back(TImageObject::New(pointsRect(36, 36, 756, 576)));
        const tBytes bytes = writtenTemplate(layout);
        std::filesystem::path templates;
        ASSERT_EQ(pathForFolder(gTemplateFSSpec.vRefNum, gTemplateFSSpec.parID, &templates), noErr);
        std::ofstream(templates / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The current canvas prints a letter page of one slot at a low resolution, taking the image
    // chosen by hand; put back at the end of the test.
    void useOneSlotPage() {
        writeOneSlotTemplate("Review Page");
        tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
        ASSERT_NE(canvas, nullptr);
        fSavedCanvas = *canvas;
        canvas->templateFileName.assign("Review Page");
        canvas->imageSource = 1;
        canvas->resolution = 20;
    }

    tPreviewPrefStruct fSavedPreview;
    std::optional<tNewCanvasSizesVersion14> fSavedCanvas;
    std::filesystem::path fFolder;
};
