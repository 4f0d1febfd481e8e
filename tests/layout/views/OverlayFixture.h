#pragma once
// A graphics folder in a folder tree with real graphics, the window classes registered and an
// application for posted commands: the ground of the overlay strips' and windows' tests.

#include "imaging/Offscreen.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/views/DesignWindow.h"
#include "layout/views/OverlayLists.h"
#include "platform/framework/Application.h"
#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/ViewResources.h"
#include "support/WindowTestKit.h"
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
