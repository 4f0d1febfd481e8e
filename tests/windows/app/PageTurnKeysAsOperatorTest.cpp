// The review window's p and l on its pages (Drag & Drop Page, New One-Up, Chroma-Key Page), as
// the operator presses them in vorn-x (support/OperatorSession.h): the key turns the picture of
// the page's selected image view (else of its first) to portrait or landscape, as the view's own
// Rotate does, so that the image itself keeps the turn and the page's print job carries it.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"
#include "SpooledJobImages.h"

#include "layout/objects/ImageObject.h"
#include "preferences/general/InputSettings.h"
#include "printing/jobs/JobFileReader.h"
#include "support/KeptRecord.h"

#include <gtest/gtest.h>

#include <Qt>

#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vorn::test::CKeptRecord;
using vorn::test::COperatorSession;

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kPrintOptions = fourCC("pop4");

TImageFileObject* sittingImage(long position) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetImage(short(position)) : nullptr;
}

bool standsUpright(GWorldPtr world) {
    Rect bounds{};
    if (world)
        GetPortBounds(world, &bounds);
    return world && bounds.height() > bounds.width();
}

// The turn each slot of the job that shows an image carries, by the image's file name.
void collectTurns(const tJobObjectList& objects, const std::vector<std::string>& sitting,
                  std::map<std::string, float>& turns) {
    for (const tJobObject& entry : objects) {
        if (const auto* slot = dynamic_cast<const TImageObject*>(entry.object.get())) {
            const std::string copy = slot->fImageFSSpec.name.toUtf8();
            if (!copy.empty() && copy != "No File")
                turns[vorn::test::spooled_detail::sittingImageOfCopy(copy, sitting)] = slot->fRotation;
        }
        collectTurns(entry.nodeObjects, sitting, turns);
    }
}

// The page printed through the spooler: the turn of each image its one job shows.
std::map<std::string, float> spooledTurns(COperatorSession& vornX) {
    vorn::test::removeSpooledJobs();
    vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
    const std::vector<std::filesystem::path> jobs = vorn::test::spooledJobFiles();
    EXPECT_EQ(jobs.size(), 1u) << "the print wrote one job";
    std::map<std::string, float> turns;
    if (jobs.size() != 1)
        return turns;
    tJobFile job;
    EXPECT_EQ(readJobFile(jobs.front(), job), kJobReadOK);
    collectTurns(job.hasSubJob ? job.subJobObjects : job.objects, vorn::test::sittingImageNames(), turns);
    return turns;
}

struct tPageCase {
    const char* mode; // as the toolbar's View popup names it
    long turned;      // the sample whose view is selected, or the page's first
    long untouched;   // a sample on another view of the page; 0 for none
};

void PrintTo(const tPageCase& c, std::ostream* out) { *out << c.mode; }

class PageTurnKeys : public testing::TestWithParam<tPageCase> {};

// The sample lies on its side. p stands it upright (a quarter turn); p again, already upright,
// turns it upside down; l lays it on its side again; l again, already lying, turns it upside
// down. The view shows each turn of the image itself, keeping none of its own, another view of
// the page keeps its image as it was, and the spooled job prints the image with its turn.
TEST_P(PageTurnKeys, PAndLTurnThePictureOfTheSelectedImageView) {
    const tPageCase& c = GetParam();
    CKeptRecord input(getMyInputPrefs());
    COperatorSession vornX;
    input->defaultRotation = 3; // the camera's pictures come as taken, unturned
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    ASSERT_EQ(vornX.feedCaptures(), kDemoPictureCount);
    vornX.choose(kToolbar, fourCC("mode"), c.mode);
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    ASSERT_NE(page, nullptr) << "the mode shows a page";
    TDropPreviewImage* view = nullptr;
    if (c.untouched > 0) {
        ASSERT_EQ(page->GetPage().GetNumberNodes(), 2);
        putOnPageNode(vornX, *page, 0, c.untouched);
        putOnPageNode(vornX, *page, 1, c.turned);
        if (HasFatalFailure())
            return;
        view = dynamic_cast<TDropPreviewImage*>(page->ViewOfNode(page->GetPage().Node(1)));
        ASSERT_TRUE(view && view->IsSelected()) << "the view clicked last is the selected one";
    } else {
        showSampleOnPage(vornX, c.turned);
        view = chromaPageNode();
        ASSERT_TRUE(view && view->GetNode().ImagePosition() == c.turned) << "the page's first view shows it";
    }
    TImageFileObject* image = sittingImage(c.turned);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetRotation(), 0);
    ASSERT_FALSE(standsUpright(view->GetPicture().Preview())) << "the sample lies on its side";

    struct tStep {
        int key;
        short rotation; // the image's, afterwards
        bool upright;
    };
    const tStep steps[] = {
        {Qt::Key_P, 90, true}, {Qt::Key_P, 270, true}, {Qt::Key_L, 0, false}, {Qt::Key_L, 180, false}};
    vornX.activate(kReview);
    for (const tStep& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.key == Qt::Key_P ? "p" : "l") << " to " << step.rotation);
        vornX.key(step.key);
        EXPECT_EQ(image->GetRotation(), step.rotation) << "the image itself turned";
        EXPECT_EQ(standsUpright(view->GetPicture().Preview()), step.upright) << "the view shows the turn";
        EXPECT_EQ(view->GetPicture().TurnGiven(), 0) << "the view keeps no turn of its own beside the image's";
    }
    vornX.screenshot(kReview, std::string("operator-page-turn-keys-") + std::to_string(review->GetMode()));
    if (c.untouched > 0)
        EXPECT_EQ(sittingImage(c.untouched)->GetRotation(), 0) << "the other view's image stays as it was";

    std::map<std::string, float> expected{{vorn::test::sittingImageName(c.turned), 180}};
    if (c.untouched > 0)
        expected[vorn::test::sittingImageName(c.untouched)] = 0;
    else
        markOnlyTheGreenScreen(vornX); // the chroma-key pages print the marked images
    EXPECT_EQ(spooledTurns(vornX), expected) << "the job prints each image with its turn";
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTurnKeys,
                         testing::Values(tPageCase{"Drag & Drop Page", 2, 1},
                                         tPageCase{"New One-Up", kDemoGreenScreenSample, 0},
                                         tPageCase{"Chroma-Key Page", kDemoGreenScreenSample, 0}),
                         [](const testing::TestParamInfo<tPageCase>& info) {
                             std::string name;
                             for (const char* c = info.param.mode; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
