// The services the running station gives the layers below it, seen as the operator meets them:
// the colour profile chooser from the ColorSync settings, the embedded-profile switch the image
// readers follow, thumbnails read at the strip's size, the addresses an older station kept with
// an image shown in the e-mail entry, the current image's name for a page saved to a file, and a
// progress redraw that paints the waiting windows.

#include "support/OperatorSession.h"
#include "road/InProcessSpooler.h"
#include "support/PrintedPage.h"

#include "capture/CaptureConfirmation.h"
#include "demo/DemoDataFolder.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/ProfileChooser.h"
#include "platform/color/ProfileSearch.h"
#include "platform/color/TestProfiles.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceFork.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "review/ReviewPlacement.h"
#include "settings/CanvasModel.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "support/TempDir.h"
#include "utilities/aliases/AliasEmailFile.h"
#include "utilities/aliases/AliasResolution.h"
#include "utilities/operator/ProgressIndicator.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "platform/files/FileSpecs.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QRect>
#include <QTableView>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Named: the tests of this folder are compiled several files to a unit.
namespace station_services {

using vorn::test::CKeptRecord;
using vorn::test::COperatorSession;
namespace station = vorn::test::station;

constexpr OSType kPreferences = fourCC("pref");
constexpr OSType kProfileChooser = fourCC("prfl");
constexpr OSType kProfileList = fourCC("list");

struct tSlot {
    const char* name;
    std::function<bool()> installed;
};

template <typename T> tSlot slot(const char* name, vorn::Installed<T>& installed) {
    return {name, [&installed] { return installed.isInstalled(); }};
}

TEST(StationServicesAsOperator, EveryServiceSlotHoldsTheStationsOwn) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    const std::vector<tSlot> slots = {
        slot("gProfileChooser", gProfileChooser),
        slot("gEmbeddedProfileSwitchSource", gEmbeddedProfileSwitchSource),
        slot("gThumbnailSizeSource", gThumbnailSizeSource),
        slot("gCurrentImageFileNameQuery", gCurrentImageFileNameQuery),
        slot("gEmailBufferReader", gEmailBufferReader),
        slot("gUpdateAllWindowsHook", gUpdateAllWindowsHook),
        slot("gCaptureConfirmation", gCaptureConfirmation),
    };
    for (const tSlot& s : slots)
        EXPECT_TRUE(s.installed()) << s.name << " is left to its stand-in in the running station";
}

// The user's own profile folder holds two display profiles; the ColorSync settings show the
// display profile "Previous.icc" before the operator opens the chooser.
class ProfileChoice : public ::testing::Test {
protected:
    void SetUp() override {
        const char* data = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(data, nullptr) << "every test has its own data folder";
        fFolder = std::filesystem::path(data) / "icc";
        std::filesystem::create_directories(fFolder);
        testprofiles::writeBytes(fFolder / "Booth Monitor.icc",
                                 testprofiles::rgbProfile("Booth Monitor", cmDisplayClass, 2.2));
        testprofiles::writeBytes(fFolder / "Studio Display.icc",
                                 testprofiles::rgbProfile("Studio Display", cmDisplayClass, 1.8));
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }

    // The ColorSync settings with matching on, the display profile as it was before.
    void openColorSyncSettings(COperatorSession& vornX, const std::function<void()>& there) {
        gLastSelectedPreference = getItemNumberFromConstant(kColorSyncPanel); // the panel shown last
        bool posed = false;
        vornX.whenPosed(kPreferences, [&] {
            posed = true;
            if (!vornX.isEnabled(kPreferences, fourCC("slmp")))
                vornX.click(kPreferences, fourCC("use "));
            there();
        });
        vornX.chooseMenu("Edit", "Preferences");
        EXPECT_TRUE(posed);
    }

    // The list's row that shows the description, from 1; 0 when none does.
    static short rowOf(const std::string& description) {
        TWindow* chooser = findWindowByIdentifier(kProfileChooser);
        auto* list = chooser ? findSubViewAs<TTextGridView>(*chooser, kProfileList) : nullptr;
        if (!list)
            return 0;
        for (short row = 1; row <= list->GetNumberOfRows(); ++row)
            if (list->GetText(row, 2) == description)
                return row;
        return 0;
    }

    std::filesystem::path fFolder;
};

// Chosen with the keys from the Choose button: the arrows move to the profile, Return takes
// it; None empties the name and description; Escape keeps what was there. The panel shows what
// the settings now hold, and OK on the settings keeps it.
TEST_F(ProfileChoice, TheDisplayProfileIsChosenInTheChooserFromTheColorSyncSettings) {
    struct tCase {
        const char* name;
        std::function<void(COperatorSession&)> answer;
        std::string storedName;
        std::string storedDescription;
    };
    const std::vector<tCase> cases = {
        {"Return on the profile",
         [](COperatorSession& vornX) {
             const short row = rowOf("Studio Display");
             ASSERT_GE(row, 1) << "the user's profile is offered";
             // The list opens on its first row, with the keys.
             for (short down = 1; down < row; ++down)
                 vornX.key(Qt::Key_Down);
             vornX.screenshot(kProfileChooser, "operator-profile-chooser");
             vornX.key(Qt::Key_Return);
         },
         "Studio Display.icc", "Studio Display"},
        {"None",
         [](COperatorSession& vornX) { vornX.click(kProfileChooser, fourCC("none")); }, "", ""},
        {"Escape", [](COperatorSession& vornX) { vornX.key(Qt::Key_Escape); }, "Previous.icc", "Previous display"},
    };
    CKeptRecord colorSync(getMyColorSyncPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        colorSync->displayProfile.name = Str63("Previous.icc");
        colorSync->displayProfileDescription = Str255("Previous display");
        bool chosen = false;
        openColorSyncSettings(vornX, [&] {
            EXPECT_EQ(vornX.textOf(kPreferences, fourCC("mpro")), "Previous.icc");
            vornX.whenPosed(kProfileChooser, [&] {
                chosen = true;
                EXPECT_EQ(vornX.titleOf(kProfileChooser), "Select A Display Profile");
                EXPECT_EQ(vornX.textOf(kProfileChooser, fourCC("text")), "Select A Display Profile");
                c.answer(vornX);
            });
            vornX.click(kPreferences, fourCC("slmp"));
            EXPECT_FALSE(vornX.isShown(kProfileChooser));
            EXPECT_EQ(vornX.textOf(kPreferences, fourCC("mpro")), c.storedName);
            EXPECT_EQ(vornX.textOf(kPreferences, fourCC("mdes")), c.storedDescription);
            vornX.click(kPreferences, fourCC("ok  "));
        });
        EXPECT_TRUE(chosen);
        EXPECT_EQ(colorSync->displayProfile.name.toUtf8(), c.storedName);
        EXPECT_EQ(colorSync->displayProfileDescription.toUtf8(), c.storedDescription);
    }
}

// A double click on a row takes it as OK does; the chosen file is the one in the user's folder.
TEST_F(ProfileChoice, ADoubleClickTakesTheProfileItShows) {
    CKeptRecord colorSync(getMyColorSyncPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    openColorSyncSettings(vornX, [&] {
        vornX.whenPosed(kProfileChooser, [&] {
            const short row = rowOf("Booth Monitor");
            ASSERT_GE(row, 1);
            TWindow* chooser = findWindowByIdentifier(kProfileChooser);
            auto* list = findSubViewAs<TTextGridView>(*chooser, kProfileList);
            const QRect cell = list->GetCellRect({row, 2});
            QWidget* port = widgetOf<QTableView>(*list)->viewport();
            vornX.clickInWindow(kProfileChooser, port->mapTo(port->window(), cell.center()), 0, 2);
        });
        vornX.click(kPreferences, fourCC("slmp"));
        EXPECT_FALSE(vornX.isShown(kProfileChooser));
        vornX.click(kPreferences, fourCC("ok  "));
    });
    EXPECT_EQ(colorSync->displayProfileDescription.toUtf8(), "Booth Monitor");
    std::filesystem::path chosen;
    ASSERT_EQ(pathFromFSSpec(&colorSync->displayProfile, &chosen), noErr);
    EXPECT_EQ(chosen, fFolder / "Booth Monitor.icc");
}

// The image readers honour embedded profiles as the settings' check box says, once OK stores it.
TEST(StationServicesAsOperator, TheEmbeddedProfileSwitchFollowsTheColorSyncSettings) {
    CKeptRecord colorSync(getMyColorSyncPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        gLastSelectedPreference = getItemNumberFromConstant(kColorSyncPanel);
        vornX.whenPosed(kPreferences, [&] {
            if ((colorSync->useEmbeddedProfiles != 0) != on)
                vornX.click(kPreferences, fourCC("apem"));
            vornX.click(kPreferences, fourCC("ok  "));
        });
        vornX.chooseMenu("Edit", "Preferences");
        EXPECT_EQ(colorSync->useEmbeddedProfiles != 0, on);
        EXPECT_EQ(embeddedProfileSwitchIsOn(), on);
    }
}

// Thumbnails of layout slots are read at the size of the strip's pictures: the width of the
// settings' thumbnail size and the height the strip gives its pictures.
TEST(StationServicesAsOperator, ThumbnailsAreReadAtTheStripsPictureSize) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    TThumbnailView* first = nullptr;
    ASSERT_TRUE(vornX.runUntil([&] {
        TThumbnailStripWindow* strip = findThumbnailStrip();
        first = strip ? strip->FindThumbnail(1) : nullptr;
        return first && first->HasPicture();
    }));
    const QWidget* picture = widgetOf(*first);
    ASSERT_NE(picture, nullptr);
    const qreal ratio = picture->devicePixelRatioF();
    const Point size = getThumbnailSize();
    EXPECT_EQ(size.v, SInt16(picture->height() * ratio));
    EXPECT_EQ(size.h, SInt16(picture->width() * ratio));
    if (const auto dimensions = thumbnailDimensionsFor(getMyPreviewPrefs()->thumbnailSize))
        EXPECT_EQ(size.h, SInt16(dimensions->width * ratio));
    EXPECT_NE(size, (Point{120, 160})) << "not the stand-in's size";
}

// An image an older station kept addresses for (its resource 'Pref' 1000 points to the address
// file): E-mail Addresses for This Image opens on them.
TEST(StationServicesAsOperator, TheEmailEntryShowsTheAddressesAnOlderStationKeptWithTheImage) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    vornX.choose(station::kToolbar, fourCC("mode"), "One-Up");
    TPreviewImageWindow& review = *findPreviewImageWindow();
    TImageFileObject* shown = getCurrentInputHandler()->GetImage(review.GetShownPosition());
    ASSERT_NE(shown, nullptr);
    const FSSpec spec = shown->GetFileSpec();
    std::filesystem::path image;
    ASSERT_EQ(pathFromFSSpec(&spec, &image), noErr);

    // Six entries 100 bytes apart: the last name at 15, the first name at 40, the address at 65.
    std::string buffer(600, ' ');
    buffer.replace(15, 5, "Lund");
    buffer.replace(40, 4, "Anna");
    buffer.replace(65, 17, "anna@example.org");
    const std::filesystem::path addresses = image.parent_path() / "Addresses.txt";
    std::ofstream(addresses, std::ios::binary) << buffer;
    std::vector<unsigned char> alias;
    ASSERT_EQ(makeAliasRecord(addresses, &alias), noErr);
    vorn::tResourceFork fork;
    fork.resources[{kEmailAliasResourceType, kEmailAliasResourceID}].data = alias;
    std::vector<unsigned char> bytes;
    ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
    ASSERT_EQ(writeResourceFork(image, bytes), noErr);

    const OSType entry = fourCC("emen");
    bool shownAddresses = false;
    vornX.whenPosed(entry, [&] {
        shownAddresses = true;
        EXPECT_EQ(vornX.textOf(entry, fourCC("emai")), "anna@example.org");
        EXPECT_EQ(vornX.textOf(entry, fourCC("name")), "Anna");
        EXPECT_EQ(vornX.textOf(entry, fourCC("last")), "Lund");
        vornX.screenshot(entry, "operator-email-from-older-station");
        vornX.click(entry, fourCC("canc"));
    });
    vornX.activate(station::kReview);
    vornX.chooseMenu("Review", "E-mail Addresses for This Image");
    EXPECT_TRUE(shownAddresses);
}

// A page saved to a file under the name source "current image" takes the current image's name.
TEST(StationServicesAsOperator, APageSavedToAFileTakesTheCurrentImagesName) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    TVORNFileHandler* handler = getCurrentInputHandler();
    ASSERT_NE(handler, nullptr);
    handler->SetCurrentFile(1);
    const std::string name = handler->GetFileName().toUtf8();
    ASSERT_FALSE(name.empty());
    tSaveFilePref entry;
    entry.nameSource = kSaveNameFromCurrentImage;
    const std::string stem = getCDWriteName(nullptr, &entry).toUtf8();
    EXPECT_FALSE(stem.empty());
    EXPECT_EQ(name.rfind(stem, 0), 0u) << stem << " is not the start of " << name;
}

// The progress window's redraw paints a waiting window at once, without the event loop.
TEST(StationServicesAsOperator, TheProgressRedrawPaintsTheWaitingWindows) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    TWindow* review = findWindowByIdentifier(station::kReview);
    QWidget* widget = review ? widgetOf(*review) : nullptr;
    ASSERT_NE(widget, nullptr);
    vornX.settle();

    struct CPaints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
    widget->installEventFilter(&paints);
    widget->update();
    EXPECT_EQ(paints.count, 0) << "an update waits for the event loop";
    myNewApplicationPollEvent();
    EXPECT_GT(paints.count, 0) << "the redraw painted it";
    widget->removeEventFilter(&paints);
}

// With "confirm each image" set, each picture the camera delivers is shown in the confirm window
// with its name, folder and number: Keep (Return) takes it into the sitting, Discard (Escape)
// leaves it out.
TEST(StationServicesAsOperator, EachCaptureIsKeptOrDiscardedInTheConfirmWindow) {
    CKeptRecord input(getMyInputPrefs());
    CKeptRecord start(getMyStartSittingPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    input->confirmEachImage = 1;
    input->sourceKind = kCameraSourceKind;
    start->copyImages.copyToSittingFolder = 1;
    TVORNFileHandler* sitting = getCurrentInputHandler();
    ASSERT_NE(sitting, nullptr);
    const long before = sitting->GetNumberOfFiles();

    std::vector<std::filesystem::path> samples;
    for (const auto& entry : std::filesystem::directory_iterator(vornX.demo().samples))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    ASSERT_GE(samples.size(), 2u);

    struct tCase {
        const char* name;
        int key;
        long kept;
    };
    const OSType confirm = fourCC("cnfs");
    long number = before;
    size_t fed = 0;
    for (const tCase& c : {tCase{"Return keeps", Qt::Key_Return, 1}, tCase{"Escape discards", Qt::Key_Escape, 0}}) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        vornX.whenPosed(confirm, [&] {
            asked = true;
            EXPECT_EQ(vornX.textOf(confirm, fourCC("imag")), std::to_string(number + 1));
            EXPECT_FALSE(vornX.textOf(confirm, fourCC("name")).empty());
            EXPECT_FALSE(vornX.textOf(confirm, fourCC("fold")).empty());
            if (c.kept)
                vornX.screenshot(confirm, "operator-confirm-capture");
            vornX.key(c.key);
        });
        const TempDir one;
        std::filesystem::copy_file(samples[fed], one.path() / samples[fed].filename());
        ++fed;
        ASSERT_EQ(feedHotFolder(one.path(), vornX.demo().hotFolder), noErr);
        EXPECT_TRUE(vornX.runUntil([&] { return asked; }, std::chrono::seconds(30)));
        vornX.settle();
        number += c.kept;
        EXPECT_EQ(sitting->GetNumberOfFiles(), number);
    }
}

// Keep and Print in the confirm window keeps the capture and prints the current canvas with it:
// the page comes out of the spooler.
TEST(StationServicesAsOperator, KeepAndPrintInTheConfirmWindowPrintsAPage) {
    CKeptRecord input(getMyInputPrefs());
    CKeptRecord start(getMyStartSittingPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    input->confirmEachImage = 1;
    input->sourceKind = kCameraSourceKind;
    start->copyImages.copyToSittingFolder = 1;
    // The canvas takes the image shown: the capture just kept.
    ASSERT_NE(getCurrentCanvas(), nullptr);
    CKeptRecord canvas(getCurrentCanvas());
    canvas->imageSource = 1;
    TVORNFileHandler* sitting = getCurrentInputHandler();
    ASSERT_NE(sitting, nullptr);
    const long before = sitting->GetNumberOfFiles();
    const size_t pagesBefore = printedPagesIn(vornX.demo().printedPages).size();

    std::filesystem::path sample;
    for (const auto& entry : std::filesystem::directory_iterator(vornX.demo().samples))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            sample = entry.path();
    ASSERT_FALSE(sample.empty());
    const OSType confirm = fourCC("cnfs");
    bool asked = false;
    vornX.whenPosed(confirm, [&] {
        asked = true;
        vornX.screenshot(confirm, "operator-confirm-keep-and-print");
        vornX.click(confirm, kConfirmPrint);
    });
    const TempDir one;
    std::filesystem::copy_file(sample, one.path() / sample.filename());
    ASSERT_EQ(feedHotFolder(one.path(), vornX.demo().hotFolder), noErr);
    ASSERT_TRUE(vornX.runUntil([&] { return asked; }, std::chrono::seconds(30)));
    ASSERT_TRUE(vornX.runUntil([&] { return sitting->GetNumberOfFiles() == before + 1; }, std::chrono::seconds(30)));
    EXPECT_TRUE(vornX.runUntil([&] { return !sitting->NeedsToPrint(); }, std::chrono::seconds(30)))
        << "the print was asked of the review window";
    // The print goes to the spooler as a job; the spooler makes the page of it.
    tSpoolerPass pass;
    EXPECT_TRUE(vornX.runUntil(
        [&] {
            const tSpoolerPass more = spooler.PrintWaitingJobs();
            pass.printed += more.printed;
            pass.bad += more.bad;
            return pass.printed > 0;
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(pass.bad, 0);
    EXPECT_GT(printedPagesIn(vornX.demo().printedPages).size(), pagesBefore) << "a page came";
}

} // namespace station_services
