// The review window's canvas chooser in a small host window: its popups follow the offered
// printers and the used canvases, and a choice makes the printer, canvas and canvas number
// current.
#include "CanvasWindowFixture.h"

#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewClasses.h"
#include "windows/preferences/canvas/CanvasChooser.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <gtest/gtest.h>

namespace {

// A host that records the events reaching it from the chooser.
class TRecordingHost : public TWindow {
public:
    // The number is recorded before the base class handles the event, so the host still behaves as
    // an ordinary window while the tests count what reached it.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        fEvents.push_back(eventNumber);
        TWindow::DoEvent(eventNumber, source);
    }
    std::vector<EventNumber> fEvents;
};

// Each vornClass value is a class name that must be registered before the window is built. The
// four-character widget names are the identifiers the tests look views up by, such as "prtr" for
// the printers and "size" for the canvases.
constexpr const char* kHostWindow = R"(<ui version="4.0"><widget class="QWidget" name="host">
 <property name="windowTitle"><string>Host</string></property>
 <property name="vornClass" stdset="0"><string>TRecordingHost</string></property>
 <layout class="QVBoxLayout" name="column"><item>
  <widget class="QWidget" name="layo">
   <property name="vornClass" stdset="0"><string>TOldLayoutView</string></property>
   <layout class="QVBoxLayout" name="inner">
    <item><widget class="QComboBox" name="prtr"/></item>
    <item><widget class="QComboBox" name="size"/></item>
    <item><widget class="QFrame" name="tnpv"><layout class="QVBoxLayout" name="frame"><item>
     <widget class="QWidget" name="pict"><property name="vornClass" stdset="0"><string>TOffscreenPicture</string></property></widget>
    </item></layout></widget></item>
   </layout>
  </widget>
 </item></layout></widget></ui>)";

class CanvasChooser : public CanvasWindowTest {
protected:
    // The base class runs first because it saves the old gCanvasSize, which its TearDown puts
    // back; set earlier, the 1 below would be saved in its place.
    void SetUp() override {
        CanvasWindowTest::SetUp();
        // Without this registration the host could not be built as a TRecordingHost, and the
        // reference cast in host() would throw.
        registerViewClass<TRecordingHost>("TRecordingHost");
        // The alert recorder is shared by all tests, so an alert left from an earlier one could
        // pass for the one a test here expects.
        THeadlessAlerts::shared().reset();
        gCanvasSize = 1;
    }
    void TearDown() override {
        THeadlessAlerts::shared().reset();
        CanvasWindowTest::TearDown();
    }

    // The tests fill the table and set gCanvasSize before calling this, because they read the
    // popups and the current canvas straight after it.
    std::unique_ptr<vorn::test::CWindowKit> openChooser() {
        return std::make_unique<vorn::test::CWindowKit>(NewWindowFromDesigner(kHostWindow));
    }
    static TOldLayoutView& chooser(vorn::test::CWindowKit& kit) {
        return kit.viewAs<TOldLayoutView>(kCanvasChooserView);
    }
    static TRecordingHost& host(vorn::test::CWindowKit& kit) { return dynamic_cast<TRecordingHost&>(kit.window()); }
    // The array parameter takes exactly four characters and the terminator, so an identifier of
    // another length does not compile.
    static std::vector<std::string> itemsOf(vorn::test::CWindowKit& kit, const char (&identifier)[5]) {
        return kit.viewAs<TPopup>(fourCC(identifier)).GetItemTexts();
    }
};

// Slots hold canvases of the same name; the item chosen is canvas number n, whatever names come
// before it.
struct DuplicateCase {
    const char* name;
    // Entry i goes into slot i + 1; the slots after the last entry stay empty, as the base SetUp
    // left them.
    std::vector<std::pair<const char*, bool>> used; // name, in use
    // Counted from 1 over the used canvases only, so it differs from the slot number as soon as an
    // unused slot comes earlier.
    SInt16 item;
    int slot; // the slot (from 1) that must become current
};

// Googletest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class SameNamedCanvases : public CanvasChooser, public testing::WithParamInterface<DuplicateCase> {};

// In the first case slot 1 is unused, so the items are 5x7 and 4x6, and item 2 must lead to slot
// 3. A lookup by the name 4x6 alone would stop at slot 1.
TEST_P(SameNamedCanvases, TheChosenItemIsItsOwnUsedSlot) {
    const DuplicateCase& c = GetParam();
    for (size_t i = 0; i < c.used.size(); ++i) {
        table()[i] = sampleCanvas(c.used[i].first);
        table()[i].inUse = c.used[i].second ? 1 : 0;
    }
    auto kit = openChooser();
    kit->choose(fourCC("size"), c.item);
    // The addresses are compared, because two slots of the same name could also have equal
    // contents.
    EXPECT_EQ(getCurrentCanvas(), &table()[size_t(c.slot - 1)]);
    EXPECT_EQ(getCurrentCanvasNumber(), c.item);
    EXPECT_EQ(gCanvasSize, c.item);
    EXPECT_EQ(chooser(*kit).LastCanvasItem(), c.item);
}

INSTANTIATE_TEST_SUITE_P(
    CanvasChooser, SameNamedCanvases,
    testing::Values(
        DuplicateCase{"AnUnusedSlotOfTheNameComesFirst", {{"4x6", false}, {"5x7", true}, {"4x6", true}}, 2, 3},
        DuplicateCase{"TwoUsedSlotsOfTheName", {{"4x6", true}, {"5x7", true}, {"4x6", true}}, 3, 3},
        DuplicateCase{"TheFirstOfTwo", {{"5x7", true}, {"4x6", true}, {"4x6", true}}, 1, 1}),
    [](const testing::TestParamInfo<DuplicateCase>& info) { return info.param.name; });

// The unused slot 2 gets no item, while the "-" in slot 3 becomes an item with empty text that
// still counts. So 5x7 is item 3 but sits in slot 4, and the canvas number follows the item, not
// the slot.
TEST_F(CanvasChooser, ListsTheUsedCanvasesWithTheirSeparators) {
    table()[0] = sampleCanvas("4x6");
    table()[1] = sampleCanvas("Unused");
    table()[1].inUse = 0;
    table()[2] = sampleCanvas("-");
    table()[3] = sampleCanvas("5x7");
    auto kit = openChooser();
    EXPECT_EQ(itemsOf(*kit, "size"), (std::vector<std::string>{"4x6", "", "5x7"}));
    kit->choose(fourCC("size"), 3);
    EXPECT_EQ(getCurrentCanvas(), &table()[3]);
    EXPECT_EQ(getCurrentCanvasNumber(), 3);
}

// Printer type 2 is switched off before the window opens, and the current type must still be the
// one shown. The names are looked up by type, so the test does not depend on their wording.
TEST_F(CanvasChooser, OffersOnlyThePrintersInUse) {
    table()[0] = sampleCanvas("4x6");
    setUsePrinter(2, 0);
    auto kit = openChooser();
    const std::vector<std::string> printers = itemsOf(*kit, "prtr");
    Str255 name;
    GetStringFromPrinterType(2, name);
    EXPECT_EQ(std::count(printers.begin(), printers.end(), name.toUtf8()), 0);
    GetStringFromPrinterType(kType, name);
    EXPECT_EQ(kit->textOf(fourCC("prtr")), name.toUtf8());
}

TEST_F(CanvasChooser, APrinterChoiceMakesItsFirstCanvasCurrentAndTellsTheHost) {
    table()[0] = sampleCanvas("Seven");
    constexpr SInt16 kOtherType = 9;
    tNewCanvasSizesVersion14* other = canvasTableOf(kOtherType);
    // The base class puts back only the table of kType, so the two slots borrowed from the other
    // printer are kept here and restored at the end.
    const std::array<tNewCanvasSizesVersion14, 2> kept{other[0], other[1]};
    other[0] = sampleCanvas("-");
    other[1] = sampleCanvas("Nine");
    auto kit = openChooser();
    Str255 name;
    GetStringFromPrinterType(kOtherType, name);
    const SInt16 item = chooser(*kit).FindStringInPrinterMenu(name.toUtf8());
    // Popup items count from 1, and the choice below needs a real one.
    ASSERT_GT(item, 0);
    // Events sent while the window was being built are dropped, so the count below covers the
    // choice alone.
    host(*kit).fEvents.clear();
    kit->choose(fourCC("prtr"), item);
    EXPECT_EQ(getMyPrinterType(), kOtherType);
    // The first item is a separator line: the first canvas after it is chosen.
    EXPECT_EQ(getCurrentCanvas(), &other[1]);
    EXPECT_EQ(kit->textOf(fourCC("size")), "Nine");
    EXPECT_EQ(chooser(*kit).LastPrinterItem(), item);
    EXPECT_EQ(std::count(host(*kit).fEvents.begin(), host(*kit).fEvents.end(), mCanvasChanged), 1);

    // Cleared again, so that the one event of the first choice is not counted for the second.
    host(*kit).fEvents.clear();
    kit->choose(fourCC("prtr"), item);
    EXPECT_EQ(std::count(host(*kit).fEvents.begin(), host(*kit).fEvents.end(), mCanvasChanged), 0)
        << "the same printer again changes nothing";
    other[0] = kept[0];
    other[1] = kept[1];
}

// The base SetUp empties every slot of this printer and the test fills none, so the popup has
// nothing to list and the chooser must raise its alert while it opens.
TEST_F(CanvasChooser, APrinterWithoutUsedCanvasesSaysSo) {
    auto kit = openChooser();
    EXPECT_TRUE(itemsOf(*kit, "size").empty());
    // This has to stop the test when no alert came, since the next line dereferences the result.
    ASSERT_TRUE(THeadlessAlerts::shared().lastShown());
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->alertID, 3005);
}

// The stored canvas item at start-up moves off a separator line.
struct StartCase {
    const char* name;
    std::vector<const char*> canvases;
    // The value of gCanvasSize before the window opens, counted from 1 with separator lines
    // included; chosen is what it must be afterwards.
    SInt16 stored;
    SInt16 chosen;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StoredCanvasItem : public CanvasChooser, public testing::WithParamInterface<StartCase> {};

// All the slots filled here are meant to be listed, separators too, so item n is slot n and chosen
// - 1 can index the table directly.
TEST_P(StoredCanvasItem, MovesToTheNearestCanvas) {
    const StartCase& c = GetParam();
    for (size_t i = 0; i < c.canvases.size(); ++i)
        table()[i] = sampleCanvas(c.canvases[i]);
    gCanvasSize = c.stored;
    auto kit = openChooser();
    EXPECT_EQ(gCanvasSize, c.chosen);
    EXPECT_EQ(getCurrentCanvasNumber(), c.chosen);
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("size")).GetChosenItem(), c.chosen);
    EXPECT_EQ(getCurrentCanvas(), &table()[size_t(c.chosen - 1)]);
}

// With A, -, B a stored 2 is on the line and goes back to 1. With -, -, B there is no canvas
// before 2, so it goes on to 3. A stored 9 with two items becomes 2.
INSTANTIATE_TEST_SUITE_P(CanvasChooser, StoredCanvasItem,
                         testing::Values(StartCase{"OnACanvas", {"A", "-", "B"}, 3, 3},
                                         StartCase{"OnASeparatorGoesBack", {"A", "-", "B"}, 2, 1},
                                         StartCase{"NoneBeforeGoesOn", {"-", "-", "B"}, 2, 3},
                                         StartCase{"PastTheEndTakesTheLast", {"A", "B"}, 9, 2}),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// This test opens the chooser's own view resource instead of the small host window. The second
// canvas names a template that is never written, so choosing it must empty the picture, not leave
// the first canvas's thumbnail standing.
TEST_F(CanvasChooser, ShowsTheTemplateThumbnailOfTheCanvas) {
    writeTemplate("Two Up.tmpl");
    table()[0] = sampleCanvas("Two Up");
    table()[1] = sampleCanvas("No Template");
    table()[1].templateFileName = Str63("Missing.tmpl");
    vorn::test::CWindowKit kit(NewTemplateWindow(kCanvasChooserViewID));
    auto& picture = kit.viewAs<TOffscreenPicture>(fourCC("pict"));
    EXPECT_NE(picture.GetOffscreen(), nullptr);
    kit.screenshot("canvas-chooser");
    kit.choose(fourCC("size"), 2);
    EXPECT_EQ(picture.GetOffscreen(), nullptr);
}

} // namespace
