// The stored settings as the operator leaves them (support/OperatorSession.h): a panel only looked
// at and confirmed with OK leaves the settings file byte for byte as it was; a locked panel stores
// nothing, whatever was tried on it (every panel, each control still usable and each chooser
// answered); a folder chosen and then cancelled with the window is not stored; the settings password is taken in either letter case, also
// where the store holds a hash of the older form, which kept the case as typed.

#include "SettingsWindowAsOperator.h"
#include "support/OperatorSession.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/PropertyListFile.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/SepiaToneSettings.h"
#include "settings/SettingsPassword.h"
#include "support/TempDir.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Views.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/preferences/output/PopupItems.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/PreferencesWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <Qt>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kPrefsWindow = fourCC("pref");
constexpr OSType kPasswordAsked = fourCC("pwrd");
constexpr OSType kLockButton = fourCC("lock");
constexpr short kRefusalAlert = 1001;
constexpr short kGraphicsPanel = 28;
constexpr short kChromaKeyPanel = 31;
constexpr short kOldTimePanel = 47;

// The settings file as it lies on disk, and its entries to say which changed.
struct tStoredSettings {
    std::string bytes;
    tPropertyListDictionary entries;
};

tStoredSettings storedSettings() {
    const std::filesystem::path file = defaultsDomainFile(kVornXDefaultsDomain);
    tStoredSettings stored;
    stored.bytes = readFileText(file);
    EXPECT_EQ(readPropertyListFile(file, stored.entries), noErr) << file;
    return stored;
}

std::vector<std::string> changedKeys(const tStoredSettings& before, const tStoredSettings& after) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : after.entries) {
        const auto old = before.entries.find(key);
        if (old == before.entries.end() || !(old->second == value))
            keys.push_back(key);
    }
    for (const auto& [key, value] : before.entries)
        if (!after.entries.contains(key))
            keys.push_back(key + " (gone)");
    return keys;
}

// Where two versions of the file part first, with a few bytes of each from there (in hex: the
// file is binary).
std::string firstDifference(const std::string& before, const std::string& after) {
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at])
        ++at;
    const auto hex = [at](const std::string& bytes) {
        std::string text;
        char digits[4];
        for (size_t i = at; i < bytes.size() && i < at + 16; ++i) {
            std::snprintf(digits, sizeof digits, "%02x ", static_cast<unsigned char>(bytes[i]));
            text += digits;
        }
        return text;
    };
    return "at byte " + std::to_string(at) + " of " + std::to_string(before.size()) + ": before " + hex(before) +
           "after " + hex(after) + "(" + std::to_string(after.size()) + " bytes)";
}

void onPanel(COperatorSession& vornX, short panel, const std::function<void()>& act) {
    vorn::test::onSettingsPanel(vornX, panel, act);
}

// Presses the lock of the panel shown and types the password into the window it asks with.
void pressLockTyping(COperatorSession& vornX, const std::string& typed) {
    bool asked = false;
    vornX.whenPosed(kPasswordAsked, [&] {
        asked = true;
        vornX.type(typed);
        vornX.key(Qt::Key_Return);
    });
    vornX.click(kPrefsWindow, kLockButton);
    EXPECT_TRUE(asked) << "the lock asks the password";
}

TEST(PreferencesStoreAsOperator, OKOnAPanelOnlyLookedAtLeavesTheSettingsFileAsItWas) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    // The two that changed the store, first, then every panel of the list.
    std::vector<short> panels = {kGraphicsPanel, kChromaKeyPanel};
    for (short row = 1; row <= countPanelRows(); ++row)
        panels.push_back(panelIndexOfRow(row));
    for (const short panel : panels) {
        const tStoredSettings before = storedSettings();
        std::string shown;
        onPanel(vornX, panel, [&] {
            shown = vornX.textOf(kPrefsWindow, fourCC("text"));
            vornX.click(kPrefsWindow, fourCC("ok  "));
        });
        const tStoredSettings after = storedSettings();
        EXPECT_EQ(changedKeys(before, after), std::vector<std::string>{}) << "panel " << panel << " \"" << shown << "\"";
        EXPECT_TRUE(after.bytes == before.bytes) << "panel " << panel << " \"" << shown << "\" rewrote the file: "
                                                 << firstDifference(before.bytes, after.bytes);
    }
    EXPECT_TRUE(vornX.alertsShown().empty()) << ::testing::PrintToString(vornX.alertsShown());
}

// A locked tone panel lets the tint be tried, sliders and Apply, and stores none of it.
TEST(PreferencesStoreAsOperator, ALockedTonePanelWhoseSliderMovedStoresNothing) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    onPanel(vornX, kOldTimePanel, [&] {
        pressLockTyping(vornX, "pelwintu");
        EXPECT_EQ(vornX.textOf(kPrefsWindow, kLockButton), "Un&lock…");
        vornX.click(kPrefsWindow, fourCC("ok  "));
    });
    const tStoredSettings before = storedSettings();
    const myImageColorAdjustInfo tint = getMyOldTimePhotoPrefs()->oldTimeColor;
    onPanel(vornX, kOldTimePanel, [&] {
        EXPECT_EQ(vornX.textOf(kPrefsWindow, kLockButton), "Un&lock…") << "still locked";
        const std::string red = vornX.textOf(kPrefsWindow, fourCC("redv"));
        vornX.click(kPrefsWindow, fourCC("red "));
        vornX.key(Qt::Key_Right);
        EXPECT_NE(vornX.textOf(kPrefsWindow, fourCC("redv")), red) << "the slider moved";
        vornX.click(kPrefsWindow, fourCC("appl"));
        vornX.screenshot(kPrefsWindow, "operator-preferences-locked-tone-tried");
        vornX.click(kPrefsWindow, fourCC("ok  "));
    });
    const tStoredSettings after = storedSettings();
    EXPECT_TRUE(after.bytes == before.bytes) << ::testing::PrintToString(changedKeys(before, after));
    EXPECT_EQ(getMyOldTimePhotoPrefs()->oldTimeColor.red, tint.red) << "the record is as it was";
    unlockAllPanels();
}

// The factory password in either case, and a hash of the older form (of "pelwintu" as typed),
// which the first match stores again in the folded form; a wrong text is refused on screen.
TEST(PreferencesStoreAsOperator, ThePasswordIsTakenInEitherCaseAlsoFromAnOlderStoredHash) {
    const std::string olderHash = "$y$j9T$X4GqjxOJ43uxehy4Gq/W91$QezdGEYLhs52xXze29Xp3iOSgO6gNzsoi5PxhUaxyfD";
    struct tCase {
        const char* name;
        bool older;
        const char* typed;
        bool taken;
    };
    const tCase cases[] = {
        {"factory, lower case", false, "pelwintu", true},
        {"factory, upper case", false, "PELWINTU", true},
        {"factory, one letter short", false, "PELWINT", false},
        {"older hash, upper case", true, "PELWINTU", true},
        {"older hash, lower case", true, "pelwintu", true},
    };
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.older)
            WriteToMyUserDefaults(tDefaultsData(olderHash.begin(), olderHash.end()), kSettingsPasswordKey, true);
        else
            resetSettingsPasswordToFactory();
        if (!c.taken)
            vornX.answerAlert(kRefusalAlert, "OK");
        onPanel(vornX, kGraphicsPanel, [&] {
            pressLockTyping(vornX, c.typed);
            EXPECT_EQ(vornX.textOf(kPrefsWindow, kLockButton), c.taken ? "Un&lock…" : "&Lock…");
            if (c.taken) // and open again, in the other case
                pressLockTyping(vornX, c.typed == std::string("pelwintu") ? "PelWinTu" : "pelwintu");
            EXPECT_EQ(vornX.textOf(kPrefsWindow, kLockButton), "&Lock…");
            vornX.click(kPrefsWindow, fourCC("canc"));
        });
        if (c.older)
            EXPECT_NE(currentSettingsPasswordHash(), olderHash) << "stored again, folded";
    }
    const std::vector<std::string> shown = vornX.alertsShown();
    EXPECT_EQ(shown, std::vector<std::string>{" Invalid Password!"});
    unlockAllPanels();
    resetSettingsPasswordToFactory();
}

constexpr short kCDBurnPanel = 44;

TPreferencesView* shownPanel() {
    auto* window = dynamic_cast<TPreferencesWindow*>(findWindowByIdentifier(kPrefsWindow));
    return window ? window->CurrentPanel() : nullptr;
}

struct tReachable {
    OSType identifier;
    std::string caption;
    enum { box, popup, field, chooser, other } kind;
    std::vector<std::string> items;
};

// The controls of the panel the operator can still use: enabled, shown and named.
std::vector<tReachable> reachableControls(TView& view) {
    std::vector<tReachable> found;
    for (TView* sub : view.GetSubViews()) {
        auto* control = dynamic_cast<TControl*>(sub);
        const QWidget* widget = control ? widgetOf(*control) : nullptr;
        if (widget && widget->isEnabled() && widget->isVisible() && control->GetIdentifier() != 0) {
            if (auto* popup = dynamic_cast<TPopup*>(control))
                found.push_back({control->GetIdentifier(), "", tReachable::popup, popup->GetItemTexts()});
            else if (dynamic_cast<TCheckBox*>(control) || dynamic_cast<TRadio*>(control))
                found.push_back({control->GetIdentifier(), "", tReachable::box, {}});
            else if (dynamic_cast<TEditText*>(control))
                found.push_back({control->GetIdentifier(), "", tReachable::field, {}});
            else if (auto* button = dynamic_cast<TButton*>(control)) {
                const std::string caption = widget->property("text").toString().toStdString();
                const bool chooses = caption.find("Choose") != std::string::npos;
                found.push_back({control->GetIdentifier(), caption, chooses ? tReachable::chooser : tReachable::other, {}});
            }
        }
        for (tReachable& within : reachableControls(*sub))
            found.push_back(std::move(within));
    }
    return found;
}

std::string describe(const std::vector<tReachable>& controls) {
    std::string text;
    for (const tReachable& control : controls)
        text += " '" + fourCCToString(control.identifier) + "'" + (control.caption.empty() ? "" : " " + control.caption);
    return text;
}

class LockedPanelsAsOperator : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(fFolder);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QString::fromStdString(fPicture.string()), "PNG"));
    }
    void TearDown() override { unlockAllPanels(); }

    TempDir fTemp;
    std::filesystem::path fFolder = fTemp.path() / "Studio Backs";
    std::filesystem::path fPicture = fFolder / "Star.png";
};

// Every panel of the list, locked: each control still enabled is used (a chooser answered with a
// folder, or a picture where it asks for a file), then OK; the settings file is as it was. Only a
// panel that tries values out (the tone panels) keeps controls to use.
TEST_F(LockedPanelsAsOperator, ALockedPanelStoresNothingWhateverIsDoneOnIt) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    for (short row = 1; row <= countPanelRows(); ++row) {
        const short index = panelIndexOfRow(row);
        const std::string name = panelRowText(row);
        SCOPED_TRACE(name);
        unlockAllPanels();
        setPanelLocked(index, true);
        const std::string before = storedSettings().bytes;
        onPanel(vornX, index, [&] {
            TPreferencesView* panel = shownPanel();
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(panel->IsLocked());
            const std::vector<tReachable> reachable = reachableControls(*panel);
            if (!panel->TriesOutWhenLocked())
                EXPECT_EQ(describe(reachable), "") << "controls left usable on the locked panel";
            for (const tReachable& control : reachable) {
                switch (control.kind) {
                case tReachable::box:
                    vornX.click(kPrefsWindow, control.identifier);
                    break;
                case tReachable::popup:
                    for (const std::string& item : control.items)
                        if (!item.empty() && item != "-")
                            vornX.choose(kPrefsWindow, control.identifier, item);
                    break;
                case tReachable::field:
                    vornX.click(kPrefsWindow, control.identifier);
                    vornX.type("7");
                    break;
                case tReachable::chooser:
                    vornX.answerFileDialog(control.caption.find("Folder") != std::string::npos ? fFolder : fPicture);
                    vornX.click(kPrefsWindow, control.identifier);
                    break;
                case tReachable::other:
                    // Sub-windows keep their work for OK through the session; a tone panel's
                    // Apply tries the tint out.
                    if (control.caption.find("Apply") != std::string::npos)
                        vornX.click(kPrefsWindow, control.identifier);
                    break;
                }
            }
            vornX.click(kPrefsWindow, fourCC("ok  "));
        });
        EXPECT_TRUE(storedSettings().bytes == before) << "the locked panel stored a change";
    }
}

// Choose Customer CD Folder… answered, then the window cancelled: nothing of it is stored, and
// the panel shows the folder it showed before when it comes back.
TEST_F(LockedPanelsAsOperator, AFolderChosenOnAPanelIsNotStoredWhenTheWindowIsCancelled) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    std::string shownBefore;
    onPanel(vornX, kCDBurnPanel, [&] {
        shownBefore = vornX.textOf(kPrefsWindow, fourCC("fol1"));
        vornX.click(kPrefsWindow, fourCC("canc"));
    });
    const std::string before = storedSettings().bytes;
    onPanel(vornX, kCDBurnPanel, [&] {
        vornX.answerFileDialog(fFolder);
        vornX.click(kPrefsWindow, fourCC("chg1"));
        EXPECT_EQ(vornX.textOf(kPrefsWindow, fourCC("fol1")), "Studio Backs") << "the choice shows";
        vornX.click(kPrefsWindow, fourCC("canc"));
    });
    EXPECT_TRUE(storedSettings().bytes == before) << "the cancelled choice was stored";
    onPanel(vornX, kCDBurnPanel, [&] {
        EXPECT_EQ(vornX.textOf(kPrefsWindow, fourCC("fol1")), shownBefore);
        vornX.click(kPrefsWindow, fourCC("canc"));
    });
}

// The chroma-key templates folder chosen on its panel is stored by the folder's own name, mixed
// case kept; a name older settings stored upper-cased still shows that folder on the panel.
TEST(PreferencesStoreAsOperator, TheChromaKeyFolderIsStoredByItsOwnNameAndAnOlderUpperCasedOneStillShowsIt) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    std::filesystem::path keyed;
    ASSERT_EQ(pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &keyed), noErr);
    std::filesystem::create_directories(keyed / "Studio Backs");
    onPanel(vornX, kChromaKeyPanel, [&] {
        vornX.choose(kPrefsWindow, fourCC("ovfo"), "Studio Backs");
        vornX.click(kPrefsWindow, fourCC("ok  "));
    });
    EXPECT_EQ(std::string(getMyNewOneUpPrefs()->ckFolderName.text()), "Studio Backs");

    getMyNewOneUpPrefs()->ckFolderName.assign("STUDIO BACKS");
    std::string shown;
    onPanel(vornX, kChromaKeyPanel, [&] {
        const auto* popup = findSubViewAs<TPopup>(*findWindowByIdentifier(kPrefsWindow), fourCC("ovfo"));
        ASSERT_NE(popup, nullptr);
        shown = std::string(chosenPopupText(*popup).text());
        vornX.click(kPrefsWindow, fourCC("canc"));
    });
    EXPECT_EQ(shown, "Studio Backs");
    EXPECT_EQ(std::string(getMyNewOneUpPrefs()->ckFolderName.text()), "STUDIO BACKS") << "Cancel stores nothing";
}

} // namespace
