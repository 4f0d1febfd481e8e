// The preferences window as the operator meets it, opened from the Edit menu: the buttons that
// lead to another panel show it while the window is still up, and every panel shows in the same
// window, which fits a 1366 x 768 screen.

#include "support/OperatorSession.h"

#include "preferences/PreferencePanels.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/toolbox/FourCharCode.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;

constexpr OSType kPreferences = fourCC("pref");
constexpr OSType kPanelName = fourCC("text");
constexpr short kMitsubishiPanel = 37;
constexpr short kPreviewImagesPanel = 27;

QWidget* shownPreferencesWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == "pref")
            return top;
    return nullptr;
}

// The group boxes of the panel shown that reach out of it.
std::vector<std::string> groupBoxesOutside(QWidget& window) {
    std::vector<std::string> outside;
    auto* area = window.findChild<QWidget*>("view");
    if (!area)
        return {"(no panel area)"};
    for (QGroupBox* group : area->findChildren<QGroupBox*>()) {
        if (!group->isVisibleTo(area))
            continue;
        const QRect inArea(group->mapTo(area, QPoint(0, 0)), group->size());
        if (!area->rect().contains(inArea))
            outside.push_back(group->title().toStdString());
    }
    return outside;
}

TEST(PreferencesAsOperator, TheButtonsToAnotherPanelShowItWhileTheWindowIsUp) {
    struct tCase {
        const char* name;
        short openOn;
        std::function<void(COperatorSession&)> press;
        const char* shownAfter;
        short panelAfter;
        const char* screenshot;
    };
    const tCase cases[] = {
        {"ColorSync Settings", kMitsubishiPanel,
         [](COperatorSession& s) {
             s.choose(kPreferences, fourCC("prm0"), "ColorSync matching");
             s.click(kPreferences, fourCC("sett"));
         },
         "ColorSync", 17, "operator-preferences-colorsync-jump"},
        // The list has no row of its own for the thumbnail window: its size and layout are
        // the operations window's.
        {"Thumbnail Window", kPreviewImagesPanel, [](COperatorSession& s) { s.click(kPreferences, fourCC("buta")); },
         "Operations Window", kOperationsWindowPanel,
         "operator-preferences-thumbnail-jump"},
        {"Prompt For Images", kPreviewImagesPanel,
         [](COperatorSession& s) { s.click(kPreferences, fourCC("butb")); }, "Prompt For Images", 23,
         "operator-preferences-prompt-jump"},
    };
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kReview));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        gLastSelectedPreference = getItemNumberFromConstant(c.openOn); // the row shown last
        bool posed = false;
        vornX.whenPosed(kPreferences, [&] {
            posed = true;
            c.press(vornX);
            EXPECT_TRUE(vornX.runUntil([&] { return vornX.textOf(kPreferences, kPanelName) == c.shownAfter; }))
                << "shows \"" << vornX.textOf(kPreferences, kPanelName) << "\"";
            EXPECT_EQ(gLastSelectedPreference, getItemNumberFromConstant(c.panelAfter)) << "its row is the list's choice";
            vornX.screenshot(kPreferences, c.screenshot);
            vornX.click(kPreferences, fourCC("canc"));
        });
        vornX.chooseMenu("Edit", "Preferences");
        EXPECT_TRUE(posed);
        EXPECT_FALSE(vornX.isShown(kPreferences));
    }
}

TEST(PreferencesAsOperator, EveryPanelShowsInOneWindowOfOneSizeThatFitsTheScreen) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kReview));
    QSize opened;
    for (const short openOn : {short(1), kMitsubishiPanel}) {
        gLastSelectedPreference = openOn == 1 ? 1 : getItemNumberFromConstant(openOn);
        vornX.whenPosed(kPreferences, [&] {
            QWidget* window = shownPreferencesWindow();
            ASSERT_NE(window, nullptr);
            const QSize size = window->frameGeometry().size();
            EXPECT_LE(size.width(), 1366);
            EXPECT_LE(size.height(), 768 - 40) << "room for a panel of the desktop";
            if (opened.isValid())
                EXPECT_EQ(size, opened) << "the same size at every opening";
            opened = size;
            if (openOn != 1) {
                vornX.screenshot(kPreferences, "operator-preferences-mitsubishi");
                vornX.click(kPreferences, fourCC("canc"));
                return;
            }
            auto* list = window->findChild<QTableView*>("cate");
            ASSERT_NE(list, nullptr);
            const int listWidth = list->width();
            vornX.click(kPreferences, fourCC("cate"));
            vornX.key(Qt::Key_Home);
            for (short row = 1; row <= countPanelRows(); ++row) {
                if (row > 1)
                    vornX.key(Qt::Key_Down);
                const std::string name = panelRowText(row);
                EXPECT_EQ(gLastSelectedPreference, row) << name;
                EXPECT_EQ(window->frameGeometry().size(), size) << name;
                EXPECT_EQ(list->width(), listWidth) << name << ": the list keeps its width";
                EXPECT_EQ(groupBoxesOutside(*window), std::vector<std::string>{}) << name;
                if (panelIndexOfRow(row) == 5)
                    vornX.screenshot(kPreferences, "operator-preferences-canvases");
            }
            vornX.click(kPreferences, fourCC("canc"));
        });
        vornX.chooseMenu("Edit", "Preferences");
        EXPECT_FALSE(vornX.isShown(kPreferences));
    }
}

// With no package made yet (the demo has none) the barcode panel's package popups are dimmed, and
// the note that says why is read whole on a 1366 x 768 display: no line of it cut off.
TEST(PreferencesAsOperator, TheBarcodePanelSaysWholeWhyItsPackagePopupsAreDimmed) {
    constexpr short kBarcodePanel = 48;
    vorn::test::tSessionStart start;
    start.display = QSize(1366, 768);
    COperatorSession vornX(start);
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kReview));
    gLastSelectedPreference = getItemNumberFromConstant(kBarcodePanel);
    bool shown = false;
    vornX.whenPosed(kPreferences, [&] {
        shown = true;
        QWidget* window = shownPreferencesWindow();
        ASSERT_NE(window, nullptr);
        auto* note = window->findChild<QLabel*>("nopk");
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(vornX.textOf(kPreferences, fourCC("nopk")).starts_with("No packages yet: set them up with Packages"));
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "every line of the note shows";
        const QRect inWindow(note->mapTo(window, QPoint(0, 0)), note->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << "the note lies inside the window";
        for (const OSType popup : {fourCC("chc1"), fourCC("chc2")}) {
            EXPECT_FALSE(vornX.isEnabled(kPreferences, popup)) << fourCCToString(popup);
            EXPECT_EQ(vornX.textOf(kPreferences, popup), "None yet") << fourCCToString(popup);
        }
        vornX.screenshotOfDisplay("operator-preferences-barcode-no-packages-1366");
        vornX.click(kPreferences, fourCC("canc"));
    });
    vornX.chooseMenu("Edit", "Preferences");
    EXPECT_TRUE(shown);
}

// The Kodak panel's stored records, by key, with their bytes.
std::map<std::string, std::vector<unsigned char>> storedKodakSettings() {
    std::map<std::string, std::vector<unsigned char>> records;
    for (const char* key : {"Kodak 86xx Prefs", "KodakPrinterPrefs"})
        records[key] = defaultsData(ReadFromMyUserDefaults(key)).value_or(std::vector<unsigned char>{});
    return records;
}

// OK on a panel the operator only looked at stores nothing new: the Kodak panel shows a default
// in its popups for slots that hold no choice, and that default is no choice of the operator's.
TEST(PreferencesAsOperator, OKOnTheKodakPanelUnchangedStoresNothingNew) {
    constexpr short kKodakPanel = 12;
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kReview));
    const auto before = storedKodakSettings();
    gLastSelectedPreference = getItemNumberFromConstant(kKodakPanel);
    bool shown = false;
    vornX.whenPosed(kPreferences, [&] {
        shown = vornX.textOf(kPreferences, kPanelName).find("Kodak") != std::string::npos;
        vornX.screenshot(kPreferences, "operator-preferences-kodak");
        vornX.click(kPreferences, fourCC("ok  "));
    });
    vornX.chooseMenu("Edit", "Preferences");
    EXPECT_TRUE(shown) << "the Kodak panel was the one shown";
    EXPECT_FALSE(vornX.isShown(kPreferences));
    EXPECT_EQ(storedKodakSettings(), before);
}

} // namespace
