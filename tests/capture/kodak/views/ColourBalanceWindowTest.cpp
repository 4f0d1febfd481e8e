// The Kodak colour balance window over our image library and a DCR fixture: the exposure slider
// follows a drag and writes on release, a click samples the white balance, the helper windows
// write their values or give the opened ones back, and only a keeping answer reaches the file.

#include "capture/kodak/views/ColourBalanceWindows.h"

#include "capture/kodak/KodakColourBalance.h"
#include "capture/kodak/KodakLibraryFixture.h"
#include "capture/kodak/views/KodakUtilWindow.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <QSlider>
#include <QWidget>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using vorn::test::CWindowKit;
using vorn::test::whilePosed;

// The code by which whilePosed() recognises the main window; the helper windows have codes of
// their own, such as fnbl and tone.
constexpr OSType kBalanceWindow = fourCC("kcbw");

// A missing label reads as "(none)", so the caller's comparison fails with a readable text instead
// of following a null pointer.
std::string textIn(TView& in, OSType identifier) {
    auto* label = findSubViewAs<TStaticText>(in, identifier);
    return label ? label->GetText() : "(none)";
}

// Hands out the Qt slider behind the framework view, because the tests need its range and its held
// state as well as its value.
QSlider& sliderIn(TView& in, OSType identifier) {
    TView* view = in.FindSubView(identifier);
    EXPECT_NE(view, nullptr) << identifier;
    return *widgetOf<QSlider>(*view);
}

// The assertion leaves only this helper, not the calling test. When the button opens a helper
// window, the call comes back after that window has closed, which the tests below rely on.
void press(TView& in, OSType button) {
    auto* found = findSubViewAs<TButton>(in, button);
    ASSERT_NE(found, nullptr) << button;
    found->Press();
}

// Moves a slider as the operator does: held while it moves, then let go.
void dragSlider(QSlider& slider, int to, const std::function<void()>& whileHeld = {}) {
    // Qt signals a press here and a release when the flag is cleared, and the windows write on the
    // release. A plain setValue() would change the value without either.
    slider.setSliderDown(true);
    slider.setValue(to);
    // Runs after the value has changed but before the release, the moment at which nothing may
    // have been written yet.
    if (whileHeld)
        whileHeld();
    slider.setSliderDown(false);
}

// The average of all three channels on a scale of 0 to 255. The image must have at least one
// pixel, as their number is the divisor.
double meanLevel(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.red() + c.green() + c.blue();
        }
    return sum / (3.0 * image.width() * image.height());
}

void save(TView& window, const std::string& name) {
    // Pending events are handled first, so that the picture shows the window after its latest
    // changes.
    vorn::test::processEvents();
    widgetOf(window)->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string()));
}

// Every test gets a freshly written DCR file and a handler of its own. The tests act through
// session(), then look at fHandler for what is set now, or at the file for what was kept.
class ColourBalanceWindowTest : public KodakLibraryFixture {
protected:
    void SetUp() override {
        // The base goes first, and the view classes are registered before any test can open a
        // window that is built from them.
        KodakLibraryFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerKodakViewClasses();
        rawtest::tCameraRawOptions options;
        // Divisible by four both ways: the preview is a quarter of this, 240 by 180, so a preview
        // point times four is a point in the scene.
        options.width = 960;
        options.height = 720;
        // A warm scene with a grey card at the left, to balance on.
        options.scene = [](int x, int y) {
            // The card covers x 0 to 239 and y 241 to 479, which in the preview is about x 0 to 59
            // and y 60 to 119. Red is above green and green above blue, as on a grey card in warm
            // light.
            if (x < 240 && y > 240 && y < 480)
                return rawtest::tLinearColour{0.30, 0.20, 0.12};
            // Red rises from left to right and green from top to bottom, while blue stays
            // constant, so the rest of the scene is not neutral.
            return rawtest::tLinearColour{0.05 + 0.5 * x / 960.0, 0.12 + 0.3 * y / 720.0, 0.10};
        };
        rawtest::writeCameraRaw(fTemp / "IMG.DCR", options);
        ASSERT_EQ(myMakeFSSpecFromPath(fTemp / "IMG.DCR", &fFile), noErr);
    }
    // Read in binary and whole, so that two calls can be compared to show whether a single byte of
    // the picture changed.
    std::vector<char> fileBytes() {
        std::ifstream in(fTemp / "IMG.DCR", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs the session, acting in the window once it shows.
    OSType session(const std::function<void(TWindow&)>& act) {
        // Set from inside the action. Without it a window that never came up would skip every
        // check in act and the test could still pass.
        bool shown = false;
        // Has to be arranged before the window is opened, because DoNewClickBalance() returns only
        // once the window is answered. So act must end by pressing a button that closes it.
        whilePosed(kBalanceWindow, [&](TWindow& window) {
            shown = true;
            act(window);
        });
        const OSType answer = fHandler.DoNewClickBalance(fFile);
        EXPECT_TRUE(shown) << "the colour balance window showed";
        return answer;
    }
    // The picture as stored now, read by another handler.
    template <class Read> void inFile(Read read) {
        // A second handler opens the file afresh, so what it finds was really stored and is not
        // just held in fHandler.
        TKodakPro3SLRCameraHandler reader;
        ASSERT_EQ(reader.OpenFileAndDoAllocation(fFile), kKPDCNoErr);
        read(reader);
    }

    // The handler the window works on; tests may ask it for values while the window is still open.
    TKodakPro3SLRCameraHandler fHandler;
    FSSpec fFile{};
    // Collects the messages shown to the operator, so that a test can demand that there were none.
    ShownMessages fMessages;
};

// Checks the opened state first, then the three stages of a drag: the label while held, the
// handler after release, and the file after done.
TEST_F(ColourBalanceWindowTest, TheExposureFollowsTheDragAndIsWrittenOnReleaseAndDoneKeepsIt) {
    const OSType answer = session([&](TWindow& window) {
        auto* view = findSubViewAs<TClickBalanceView>(window, fourCC("pict"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetPreview().size(), QSize(240, 180)) << "a quarter of the picture";
        EXPECT_EQ(textIn(window, fourCC("min ")), "-2");
        EXPECT_EQ(textIn(window, fourCC("max ")), "2");
        EXPECT_EQ(textIn(window, fourCC("evnm")), "0");
        EXPECT_EQ(textIn(window, fourCC("ton2")), "0");
        // The slider counts tenths of a stop: -20 to 20 stands for the -2 and 2 in the labels, and
        // position 13 for 1.3.
        EXPECT_EQ(sliderIn(window, fourCC("evva")).minimum(), -20);
        EXPECT_EQ(sliderIn(window, fourCC("evva")).maximum(), 20);
        EXPECT_TRUE(sliderIn(window, fourCC("klvn")).isEnabled());
        EXPECT_EQ(textIn(window, fourCC("valk")), "5500");
        save(window, "kodak-colour-balance");
        // Taken before the drag, as the preview is rendered again on release.
        const double before = meanLevel(view->GetPreview());

        dragSlider(sliderIn(window, fourCC("evva")), 13, [&] {
            EXPECT_EQ(textIn(window, fourCC("evnm")), "1.3") << "the number follows the thumb";
            // Starts at a value the test does not expect, so a call that leaves it alone cannot
            // pass for an exposure of 0.
            float stops = -1;
            EXPECT_EQ(fHandler.GetExposure(&stops), kKPDCNoErr);
            EXPECT_FLOAT_EQ(stops, 0.0f) << "nothing is written while the thumb is held";
        });
        float stops = -1;
        EXPECT_EQ(fHandler.GetExposure(&stops), kKPDCNoErr);
        EXPECT_FLOAT_EQ(stops, 1.3f);
        // Asks for a clear rise of 10 levels out of 255, not an exact figure, which would tie the
        // test to the rendering.
        EXPECT_GT(meanLevel(view->GetPreview()), before + 10) << "the preview is rendered again, brighter";
        save(window, "kodak-colour-balance-brighter");
        press(window, fourCC("done"));
    });
    EXPECT_EQ(answer, fourCC("done"));
    // The window is closed by now; this shows that the exposure went into the picture itself.
    inFile([](TBaseKodakProCameraHandler& reader) {
        float stops = 0;
        EXPECT_EQ(reader.GetExposure(&stops), kKPDCNoErr);
        EXPECT_FLOAT_EQ(stops, 1.3f);
    });
    EXPECT_TRUE(fMessages.texts().empty()) << testing::PrintToString(fMessages.texts());
}

TEST_F(ColourBalanceWindowTest, AClickSamplesTheWhiteBalanceAndCancelLeavesTheFile) {
    const std::vector<char> before = fileBytes();
    // Declared outside the action so that the sampled values can still be checked after the window
    // has closed.
    UInt16 sampled[3] = {};
    const OSType answer = session([&](TWindow& window) {
        CWindowKit kit(window);
        // The grey card, in the preview's left middle.
        kit.press(fourCC("pict"), QPoint(30, 90));
        // Point (30, 90) times four is (120, 360) in the scene, the middle of the grey card.
        kit.release(fourCC("pict"), QPoint(30, 90));
        auto* cluster = findSubViewAs<TCluster>(window, fourCC("clus"));
        // The click must also move the choice of balance to the click button, and the handler's
        // mode with it.
        EXPECT_EQ(cluster->GetChosen(), fourCC("clck"));
        EXPECT_EQ(fHandler.GetBalanceMode(), kBalanceClick);
        EXPECT_EQ(fHandler.GetCurrentWhiteBalance(sampled), kKPDCNoErr);
        EXPECT_LT(sampled[2], sampled[0]) << "a warm card asks less of red than of blue";
        press(window, fourCC("canc"));
    });
    EXPECT_EQ(answer, fourCC("canc"));
    // Both start at 0, so this fails too if the click never sampled anything.
    EXPECT_NE(sampled[0], sampled[2]);
    EXPECT_EQ(fileBytes(), before) << "cancel writes nothing into the picture";
}

TEST_F(ColourBalanceWindowTest, FineBalanceIsWrittenOnReleaseAndCancelGivesTheOpenedOneBack) {
    (void)session([&](TWindow& window) {
        // The action for the helper window is set up before setc is pressed, since that press
        // opens the window and waits for its answer.
        whilePosed(fourCC("fnbl"), [&](TWindow& fine) {
            dragSlider(sliderIn(fine, fourCC("sli1")), 40);
            EXPECT_EQ(textIn(fine, fourCC("str1")), "40");
            SInt16 rgb[3] = {};
            EXPECT_EQ(fHandler.GetColorBalance(rgb), kKPDCNoErr);
            // Read while the helper window is still open: the release alone has written the value,
            // without OK. That is why cancel has to put the old one back.
            EXPECT_EQ(rgb[0], 40);
            save(fine, "kodak-fine-balance");
            press(fine, fourCC("canc"));
        });
        press(window, fourCC("setc"));
        // Filled with ones, so the 0 expected below must come from the handler.
        SInt16 rgb[3] = {1, 1, 1};
        EXPECT_EQ(fHandler.GetColorBalance(rgb), kKPDCNoErr);
        EXPECT_EQ(rgb[0], 0) << "cancel gives back the balance the window opened with";
        EXPECT_EQ(textIn(window, fourCC("red0")), "0");

        whilePosed(fourCC("fnbl"), [&](TWindow& fine) {
            // Set without holding the slider, so a change that is not a drag must be kept by OK as
            // well.
            sliderIn(fine, fourCC("sli3")).setValue(-25);
            press(fine, fourCC("ok  "));
        });
        press(window, fourCC("setc"));
        EXPECT_EQ(textIn(window, fourCC("blu0")), "-25");
        press(window, fourCC("canc"));
    });
}

// The sliders count tenths and keep 5 of them between neighbours. With the middle at 0 the shadow
// may go up to -5; with the middle at 5 the shadow ends at 5 - 5 = 0 and the highlight starts at 5
// + 5 = 10.
TEST_F(ColourBalanceWindowTest, ToneSlidersKeepTheirGapAndOKShowsTheNewLevels) {
    (void)session([&](TWindow& window) {
        whilePosed(fourCC("tone"), [&](TWindow& tone) {
            EXPECT_EQ(sliderIn(tone, fourCC("sli2")).minimum(), -15);
            EXPECT_EQ(sliderIn(tone, fourCC("sli2")).maximum(), 15);
            EXPECT_EQ(sliderIn(tone, fourCC("sli1")).minimum(), -100);
            EXPECT_EQ(sliderIn(tone, fourCC("sli1")).maximum(), -5);
            EXPECT_EQ(textIn(tone, fourCC("max1")), "-0.5");
            dragSlider(sliderIn(tone, fourCC("sli2")), 5);
            EXPECT_EQ(textIn(tone, fourCC("ton2")), "0.5");
            EXPECT_EQ(sliderIn(tone, fourCC("sli1")).maximum(), 0) << "the shadow stays a gap below the middle";
            EXPECT_EQ(sliderIn(tone, fourCC("sli3")).minimum(), 10);
            save(tone, "kodak-tone-levels");
            press(tone, fourCC("ok  "));
        });
        press(window, fourCC("seto"));
        EXPECT_EQ(textIn(window, fourCC("ton2")), "0.5");

        // Opens the tone window a second time, now with a middle of 0.5 already kept by the first
        // OK.
        whilePosed(fourCC("tone"), [&](TWindow& tone) {
            dragSlider(sliderIn(tone, fourCC("sli3")), 40);
            press(tone, fourCC("canc"));
        });
        press(window, fourCC("seto"));
        float levels[3] = {};
        EXPECT_EQ(fHandler.GetExposureLevelsID(levels), kKPDCNoErr);
        // The 0.5 from the first visit must survive: cancel goes back to the levels this second
        // visit opened with, not to those of the whole session.
        EXPECT_FLOAT_EQ(levels[1], 0.5f);
        EXPECT_FLOAT_EQ(levels[2], 2.0f) << "cancel gives back the levels the window opened with";
        press(window, fourCC("canc"));
    });
}

TEST_F(ColourBalanceWindowTest, SharpeningAndNoisePresetsAreWrittenByOK) {
    (void)session([&](TWindow& window) {
        whilePosed(fourCC("shpw"), [&](TWindow& sharpening) {
            press(sharpening, fourCC("phig"));
            // The search starts inside sha2 because the number's code, numb, is looked up within
            // one group and not in the whole window.
            EXPECT_EQ(textIn(*sharpening.FindSubView(fourCC("sha2")), fourCC("numb")), "80");
            save(sharpening, "kodak-sharpening");
            press(sharpening, fourCC("ok  "));
        });
        press(window, fourCC("sets"));
        SInt32 triple[3] = {};
        EXPECT_EQ(fHandler.GetNewSharpness(triple), kKPDCNoErr);
        // The preset sets all three values at once: 15, 80 and 2.
        EXPECT_EQ(triple[0], 15);
        EXPECT_EQ(triple[1], 80);
        EXPECT_EQ(triple[2], 2);
        EXPECT_EQ(textIn(window, fourCC("sha1")), "15");

        // Threshold and radius: the popup shows the matching button.
        CWindowKit kit(window);
        EXPECT_TRUE(kit.isShown(fourCC("set ")));
        // The popup counts from 1 and the stored mode from 0, so choosing item 5 is read back from
        // the file as mode 4. Which button is shown depends on this choice: setr takes the place
        // of set.
        kit.choose(fourCC("nois"), 5);
        EXPECT_FALSE(kit.isShown(fourCC("set ")));
        EXPECT_TRUE(kit.isShown(fourCC("setr")));
        EXPECT_TRUE(kit.isShown(fourCC("radi")));
        whilePosed(fourCC("nora"), [&](TWindow& noise) {
            press(noise, fourCC("medi"));
            EXPECT_EQ(textIn(*noise.FindSubView(fourCC("radi")), fourCC("nmbr")), "2");
            save(noise, "kodak-noise-radius");
            press(noise, fourCC("ok  "));
        });
        press(window, fourCC("setr"));
        EXPECT_EQ(textIn(window, fourCC("thnu")), "20");
        EXPECT_EQ(textIn(window, fourCC("ranu")), "2");
        // Done, not cancel, because the checks after the session read the file.
        press(window, fourCC("done"));
    });
    // Mode, value and radius are three separate settings in the picture, so each is read back by
    // itself.
    inFile([](TBaseKodakProCameraHandler& reader) {
        SInt32 mode = 0, value = 0, radius = 0;
        EXPECT_EQ(reader.GetNoiseReductionMode(&mode), kKPDCNoErr);
        EXPECT_EQ(reader.GetNoiseReductionValue(&value), kKPDCNoErr);
        EXPECT_EQ(reader.GetNoiseRadius(&radius), kKPDCNoErr);
        EXPECT_EQ(mode, 4);
        EXPECT_EQ(value, 20);
        EXPECT_EQ(radius, 2);
    });
}

} // namespace
