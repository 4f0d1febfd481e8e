// The Kodak utilities window over our camera library and the simulated camera: 'clok' shows the
// computer's date and time, OK sets the clock of the camera found, Cancel leaves it, and without
// a camera nothing is set and nothing is said.

#include "windows/capture/kodak/KodakUtilWindow.h"

#include "capture/CaptureFixture.h"
#include "capture/kodak/KodakCameraHandler.h"
#include "capture/kodak/KodakCameraKeys.h"
#include "capture/kodak/KodakProCameraHandler.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/framework/DateTimeTexts.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <QDate>
#include <QWidget>

#include <cstring>
#include <ctime>

namespace {

namespace fs = std::filesystem;
using vorn::test::CWindowKit;
using vorn::test::whilePosed;

constexpr OSType kClockDialog = fourCC("kclk");
// Compared letter by letter with the message shown, so the wording has to change in both places
// together.
constexpr char kClockSet[] = "Camera's Date/Time Has Been Updated.";

// The camera clock's reading of this computer's local time now.
std::uint32_t localClockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_gmtoff turns the count into local time. The sum is made in 64 bits because it passes the
    // signed 32-bit range: 1700000000 + 3600 + 2082844800 = 3782848400, which still fits the
    // unsigned 32 bits it is cut to.
    unsigned char bytes[4];
    return ConvertLongToStiffKodak(std::uint32_t(std::int64_t(now) + local.tm_gmtoff + 2082844800), bytes);
}

// Reads the word's bytes in memory order, highest first, whatever the byte order of this computer:
// bytes 0, 0, 1, 2 give 258. Each byte is widened before its shift, so a high bit does not
// overflow a signed int.
std::uint32_t fromBigEndian(std::int32_t word) {
    unsigned char bytes[4];
    std::memcpy(bytes, &word, 4);
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

void pressIn(TWindow& window, OSType button) {
    auto* found = findSubViewAs<TButton>(window, button);
    ASSERT_NE(found, nullptr);
    found->Press();
}

class KodakUtilWindowTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerKodakViewClasses();
        const fs::path samples = makeFolder("Samples");
        // The sample picture is written before its folder is handed to the simulated camera.
        rawtest::writeCameraRaw(samples / "a.dcr", rawtest::tCameraRawOptions{});
        CKodakCameraKeys::useSimulatedCamera(VORN_PLUGIN_DIR, samples.string());
        installKodakFamilyHandlers();
        fKodak = std::make_unique<TKodakCameraHandler>();
        // The clock is set through the current input handler, so the Kodak one has to take that
        // place for the window to find a camera.
        setCurrentInputHandler(fKodak.get());
    }
    void TearDown() override {
        // The base fixture's handler goes back first; the other way round, the current handler
        // would point at a destroyed object.
        setCurrentInputHandler(fHandler.get());
        fKodak.reset();
        CaptureFixture::TearDown();
    }
    // The family that found the simulated camera.
    TBaseKodakProCameraHandler* cameraFamily() {
        // Families of another class are passed over by the cast. The result is null until
        // FindCamera has found the camera, and it belongs to fKodak, so it must not be kept past
        // TearDown.
        for (const auto& family : fKodak->GetFamilyHandlers())
            if (auto* handler = dynamic_cast<TBaseKodakProCameraHandler*>(family.get());
                handler && handler->HasCamera())
                return handler;
        return nullptr;
    }
    std::int32_t cameraClock() {
        // Gives the word as the camera stores it, highest byte first; pass it through
        // fromBigEndian before comparing times. A camera must have been found, since the family is
        // used without a check.
        std::int32_t clock = -1;
        EXPECT_EQ(cameraFamily()->GetCameraProperty("clockTime", &clock), kKPDCNoErr);
        return clock;
    }
    // Clicks 'clok' in the utilities window and answers the clock dialog with `answer`; the
    // dialog's texts as shown.
    std::pair<std::string, std::string> clickClock(OSType answer, const std::string& screenshot = {}) {
        std::pair<std::string, std::string> shown;
        bool posed = false;
        whilePosed(kClockDialog, [&](TWindow& dialog) {
            posed = true;
            // The texts are copied before the button is pressed, because that press closes the
            // dialog they belong to.
            shown = {findSubViewAs<TStaticText>(dialog, fourCC("date"))->GetText(),
                     findSubViewAs<TStaticText>(dialog, fourCC("time"))->GetText()};
            if (!screenshot.empty()) {
                vorn::test::processEvents();
                widgetOf(dialog)->grab().save(
                    QString::fromStdString((vorn::test::screenshotFolder() / (screenshot + ".png")).string()));
            }
            pressIn(dialog, answer);
        });
        CWindowKit kit(kKodakUtilViewID);
        if (!screenshot.empty())
            kit.screenshot("kodak-utilities");
        // The dialog runs inside this click, which is why its answer was prepared above.
        kit.click(fourCC("clok"));
        EXPECT_TRUE(posed) << "the clock dialog was shown";
        return shown;
    }

    std::unique_ptr<TKodakCameraHandler> fKodak;
    ShownMessages fMessages;

private:
    CKodakCameraKeys fKeys;
};

TEST_F(KodakUtilWindowTest, OKSetsTheCameraClockToThisComputersTimeAndCancelLeavesIt) {
    ASSERT_EQ(fKodak->FindCamera(), 0);
    ASSERT_NE(cameraFamily(), nullptr);
    // The clock starts at 0, so both a wrong write on Cancel and a missing one on OK can be seen.
    ASSERT_EQ(cameraClock(), 0);

    // Cancel: the camera keeps its clock and nothing is said.
    (void)clickClock(fourCC("canc"));
    EXPECT_EQ(cameraClock(), 0);
    EXPECT_TRUE(fMessages.texts().empty()) << testing::PrintToString(fMessages.texts());

    // The seconds may move on while the dialog is open, so the clock is held between a reading
    // before and one after instead of being compared with a single time.
    const std::uint32_t before = localClockNow();
    const auto [date, time] = clickClock(fourCC("ok  "), "kodak-set-camera-clock");
    const std::uint32_t after = localClockNow();
    EXPECT_EQ(date, formatDate(classicDateTime(QDate::currentDate()), DateForm::longDate));
    EXPECT_FALSE(time.empty());
    const std::uint32_t set = fromBigEndian(cameraClock());
    EXPECT_GE(set, before);
    EXPECT_LE(set, after);
    // Exactly one message over both visits, so Cancel added none.
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kClockSet});
}

TEST_F(KodakUtilWindowTest, WithoutACameraNothingIsSetAndNothingSaid) {
    (void)clickClock(fourCC("ok  "));
    // FindCamera is not called in this test, so no family has a camera although the simulated one
    // is set up.
    EXPECT_EQ(cameraFamily(), nullptr);
    EXPECT_EQ(setKodakCameraClocks(), 0);
    // An input handler without Kodak families has no camera to set either.
    setCurrentInputHandler(fHandler.get());
    EXPECT_EQ(setKodakCameraClocks(), 0);
    EXPECT_TRUE(fMessages.texts().empty()) << testing::PrintToString(fMessages.texts());
}

} // namespace
