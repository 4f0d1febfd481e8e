#pragma once
// The drag-and-drop page as the operator's tests of its templates reach it: the demo's first
// canvas's template made over with the objects a test places, and the page the review window
// shows.

#include "support/OperatorSession.h"

#include "demo/DemoCanvases.h"
#include "layout/files/TemplateSaving.h"
#include "platform/files/FileSpecs.h"
#include "windows/droppage/DropView.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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

// The drop page the review window shows.
inline TDropView& shownDropPage() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    if (!page)
        throw std::runtime_error("the review window shows no drop page");
    return *page;
}

} // namespace vorn::test::drop_templates
