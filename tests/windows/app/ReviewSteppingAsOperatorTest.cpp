// Stepping through the sitting in the review window and captures arriving, as an operator meets
// them in vorn-x (support/OperatorSession.h): the picture of the next image in the direction of
// travel is decoded ahead and served at the key press, a turn the other way drops what was
// wished for ahead, the old picture stays until the new one is ready (the view never draws empty
// between two images), a capture still being written is not taken until it is whole, and the
// capture shown is the one that came in wherever the list sorts it.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "review/ReviewModes.h"
#include "review/ReviewPrefetch.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/framework/ViewResources.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

TPreviewImageView* steppedPictureView() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TView* main = review ? review->GetPreviewMainView(review->GetMode()) : nullptr;
    return main ? findSubViewAs<TPreviewImageView>(*main, fourCC("cpic")) : nullptr;
}

long steppingShownPosition() {
    const TPreviewImageWindow* review = findPreviewImageWindow();
    return review ? review->GetShownPosition() : 0;
}

fs::path steppingFileAt(long position) {
    TVORNFileHandler* sitting = getCurrentInputHandler();
    TImageFileObject* image = sitting ? sitting->GetFileList()->At(position) : nullptr;
    if (!image)
        return {};
    const std::optional<tPrefetchKey> key = reviewPictureKey(image->GetFileSpec(), 0, Point{1, 1});
    return key ? key->file : fs::path();
}

std::vector<fs::path> steppingFilesOf(const std::vector<tPrefetchKey>& keys) {
    std::vector<fs::path> files;
    std::transform(keys.begin(), keys.end(), std::back_inserter(files), [](const tPrefetchKey& k) { return k.file; });
    return files;
}

bool steppingHolds(const std::vector<fs::path>& files, const fs::path& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

// Steps with the key and runs the program until the image at `to` is shown and the decodes ahead
// are done.
void steppingStepTo(COperatorSession& vornX, int qtKey, long to) {
    vornX.key(qtKey);
    ASSERT_TRUE(vornX.runUntil([&] {
        const TPreviewImageView* view = steppedPictureView();
        return steppingShownPosition() == to && view && view->GetPrefetch() && !view->GetPrefetch()->IsBusy();
    })) << "image "
        << to << " shown, its neighbours decoded";
}

TEST(ReviewSteppingAsOperator, TheNeighbourAheadIsDecodedBeforeTheKeyAndATurnDropsTheWayAhead) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 5);
    vornX.activate(kReview);
    steppingStepTo(vornX, Qt::Key_Home, 1);
    TPreviewImageView* view = steppedPictureView();
    ASSERT_NE(view, nullptr);
    const CReviewPrefetch& prefetch = *view->GetPrefetch();
    // From here on the view has a picture: every later draw has one too.
    const int blankDraws = view->CountBlankDraws();

    steppingStepTo(vornX, Qt::Key_Right, 2);
    std::vector<fs::path> wished = steppingFilesOf(prefetch.Wished());
    EXPECT_TRUE(steppingHolds(wished, steppingFileAt(3)) && steppingHolds(wished, steppingFileAt(4)))
        << "the two ahead";
    EXPECT_TRUE(steppingHolds(wished, steppingFileAt(1))) << "and the one behind";
    EXPECT_FALSE(steppingHolds(wished, steppingFileAt(5)));

    // The next key press finds its picture decoded: it is served, not decoded again.
    const long served = prefetch.ServedCount();
    const size_t decoded = prefetch.DecodedSoFar().size();
    steppingStepTo(vornX, Qt::Key_Right, 3);
    EXPECT_EQ(prefetch.ServedCount(), served + 1);
    const std::vector<fs::path> decodedNow = steppingFilesOf(prefetch.DecodedSoFar());
    EXPECT_EQ(std::count(decodedNow.begin(), decodedNow.end(), steppingFileAt(3)), 1)
        << "decoded once, ahead of the key";
    EXPECT_GT(decodedNow.size(), decoded) << "image 5 is decoded ahead now";
    ASSERT_NE(view->GetOffscreen(), nullptr);

    // Turning back: the way ahead is the other way now; the picture stepped from stays behind.
    steppingStepTo(vornX, Qt::Key_Left, 2);
    EXPECT_EQ(prefetch.ServedCount(), served + 2) << "the step back is served too";
    wished = steppingFilesOf(prefetch.Wished());
    EXPECT_TRUE(steppingHolds(wished, steppingFileAt(1)) && steppingHolds(wished, steppingFileAt(3)));
    EXPECT_FALSE(steppingHolds(wished, steppingFileAt(4)) || steppingHolds(wished, steppingFileAt(5)))
        << "the old way ahead is dropped";

    EXPECT_EQ(view->CountBlankDraws(), blankDraws) << "no empty view between two images";
    vornX.screenshot(kReview, "operator-review-stepped-back");
}

TEST(ReviewSteppingAsOperator, TheOldPictureStaysWhileTheNextIsDecodedOnTheSpot) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 4);
    vornX.activate(kReview);
    steppingStepTo(vornX, Qt::Key_Home, 1);
    TPreviewImageView* view = steppedPictureView();
    ASSERT_NE(view, nullptr);
    const int blankDraws = view->CountBlankDraws();
    // Jumps far from the neighbours decoded ahead: each picture is decoded when asked for, while
    // the program draws meanwhile.
    for (const auto& [key, to] :
         {std::pair{Qt::Key_End, captures}, std::pair{Qt::Key_Home, 1L}, std::pair{Qt::Key_End, captures}}) {
        SCOPED_TRACE(to);
        steppingStepTo(vornX, key, to);
        EXPECT_NE(view->GetOffscreen(), nullptr);
        EXPECT_EQ(view->GetImage(), getCurrentInputHandler()->GetFileList()->At(to));
    }
    EXPECT_EQ(view->CountBlankDraws(), blankDraws) << "the old picture was drawn until the new one was ready";
}

TEST(ReviewSteppingAsOperator, ACaptureStillBeingWrittenIsTakenOnlyOnceWhole) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 1);
    // A sample's bytes, written in two halves with the file held open between them.
    std::vector<fs::path> samples;
    for (const fs::directory_entry& entry : fs::directory_iterator(vornX.demo().samples))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            samples.push_back(entry.path());
    ASSERT_FALSE(samples.empty());
    std::sort(samples.begin(), samples.end());
    std::ifstream in(samples.front(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    const fs::path capture = vornX.demo().hotFolder / ("IMG_8000" + samples.front().extension().string());
    std::ofstream writer(capture, std::ios::binary);
    writer.write(bytes.data(), std::streamsize(bytes.size() / 2));
    writer.flush();

    const auto imagesInSitting = [] {
        TVORNFileHandler* sitting = getCurrentInputHandler();
        return sitting ? sitting->GetNumberOfFiles() : 0L;
    };
    EXPECT_FALSE(vornX.runUntil([&] { return imagesInSitting() > captures; }, std::chrono::milliseconds(1500)))
        << "half a file is not taken";
    EXPECT_TRUE(vornX.alertsShown().empty()) << "nor refused as broken";

    writer.write(bytes.data() + bytes.size() / 2, std::streamsize(bytes.size() - bytes.size() / 2));
    writer.close();
    ASSERT_TRUE(vornX.runUntil([&] { return imagesInSitting() == captures + 1; }, std::chrono::seconds(10)));
    ASSERT_TRUE(vornX.runUntil([&] {
        const TPreviewImageView* view = steppedPictureView();
        return steppingShownPosition() == captures + 1 && view && view->GetOffscreen();
    })) << "the whole capture is shown";
    const QImage shot(QString::fromStdString(vornX.screenshot(kReview, "operator-review-capture-whole").string()));
    EXPECT_FALSE(shot.isNull());
}

} // namespace

// Captures arriving while an image is shown leave it shown; its counter counts them at once, not
// only at the next arrow key.
TEST(ReviewSteppingAsOperator, TheCounterCountsImagesAddedWhileAnImageIsShown) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const long images = vornX.feedCaptures();
    ASSERT_GE(images, 2);
    vornX.settle();
    const long shown = steppingShownPosition();
    ASSERT_GE(shown, 1);
    const std::string counter = "(" + std::to_string(shown) + " of " + std::to_string(images) + ")";
    const std::string label = vornX.textOf(kReview, fourCC("file"));
    EXPECT_NE(label.find(counter), std::string::npos) << label;
}

// With new images marked, a capture is sorted to the front among the marked ones: the new image
// shown is the capture that came in, wherever the list puts it, not the list's last image.
TEST(ReviewSteppingAsOperator, WithNewImagesMarkedTheCaptureThatArrivesIsTheOneShown) {
    vorn::test::CKeptRecord<tInputPrefs> input{getMyInputPrefs()};
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 2);
    input->markNewImages = 1;
    input->showNewImages = 1;
    std::vector<fs::path> samples;
    for (const fs::directory_entry& entry : fs::directory_iterator(vornX.demo().samples))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            samples.push_back(entry.path());
    ASSERT_FALSE(samples.empty());
    fs::copy_file(samples.front(), vornX.demo().hotFolder / ("IMG_8500" + samples.front().extension().string()));
    TVORNFileHandler* sitting = getCurrentInputHandler();
    ASSERT_TRUE(vornX.runUntil([&] { return sitting->GetNumberOfFiles() == captures + 1; }));
    TImageFileObject* capture = sitting->GetImage(1);
    ASSERT_TRUE(capture && capture->IsImageMarked()) << "the capture is marked and sorted to the front";
    const std::string name(capture->GetFileSpec().name.text());
    ASSERT_TRUE(vornX.runUntil([&] {
        const TPreviewImageView* view = steppedPictureView();
        return steppingShownPosition() == 1 && view && view->GetOffscreen();
    })) << "shown: image "
        << steppingShownPosition() << " of " << captures + 1;
    const std::string label = vornX.textOf(kReview, fourCC("file"));
    EXPECT_NE(label.find(name), std::string::npos) << label;
    vornX.screenshot(kReview, "operator-review-marked-capture-shown");
}
