#pragma once
// The review window's drop page (view resource 1308) in a window of the given size, fed by the
// test's sitting and pictures and built from a template of the templates folder.

#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>

#include <memory>
#include <vector>

// A folder tree whose templates folder the drop page reads, with the page's view classes known.
class DropPageFolderTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerDropPageViewClasses();
        gTemplateFSSpec = folderForm("App/Templates");
    }
    // A template of 8 by 4 inches: a plain slot, and a keyed one above it (turned freely when
    // `turnable`), both filling their frames. "Keyed Pair": the keyed slot over the plain one's
    // right half.
    void writeKeyedPairTemplate(const std::string& name = "Keyed Pair", const CLongRect_AC& lower = pointsRect(36, 36, 252, 324),
                                const CLongRect_AC& keyed = pointsRect(36, 180, 252, 396), bool turnable = false) {
        tTemplateLayout layout;
        layout.pageWidth = 576;
        layout.pageHeight = 288;
        layout.inchWidth = 8;
        layout.inchHeight = 4;
        auto beneath = TImageObject::New(lower);
        beneath->fResizeMode = 1;
        auto above = TImageObject::New(keyed);
        above->fResizeMode = 1;
        above->fComposite = true;
        above->fFreeAngle = turnable ? 1 : 0;
        layout.objects.push_back(std::move(beneath));
        layout.objects.push_back(std::move(above));
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/" + name, std::string(bytes.begin(), bytes.end()));
    }
};

inline TDropView* openDropPage(std::unique_ptr<vorn::test::CWindowKit>& kit, QSize size, vorn::MDropSitting& sitting,
                               vorn::MDropPictureSource& pictures, const char* templateName) {
    kit = std::make_unique<vorn::test::CWindowKit>(short(1308));
    widgetOf(kit->window())->resize(size);
    vorn::test::processEvents();
    TDropView* page = &kit->viewAs<TDropView>(kDropViewId);
    page->SetSources(sitting, pictures);
    FSSpec file;
    file.name.assign(templateName);
    EXPECT_EQ(page->DrawViews(file), noErr) << templateName;
    vorn::test::processEvents();
    return page;
}

// The page's image node view at `index`, in page order.
inline TDropPreviewImage& dropNodeView(TDropView& page, int index) {
    std::vector<TDropPreviewImage*> nodes;
    for (TDropSubview* view : page.GetDropSubviews())
        if (auto* image = dynamic_cast<TDropPreviewImage*>(view))
            nodes.push_back(image);
    return *nodes.at(size_t(index));
}
