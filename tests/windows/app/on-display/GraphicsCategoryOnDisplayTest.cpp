// The graphics categories as the operator meets them on a real display: the floating Graphics
// Category window shows the chosen category's graphics and nothing of the one before, and offers a
// category folder made while the station runs; the question before printing shows, previews and
// sets one category, the page shows it and the spooler prints it, and a job the spooler cannot
// print for a graphic missing from that category is named with the reason in its Errors list.
// Real clicks through the virtual display; what is shown is judged on the display's own pixels,
// read back from the X server, as a stale picture lives there and not in the views.

#include "StationOnDisplay.h"

#include "../DropPageTemplates.h"

#include "road/InProcessSpooler.h"
#include "support/PrintedPage.h"

#include "demo/DemoCanvases.h"
#include "demo/DemoFiles.h"
#include "demo/DemoTemplates.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateSaving.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "settings/CanvasModel.h"
#include "spooler/loop/SpoolerErrorLog.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/droppage/DropView.h"
#include "windows/droppage/OverlayView.h"
#include "windows/review/PreviewImageWindow.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace graphics_category {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using vorn::test::onDisplay;

constexpr OSType kCategoryWindow = fourCC("slow");
constexpr OSType kPrintQuestion = fourCC("prgc");
constexpr OSType kCopyGraphicsWindow = fourCC("cpgr");
constexpr OSType kCategoryPopup = fourCC("fold");
constexpr short kHotFolderQuestion = 1054;
constexpr int kSlots = 6;

// Each graphic a colour of its own, so the display says which one a slot shows.
struct tGraphic {
    const char* category;
    const char* name;
    QColor colour;
};
const tGraphic kGraphics[] = {
    {"THREE SHADES", "SHADE 1.PNG", QColor(220, 30, 30)},
    {"THREE SHADES", "SHADE 2.PNG", QColor(30, 180, 40)},
    {"THREE SHADES", "SHADE 3.PNG", QColor(40, 60, 220)},
    {"LOGOS", "BADGE.PNG", QColor(200, 40, 200)},
    {"LOGOS", "LOGO.PNG", QColor(240, 200, 0)},
};
constexpr const char* kEmptyCategory = "NOTHING YET";
// Made while the station runs.
const tGraphic kGreens{"GREENS", "LOGO.PNG", QColor(0, 150, 140)};

// Whether the colour is the graphic's, give or take what the screen's scaling blends.
bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 30 && std::abs(qGreen(pixel) - colour.green()) < 30 &&
           std::abs(qBlue(pixel) - colour.blue()) < 30;
}
double shareOf(const QImage& picture, const QColor& colour) {
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += near(picture.pixel(x, y), colour);
    return picture.isNull() ? 0 : double(count) / double(picture.width() * picture.height());
}

// A graphic as the cases name it: its category and its name.
std::string named(const tGraphic& graphic) { return std::string(graphic.category) + "/" + graphic.name; }

// What a grabbed picture shows: the graphic whose colour fills a good part of it, "" for none of
// them, "?" for more than a trace of one that fills too little (a picture half drawn over).
std::string graphicIn(const QImage& picture) {
    std::vector<tGraphic> all(std::begin(kGraphics), std::end(kGraphics));
    all.push_back(kGreens);
    std::string shown;
    for (const tGraphic& graphic : all) {
        const double share = shareOf(picture, graphic.colour);
        if (share > 0.25)
            return named(graphic);
        if (share > 0.02)
            shown = "?";
    }
    return shown;
}
// Which logo a part of a page shows, where a photograph may show anything else: "" for none.
std::string logoIn(const QImage& picture) {
    for (const tGraphic& logo : {kGraphics[4], kGreens})
        if (shareOf(picture, logo.colour) > 0.25)
            return named(logo);
    return {};
}

class GraphicsCategoryOnDisplay : public StationOnDisplay {
protected:
    void SetUp() override {
        StationOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vornX().answerEveryAlert(kHotFolderQuestion, "The camera hot folder still holds images", "Keep");
        for (const tGraphic& graphic : kGraphics)
            writeGraphic(graphic);
        std::filesystem::create_directories(graphicsFolder() / kEmptyCategory);
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    }

    static std::filesystem::path graphicsFolder() {
        std::filesystem::path graphics;
        EXPECT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
        return graphics;
    }
    static void writeGraphic(const tGraphic& graphic) {
        std::filesystem::create_directories(graphicsFolder() / graphic.category);
        QImage picture(120, 90, QImage::Format_ARGB32);
        picture.fill(graphic.colour);
        ASSERT_TRUE(
            picture.save(QString::fromStdString((graphicsFolder() / graphic.category / graphic.name).string()), "PNG"));
    }

    // The popup opened by a click and the category's item clicked in its list, as the operator
    // chooses; false (the list closed again) when the list does not offer it.
    bool chooseByHand(OSType window, const std::string& category) {
        auto* combo = qobject_cast<QComboBox*>(shownWidget(window, kCategoryPopup));
        return combo && realInput::chooseItem(*combo, QString::fromStdString(category)) &&
               vornX().runUntil([&] { return combo->currentText().toStdString() == category; }, kBound);
    }

    // What each preview slot of the window shows on the display: the graphic, or "" for none.
    static std::vector<std::string> slotsOnDisplay(OSType window) {
        std::vector<std::string> shown;
        for (int n = 1; n <= kSlots; ++n) {
            const QWidget* slot = shownWidget(window, fourCC("pi00") + OSType(n));
            shown.push_back(slot ? graphicIn(onDisplay(*slot)) : "no slot");
        }
        return shown;
    }
    // The names the slots give under their pictures, each with the category the window shows.
    std::vector<std::string> slotNames(OSType window) {
        std::vector<std::string> names;
        const std::string category = vornX().textOf(window, kCategoryPopup);
        for (int n = 1; n <= kSlots; ++n) {
            const std::string name = vornX().textOf(window, fourCC("st00") + OSType(n));
            names.push_back(name.empty() ? name : category + "/" + name);
        }
        return names;
    }
    // Runs until the display shows `expected` in the slots; false with them as they stand.
    bool untilSlotsShow(OSType window, const std::vector<std::string>& expected) {
        return vornX().runUntil([&] { return slotsOnDisplay(window) == expected; }, kBound);
    }

    void openTheCategoryWindow() {
        vornX().chooseMenu("Review", "Graphics Category");
        ASSERT_TRUE(vornX().waitForWindow(kCategoryWindow, kBound));
        QWidget* window = shownWidget(kCategoryWindow);
        ASSERT_TRUE(window && untilFramed(*window)) << windowManagerState();
    }
};

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts)
        all += "[" + text + "] ";
    return all;
}

// Three graphics, then two, then none, and three again: each slot shows the graphic of the
// category chosen, and a slot the category does not fill is empty on the display, not left with
// what was there before; in the floating Graphics Category window, whose choice becomes the
// current category, and in the Copy Graphics window, which shows the same previews.
TEST_F(GraphicsCategoryOnDisplay, EachSlotShowsTheChosenCategorysGraphicOrNothing) {
    const auto expectEachChange = [&](OSType window, bool setsTheCategory) {
        const struct {
            const char* category;
            std::vector<std::string> slots;
        } changes[] = {
            {"THREE SHADES", {"THREE SHADES/SHADE 1.PNG", "THREE SHADES/SHADE 2.PNG", "THREE SHADES/SHADE 3.PNG", "", "", ""}},
            {"LOGOS", {"LOGOS/BADGE.PNG", "LOGOS/LOGO.PNG", "", "", "", ""}},
            {kEmptyCategory, {"", "", "", "", "", ""}},
            {"THREE SHADES", {"THREE SHADES/SHADE 1.PNG", "THREE SHADES/SHADE 2.PNG", "THREE SHADES/SHADE 3.PNG", "", "", ""}},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.category);
            ASSERT_TRUE(chooseByHand(window, change.category)) << "the window does not offer it";
            const bool shown = untilSlotsShow(window, change.slots);
            vorn::test::screenshotOfVirtualDisplay(
                shot("graphics-" + fourCCToString(window) + "-window-" + change.category));
            EXPECT_TRUE(shown) << "the display shows " << joined(slotsOnDisplay(window)) << "for "
                               << joined(change.slots);
            EXPECT_EQ(slotNames(window), change.slots);
            if (setsTheCategory)
                EXPECT_EQ(std::string(getCurrentCategory().text()), change.category);
        }
    };
    {
        SCOPED_TRACE("the Graphics Category window");
        openTheCategoryWindow();
        if (HasFatalFailure())
            return;
        expectEachChange(kCategoryWindow, true);
        vornX().closeBox(kCategoryWindow);
    }
    {
        SCOPED_TRACE("the Copy Graphics window");
        bool posed = false;
        vornX().whenPosed(kCopyGraphicsWindow, [&] {
            posed = true;
            QWidget* window = shownWidget(kCopyGraphicsWindow);
            ASSERT_TRUE(window && untilFramed(*window)) << windowManagerState();
            expectEachChange(kCopyGraphicsWindow, false);
            QWidget* done = shownWidget(kCopyGraphicsWindow, fourCC("ok  "));
            ASSERT_TRUE(done && realInput::click(*done));
        });
        vornX().chooseMenu("Tools", "Copy Graphics to the Spool Folder");
        ASSERT_TRUE(vornX().runUntil([&] { return posed && !vornX().isShown(kCopyGraphicsWindow); }, kBound));
    }
}

// A category folder made while the station runs is offered by the floating window closed and
// opened again, and shows its graphic once chosen.
TEST_F(GraphicsCategoryOnDisplay, ACategoryMadeWhileTheStationRunsIsOfferedInTheFloatingWindow) {
    openTheCategoryWindow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(chooseByHand(kCategoryWindow, "LOGOS"));
    vornX().closeBox(kCategoryWindow);
    ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kCategoryWindow); }, kBound));
    writeGraphic(kGreens);
    openTheCategoryWindow();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(chooseByHand(kCategoryWindow, kGreens.category)) << "the window does not offer the new category";
    const bool shown = untilSlotsShow(kCategoryWindow, {named(kGreens), "", "", "", "", ""});
    vorn::test::screenshotOfVirtualDisplay(shot("graphics-category-window-made-while-running"));
    EXPECT_TRUE(shown) << "the display shows " << joined(slotsOnDisplay(kCategoryWindow));
    EXPECT_EQ(std::string(getCurrentCategory().text()), kGreens.category);
}

// The question before printing a template whose logo follows the current category: it opens on
// the category window's choice, found by its name though a category was made since that window
// listed them; what its popup shows is the category whose graphics it previews, the one the page
// shows once it is answered, and the one printed. A category without the logo prints nothing, and
// the spooler's Errors list names the job and why.
class ThePrintQuestionOnDisplay : public GraphicsCategoryOnDisplay {
protected:
    void SetUp() override {
        GraphicsCategoryOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fKeptCheck = getMyPrintingPrefs()->checkOverlayGraphics;
        getMyPrintingPrefs()->checkOverlayGraphics = 1;
        saveTheCanvasTemplateWithALogo();
    }
    void TearDown() override {
        if (tPrintingPrefs* prefs = getMyPrintingPrefs())
            prefs->checkOverlayGraphics = fKeptCheck;
        GraphicsCategoryOnDisplay::TearDown();
    }

    // The current canvas's template saved with a logo over its top left quarter that follows the
    // current category.
    void saveTheCanvasTemplateWithALogo() {
        vorn::test::drop_templates::saveCurrentCanvasTemplateAdding([](const tDemoCanvas& demo) {
            auto logo = TFileOverlayObject::New(
                CLongRect_AC{0, 0, IntToFixed(demo.pageHeight / 2), IntToFixed(demo.pageWidth / 2)});
            logo->SetNewFile(FSSpec{0, 0, Str63("LOGO.PNG")}, Str31("LOGOS"));
            logo->fKind = 2;
            logo->fUseCurrentCategory = true;
            tLayoutObjectList added;
            added.push_back(std::move(logo));
            return added;
        });
    }

    // The page's logo that follows the category; null when the page does not show it.
    static vorn::TOverlayView* logoView() { return vorn::test::drop_templates::shownOverlayOfKind(2); }
    // What the page shows where its logo lies, on the display.
    static std::string logoOnDisplay() {
        TPreviewImageWindow* review = findPreviewImageWindow();
        TDropView* page = review ? review->GetDropPage() : nullptr;
        const QWidget* widget = page ? widgetOf(*page) : nullptr;
        if (!widget)
            return "no page";
        const QRect frame = page->GetPageFrame();
        const QRect quarter(frame.topLeft(), frame.size() / 2);
        return logoIn(onDisplay(*widget, quarter.adjusted(4, 4, -4, -4)));
    }
    // What the printed page shows over its top left quarter.
    static std::string logoPrinted(const std::filesystem::path& file) {
        TPrintedPage page;
        if (!page.Read(file))
            return "unreadable";
        QImage picture(page.fWidth / 2 - 20, page.fHeight / 2 - 20, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, 0xFF000000 | page.fPixels[size_t(y + 10) * size_t(page.fWidth) + size_t(x + 10)]);
        return logoIn(picture);
    }
    static std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
        return printedPagesIn(folder);
    }

    SInt16 fKeptCheck = 0;
};

TEST_F(ThePrintQuestionOnDisplay, TheQuestionShowsPreviewsAndSetsOneCategoryWhichThePageShowsAndThePrintTakes) {
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    // The category window lists the categories, then one is made.
    openTheCategoryWindow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(chooseByHand(kCategoryWindow, "LOGOS"));
    writeGraphic(kGreens);
    ASSERT_GE(vornX().feedCaptures(), 1);
    vornX().choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
    ASSERT_TRUE(vornX().runUntil([&] { return logoView() != nullptr; }, kBound)) << "the page shows no logo";
    EXPECT_TRUE(vornX().runUntil([&] { return logoOnDisplay() == "LOGOS/LOGO.PNG"; }, kBound));

    const std::filesystem::path unknownJobs = *spool / std::string(kSpoolUnknownJobsFolderName);
    const struct {
        const char* name;
        const char* chosen;     // chosen in the question by hand; null: as it opens
        const char* category;   // what it shows and sets
        const char* printed;    // the logo printed; empty: the page prints without one, with a warning
    } rows[] = {
        {"as it opens, on the category window's choice", nullptr, "LOGOS", "LOGOS/LOGO.PNG"},
        {"the category made while the station runs", "GREENS", "GREENS", "GREENS/LOGO.PNG"},
        {"a category without the logo", "THREE SHADES", "THREE SHADES", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::filesystem::path& old : filesIn(vornX().demo().printedPages))
            std::filesystem::remove(old);
        const size_t errorsBefore = readSpoolerErrors(spoolerErrorLogPath()).lines.size();
        const size_t badBefore = filesIn(unknownJobs).size();
        std::string shownCategory;
        std::vector<std::string> previewed, previewNames;
        vornX().whenPosed(kPrintQuestion, [&] {
            QWidget* question = shownWidget(kPrintQuestion);
            ASSERT_TRUE(question && untilFramed(*question)) << windowManagerState();
            if (row.chosen)
                ASSERT_TRUE(chooseByHand(kPrintQuestion, row.chosen)) << "the question does not offer it";
            shownCategory = vornX().textOf(kPrintQuestion, kCategoryPopup);
            // What the question previews, on the display, beside what its popup shows.
            std::vector<std::string> expected;
            for (const tGraphic& graphic : kGraphics)
                if (shownCategory == graphic.category)
                    expected.push_back(named(graphic));
            if (shownCategory == kGreens.category)
                expected.push_back(named(kGreens));
            expected.resize(kSlots);
            vornX().runUntil([&] { return (previewed = slotsOnDisplay(kPrintQuestion)) == expected; }, kBound);
            previewNames = expected;
            vorn::test::screenshotOfVirtualDisplay(shot(std::string("print-question-") + row.category));
            QWidget* print = shownWidget(kPrintQuestion, fourCC("ok  "));
            ASSERT_TRUE(print && realInput::click(*print));
        });
        vornX().choose(kToolbar, fourCC("pop4"), "Print through the Spooler");
        ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kPrintQuestion); }, kBound));
        EXPECT_EQ(shownCategory, row.category) << "the question shows another category";
        EXPECT_EQ(previewed, previewNames) << "the question previews another category's graphics than "
                                           << shownCategory << ": " << joined(previewed);
        EXPECT_EQ(std::string(getCurrentCategory().text()), row.category) << "the question set another category";

        std::vector<std::string> waiting;
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(*spool / std::string(kSpoolJobsFolderName), ignored))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
                waiting.push_back(entry.path().filename().string());
        const tSpoolerPass pass = spooler.PrintWaitingJobs();
        const std::vector<std::filesystem::path> printed = filesIn(vornX().demo().printedPages);
        // The page prints as the station shows it, with the logo or without it.
        EXPECT_EQ(pass.printed, 1) << "the job was not printed";
        EXPECT_EQ(pass.bad, 0);
        EXPECT_EQ(filesIn(unknownJobs).size(), badBefore) << "a job was filed as unknown";
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(logoPrinted(printed.front()), row.printed);
        const std::vector<std::string> errors = readSpoolerErrors(spoolerErrorLogPath()).lines;
        if (*row.printed) {
            EXPECT_EQ(errors.size(), errorsBefore) << "a page with its logo gives no warning";
        } else {
            ASSERT_EQ(errors.size(), errorsBefore + 1) << "the Errors list does not warn of the missing logo";
            const std::string& line = errors.back();
            EXPECT_TRUE(line.starts_with("Warning")) << line;
            EXPECT_TRUE(std::any_of(waiting.begin(), waiting.end(),
                                    [&](const std::string& job) { return line.find(job) != std::string::npos; }))
                << "the Errors list does not name the job: " << line;
            EXPECT_NE(line.find("LOGO.PNG"), std::string::npos) << line;
            EXPECT_NE(line.find(row.category), std::string::npos) << line;
        }
        // The page shows what the print took (a category without the logo shows none).
        const std::string expectedOnPage = row.printed;
        const bool pageShows = vornX().runUntil([&] { return logoOnDisplay() == expectedOnPage; }, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("print-question-page-after-") + row.category));
        EXPECT_TRUE(pageShows) << "the page shows [" << logoOnDisplay() << "] where the print takes [" << expectedOnPage
                               << "]";
    }
}

} // namespace graphics_category
