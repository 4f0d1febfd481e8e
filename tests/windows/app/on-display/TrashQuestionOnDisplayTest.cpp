// Ctrl+Backspace on a page's node asks before its picture goes, with a window manager and without
// one: on every page of the review (the drag-and-drop page, New One-Up, the chroma-key page) the
// question names the Trash, where the image goes, and its button moves it there. Real clicks on
// the node and the alert, the key through the display.

#include "StationOnDisplay.h"

#include "AlertAsShown.h"
#include "windows/app/ChromaKeyPageSession.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/Trash.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "windows/droppage/DropView.h"
#include "windows/review/PreviewImageWindow.h"

#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace trash_question {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr short kTrashQuestion = 1080;

using TrashQuestionOnDisplay = StationWithOrWithoutAWindowManager;

// The trash's records of what it holds, by their names; an earlier case of the program may have
// trashed an image of the same name.
std::set<std::filesystem::path> trashRecords() {
    std::set<std::filesystem::path> records;
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(homeTrashFolder() / "info", none))
        records.insert(entry.path());
    return records;
}

// Whether a record made since `before` names the file.
bool trashedSince(const std::set<std::filesystem::path>& before, const std::filesystem::path& file) {
    for (const std::filesystem::path& record : trashRecords()) {
        if (before.contains(record))
            continue;
        std::ifstream in(record);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("/" + file.filename().string() + "\n") != std::string::npos)
            return true;
    }
    return false;
}

TEST_P(TrashQuestionOnDisplay, EachPageAsksToMoveTheNodesImageToTheTrash) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 3);
    for (const char* mode : {"Drag & Drop Page", "New One-Up", "Chroma-Key Page"}) {
        SCOPED_TRACE(mode);
        vornX().choose(kToolbar, fourCC("mode"), mode);
        TPreviewImageWindow* review = findPreviewImageWindow();
        TDropView* page = review ? review->GetDropPage() : nullptr;
        ASSERT_NE(page, nullptr);
        // The last image, so that the ones before keep their places for the next page.
        TVORNFileHandler& sitting = *getCurrentInputHandler();
        const long last = sitting.GetNumberOfFiles();
        std::filesystem::path file;
        const FSSpec spec = sitting.GetImage(last)->GetFileSpec();
        ASSERT_EQ(pathFromFSSpec(&spec, &file), noErr);
        putOnPageNode(vornX(), *page, 0, last);
        if (HasFatalFailure())
            return;

        // A real click selects the node; the key goes to it through the display.
        auto* node = dynamic_cast<TDropPreviewImage*>(page->ViewOfNode(page->GetPage().Node(0)));
        ASSERT_NE(node, nullptr);
        QWidget* pageWidget = shownWidget(kReview, kPageView);
        ASSERT_TRUE(pageWidget && untilFramed(*pageWidget->window())) << windowManagerState();
        const Rect& frame = node->GetFrame();
        ASSERT_TRUE(realInput::click(*pageWidget, onChromaNode(*node, QPoint(frame.width() / 2, frame.height() / 2))));
        ASSERT_TRUE(vornX().runUntil([&] { return node->GetNode().IsSelected() && vornX().activeWindow() == kReview; },
                                     kBound))
            << "the click left the node unselected or the keys with '" << fourCCToString(vornX().activeWindow()) << "'";

        std::optional<vorn::test::tAlertAsShown> shown;
        bool answeredByClick = false;
        vornX().whileAlertIsUp(
            kTrashQuestion, file.filename().string(),
            [&] {
                shown = vorn::test::alertAsShown();
                vorn::test::screenshotOfVirtualDisplay(shot(std::string("trash-question-") + mode));
                answeredByClick = vorn::test::clickAlertButton("Move to the Trash") &&
                                  vornX().runUntil([] { return vorn::test::alertBoxShown() == nullptr; }, kBound);
            },
            "Move to the Trash");
        const std::set<std::filesystem::path> trashedBefore = trashRecords();
        ASSERT_TRUE(realInput::pressKeys("ctrl+BackSpace"));
        ASSERT_TRUE(vornX().runUntil([&] { return shown.has_value(); }, kBound)) << "Ctrl+Backspace asked nothing";
        EXPECT_EQ(shown->title, "Move to the Trash");
        EXPECT_EQ(shown->message, "Move the image \"" + file.filename().string() + "\" to the Trash?");
        std::vector<std::string> buttons = shown->buttons;
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "Move to the Trash"}));
        EXPECT_TRUE(answeredByClick) << "a click on Move to the Trash did not answer the question";
        EXPECT_TRUE(vornX().runUntil([&] { return sitting.GetNumberOfFiles() == last - 1; }, kBound))
            << "the image stayed in the sitting";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(trashedSince(trashedBefore, file)) << "not in the Trash";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, TrashQuestionOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace trash_question
