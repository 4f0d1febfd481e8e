// The drag-and-drop page after its template is edited in the designer, as the operator edits it:
// the page's Edit > Edit Template…, the text object's settings window, Layout > Save Layout and
// the designer closed. Back on the page, the page shows and prints the template as saved, with
// the images the operator had put on it.

#include "support/OperatorSession.h"
#include "support/WindowTestKit.h"

#include "ChromaKeyPageSession.h"
#include "WaitingJobs.h"

#include "demo/DemoCanvases.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/files/FileSpecs.h"
#include "printing/jobs/JobFileReader.h"
#include "windows/droppage/DropView.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::waitingJobs;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kDesigner = kTemplateDesignerWindowID;
constexpr OSType kPrintOptions = fourCC("pop4");
constexpr OSType kEditPopup = fourCC("pop6");
constexpr OSType kTextField = fourCC("txtf");

CLongRect_AC points(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

// The demo's two-up template as an operator made it over: the two slots above a caption, a text
// object that still says what the designer gave it.
void writeTwoUpWithCaption(COperatorSession& vornX) {
    const std::filesystem::path file = vornX.demo().templates / std::string(demoCanvases().front().templateName);
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
    tTemplateLayout layout;
    ASSERT_EQ(readTemplateFile(spec, kTemplateFileType, layout), kTemplateRead);
    layout.objects.clear();
    layout.objects.push_back(TImageObject::New(points(9, 9, 220, 211)));
    layout.objects.push_back(TImageObject::New(points(9, 221, 220, 423)));
    auto caption = TTextObject::New(points(232, 9, 279, 423));
    ASSERT_EQ(std::string(caption->fText.text()), "test String");
    layout.objects.push_back(std::move(caption));
    bool changed = true;
    ASSERT_EQ(doSave(layout, changed, spec), noErr);
}

TDropView& shownPage() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    if (!page)
        throw std::runtime_error("the review window shows no drop page");
    return *page;
}

// The page's caption: its text, and how it shows on the page.
struct tCaption {
    std::string text;
    QImage shown;
};
tCaption captionOf(COperatorSession& vornX, TDropView& page) {
    vornX.settle();
    for (TDropSubview* view : page.GetDropSubviews())
        if (auto* text = dynamic_cast<const TBaseTextObject*>(view->GetObject())) {
            const Rect frame = view->GetFrame();
            const QRect area(page.GetPageFrame().topLeft() + QPoint(frame.left, frame.top),
                             QSize(frame.width(), frame.height()));
            return {std::string(text->fText.text()), widgetOf(page)->grab(area).toImage()};
        }
    return {};
}

// The texts of the job's text objects.
std::vector<std::string> printedTexts(const std::filesystem::path& file) {
    tJobFile job;
    EXPECT_EQ(readJobFile(file, job), kJobReadOK);
    std::vector<std::string> texts;
    for (const tJobObject& object : job.objects)
        if (auto* text = dynamic_cast<const TBaseTextObject*>(object.object.get()))
            texts.push_back(std::string(text->fText.text()));
    return texts;
}

// The caption edited in the designer, the layout saved from the Layout menu and the designer
// closed with nothing more to save: back on the page the caption shows and prints as saved, and
// the two samples stay where the operator put them.
TEST(DropPageTemplateEditAsOperator, ACaptionEditedAndSavedInTheDesignerIsShownAndPrintedByThePage) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    writeTwoUpWithCaption(vornX);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_GE(vornX.feedCaptures(), 3);
    vornX.choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
    TDropView* page = &shownPage();
    ASSERT_EQ(page->GetPage().GetNumberNodes(), 2);
    putOnPageNode(vornX, *page, 0, 2);
    putOnPageNode(vornX, *page, 1, 3);
    const tCaption before = captionOf(vornX, *page);
    ASSERT_EQ(before.text, "test String");

    vornX.choose(kToolbar, kEditPopup, "Edit Template");
    ASSERT_TRUE(vornX.waitForWindow(kDesigner));
    auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kDesigner));
    ASSERT_NE(designer, nullptr);
    TLayoutView& view = *designer->GetLayoutView();
    TLayoutObject* caption = view.GetLayoutObjects().back().get();
    vornX.clickAt(kDesigner, kLayoutViewID, view.ViewRect(caption->Bounds()).center());
    TWindow* settings = view.GetObjectSettingsWindow();
    ASSERT_NE(settings, nullptr) << "a click on the caption opens its settings";
    {
        vorn::test::CWindowKit kit(*settings);
        kit.type(kTextField, "");
        kit.key(Qt::Key_A, Qt::ControlModifier);
        kit.type(kTextField, "EDITED TEXT");
        kit.click(fourCC("appl"));
    }
    vornX.settle();
    ASSERT_EQ(std::string(static_cast<const TBaseTextObject&>(*caption).fText.text()), "EDITED TEXT");
    vornX.chooseMenu("Layout", "Save Layout");
    EXPECT_FALSE(view.IsChanged()) << "saved";
    vornX.chooseMenu("File", "Close Window");
    ASSERT_TRUE(vornX.runUntil([] { return findWindowByIdentifier(kDesigner) == nullptr; }));
    ASSERT_TRUE(vornX.waitForWindow(kReview));

    page = &shownPage();
    const tCaption after = captionOf(vornX, *page);
    EXPECT_EQ(after.text, "EDITED TEXT") << "the page holds the template as saved";
    EXPECT_NE(after.shown, before.shown) << "the page shows the caption edited";
    EXPECT_EQ(page->GetPage().Node(0)->ImagePosition(), 2) << "the images put on the page stay on it";
    EXPECT_EQ(page->GetPage().Node(1)->ImagePosition(), 3);
    vornX.screenshot(kReview, "drop-page-after-template-edit");

    for (const std::filesystem::path& job : waitingJobs())
        std::filesystem::remove(job);
    vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
    const std::vector<std::filesystem::path> jobs = waitingJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(printedTexts(jobs.front()), std::vector<std::string>{"EDITED TEXT"}) << "the page prints as saved";
}

} // namespace
