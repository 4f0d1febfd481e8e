#pragma once
// A graphics folder in a folder tree with real graphics, the window classes registered and an
// application for posted commands: the ground of the overlay strips' and windows' tests.

#include "imaging/Offscreen.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/OverlayLists.h"
#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "support/WindowTestKit.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "utilities/files/FolderTreeFixture.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

inline constexpr const char* kOverlayGraphics = "App/VORN GRAPHICS FOLDER \u0192";

class OverlayFolderTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerLayoutViewClasses();
        makeFolder(kOverlayGraphics);
        gOverlayFilesFSSpec = folderForm(kOverlayGraphics);
        gLastCategory = Str31();
    }
    void TearDown() override {
        gOverlayFilesFSSpec = unsetFolderSpec();
        setCurrentCategory(Str31());
        gLastCategory = Str31();
        FolderTreeTest::TearDown();
    }

    // A graphic of one colour in a category folder (made when missing).
    void addGraphic(const std::string& category, const std::string& name, QSize size, QColor colour) {
        makeFolder(std::string(kOverlayGraphics) + "/" + category);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(
            (disk() / kOverlayGraphics / category / name).string()), "PNG"));
    }
    bool exists(const std::string& rest) const {
        return std::filesystem::exists(disk() / kOverlayGraphics / rest);
    }

    TApplication fApplication;
};

// Two categories, BORDERS (a wide and a tall graphic) and LOGOS (one), with the graphics
// settings kept and put back.
class OverlayCategoriesTest : public OverlayFolderTest {
protected:
    void SetUp() override {
        OverlayFolderTest::SetUp();
        fPrefs = *getMySelectOverlayfolderPrefs();
        addGraphic("BORDERS", "BANNER.PNG", {128, 32}, Qt::red);
        addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
        addGraphic("LOGOS", "STAR.PNG", {50, 50}, Qt::darkYellow);
    }
    void TearDown() override {
        *getMySelectOverlayfolderPrefs() = fPrefs;
        OverlayFolderTest::TearDown();
    }
    // The item of the popup that shows the text; 0 when none does.
    static short itemOf(TPopup& popup, const std::string& text) {
        const std::vector<std::string> items = popup.GetItemTexts();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == text)
                return short(i + 1);
        return 0;
    }

    tSelectOverlayfolderPrefStruct fPrefs;
};

// An overlay view as a strip sees it: a file overlay, and the offscreen last given.
class CFakeOverlayTarget : public MOverlayTarget {
public:
    CFakeOverlayTarget() : fObject(TFileOverlayObject::New(CLongRect_AC{0, 0, 100 << 16, 100 << 16})) {}
    ~CFakeOverlayTarget() override {
        if (fOffscreen)
            myDisposeGWorld(fOffscreen);
    }
    TFileOverlayObject* GetFileOverlayObject() const override { return fObject.get(); }
    void SetOffscreen(GWorldPtr offscreen, short drawMode) override {
        if (fOffscreen)
            myDisposeGWorld(fOffscreen);
        fOffscreen = offscreen;
        fDrawMode = drawMode;
        ++fGiven;
    }
    GWorldPtr GetOffscreen() const override { return fOffscreen; }
    void ForgetSettingsWindow() override { fForgotten = true; }
    void SettingsWindowDone() override { fDone = true; }

    std::unique_ptr<TFileOverlayObject> fObject;
    GWorldPtr fOffscreen = nullptr;
    short fDrawMode = 0;
    int fGiven = 0;
    bool fForgotten = false;
    bool fDone = false;
};
