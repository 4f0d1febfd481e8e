#pragma once
// The preferences window on a store of its own with the output group's panels registered, and
// what their tests share: a field typed afresh, a window posed from a panel answered by code.

#include "preferences/PreferencePanels.h"
#include "windows/preferences/PreferencesWindowFixture.h"
#include "windows/preferences/output/OutputPanelViewClasses.h"

#include "windows/framework/Widgets.h"

#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>

namespace vorn::test {

// The panels by their built-in index.
inline constexpr short kOperationsPanel = 2;
inline constexpr short kResizingPanel = 7;
inline constexpr short kOutputFilesPanel = 8;
inline constexpr short kPromptPanel = 23;
inline constexpr short kColorSyncPanel = 17;
inline constexpr short kExternalDisplayPanel = 19;
inline constexpr short kSlideShowPanel = 22;
inline constexpr short kPreviewImagesPanel = 27;
inline constexpr short kGraphicsPanel = 28;
inline constexpr short kChromaKeyPanel = 31;
inline constexpr short kCustomerOrderPanel = 34;
inline constexpr short kSepiaPanel = 35;
inline constexpr short kLogFilePanel = 43;
inline constexpr short kOldTimePanel = 47;
inline constexpr short kBarcodePanel = 48;

// Clears the field, types the text and leaves the field as the operator would.
inline void retype(CWindowKit& kit, OSType field, const std::string& text) {
    qobject_cast<QLineEdit*>(&kit.widget(field))->clear();
    kit.type(field, text);
    kit.key(Qt::Key_Tab);
}

// Saves a window posed by the code under test as screenshots/<name>.png.
inline void screenshotOf(TWindow& window, const std::string& name) {
    if (QWidget* widget = widgetOf(window))
        widget->grab().save(QString::fromStdString((screenshotFolder() / (name + ".png")).string()));
}

// Runs `answer` on the window posed next (the front window once its pose runs).
inline void answerNextWindow(std::function<void(TWindow&)> answer) {
    QTimer::singleShot(0, [answer] {
        TWindow* window = frontWindow();
        ASSERT_NE(window, nullptr);
        answer(*window);
    });
}

class OutputPanelsTest : public PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerOutputPanelViewClasses();
    }
    TPreferencesWindow& openPanel(short index) { return open(getItemNumberFromConstant(index)); }
};

// One change on one panel: done in the window, OK pressed; the store read back must hold
// `after` where it held `before`. Each test file gives its panels' rows to the one suite.
struct tPanelCase {
    std::string name;
    short panel;
    std::function<void(CWindowKit&)> change;
    std::function<long()> word;
    long before;
    long after;
};
inline void PrintTo(const tPanelCase& c, std::ostream* out) { *out << c.name; }

// The records of the group's panels given values other than the factory's, so a panel that
// shows or stores the factory record by mistake is caught (each test file sets its panels').
void outputRecordsNonFactory();
void morePanelRecordsNonFactory();

class OutputPanelChange : public OutputPanelsTest, public testing::WithParamInterface<tPanelCase> {
protected:
    void SetUp() override {
        OutputPanelsTest::SetUp();
        outputRecordsNonFactory();
        morePanelRecordsNonFactory();
        SavePreferences();
        ASSERT_EQ(GetParam().word(), GetParam().before);
        openPanel(GetParam().panel);
    }
};

} // namespace vorn::test
