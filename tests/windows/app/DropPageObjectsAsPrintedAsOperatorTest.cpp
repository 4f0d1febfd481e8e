// The drag-and-drop page shows each object of its template as the spooled page prints it, as the
// operator reaches them: a group photo slot with the sitting's group photo, an editable text whose
// words the operator set in Texts > Edit Texts…, and a logo given another graphic from its strip
// (Option-click, a graphic, Apply, Done), kept when the template is then edited and saved in the
// designer. The page and the printed page are set side by side, each object's part at one size.

#include "support/OperatorSession.h"
#include "support/PrintedPage.h"
#include "support/WindowTestKit.h"

#include "ChromaKeyPageSession.h"
#include "DropPageTemplates.h"
#include "PagesComparedAsPictures.h"
#include "road/InProcessSpooler.h"

#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/TextObjects.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "settings/CanvasModel.h"
#include "settings/PredefinedTexts.h"
#include "settings/PredefinedTextsSheet.h"
#include "windows/droppage/DropView.h"
#include "windows/droppage/OverlayView.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/layout/OverlayLists.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace drop_page_objects {

using vorn::test::COperatorSession;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;
using vorn::test::compared_pages::imageOfPrinted;
using vorn::test::compared_pages::inkOf;
using vorn::test::compared_pages::sideBySide;
using vorn::test::drop_templates::saveFirstCanvasTemplateWith;
using vorn::test::drop_templates::shownDropPage;

constexpr OSType kDesigner = kTemplateDesignerWindowID;
constexpr OSType kStrip = fourCC("ouol");
constexpr OSType kEditTexts = fourCC("edts");
constexpr const char* kLogos = "LOGOS";
constexpr const char* kGroupPhoto = "Group Photo 1";

CLongRect_AC points(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

// Where the objects lie on the demo's 6 by 4 inch page, in points, and a place beside them all.
const CLongRect_AC kSlot = points(9, 9, 150, 140);
const CLongRect_AC kGroup = points(9, 150, 150, 423);
const CLongRect_AC kName = points(168, 9, 230, 280);
const CLongRect_AC kLogo = points(168, 300, 270, 420);
const CLongRect_AC kBeside = points(250, 100, 251, 101);

const QColor kGold(230, 180, 20);
const QColor kRuby(200, 20, 60);
const QColor kGroupLeft(30, 60, 200);
const QColor kGroupRight(240, 140, 20);

// Two logos in a category of their own; the group's picture in the sitting, its halves of two
// colours so that where it is fitted shows.
void writePictures(COperatorSession& vornX) {
    std::filesystem::path graphics;
    ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
    std::filesystem::create_directories(graphics / kLogos);
    for (const auto& [name, colour] : {std::pair("GOLD.PNG", kGold), std::pair("RUBY.PNG", kRuby)}) {
        QImage logo(120, 100, QImage::Format_RGB32);
        logo.fill(colour);
        ASSERT_TRUE(logo.save(QString::fromStdString((graphics / kLogos / name).string()), "PNG"));
    }
    QImage group(600, 400, QImage::Format_RGB32);
    group.fill(kGroupLeft);
    QPainter(&group).fillRect(300, 0, 300, 400, kGroupRight);
    const std::filesystem::path file = vornX.sittingFolder() / (std::string(kGroupPhoto) + ".jpg");
    ASSERT_TRUE(group.save(QString::fromStdString(file.string()), "JPG", 95));
}

// The demo's first canvas's template as the operator made it over: a slot, a group photo, the
// customer's name (predefined text 1, large) and a logo that keeps its own category.
void writeTemplate(COperatorSession& vornX) {
    tLayoutObjectList objects;
    objects.push_back(TImageObject::New(kSlot));
    auto group = TGroupPhotoObject::New(kGroup);
    group->fPictureFile = TGroupPhotoObject::FolderFileNamed(Str63(kGroupPhoto));
    objects.push_back(std::move(group));
    auto name = TEditTextObject::New(kName);
    name->fStringNumber = 1;
    name->fStyle.size = 36;
    objects.push_back(std::move(name));
    auto logo = TFileOverlayObject::New(kLogo);
    logo->SetNewFile(FSSpec{0, 0, Str63("GOLD.PNG")}, Str31(kLogos));
    logo->fKind = 1;
    objects.push_back(std::move(logo));
    saveFirstCanvasTemplateWith(vornX, std::move(objects));
}

// The page's view of the object of that kind; null when it has none.
TDropSubview* viewOf(TDropView& page, OSType kind) {
    for (TDropSubview* view : page.GetDropSubviews())
        if (view->GetObject() && view->GetObject()->GetTypeCode() == kind)
            return view;
    return nullptr;
}

// A point of the page's view inside that place of the page (in points).
QPoint onPage(TDropView& page, const CLongRect_AC& place) {
    const float factor = page.GetFactor();
    const auto at = [factor](Fixed a, Fixed b) { return int((FixedToInt(a) + FixedToInt(b)) / 2 * factor); };
    return page.GetPageFrame().topLeft() + QPoint(at(place.left, place.right), at(place.top, place.bottom));
}

// Texts > Edit Texts…: the first text typed anew and confirmed.
void editFirstText(COperatorSession& vornX, std::string_view words) {
    vornX.whenPosed(kEditTexts, [&] {
        vornX.click(kEditTexts, predefinedFieldIdentifier(1));
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type(words);
        vornX.click(kEditTexts, fourCC("ok  "));
    });
    vornX.choose(kToolbar, fourCC("pop7"), "Edit Texts");
    vornX.settle();
    ASSERT_EQ(getPredefinedString(1).toUtf8(), words) << "the texts took the words";
}

// Option-click on the logo, the graphic of that name clicked in its strip, Apply, Done.
void giveTheLogo(COperatorSession& vornX, TDropView& page, const std::string& graphic) {
    vornX.clickAt(kReview, kPageView, onPage(page, kLogo), Qt::AltModifier);
    ASSERT_TRUE(vornX.waitForWindow(kStrip)) << "the Option-click opened no strip";
    auto* strip = findSubViewAs<TFolderOverlayList>(*findWindowByIdentifier(kStrip), fourCC("smpc"));
    ASSERT_TRUE(strip && vornX.runUntil([&] { return strip->CountFiles() == 2; })) << "the strip lists the logos";
    short column = 0;
    for (short c = 1; c <= short(strip->CountFiles()); ++c)
        if (strip->GetFileName(c) == graphic)
            column = c;
    ASSERT_GT(column, 0) << "the strip lists " << graphic;
    QWidget* table = widgetOf(*strip);
    vornX.clickInWindow(kStrip, table->mapTo(table->window(), strip->CellRect(QPoint(column, 1)).center()));
    vornX.click(kStrip, fourCC("appl"));
    vornX.click(kStrip, fourCC("done"));
    ASSERT_TRUE(vornX.runUntil([&] { return !vornX.isShown(kStrip); })) << "Done let the strip go";
}

// Edit Template…, the designer up and offering nothing to undo or redo.
void openTheDesigner(COperatorSession& vornX) {
    vornX.choose(kToolbar, fourCC("pop6"), "Edit Template");
    ASSERT_TRUE(vornX.waitForWindow(kDesigner));
    for (const vorn::test::tShownMenuItem& item : vornX.menuItems("Edit"))
        if (item.text == "Undo" || item.text == "Redo")
            EXPECT_FALSE(item.enabled) << "a fresh designer offers " << item.text;
}

// The designer opened, the name's size changed in its settings window and applied, Layout > Save
// Layout, File > Close Window.
void editTheTemplate(COperatorSession& vornX) {
    openTheDesigner(vornX);
    if (testing::Test::HasFatalFailure())
        return;
    auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kDesigner));
    TLayoutView& view = *designer->GetLayoutView();
    vornX.clickAt(kDesigner, kLayoutViewID, view.ViewRect(kName).center());
    TWindow* settings = view.GetObjectSettingsWindow();
    ASSERT_NE(settings, nullptr) << "a click on the name opens its settings";
    {
        vorn::test::CWindowKit kit(*settings);
        kit.type(fourCC("Size"), "");
        kit.key(Qt::Key_A, Qt::ControlModifier);
        kit.type(fourCC("Size"), "30");
        kit.click(fourCC("appl"));
    }
    vornX.settle();
    vornX.chooseMenu("Layout", "Save Layout");
    vornX.chooseMenu("File", "Close Window");
    ASSERT_TRUE(vornX.runUntil([] { return findWindowByIdentifier(kDesigner) == nullptr; }));
    ASSERT_TRUE(vornX.waitForWindow(kReview));
}

// That place (in points) of a page shown `perPoint` pixels to a point with its corner at `origin`.
QImage placeOf(const QImage& page, const CLongRect_AC& place, double perPoint, QPoint origin = {}) {
    const auto at = [perPoint](Fixed value) { return int(FixedToInt(value) * perPoint + 0.5); };
    const QRect area(QPoint(at(place.left), at(place.top)) + origin,
                     QPoint(at(place.right) - 1, at(place.bottom) - 1) + origin);
    return page.copy(area).scaled(96, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean difference of two pictures of one size, per channel (0 to 255).
double differenceOf(const QImage& a, const QImage& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            total += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) + std::abs(qBlue(pa) - qBlue(pb));
        }
    return total / (3.0 * a.width() * a.height());
}

// The share of a picture's pixels near the colour.
double shareOf(const QImage& picture, const QColor& colour) {
    long near = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            near += std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
                    std::abs(pixel.blue() - colour.blue()) < 40;
        }
    return double(near) / double(picture.width() * picture.height());
}

// The group photo, the name and the logo, each where the page shows it, look as they print, after
// the texts were edited, a graphic given to the logo and the template edited and saved.
TEST(DropPageObjectsAsPrintedAsOperator, GroupPhotoTextAndGivenGraphicShowOnThePageAsTheyPrint) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    ASSERT_GE(vornX.feedCaptures(), 2);
    writePictures(vornX);
    writeTemplate(vornX);
    if (testing::Test::HasFatalFailure())
        return;
    vornX.choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
    putOnPageNode(vornX, shownDropPage(), 0, 1);
    const auto nameShown = [&] {
        vornX.settle();
        TDropView& page = shownDropPage();
        const QImage screen = widgetOf(page)->grab(page.GetPageFrame()).toImage();
        return inkOf(placeOf(screen, kName, double(page.GetFactor())));
    };
    const QRectF nameBefore = nameShown();
    editFirstText(vornX, "Jane Doe");
    EXPECT_NE(nameShown(), nameBefore) << "the page shows the name's new words at once";
    giveTheLogo(vornX, shownDropPage(), "RUBY.PNG");
    if (testing::Test::HasFatalFailure())
        return;
    editTheTemplate(vornX);
    if (testing::Test::HasFatalFailure())
        return;

    TDropView& page = shownDropPage();
    ASSERT_NE(viewOf(page, fourCC("grou")), nullptr);
    ASSERT_NE(viewOf(page, fourCC("edtx")), nullptr);
    // A click beside the objects leaves no slot selected, framed.
    vornX.clickAt(kReview, kPageView, onPage(page, kBeside));
    vornX.settle();
    const QImage screen = widgetOf(page)->grab(page.GetPageFrame()).toImage().convertToFormat(QImage::Format_RGB32);
    vornX.screenshot(kReview, "drop-page-objects-as-printed");

    for (const std::filesystem::path& old : printedPagesIn(vornX.demo().printedPages))
        std::filesystem::remove(old);
    // A page with an editable text shows its texts before it prints: taken as they are.
    vornX.whenPosed(kEditTexts, [&] { vornX.click(kEditTexts, fourCC("ok  ")); });
    vornX.choose(kToolbar, fourCC("pop4"), "Print through the Spooler");
    ASSERT_EQ(spooler.PrintWaitingJobs().printed, 1);
    const std::vector<std::filesystem::path> printedFiles = printedPagesIn(vornX.demo().printedPages);
    ASSERT_EQ(printedFiles.size(), 1u);
    TPrintedPage spooled;
    ASSERT_TRUE(spooled.Read(printedFiles[0]));
    const QImage printed = imageOfPrinted(spooled);
    sideBySide(screen, printed)
        .save(QString::fromStdString(
            (vorn::test::screenshotFolder() / "drop-page-objects-beside-the-spooled-page.png").string()));
    const double printedPerPoint = getCurrentCanvas()->resolution / 72.0;
    const double shownPerPoint = double(page.GetFactor());

    const struct {
        const char* name;
        CLongRect_AC place;
        std::vector<QColor> colours; // that each shows a good part of
        bool words;                  // its ink lies where the print's does
    } objects[] = {
        {"the group photo", kGroup, {kGroupLeft, kGroupRight}, false},
        {"the name", kName, {}, true},
        {"the logo given ruby", kLogo, {kRuby}, false},
    };
    for (const auto& object : objects) {
        SCOPED_TRACE(object.name);
        const QImage shown = placeOf(screen, object.place, shownPerPoint);
        const QImage inPrint = placeOf(printed, object.place, printedPerPoint);
        for (const QColor& colour : object.colours) {
            EXPECT_GT(shareOf(inPrint, colour), 0.2) << "printed with " << colour.name().toStdString();
            EXPECT_GT(shareOf(shown, colour), 0.2) << "shown with " << colour.name().toStdString();
        }
        EXPECT_LT(differenceOf(shown, inPrint), 12.0) << "the page shows it as it prints";
        if (!object.words)
            continue;
        const QRectF inkPrinted = inkOf(inPrint), inkShown = inkOf(shown);
        ASSERT_FALSE(inkPrinted.isEmpty()) << "the print carries the words";
        for (const auto& [edge, a, b] : {std::tuple{"left", inkShown.left(), inkPrinted.left()},
                                         {"right", inkShown.right(), inkPrinted.right()},
                                         {"top", inkShown.top(), inkPrinted.top()},
                                         {"bottom", inkShown.bottom(), inkPrinted.bottom()}})
            EXPECT_NEAR(a, b, 0.05) << "the words' " << edge << " edge lies where the print has it";
    }

    // What was done in the designer closed went with it: opened again, it offers no Undo.
    openTheDesigner(vornX);
    vornX.chooseMenu("File", "Close Window");
    EXPECT_TRUE(vornX.runUntil([] { return findWindowByIdentifier(kDesigner) == nullptr; }));
}

} // namespace drop_page_objects
