// The question for the base name before a print to file: asked only when the files are named by
// the base name and the settings ask for it; OK takes the name typed, Cancel keeps the old one
// and stops the print.
#include "windows/preferences/printers/BaseNameQuestion.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "windows/preferences/printers/PrinterPanelViewClasses.h"
#include "support/WindowTestKit.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>

namespace {

using vorn::test::CWindowKit;

// Answers the question with a name, or cancels it (nothing).
std::optional<std::string> gAnswer;
int gAsked = 0;
// Takes the place of the real question. With no answer scripted it returns false and leaves
// baseName untouched, as a cancelled window should. Counting the calls lets a test tell an unasked
// question from one that was confirmed.
bool scriptedQuestion(Str31& baseName) {
    ++gAsked;
    if (!gAnswer)
        return false;
    baseName = Str31::fromUtf8(*gAnswer);
    return true;
}

class BaseNameQuestion : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerPrinterPanelViewClasses();
        // The settings record is shared by the whole program, so a copy is kept here and written
        // back in TearDown.
        fSaved = *getMyPrintToFilePrefs();
        setMyPrintToFilePrefToFactoryDefaults(getMyPrintToFilePrefs());
        getMyPrintToFilePrefs()->baseName.assign("Gala");
        fInstallations.Install(gBaseNameQuestion, &scriptedQuestion);
        gAsked = 0;
    }
    void TearDown() override {
        fInstallations.Restore();
        *getMyPrintToFilePrefs() = fSaved;
    }

private:
    tPrintToFilePrefs fSaved;
    vorn::CInstallations fInstallations;
};

// The scripted answer is Smith even in the rows that must not ask. If the question were put by
// mistake, the base name would change from Gala and the count would be 1.
TEST_F(BaseNameQuestion, AskedOnlyForNamingByBaseNameWhenTheSettingsAskForIt) {
    struct tCase {
        const char* name;
        SInt16 method;
        SInt16 ask;
        std::optional<std::string> answer;
        bool goesOn;
        const char* baseName;
        int asked;
    };
    for (const tCase& c : {
             tCase{"confirmed", kPrintToFileNameBase, 1, "Smith", true, "Smith", 1},
             tCase{"cancelled", kPrintToFileNameBase, 1, std::nullopt, false, "Gala", 1},
             tCase{"not asked", kPrintToFileNameBase, 0, "Smith", true, "Gala", 0},
             tCase{"other naming", kPrintToFileNameCanvas, 1, "Smith", true, "Gala", 0},
         }) {
        // Set again in each round, because the confirmed row leaves Smith in the record.
        getMyPrintToFilePrefs()->baseName.assign("Gala");
        getMyPrintToFilePrefs()->namingMethod = c.method;
        getMyPrintToFilePrefs()->askBaseName = c.ask;
        gAnswer = c.answer;
        gAsked = 0;
        EXPECT_EQ(promptForBaseName(), c.goesOn) << c.name;
        EXPECT_EQ(getMyPrintToFilePrefs()->baseName.toUtf8(), c.baseName) << c.name;
        EXPECT_EQ(gAsked, c.asked) << c.name;
    }
}

// Uses the real window and not the scripted question, so it covers what the test above leaves out.
TEST_F(BaseNameQuestion, TheWindowShowsTheNameAndTakesTheOneTyped) {
    CWindowKit kit(NewBaseNameWindow(Str31("Gala")));
    EXPECT_EQ(kit.textOf(fourCC("text")), "Gala");
    const OSType answer = kit.poseModally([](CWindowKit& k) {
        // The field opens with Gala in it, so it is emptied first to leave just the typed name.
        qobject_cast<QLineEdit*>(&k.widget(fourCC("text")))->clear();
        k.type(fourCC("text"), "Class of 2026");
        k.key(Qt::Key_Return);
    });
    // The Return key must count as the OK button.
    EXPECT_EQ(answer, kOKIdentifier);
    // The name is read from the window after its pose has ended, which works because the kit still
    // holds the window.
    EXPECT_EQ(TakeBaseName(kit.window()).toUtf8(), "Class of 2026");
    kit.screenshot("print-to-file-base-name");
}

} // namespace
