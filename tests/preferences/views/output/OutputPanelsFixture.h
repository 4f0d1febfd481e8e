#pragma once
// The preferences window on a store of its own with the output group's panels registered, and
// what their tests share: a field typed afresh, a window posed from a panel answered by code.

#include "preferences/PreferencePanels.h"
#include "preferences/views/PreferencesWindowFixture.h"
#include "preferences/views/output/OutputPanelViewClasses.h"

#include "platform/framework/windows/Widgets.h"

#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

namespace vorn::test {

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

} // namespace vorn::test
