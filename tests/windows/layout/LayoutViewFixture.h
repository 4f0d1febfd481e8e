#pragma once
// A designer window on an untitled letter page with a photo slot, a second slot and a caption,
// for the tests of the layout view, its trackers and its windows.

#include "layout/files/TemplateFile.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/TextObjects.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/TemplateView.h"
#include "platform/framework/Application.h"
#include "windows/framework/ViewClasses.h"
#include "platform/streams/CBufferStream_AC.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <memory>

constexpr Fixed fx(double points) { return Fixed(points * kFixedOne); }
inline CLongRect_AC points(double top, double left, double bottom, double right) {
    return {fx(top), fx(left), fx(bottom), fx(right)};
}

// The view's objects as a save of its template and a read bring them back.
inline std::vector<std::unique_ptr<TLayoutObject>> savedAndReadObjects(TLayoutView& view) {
    view.GetLayout().version = 1103;
    CBufferStream_AC stream;
    EXPECT_EQ(writeTemplate(stream, view.GetLayout()), noErr);
    stream.SetPosition(0);
    tTemplateLayout read;
    EXPECT_EQ(readTemplateLayout(stream, read), kTemplateRead);
    return std::move(read.objects);
}

class LayoutViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerLayoutViewClasses();
        fKit = std::make_unique<vorn::test::CWindowKit>(kTemplateDesignerViewID);
        fView = &fKit->viewAs<TTemplateView>(kLayoutViewID);
        tTemplateLayout layout;
        layout.pageWidth = 612;
        layout.pageHeight = 792;
        layout.inchWidth = 8.5f;
        layout.inchHeight = 11.0f;
        fView->SetLayout(std::move(layout));
        fPhoto = fView->AddObject(TImageObject::New(points(72, 72, 432, 540)));
        fSecond = fView->AddObject(TImageObject::New(points(468, 72, 684, 288)));
        auto caption = TTextObject::New(points(700, 72, 740, 540));
        fCaption = fView->AddObject(std::move(caption));
        fView->SetChanged(false);
        vorn::test::processEvents();
    }

    // The middle of an object in view pixels.
    QPoint middleOf(TLayoutObject* object) const { return fView->ViewRect(object->Bounds()).center(); }
    void clickAt(QPoint at, int modifiers = 0) {
        fKit->press(kLayoutViewID, at, modifiers);
        fKit->release(kLayoutViewID, at);
    }
    // The page's objects as a save of the template and a read bring them back.
    std::vector<std::unique_ptr<TLayoutObject>> savedAndReadObjects() { return ::savedAndReadObjects(*fView); }
    void zoomTo(short level) {
        while (fView->Zoom().Level() != level)
            ASSERT_TRUE(fView->DoZoom(level < fView->Zoom().Level(), {0, 0}));
    }

    TApplication fApplication;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TTemplateView* fView = nullptr;
    TLayoutObject* fPhoto = nullptr;
    TLayoutObject* fSecond = nullptr;
    TLayoutObject* fCaption = nullptr;
};
