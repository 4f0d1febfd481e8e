// The Kodak colour balance window over our image library and a DCR fixture: the exposure slider
// follows a drag and writes on release, a click samples the white balance, the helper windows
// write their values or give the opened ones back, and only a keeping answer reaches the file.
// Cameras that offer fewer presets or no exposure are played by answering some attributes in
// place of the library; a turned picture is one of a sitting's list.

#include "windows/capture/kodak/ColourBalanceWindows.h"

#include "capture/kodak/KodakColourBalance.h"
#include "capture/kodak/KodakLibraryFixture.h"
#include "windows/capture/kodak/KodakUtilWindow.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/KodakProcessingSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/RecordingAlerts.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/ShownMessages.h"

#include <QComboBox>
#include <QSlider>
#include <QStandardItemModel>
#include <QWidget>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;
using vorn::test::CWindowKit;
using vorn::test::whilePosed;

constexpr OSType kBalanceWindow = fourCC("kcbw");

// A missing view, or one of another class, gives "(none)", so a comparison fails with readable
// text instead of ending the run on a null pointer.
std::string textIn(TView& in, OSType identifier) {
    auto* label = findSubViewAs<TStaticText>(in, identifier);
    return label ? label->GetText() : "(none)";
}

QSlider& sliderIn(TView& in, OSType identifier) {
    TView* view = in.FindSubView(identifier);
    EXPECT_NE(view, nullptr) << identifier;
    return *widgetOf<QSlider>(*view);
}

// ASSERT leaves only this helper when the button is missing; the test that called it records the
// failure and goes on.
void press(TView& in, OSType button) {
    auto* found = findSubViewAs<TButton>(in, button);
    ASSERT_NE(found, nullptr) << button;
    found->Press();
}

// Moves a slider as the operator does: held while it moves, then let go.
void dragSlider(QSlider& slider, int to, const std::function<void()>& whileHeld = {}) {
    // Qt's isSliderDown() is true between the two setSliderDown calls, so setValue here is a
    // change during a drag, and the last call sends sliderReleased. The tests rely on this split:
    // texts follow the value change, while the picture is written on the release. whileHeld runs
    // between the two, when the value has moved but the thumb has not been let go.
    slider.setSliderDown(true);
    slider.setValue(to);
    if (whileHeld)
        whileHeld();
    slider.setSliderDown(false);
}

// Items count from 1 as in the popup, rows of the model from 0, so item 3 is row 2. A popup with
// another kind of model, or an item past its end, counts as not enabled.
bool itemEnabled(TView& in, OSType popup, int item) {
    auto* combo = widgetOf<QComboBox>(*in.FindSubView(popup));
    auto* model = combo ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr;
    return model && model->item(item - 1) && model->item(item - 1)->isEnabled();
}

// 0 stands for a missing popup; it cannot be mistaken for a choice, because items count from 1.
short chosenItem(TView& in, OSType popup) {
    auto* control = findSubViewAs<TPopup>(in, popup);
    return control ? control->GetChosenItem() : short(0);
}

// Answers some attributes of every image in place of our library, as another camera's library
// would; reads of the others, and all writes, reach the library. The library's procedures are
// plain function pointers, so what they answer is kept here.
class CCameraAnswers {
public:
    // fProcs refers to the handler's own table, so the handler must outlive this object.
    // Initialize comes first, so that the pointers saved below are the ones in the table once the
    // library is set up. Let only one object live at a time: a second would save info, value and
    // sample as the library's procedures, and they would then call themselves without end.
    explicit CCameraAnswers(TBaseKodakProCameraHandler& handler) : fProcs(handler.Procs()) {
        EXPECT_EQ(handler.Initialize(false), 0);
        sLibraryInfo = fProcs.KPDCGetAttributeInfo;
        sLibraryValue = fProcs.KPDCGetAttributeValue;
        sLibrarySample = fProcs.KPDCSampleBalance;
        sAnswers.clear();
        // The statics outlive each object, so a sample recorded by an earlier case is dropped
        // here; otherwise Sampled() could report it when the present case took none.
        sSampled.reset();
        fProcs.KPDCGetAttributeInfo = info;
        fProcs.KPDCGetAttributeValue = value;
        fProcs.KPDCSampleBalance = sample;
    }
    // Puts the library's procedures back into the handler's table, so a test can make a new object
    // for each pass of a loop and each starts from the real library.
    ~CCameraAnswers() {
        fProcs.KPDCGetAttributeInfo = sLibraryInfo;
        fProcs.KPDCGetAttributeValue = sLibraryValue;
        fProcs.KPDCSampleBalance = sLibrarySample;
        sAnswers.clear();
    }
    CCameraAnswers(const CCameraAnswers&) = delete;
    CCameraAnswers& operator=(const CCameraAnswers&) = delete;

    // Keeps the values as raw bytes with their element count: two 32-bit ids {0, 2} become count 2
    // and 8 bytes. T must be plain data of the width that the type code names, since nothing
    // compares the two. Answering the same attribute again replaces the earlier values.
    template <class T> void Answer(std::uint32_t attribute, std::uint32_t type, const std::vector<T>& values) {
        tAnswer& answer = sAnswers[attribute];
        answer.type = type;
        answer.count = std::uint32_t(values.size());
        answer.bytes.resize(values.size() * sizeof(T));
        std::memcpy(answer.bytes.data(), values.data(), answer.bytes.size());
    }
    // The full-size rectangle the last white balance sample took.
    static std::optional<KPDCRect> Sampled() { return sSampled; }

private:
    struct tAnswer {
        std::uint32_t type = 0, count = 0;
        std::vector<char> bytes;
    };
    // The image is not looked at for an answered attribute, so each picture opened through this
    // handler gives the same type and count. An attribute without an answer goes to the library
    // unchanged.
    static KPDCError info(KPDCRef ref, std::uint32_t attribute, std::uint32_t* type, std::uint32_t* count) {
        const auto found = sAnswers.find(attribute);
        if (found == sAnswers.end())
            return sLibraryInfo(ref, attribute, type, count);
        *type = found->second.type;
        *count = found->second.count;
        return kKPDCNoErr;
    }
    static KPDCError value(KPDCRef ref, std::uint32_t attribute, std::uint32_t type, std::uint32_t count, void* out) {
        const auto found = sAnswers.find(attribute);
        if (found == sAnswers.end())
            return sLibraryValue(ref, attribute, type, count, out);
        // The caller has to ask for exactly the number of elements that info reported, because the
        // copy below writes all the stored bytes into its buffer. The type asked for is not
        // compared.
        if (count != found->second.count)
            return kKPDCBadParameter;
        std::memcpy(out, found->second.bytes.data(), found->second.bytes.size());
        return kKPDCNoErr;
    }

    static KPDCError sample(KPDCRef image, std::uint32_t resolution, const KPDCRect* rect, std::uint16_t* triple,
                            void* reserved) {
        // The rectangle is copied before the library sees it, so it is recorded even if the
        // sampling fails. It must not be null.
        sSampled = *rect;
        return sLibrarySample(image, resolution, rect, triple, reserved);
    }

    // A reference, not a copy: assigning to its members changes what the handler itself calls.
    KPDCProcs_struct& fProcs;
    static inline KPDCSampleBalanceProc sLibrarySample = nullptr;
    static inline std::optional<KPDCRect> sSampled;
    static inline KPDCGetAttributeInfoProc sLibraryInfo = nullptr;
    static inline KPDCGetAttributeValueProc sLibraryValue = nullptr;
    // Keyed by attribute number; an attribute absent from the map is the sign to ask the library.
    static inline std::map<std::uint32_t, tAnswer> sAnswers;
};

// A sitting of the fixture's DCR pictures, for the picture's turn and the scale of the places.
class TDCRSitting final : public TVORNFileHandler {
public:
    // The comparison minds the case: IMG.DCR, the name the fixture writes, is accepted, while
    // img.dcr would not be.
    bool IsValidFile(CFileObject* file) override { return file->GetFileSpec().name.toUtf8().ends_with(".DCR"); }
};

// Averages the red, green and blue of all pixels into one number from 0 to 255, so two renderings
// can be compared as brighter or darker. The image must not be empty, as the sum is divided by its
// pixel count.
double meanLevel(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.red() + c.green() + c.blue();
        }
    return sum / (3.0 * image.width() * image.height());
}

// Pending events are handled first, so that the picture shows the controls after their last
// change. The result of saving is not checked: a screenshot that cannot be written does not fail
// the test.
void save(TView& window, const std::string& name) {
    vorn::test::processEvents();
    widgetOf(window)->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string()));
}

// Each test opens the real window on a freshly written picture and works its controls. It then
// looks in three places: the texts in the window, the values in fHandler while the window is open,
// and the file read by a second handler afterwards.
class ColourBalanceWindowTest : public KodakLibraryFixture {
protected:
    void SetUp() override {
        KodakLibraryFixture::SetUp();
        // The defaults are shared by the whole process and some tests change them, so they are
        // copied here and put back in TearDown.
        fSavedDefaults = *getMyKodak760Settings();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerKodakViewClasses();
        rawtest::tCameraRawOptions options;
        // 960 x 720 is four times the 240 x 180 preview in each direction, so a place in the
        // preview times 4 is its place in the picture.
        options.width = 960;
        options.height = 720;
        // A warm scene with a grey card at the left, to balance on.
        options.scene = [](int x, int y) {
            // In the preview the card covers x below 60 and y between 60 and 120. Both places the
            // tests click, (30, 90) and (40, 100), lie inside it. Its red is 2.5 times its blue,
            // which makes the sampled balance clearly uneven.
            if (x < 240 && y > 240 && y < 480)
                return rawtest::tLinearColour{0.30, 0.20, 0.12};
            // Red rises from 0.05 to 0.55 across and green from 0.12 to 0.42 down, with blue level
            // at 0.10, so places in the scene differ in colour.
            return rawtest::tLinearColour{0.05 + 0.5 * x / 960.0, 0.12 + 0.3 * y / 720.0, 0.10};
        };
        rawtest::writeCameraRaw(fTemp / "IMG.DCR", options);
        ASSERT_EQ(myMakeFSSpecFromPath(fTemp / "IMG.DCR", &fFile), noErr);
    }
    void TearDown() override {
        *getMyKodak760Settings() = fSavedDefaults;
        KodakLibraryFixture::TearDown();
    }
    // Read in binary and whole, so that comparing two results shows a change of even one byte.
    std::vector<char> fileBytes() {
        std::ifstream in(fTemp / "IMG.DCR", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs the session, acting in the window once it shows.
    OSType session(const std::function<void(TWindow&)>& act) {
        // The window runs inside DoNewClickBalance, so the action is handed to whilePosed before
        // that call. Each action ends by pressing 'done' or 'canc', which is the answer returned.
        // The flag catches a window that never came up: the checks inside the action would then
        // not have run, and the test would pass without them.
        bool shown = false;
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
        // A new handler has none of fHandler's values in memory, so what it reports was read from
        // the file. If the file does not open, ASSERT returns and the checks in read are skipped.
        TKodakPro3SLRCameraHandler reader;
        ASSERT_EQ(reader.OpenFileAndDoAllocation(fFile), kKPDCNoErr);
        read(reader);
    }

    // The same handler the window works on, so a test can ask it in the middle of a session what
    // has been written so far.
    TKodakPro3SLRCameraHandler fHandler;
    FSSpec fFile{};
    ShownMessages fMessages;
    tKodak760Settings fSavedDefaults;
};

TEST_F(ColourBalanceWindowTest, TheExposureFollowsTheDragAndIsWrittenOnReleaseAndDoneKeepsIt) {
    const OSType answer = session([&](TWindow& window) {
        auto* view = findSubViewAs<TClickBalanceView>(window, fourCC("pict"));
        ASSERT_NE(view, nullptr);
        // 960 x 720 divided by 4 in each direction.
        EXPECT_EQ(view->GetPreview().size(), QSize(240, 180)) << "a quarter of the picture";
        EXPECT_EQ(textIn(window, fourCC("min ")), "-2");
        EXPECT_EQ(textIn(window, fourCC("max ")), "2");
        EXPECT_EQ(textIn(window, fourCC("evnm")), "0");
        EXPECT_EQ(textIn(window, fourCC("ton2")), "0");
        // The slider counts tenths of a stop: -20 to 20 are the -2 and 2 shown at its ends, and 13
        // below is 1.3 stops.
        EXPECT_EQ(sliderIn(window, fourCC("evva")).minimum(), -20);
        EXPECT_EQ(sliderIn(window, fourCC("evva")).maximum(), 20);
        EXPECT_TRUE(sliderIn(window, fourCC("klvn")).isEnabled());
        EXPECT_EQ(textIn(window, fourCC("valk")), "5500");
        save(window, "kodak-colour-balance");
        // Measured at exposure 0, before the drag, as the level that the new rendering has to
        // exceed.
        const double before = meanLevel(view->GetPreview());

        dragSlider(sliderIn(window, fourCC("evva")), 13, [&] {
            EXPECT_EQ(textIn(window, fourCC("evnm")), "1.3") << "the number follows the thumb";
            // Starts at -1, which is neither the old exposure 0 nor the new 1.3, so a read that
            // leaves it untouched is noticed.
            float stops = -1;
            EXPECT_EQ(fHandler.GetExposure(&stops), kKPDCNoErr);
            EXPECT_FLOAT_EQ(stops, 0.0f) << "nothing is written while the thumb is held";
        });
        float stops = -1;
        EXPECT_EQ(fHandler.GetExposure(&stops), kKPDCNoErr);
        EXPECT_FLOAT_EQ(stops, 1.3f);
        // The margin of 10 levels out of 255 asks for a clear change, not a rounding difference
        // between two renderings.
        EXPECT_GT(meanLevel(view->GetPreview()), before + 10) << "the preview is rendered again, brighter";
        save(window, "kodak-colour-balance-brighter");
        press(window, fourCC("done"));
    });
    EXPECT_EQ(answer, fourCC("done"));
    // During the session 1.3 was read from fHandler; this shows that 'done' also carried it into
    // the file.
    inFile([](TBaseKodakProCameraHandler& reader) {
        float stops = 0;
        EXPECT_EQ(reader.GetExposure(&stops), kKPDCNoErr);
        EXPECT_FLOAT_EQ(stops, 1.3f);
    });
    EXPECT_TRUE(fMessages.texts().empty()) << testing::PrintToString(fMessages.texts());
}

TEST_F(ColourBalanceWindowTest, AClickSamplesTheWhiteBalanceAndCancelLeavesTheFile) {
    const std::vector<char> before = fileBytes();
    // Declared outside the action so that it can be checked after the session. It starts as three
    // zeros, so the final EXPECT_NE also fails if the sampling never filled it.
    UInt16 sampled[3] = {};
    const OSType answer = session([&](TWindow& window) {
        CWindowKit kit(window);
        // The grey card, in the preview's left middle.
        kit.press(fourCC("pict"), QPoint(30, 90));
        kit.release(fourCC("pict"), QPoint(30, 90));
        auto* cluster = findSubViewAs<TCluster>(window, fourCC("clus"));
        // The click on the picture must also move the radio buttons to 'clck', without the
        // operator choosing that mode first.
        EXPECT_EQ(cluster->GetChosen(), fourCC("clck"));
        EXPECT_EQ(fHandler.GetBalanceMode(), kBalanceClick);
        EXPECT_EQ(fHandler.GetCurrentWhiteBalance(sampled), kKPDCNoErr);
        EXPECT_LT(sampled[2], sampled[0]) << "a warm card asks less of red than of blue";
        press(window, fourCC("canc"));
    });
    EXPECT_EQ(answer, fourCC("canc"));
    EXPECT_NE(sampled[0], sampled[2]);
    // The handler did hold the sampled balance while the window was open, so equal bytes show that
    // the change stayed in memory.
    EXPECT_EQ(fileBytes(), before) << "cancel writes nothing into the picture";
}

TEST_F(ColourBalanceWindowTest, FineBalanceIsWrittenOnReleaseAndCancelGivesTheOpenedOneBack) {
    (void)session([&](TWindow& window) {
        // The helper window runs inside the press on 'setc' further down, so its action has to be
        // in place before that press.
        whilePosed(fourCC("fnbl"), [&](TWindow& fine) {
            dragSlider(sliderIn(fine, fourCC("sli1")), 40);
            EXPECT_EQ(textIn(fine, fourCC("str1")), "40");
            SInt16 rgb[3] = {};
            EXPECT_EQ(fHandler.GetColorBalance(rgb), kKPDCNoErr);
            // Read while the helper window is still open: the value went to the handler on
            // release, before OK or Cancel was pressed.
            EXPECT_EQ(rgb[0], 40);
            save(fine, "kodak-fine-balance");
            press(fine, fourCC("canc"));
        });
        press(window, fourCC("setc"));
        // Filled with ones, so that the 0 expected next must come from the handler and not from
        // the array's starting value.
        SInt16 rgb[3] = {1, 1, 1};
        EXPECT_EQ(fHandler.GetColorBalance(rgb), kKPDCNoErr);
        EXPECT_EQ(rgb[0], 0) << "cancel gives back the balance the window opened with";
        EXPECT_EQ(textIn(window, fourCC("red0")), "0");

        whilePosed(fourCC("fnbl"), [&](TWindow& fine) {
            // Sets the value without holding the thumb, so there is no release to wait for. The
            // new value must still reach the main window through OK.
            sliderIn(fine, fourCC("sli3")).setValue(-25);
            press(fine, fourCC("ok  "));
        });
        press(window, fourCC("setc"));
        EXPECT_EQ(textIn(window, fourCC("blu0")), "-25");
        press(window, fourCC("canc"));
    });
}

TEST_F(ColourBalanceWindowTest, ToneSlidersKeepTheirGapAndOKShowsTheNewLevels) {
    (void)session([&](TWindow& window) {
        whilePosed(fourCC("tone"), [&](TWindow& tone) {
            // These sliders count tenths too, and the outer two keep 5 steps from the middle one.
            // With the middle at 0 the shadow can go no higher than -5, shown as -0.5. Moving the
            // middle to 5 shifts that limit to 5 - 5 = 0 and the lower limit of the third slider
            // to 5 + 5 = 10.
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

        whilePosed(fourCC("tone"), [&](TWindow& tone) {
            // 40 is a level of 4.0, away from the 2.0 expected after Cancel, so a level that is
            // not given back would show.
            dragSlider(sliderIn(tone, fourCC("sli3")), 40);
            press(tone, fourCC("canc"));
        });
        press(window, fourCC("seto"));
        float levels[3] = {};
        EXPECT_EQ(fHandler.GetExposureLevelsID(levels), kKPDCNoErr);
        // The middle level stays at 0.5 from the first visit: Cancel goes back to what this helper
        // window opened with, not to the levels at the start of the session.
        EXPECT_FLOAT_EQ(levels[1], 0.5f);
        EXPECT_FLOAT_EQ(levels[2], 2.0f) << "cancel gives back the levels the window opened with";
        press(window, fourCC("canc"));
    });
}

TEST_F(ColourBalanceWindowTest, SharpeningAndNoisePresetsAreWrittenByOK) {
    (void)session([&](TWindow& window) {
        whilePosed(fourCC("shpw"), [&](TWindow& sharpening) {
            press(sharpening, fourCC("phig"));
            // The number is looked up inside 'sha2' and not in the whole window, so that the text
            // found is the one belonging to that slider's group.
            EXPECT_EQ(textIn(*sharpening.FindSubView(fourCC("sha2")), fourCC("numb")), "80");
            save(sharpening, "kodak-sharpening");
            press(sharpening, fourCC("ok  "));
        });
        press(window, fourCC("sets"));
        SInt32 triple[3] = {};
        EXPECT_EQ(fHandler.GetNewSharpness(triple), kKPDCNoErr);
        // One press on the preset sets all three numbers together: 15, 80 and 2.
        EXPECT_EQ(triple[0], 15);
        EXPECT_EQ(triple[1], 80);
        EXPECT_EQ(triple[2], 2);
        EXPECT_EQ(textIn(window, fourCC("sha1")), "15");

        // Threshold and radius: the popup shows the matching button.
        CWindowKit kit(window);
        EXPECT_TRUE(kit.isShown(fourCC("set ")));
        // The popup counts from 1 and the stored mode from 0, so item 5 is the mode 4 read from
        // the file at the end. With this mode the 'set ' button gives way to 'setr', and the
        // radius appears.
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
        // Unlike the helper windows' OK, which leaves the values with the handler, this answer
        // takes them into the file that inFile reads next.
        press(window, fourCC("done"));
    });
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

TEST_F(ColourBalanceWindowTest, TheWhiteBalancePresetsAreTheOnesTheCameraOffers) {
    // One row is the list of preset ids a camera reports, which of the four popup items must then
    // be enabled, and whether 'cstm' and 'auto' are. Item n belongs to id n - 1: the ids {0, 2}
    // leave items 1 and 3 enabled.
    struct tCase {
        std::vector<std::int32_t> ids;
        std::array<bool, 4> items;
        bool customAndAutomatic;
    } const cases[] = {
        {{0, 1, 2, 3}, {true, true, true, true}, true},
        {{0, 2}, {true, false, true, false}, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        // Made anew for each row and destroyed before the next, so the library's own procedures
        // are back in the table when the next object saves them.
        CCameraAnswers camera(fHandler);
        // Has to be set before the session starts, so the window already finds the shorter list
        // when it opens.
        camera.Answer<std::int32_t>(320, kKPDCTypeInt32, c.ids);
        (void)session([&](TWindow& window) {
            for (int item = 1; item <= 4; ++item)
                EXPECT_EQ(itemEnabled(window, fourCC("whbl"), item), c.items[item - 1]) << "item " << item;
            CWindowKit kit(window);
            EXPECT_EQ(kit.isEnabled(fourCC("cstm")), c.customAndAutomatic);
            EXPECT_EQ(kit.isEnabled(fourCC("auto")), c.customAndAutomatic);
            // These two radios must stay usable with either list, so a camera with few presets
            // still leaves a way to balance.
            EXPECT_TRUE(kit.isEnabled(fourCC("prst")));
            EXPECT_TRUE(kit.isEnabled(fourCC("clck")));
            if (c.ids.size() < 4)
                kit.screenshot("kodak-colour-balance-two-presets");
            press(window, fourCC("canc"));
        });
    }
}

TEST_F(ColourBalanceWindowTest, SetAsDefaultAsksFirstAndLoadDefaultsWritesTheDefaultsIntoThePicture) {
    // Starting from the factory values gives the cancelled question something known to compare
    // with, whatever defaults this computer had.
    setMyKodak760SettingsToFactoryDefaults(getMyKodak760Settings());
    const tKodak760Settings factory = *getMyKodak760Settings();
    CRecordingAlerts alerts;
    (void)session([&](TWindow& window) {
        CWindowKit kit(window);
        kit.choose(fourCC("whbl"), 2); // tungsten
        kit.choose(fourCC("shrp"), 3);
        kit.choose(fourCC("nois"), 3);
        dragSlider(sliderIn(window, fourCC("evva")), 5);

        // The alert is answered inside the press that raises it, so the answer is set beforehand:
        // 2 turns the question down, 1 accepts it.
        alerts.fAnswer = 2;
        press(window, fourCC("defa"));
        // Exactly one alert so far: choosing from the popups and dragging the exposure asked
        // nothing.
        EXPECT_EQ(alerts.fAlertIDs, std::vector<short>{kSetAsDefaultAlert});
        EXPECT_EQ(getMyKodak760Settings()->sharpness, factory.sharpness) << "a cancelled question stores nothing";
        EXPECT_FLOAT_EQ(getMyKodak760Settings()->exposure, factory.exposure);

        alerts.fAnswer = 1;
        press(window, fourCC("defa"));
        // A copy, because the live defaults are overwritten further down.
        const tKodak760Settings stored = *getMyKodak760Settings();
        // Popup items turn into stored values: item 2 is illuminant 1, item 3 of the sharpness is
        // 66, item 3 of the noise is mode 2, and slider position 5 is 0.5 stops.
        EXPECT_EQ(stored.illuminant, 1);
        EXPECT_EQ(stored.sharpness, 66);
        EXPECT_EQ(stored.noiseReductionMode, 2);
        EXPECT_FLOAT_EQ(stored.exposure, 0.5f);
        EXPECT_EQ(std::vector<UInt16>(stored.whiteBalance, stored.whiteBalance + 3),
                  (std::vector<UInt16>{150, 200, 290}))
            << "the tungsten preset";

        // Other defaults, loaded into the picture: the controls and the preview follow.
        tKodak760Settings& defaults = *getMyKodak760Settings();
        // Each value differs from what the picture holds now, so a control that 'load' fails to
        // refresh keeps its old reading and is noticed.
        defaults.illuminant = 3;
        defaults.sharpness = 100;
        defaults.exposure = -1.0f;
        defaults.noiseReductionMode = 1;
        defaults.noiseReductionValue = 50;
        defaults.noiseRadius = 4;
        const SInt32 triple[3] = {10, 60, 4};
        std::copy_n(triple, 3, defaults.sharpening);
        auto* view = findSubViewAs<TClickBalanceView>(window, fourCC("pict"));
        // Measured at the 0.5 stops dragged above; the loaded -1.0 lies 1.5 stops lower.
        const double before = meanLevel(view->GetPreview());
        press(window, fourCC("load"));
        // The same mapping the other way: illuminant 3 is item 4, sharpness 100 is item 4, noise
        // mode 1 is item 2, and -1.0 stops is slider position -10.
        EXPECT_EQ(chosenItem(window, fourCC("whbl")), 4);
        EXPECT_EQ(chosenItem(window, fourCC("shrp")), 4);
        EXPECT_EQ(chosenItem(window, fourCC("nois")), 2);
        EXPECT_EQ(textIn(window, fourCC("evnm")), "-1");
        EXPECT_EQ(sliderIn(window, fourCC("evva")).value(), -10);
        EXPECT_EQ(textIn(window, fourCC("thnu")), "50");
        EXPECT_EQ(textIn(window, fourCC("ranu")), "4");
        EXPECT_EQ(textIn(window, fourCC("sha1")), "10");
        EXPECT_EQ(textIn(window, fourCC("sha2")), "60");
        EXPECT_EQ(textIn(window, fourCC("sha3")), "4");
        EXPECT_LT(meanLevel(view->GetPreview()), before - 10) << "rendered again, a stop and a half darker";
        save(window, "kodak-colour-balance-defaults-loaded");
        press(window, fourCC("done"));
    });
    inFile([](TBaseKodakProCameraHandler& reader) {
        SInt32 illuminant = 0, sharpness = 0, mode = 0, value = 0, triple[3] = {};
        float stops = 0;
        EXPECT_EQ(reader.GetIlluminant(&illuminant), kKPDCNoErr);
        EXPECT_EQ(reader.GetSharpness(&sharpness), kKPDCNoErr);
        EXPECT_EQ(reader.GetNoiseReductionMode(&mode), kKPDCNoErr);
        EXPECT_EQ(reader.GetNoiseReductionValue(&value), kKPDCNoErr);
        EXPECT_EQ(reader.GetExposure(&stops), kKPDCNoErr);
        EXPECT_EQ(reader.GetNewSharpness(triple), kKPDCNoErr);
        EXPECT_EQ(illuminant, 3);
        EXPECT_EQ(sharpness, 100);
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(value, 50);
        EXPECT_FLOAT_EQ(stops, -1.0f);
        // The middle number is enough to tell the loaded triple 10, 60, 4 from another one.
        EXPECT_EQ(triple[1], 60);
    });
}

TEST_F(ColourBalanceWindowTest, APictureWithoutAnExposureDimsTheSliderAndLeavesTheDefaultExposure) {
    // A value that neither the picture nor the factory settings are asked for here, so finding it
    // again later shows that storing passed the exposure over.
    getMyKodak760Settings()->exposure = 0.7f;
    CCameraAnswers camera(fHandler);
    // -99 is the reading for a picture without an exposure. It must dim the slider, and it must
    // not be stored as if it were a number of stops.
    camera.Answer<float>(1800, kKPDCTypeFloat, {-99.0f});
    CRecordingAlerts alerts;
    (void)session([&](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_FALSE(kit.isEnabled(fourCC("evva")));
        kit.choose(fourCC("shrp"), 2);
        press(window, fourCC("defa"));
        // Sharpness item 2 is 33. That it is stored shows 'defa' did its work, so the unchanged
        // exposure below is not just a press without effect.
        EXPECT_EQ(getMyKodak760Settings()->sharpness, 33) << "the rest is stored";
        EXPECT_FLOAT_EQ(getMyKodak760Settings()->exposure, 0.7f)
            << "'no exposure' is no exposure for the pictures to come";
        kit.screenshot("kodak-colour-balance-no-exposure");
        press(window, fourCC("canc"));
    });
}

TEST_F(ColourBalanceWindowTest, TheReadoutsUnderTheMouseAndAClickFindTheirPlaceInTheTurnedPicture) {
    // The grey card's place (40, 100) in the unturned 240 x 180 preview, as each turn shows it.
    struct tCase {
        float rotation;
        QPoint shown;
    } const cases[] = {
        {0, {40, 100}},
        {90, {79, 40}},   // across 180 - 100 - 1, down 40
        {180, {199, 79}}, // across 240 - 40 - 1, down 180 - 100 - 1
        {270, {100, 199}}, // across 100, down 240 - 40 - 1
    };
    TDCRSitting sitting;
    struct tCurrent {
        TVORNFileHandler* saved;
        // setCurrentInputHandler returns the handler it replaces, and the destructor puts that one
        // back even when an ASSERT leaves the test early. Declared after sitting, this object is
        // destroyed first, so the current handler never points at a sitting that is gone.
        ~tCurrent() { setCurrentInputHandler(saved); }
    } const current{setCurrentInputHandler(&sitting)};
    ASSERT_TRUE(sitting.AddFileToList(fFile));
    // The factor by which a preview place is multiplied to give the place in the full picture: 40
    // becomes 160 and 100 becomes 400.
    sitting.SetScalingFactor(4);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.rotation);
        // The list counts from 1, and the fixture's picture is the only one added.
        sitting.GetImageList()->At(1)->SetRotation(c.rotation);
        // No attribute is answered here; the object serves only to record the rectangle of the
        // sample.
        CCameraAnswers camera(fHandler);
        (void)session([&](TWindow& window) {
            CWindowKit kit(window);
            auto* view = findSubViewAs<TClickBalanceView>(window, fourCC("pict"));
            const bool quarter = c.rotation == 90 || c.rotation == 270;
            // A quarter turn swaps the sides of the preview, a half turn does not.
            EXPECT_EQ(view->GetPreview().size(), quarter ? QSize(180, 240) : QSize(240, 180));
            kit.moveMouse(fourCC("pict"), c.shown);
            const QColor under = view->GetPreview().pixelColor(c.shown);
            EXPECT_EQ(textIn(window, fourCC("red ")), std::to_string(under.red()));
            EXPECT_EQ(textIn(window, fourCC("gree")), std::to_string(under.green()));
            EXPECT_EQ(textIn(window, fourCC("blue")), std::to_string(under.blue()));
            EXPECT_GT(under.red(), under.blue() + 20) << "the warm card is under the mouse";
            // 'horz' and 'vert' give the place as shown, so they change with the turn. 'xloc' and
            // 'yloc' give the place in the unturned picture, so they must read the same in all
            // four cases.
            EXPECT_EQ(textIn(window, fourCC("horz")), std::to_string(c.shown.x()));
            EXPECT_EQ(textIn(window, fourCC("vert")), std::to_string(c.shown.y()));
            EXPECT_EQ(textIn(window, fourCC("xloc")), "160") << "40 in the preview, four times over";
            EXPECT_EQ(textIn(window, fourCC("yloc")), "400");
            if (c.rotation == 90)
                kit.screenshot("kodak-colour-balance-turned");

            kit.press(fourCC("pict"), c.shown);
            kit.release(fourCC("pict"), c.shown);
            ASSERT_TRUE(CCameraAnswers::Sampled().has_value());
            const KPDCRect rect = *CCameraAnswers::Sampled();
            // The click samples a rectangle around its place, so the middle is compared and its
            // size is left open. At 90 degrees the click at (79, 40) has to be turned back to (40,
            // 100) before it is multiplied by 4.
            EXPECT_EQ((rect.left + rect.right) / 2, 160) << "the full-size picture is four previews across";
            EXPECT_EQ((rect.top + rect.bottom) / 2, 400);
            press(window, fourCC("canc"));
        });
    }
}

TEST_F(ColourBalanceWindowTest, TheNoiseRadiosAndThePopupSetTheSameMode) {
    (void)session([&](TWindow& window) {
        CWindowKit kit(window);
        auto& radios = kit.viewAs<TCluster>(fourCC("nmod"));
        // Asks the handler afresh at each call, so the mode is checked apart from both controls
        // that show it. A failed read leaves -1, which is no mode.
        auto mode = [&] {
            SInt32 value = -1;
            EXPECT_EQ(fHandler.GetNoiseReductionMode(&value), kKPDCNoErr);
            return value;
        };
        EXPECT_EQ(radios.GetChosen(), fourCC("noi1"));
        EXPECT_FALSE(kit.isShown(fourCC("thre")));

        // Radio n, popup item n and mode n - 1 belong together: 'noi4' is item 4 and mode 3.
        kit.click(fourCC("noi4"));
        EXPECT_EQ(mode(), 3);
        EXPECT_EQ(chosenItem(window, fourCC("nois")), 4);
        EXPECT_TRUE(kit.isShown(fourCC("thre"))) << "the threshold goes with the fourth radio";
        EXPECT_TRUE(kit.isShown(fourCC("set ")));
        kit.screenshot("kodak-colour-balance-noise-radios");

        kit.choose(fourCC("nois"), 5);
        EXPECT_EQ(mode(), 4);
        // There are radios for modes 0 to 3 only. Mode 4 must leave none chosen, since a radio
        // left on would show a mode the picture does not have.
        EXPECT_EQ(radios.GetChosen(), 0u) << "a stronger mode than the radios offer";
        EXPECT_TRUE(kit.isShown(fourCC("radi")));

        // Coming back from mode 4 must hide both the threshold and the radius again, and set the
        // popup from the radio.
        kit.click(fourCC("noi2"));
        EXPECT_EQ(mode(), 1);
        EXPECT_EQ(chosenItem(window, fourCC("nois")), 2);
        EXPECT_FALSE(kit.isShown(fourCC("thre")));
        EXPECT_FALSE(kit.isShown(fourCC("radi")));
        press(window, fourCC("canc"));
    });
}

} // namespace
