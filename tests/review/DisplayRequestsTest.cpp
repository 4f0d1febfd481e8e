// Another station's images on our displays over the local socket: the listener on the test's
// event loop, the sending station on a thread of its own (the same program, as a second
// station would run).

#include "review/DisplayRequests.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <future>
#include <unistd.h>

namespace {

// Each test starts a listener on a socket in a temporary folder, sends it a message from a worker
// thread and compares the result code with what two callbacks recorded. The window callback fills
// fShown and the report callback fills fReports, so a test can check both what was shown and what
// was refused. The listener answers on the Qt event loop, which Send keeps running while it waits.
// Listen therefore comes before Send, and the listener it returns is held until the test ends.
struct tShown {
    Point size;
    std::string fileName;
    std::optional<short> monitor;
};

// Point takes the vertical value first, so a world 40 wide and 30 high gives Point{30, 40}.
Point sizeOf(GWorldPtr world) {
    const Rect bounds = portBounds(world);
    return Point{SInt16(bounds.height()), SInt16(bounds.width())};
}

class DisplayRequests : public testing::Test {
protected:
    void SetUp() override {
        // Qt allows one application object per process, so an existing one is used and fQt stays
        // empty.
        if (!QCoreApplication::instance())
            fQt = std::make_unique<QCoreApplication>(fArgc, fArgv);
        const Rect bounds{0, 0, 30, 40};
        vorn::tOwnedOffscreen image(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0, 0}));
        fImage = fFolder / "IMG_0001.png";
        ASSERT_EQ(writeGWorldToImageFile(image.get(), fImage, kFileTypePNG, 72), noErr);
        fSocket = fFolder / "display.socket";
    }

    std::unique_ptr<CDisplayRequestListener> Listen(const std::filesystem::path& peerProgram) {
        auto listener = std::make_unique<CDisplayRequestListener>(
            peerProgram,
            [this](tOwnedWindowInfo info, std::optional<short> monitor) {
                // The values a test checks are copied out while info is held here, so fShown keeps
                // no pointer to the image.
                fShown.push_back({sizeOf(info->fOffscreen), info->Caption(3), monitor});
                return short(noErr);
            },
            [this](const std::string& line) { fReports.push_back(line); });
        EXPECT_TRUE(listener->Listen(fSocket));
        return listener;
    }

    // Sends from a thread while the event loop runs; the reply's result, or the send's error.
    OSErr Send(const vorn::tMessage& message) {
        // The async policy is needed: a deferred task would never report ready, and the loop below
        // would not end.
        std::future<OSErr> result = std::async(std::launch::async, [&] {
            vorn::tMessage reply;
            const OSErr sent = vorn::sendMessage(fSocket, message, vorn::sameUserRule(), 5000, &reply);
            // The reply is read only after a send that returned noErr; otherwise the send's own
            // error is the result.
            return sent != noErr ? sent : displayReplyResult(reply);
        });
        // Calling get() at once would block the thread whose event loop has to answer, so short
        // waits alternate with event processing.
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return result.get();
    }

    // Sender and listener run in this one process, so the link to the running executable names the
    // peer too.
    static std::filesystem::path ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe"); }

    // QCoreApplication keeps references to argc and argv, so these stand before fQt and, destroyed
    // in reverse order, outlive it.
    int fArgc = 1;
    char fName[24] = "vorn_review_tests";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<QCoreApplication> fQt;
    TempDir fFolder;
    std::filesystem::path fImage;
    std::filesystem::path fSocket;
    std::vector<tShown> fShown;
    std::vector<std::string> fReports;
};

TEST_F(DisplayRequests, AnImageOfAnotherStationIsShownWithItsCaptions) {
    auto listener = Listen(ThisProgram());
    tDisplayRequest request;
    request.file = fImage;
    request.captions[3] = "IMG_0001.png";
    request.monitor = 2;
    EXPECT_EQ(Send(displayRequestMessage(request)), noErr);
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].size, (Point{30, 40}));
    EXPECT_EQ(fShown[0].fileName, "IMG_0001.png");
    EXPECT_EQ(fShown[0].monitor, std::optional<short>(2));
    EXPECT_TRUE(fReports.empty());
}

TEST_F(DisplayRequests, ARequestThatIsNotWellFormedIsRefusedWholeAndShowsNothing) {
    auto listener = Listen(ThisProgram());
    const auto request = [&](auto change) {
        vorn::tMessage message = displayRequestMessage({fImage, {}, std::nullopt});
        change(message);
        return message;
    };
    struct tCase {
        const char* name;
        vorn::tMessage message;
    };
    // The changed requests differ from a valid one in one point each. "5" is the first number past
    // four, and "2x" would pass as 2 if reading stopped at the first character that is no digit.
    const tCase cases[] = {
        {"a caption of 256 bytes",
         request([](vorn::tMessage& m) { m.SetParameter(fourCC("cap3"), std::string(256, 'x')); })},
        {"a relative path", request([](vorn::tMessage& m) { m.SetParameter(fourCC("----"), "IMG_0001.png"); })},
        {"no path", vorn::tMessage{kDisplayMessageClass, kDisplayImageID, {}}},
        {"a display beyond four", request([](vorn::tMessage& m) { m.SetParameter(kDisplayMonitorKeyword, "5"); })},
        {"a display that is no number",
         request([](vorn::tMessage& m) { m.SetParameter(kDisplayMonitorKeyword, "2x"); })},
        {"an unknown parameter", request([](vorn::tMessage& m) { m.SetParameter(fourCC("evil"), "1"); })},
        {"another message", request([](vorn::tMessage& m) { m.eventID = fourCC("quit"); })},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(c.message), paramErr);
    }
    EXPECT_TRUE(fShown.empty());
    // One listener takes all seven cases, so seven refusals must leave seven reports.
    EXPECT_EQ(fReports.size(), std::size(cases));
}

TEST_F(DisplayRequests, AFileThatCannotBeReadIsAnsweredAndShowsNothing) {
    auto listener = Listen(ThisProgram());
    // The path is absolute and the request well formed, so the answer is fnfErr and not paramErr.
    EXPECT_EQ(Send(displayRequestMessage({fFolder / "missing.jpg", {}, std::nullopt})), fnfErr);
    EXPECT_TRUE(fShown.empty());
}

TEST_F(DisplayRequests, APeerRunningAnotherProgramIsRefused) {
    // The listener expects a program other than the one sending, so a request that is valid in
    // itself fails on the peer alone.
    auto listener = Listen("/usr/bin/some-other-program");
    EXPECT_EQ(Send(displayRequestMessage({fImage, {}, std::nullopt})), errAEEventNotPermitted);
    EXPECT_TRUE(fShown.empty());
    ASSERT_EQ(fReports.size(), 1u);
}

} // namespace
