#pragma once
// The drag-and-drop page as the operator's tests of its templates reach it: the demo's first
// canvas's template made over with the objects a test places, and the page the review window
// shows.

#include "support/OperatorSession.h"

#include "demo/DemoCanvases.h"
#include "demo/DemoFiles.h"
#include "demo/DemoTemplates.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "settings/CanvasModel.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/droppage/DropView.h"
#include "windows/droppage/OverlayView.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::test::drop_templates {

// The demo's first canvas's template saved, as the designer saves it, with `objects` in place of
// its own.
inline void saveFirstCanvasTemplateWith(COperatorSession& vornX, tLayoutObjectList objects) {
    const std::filesystem::path file = vornX.demo().templates / std::string(demoCanvases().front().templateName);
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
    tTemplateLayout layout;
    ASSERT_EQ(readTemplateFile(spec, kTemplateFileType, layout), kTemplateRead);
    layout.objects = std::move(objects);
    bool changed = true;
    ASSERT_EQ(doSave(layout, changed, spec), noErr);
}

// The current canvas's template saved, as the designer saves it: the demo's layout of it with the
// objects `added` makes for the demo canvas's page over its own.
inline void saveCurrentCanvasTemplateAdding(const std::function<tLayoutObjectList(const tDemoCanvas&)>& added) {
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    ASSERT_NE(canvas, nullptr);
    const std::string name(canvas->templateFileName.text());
    const tDemoCanvas* demo = nullptr;
    for (const tDemoCanvas& each : demoCanvases())
        if (each.templateName == name)
            demo = &each;
    ASSERT_NE(demo, nullptr) << "the current canvas is no demo canvas: " << name;
    tTemplateLayout layout = demoTemplateLayout(*demo);
    for (auto& object : added(*demo))
        layout.objects.push_back(std::move(object));
    layout.untitled = false;
    layout.version = kNewLayoutVersion;
    std::filesystem::path templates;
    ASSERT_EQ(pathForFolder(gTemplateFSSpec.vRefNum, gTemplateFSSpec.parID, &templates), noErr);
    FSSpec file;
    ASSERT_EQ(specInFolder(templates, name, &file), noErr);
    bool changed = true;
    ASSERT_EQ(doSave(layout, changed, file), noErr);
}

// The overlay of that kind (1 a border, 2 a logo) on the page the review window shows; null when
// the page does not show one.
inline vorn::TOverlayView* shownOverlayOfKind(short kind) {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    for (TDropSubview* view : page ? page->GetDropSubviews() : std::vector<TDropSubview*>{})
        if (auto* overlay = dynamic_cast<vorn::TOverlayView*>(view);
            overlay && overlay->GetFileOverlayObject() && overlay->GetFileOverlayObject()->fKind == kind)
            return overlay;
    return nullptr;
}

// The drop page the review window shows.
inline TDropView& shownDropPage() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    if (!page)
        throw std::runtime_error("the review window shows no drop page");
    return *page;
}

} // namespace vorn::test::drop_templates
