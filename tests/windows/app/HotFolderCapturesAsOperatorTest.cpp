// Captures dropped one at a time into the demo's hot folder while the review window is up, as a
// camera delivers them at an event: each is taken once it has settled, with no file after it to
// wake the station, also after a picture the station refuses (its message up while the program
// goes on) and a camera that holds its file open while it writes. And what becomes of them: the
// demo's input copies its captures and leaves them in the hot folder, so the end of each sitting
// asks whether to keep them, whatever its start asked, and the answer is what happens. With the
// input settings' "show new images" each capture is shown as it comes, and the thumbnail strip
// marks the one shown.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "capture/DummyCameraHandler.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/InputSettings.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SittingFolders.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/framework/Widgets.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>
#include <Qt>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr short kMessageAlert = 1001;
constexpr short kCapturesLeftQuestion = 1054; // "still holds images. Keep them?"

// Pictures of kinds the station does not read: a 1 x 1 GIF and the box that begins a HEIC.
const std::string kGif = "GIF89a\1\0\1\0\200\0\0\377\377\377\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;"s;
const std::string kHeic = "\0\0\0\030ftypheic\0\0\0\0mif1heic"s;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> samplesOf(const fs::path& folder) {
    std::vector<fs::path> samples;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    return samples;
}

// The pictures in a folder (its visible files), by name.
std::vector<std::string> picturesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::path& file : samplesOf(folder))
        names.push_back(file.filename().string());
    return names;
}

long capturesTaken() {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    return sitting ? sitting->GetNumberOfFiles() : -1;
}

// The files the hot folder's poll still looks at: being written, or refused and unchanged.
size_t capturesBeingWritten() {
    auto* hotFolder = dynamic_cast<TDummyCameraHandler*>(getCurrentInputHandler());
    return hotFolder ? hotFolder->GetSettler().SettlingCount() : 0;
}

// Whether the hot folder's poll has met a file of that name.
bool hasMet(const std::string& name) {
    auto* hotFolder = dynamic_cast<TDummyCameraHandler*>(getCurrentInputHandler());
    if (!hotFolder)
        return false;
    TFileList& seen = hotFolder->GetSeenFileList();
    for (long n = 1; n <= seen.GetSize(); ++n)
        if (seen.At(n)->file->GetFileSpec().name.text() == name)
            return true;
    return false;
}

size_t filesWaitedFor() {
    auto* hotFolder = dynamic_cast<TDummyCameraHandler*>(getCurrentInputHandler());
    return hotFolder ? hotFolder->GetSettler().PendingCount() : 0;
}

TEST(HotFolderCapturesAsOperator, EachCaptureIsTakenOnceSettledWithNoFileAfterIt) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting on the hot folder";
    const fs::path hot = vornX.demo().hotFolder;
    const std::vector<fs::path> samples = samplesOf(vornX.demo().samples);
    ASSERT_GE(samples.size(), 2U);
    const long before = capturesTaken();
    ASSERT_GE(before, 0);

    enum class tDrop { whole, heldOpen, refused };
    struct tStep {
        const char* name;
        tDrop drop;
        const std::string* refusedBytes;
    };
    const tStep steps[] = {
        {"IMG_9001.JPG", tDrop::whole, nullptr},    {"IMG_9002.gif", tDrop::refused, &kGif},
        {"IMG_9003.JPG", tDrop::heldOpen, nullptr}, {"IMG_9004.HEIC", tDrop::refused, &kHeic},
        {"IMG_9005.JPG", tDrop::whole, nullptr},    {"IMG_9006.JPG", tDrop::heldOpen, nullptr},
    };
    long taken = before;
    size_t sample = 0;
    for (const tStep& step : steps) {
        SCOPED_TRACE(step.name);
        const fs::path to = hot / step.name;
        if (step.drop == tDrop::refused) {
            // The operator reads the refusal while the program runs on, then takes the file away.
            bool said = false;
            vornX.whileAlertIsUp(
                kMessageAlert, step.name,
                [&] {
                    said = true;
                    (void)vornX.runUntil([] { return false; }, std::chrono::milliseconds(1200));
                },
                "OK");
            std::ofstream(to, std::ios::binary) << *step.refusedBytes;
            ASSERT_TRUE(vornX.runUntil([&] { return said; }, std::chrono::seconds(30))) << "the file was refused";
            fs::remove(to);
            continue;
        }
        const std::string bytes = bytesOf(samples[sample++ % samples.size()]);
        if (step.drop == tDrop::whole) {
            std::ofstream(to, std::ios::binary) << bytes;
        } else {
            // A camera that keeps its file open while it writes: the station sees it being written,
            // and its close changes nothing in the folder's listing.
            std::ofstream out(to, std::ios::binary);
            out << bytes.substr(0, bytes.size() / 2) << std::flush;
            ASSERT_TRUE(vornX.runUntil([] { return capturesBeingWritten() > 0; }, std::chrono::seconds(30)))
                << "the station saw the file being written";
            out << bytes.substr(bytes.size() / 2);
        }
        ++taken;
        EXPECT_TRUE(vornX.runUntil([&] { return capturesTaken() == taken; }, std::chrono::seconds(30)))
            << "the capture was taken with no file after it; the sitting holds " << capturesTaken() - before
            << " of the captures";
    }
    EXPECT_EQ(capturesTaken(), taken);
    EXPECT_EQ(filesWaitedFor(), 0U) << "the refused files taken away keep no poll looking for them";
}

// The pictures of the sitting, by name, in its order.
std::vector<std::string> sittingPictures() {
    std::vector<std::string> names;
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    for (long n = 1; sitting && n <= sitting->GetNumberOfFiles(); ++n)
        if (const TImageFileObject* image = sitting->GetImage(n))
            names.emplace_back(image->GetFileSpec().name.text());
    return names;
}

fs::path sittingFolder() {
    const FSSpec& sitting = getSittingFolders().GetSittingFSSpec();
    fs::path folder;
    return pathForFolder(sitting.vRefNum, sitting.parID, &folder) == noErr ? folder : fs::path();
}

// The demo sitting ended with no capture (nothing to ask), and the last customer's picture left
// in the hot folder: Start Sitting asks about it, Keep takes it into the new sitting, and a
// capture comes in. The end asks about the sitting's captures; its answer is what happens. The
// next customer's sitting: after Clear it starts on an empty hot folder and asks nothing; after
// Keep its start asks again, and Keep leaves the pictures in the hot folder while Clear takes them
// away. Either way the sitting holds each earlier picture only as the day's sitting folder holds
// it (a sitting taken up again), never copied in a second time; a capture that comes in
// afterwards shows the hot folder was looked at since.
struct tEndAnswer {
    const char* name;
    const char* button;
    const char* atTheNextStart; // null: the next start asks nothing
};

void PrintTo(const tEndAnswer& answer, std::ostream* out) { *out << answer.name; }

class HotFolderQuestionAtTheEnd : public testing::TestWithParam<tEndAnswer> {};

TEST_P(HotFolderQuestionAtTheEnd, IsAskedAfterAStartThatAskedAndItsAnswerIsDone) {
    const tEndAnswer& answer = GetParam();
    const bool clears = std::string_view(answer.button) == "Clear";
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    ASSERT_TRUE(vornX.alertsShown().empty()) << "the demo sitting had no capture to ask about";
    const fs::path hot = vornX.demo().hotFolder;
    const std::vector<fs::path> samples = samplesOf(vornX.demo().samples);
    ASSERT_GE(samples.size(), 2U);
    std::ofstream(hot / "IMG_8001.JPG", std::ios::binary) << bytesOf(samples[0]);

    vornX.answerAlert(kCapturesLeftQuestion, "Keep");
    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_EQ(vornX.alertsShown().size(), 1U) << "the start asked about the picture left";
    ASSERT_TRUE(vornX.runUntil([] { return capturesTaken() == 1; })) << "Keep took it into the sitting";
    std::ofstream(hot / "IMG_8002.JPG", std::ios::binary) << bytesOf(samples[1]);
    ASSERT_TRUE(vornX.runUntil([] { return capturesTaken() == 2; })) << "the capture came in";

    vornX.answerAlert(kCapturesLeftQuestion, answer.button,
                      std::string("operator-hot-folder-end-question-after-start-") + answer.button);
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    EXPECT_EQ(vornX.alertsShown().size(), 2U) << "the end asked too";
    const std::vector<std::string> kept = {"IMG_8001.JPG", "IMG_8002.JPG"};
    EXPECT_EQ(picturesIn(hot), clears ? std::vector<std::string>{} : kept);

    if (answer.atTheNextStart)
        vornX.answerAlert(kCapturesLeftQuestion, answer.atTheNextStart,
                          std::string("operator-hot-folder-next-start-") + answer.name);
    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_EQ(vornX.alertsShown().size(), answer.atTheNextStart ? 3U : 2U);
    const bool stayed = answer.atTheNextStart && std::string_view(answer.atTheNextStart) == "Keep";
    EXPECT_EQ(picturesIn(hot), stayed ? kept : std::vector<std::string>{});

    std::ofstream(hot / "IMG_8003.JPG", std::ios::binary) << bytesOf(samples[0]);
    ASSERT_TRUE(vornX.runUntil([] { return std::ranges::count(sittingPictures(), "IMG_8003.JPG") > 0; }))
        << "the next customer's capture came in";
    vornX.settle();
    const std::vector<std::string> all = {"IMG_8001.JPG", "IMG_8002.JPG", "IMG_8003.JPG"};
    EXPECT_EQ(sittingPictures(), all);
    EXPECT_EQ(picturesIn(sittingFolder()), all) << "each picture copied into the sitting folder once";
    EXPECT_EQ(picturesIn(hot), stayed ? all : std::vector<std::string>{"IMG_8003.JPG"});
}

INSTANTIATE_TEST_SUITE_P(Answers, HotFolderQuestionAtTheEnd,
                         testing::Values(tEndAnswer{"Keep", "Keep", "Keep"}, tEndAnswer{"Clear", "Clear", nullptr},
                                         tEndAnswer{"KeepThenClearAtTheNextStart", "Keep", "Clear"}),
                         [](const testing::TestParamInfo<tEndAnswer>& info) { return std::string(info.param.name); });

// Camera tools write a capture under a hidden name and then rename it: the station meets the
// hidden name first, and the capture counts by the name it ends with.
TEST(HotFolderCapturesAsOperator, ACaptureRenamedFromAHiddenNameIsAskedAboutAndCleared) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const fs::path hot = vornX.demo().hotFolder;
    const std::vector<fs::path> samples = samplesOf(vornX.demo().samples);
    ASSERT_FALSE(samples.empty());
    const std::string hidden = ".IMG_8101.JPG.part";
    std::ofstream(hot / hidden, std::ios::binary) << bytesOf(samples[0]);
    ASSERT_TRUE(vornX.runUntil([&] { return hasMet(hidden); })) << "the station met the hidden name";
    fs::rename(hot / hidden, hot / "IMG_8101.JPG");
    ASSERT_TRUE(vornX.runUntil([] { return capturesTaken() == 1; }));

    vornX.answerAlert(kCapturesLeftQuestion, "Clear", "operator-hot-folder-renamed-capture");
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    EXPECT_EQ(vornX.alertsShown().size(), 1U);
    EXPECT_TRUE(picturesIn(hot).empty());

    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_EQ(vornX.alertsShown().size(), 1U) << "the next sitting starts on an empty hot folder";
    EXPECT_TRUE(picturesIn(hot).empty());
}

// The position in the sitting of the image of that file name; 0 for none.
long positionOf(const std::string& name) {
    const std::vector<std::string> names = sittingPictures();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : long(found - names.begin()) + 1;
}

long shownInReview() {
    const TPreviewImageWindow* review = findPreviewImageWindow();
    return review ? review->GetShownPosition() : 0;
}

// Whether the strip's thumbnail of the image, as it draws itself, has the orange bar under it
// that marks the image the review window shows.
bool markedInStrip(long number) {
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* thumbnail = strip ? strip->FindThumbnail(number) : nullptr;
    QWidget* widget = thumbnail ? widgetOf(*thumbnail) : nullptr;
    if (!widget)
        return false;
    const QImage drawn = widget->grab().toImage();
    const QColor under = drawn.pixelColor(drawn.width() / 2, drawn.height() - 2);
    return under.red() > 230 && std::abs(under.green() - 150) < 30 && under.blue() < 40;
}

// The demo's captures in, image 1 chosen in the strip; then captures dropped one after another
// with "show new images" on: each is shown as it comes, and the strip marks it, and it alone,
// under its thumbnail.
TEST(HotFolderCapturesAsOperator, TheStripMarksEachCaptureShownAsItArrives) {
    vorn::test::CKeptRecord<tInputPrefs> input{getMyInputPrefs()};
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    input->markNewImages = 0;
    const long before = vornX.feedCaptures();
    ASSERT_GE(before, 2);
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* first = strip ? strip->FindThumbnail(1) : nullptr;
    ASSERT_NE(first, nullptr);
    QWidget* picture = widgetOf(*first);
    vornX.clickInWindow(kThumbnailStripWindowID, picture->mapTo(picture->window(), picture->rect().center()));
    ASSERT_TRUE(vornX.runUntil([] { return shownInReview() == 1; }));
    ASSERT_TRUE(markedInStrip(1));

    input->showNewImages = 1;
    const fs::path hot = vornX.demo().hotFolder;
    const std::vector<fs::path> samples = samplesOf(vornX.demo().samples);
    ASSERT_FALSE(samples.empty());
    for (int n = 1; n <= 4; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_87%02d.JPG", n);
        SCOPED_TRACE(name);
        std::ofstream(hot / name, std::ios::binary) << bytesOf(samples[size_t(n - 1) % samples.size()]);
        ASSERT_TRUE(vornX.runUntil([&] { return capturesTaken() == before + n; })) << "the capture was taken";
        const long position = positionOf(name);
        ASSERT_GE(position, 1);
        ASSERT_TRUE(vornX.runUntil([&] { return shownInReview() == position; }))
            << "the review window shows the capture; it shows image " << shownInReview();
        vornX.settle();
        EXPECT_EQ(strip->GetShownNumber(), position);
        EXPECT_TRUE(markedInStrip(position)) << "the capture's thumbnail is marked";
        for (long other = 1; other <= capturesTaken(); ++other)
            if (other != position)
                EXPECT_FALSE(markedInStrip(other)) << "image " << other << " is marked too";
    }
    vornX.screenshot(kThumbnailStripWindowID, "operator-strip-marks-each-capture");
}

} // namespace
