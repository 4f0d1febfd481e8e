// Every view resource gives each Alt letter to one control at most: among the buttons, check
// boxes, radio buttons, group boxes, tabs and labels with a field that the window can show at
// once. Controls on different pages of a tab or stack never show together, nor do controls in
// two parts of a window that both hold a control of the same identifier (the window shows one of
// them at a time, and its code finds the shown one by that identifier). A settings panel is shown
// inside a settings window, so its letters are checked together with that window's own buttons.
#include "platform/resources/EmbeddedResources.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUiLoader>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A control that answers an Alt letter.
struct tLettered {
    QChar letter;
    std::string what; // its name and text, for the message
    const QWidget* widget;
};

std::set<QString> identifiersWithin(const QWidget& part) {
    std::set<QString> found;
    if (part.objectName().size() == 4)
        found.insert(part.objectName());
    for (const QWidget* inner : part.findChildren<const QWidget*>())
        if (inner->objectName().size() == 4)
            found.insert(inner->objectName());
    return found;
}

bool showTogether(const QWidget* a, const QWidget* b) {
    std::vector<const QWidget*> aUp, bUp;
    for (const QWidget* w = a; w; w = w->parentWidget())
        aUp.push_back(w);
    for (const QWidget* w = b; w; w = w->parentWidget())
        bUp.push_back(w);
    for (size_t i = 0; i < aUp.size(); ++i) {
        const auto inB = std::ranges::find(bUp, aUp[i]);
        if (inB == bUp.end())
            continue;
        const size_t j = size_t(inB - bUp.begin());
        if (i == 0 || j == 0)
            return true;
        if (qobject_cast<const QStackedWidget*>(aUp[i]))
            return false;
        std::set<QString> shared;
        std::ranges::set_intersection(identifiersWithin(*aUp[i - 1]), identifiersWithin(*bUp[j - 1]),
                                      std::inserter(shared, shared.begin()));
        return shared.empty();
    }
    return true;
}

QChar altLetter(const QString& text) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty())
        return {};
    return QKeySequence(mnemonic[0].key()).toString().toLower().front();
}

void addLettered(std::vector<tLettered>& found, const QWidget& widget, const QString& text) {
    const QChar letter = altLetter(text);
    if (!letter.isNull())
        found.push_back({letter, widget.objectName().toStdString() + " \"" + text.toStdString() + "\"", &widget});
}

std::vector<tLettered> letteredControls(const QWidget& top) {
    std::vector<tLettered> found;
    for (const QWidget* widget : top.findChildren<const QWidget*>()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            addLettered(found, *button, button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            addLettered(found, *group, group->title());
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            addLettered(found, *label, label->text());
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int tab = 0; tab < tabs->count(); ++tab)
                addLettered(found, *tabs, tabs->tabText(tab));
    }
    return found;
}

struct tView {
    std::string name;
    std::unique_ptr<QWidget> top;
};

std::vector<tView> loadViews() {
    std::vector<tView> views;
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles()) {
        if (!file.path.starts_with("views/") || !file.path.ends_with(".ui"))
            continue;
        QByteArray bytes(file.bytes.data(), qsizetype(file.bytes.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        views.push_back({std::string(file.path), std::unique_ptr<QWidget>(QUiLoader().load(&buffer))});
    }
    return views;
}

bool isSettingsPanel(const QWidget& top) { return top.objectName() == "dtel"; }
bool isSettingsWindow(const QWidget& top) { return top.property("vornClass").toString() == "TPreferencesWindow"; }

TEST(AltLettersTest, NoWindowGivesOneAltLetterToTwoControls) {
    vorn::test::ensureWidgetApplication();
    const std::vector<tView> views = loadViews();
    ASSERT_FALSE(views.empty()) << "the program's view resources are embedded";
    std::vector<std::pair<std::string, std::vector<tLettered>>> settingsWindows;
    for (const tView& view : views)
        if (view.top && isSettingsWindow(*view.top))
            settingsWindows.emplace_back(view.name, letteredControls(*view.top));
    ASSERT_FALSE(settingsWindows.empty());
    for (const tView& view : views) {
        ASSERT_NE(view.top, nullptr) << view.name;
        const std::vector<tLettered> own = letteredControls(*view.top);
        std::vector<std::pair<std::string, std::vector<tLettered>>> shownIn{{"", {}}};
        if (isSettingsPanel(*view.top))
            shownIn = settingsWindows;
        for (const auto& [host, hostControls] : shownIn) {
            std::vector<tLettered> controls = own;
            controls.insert(controls.end(), hostControls.begin(), hostControls.end());
            std::map<QChar, std::string> clashes;
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j)
                    if (controls[i].letter == controls[j].letter && showTogether(controls[i].widget, controls[j].widget))
                        clashes[controls[i].letter] += " " + controls[i].what + " and " + controls[j].what + ";";
            for (const auto& [letter, which] : clashes)
                ADD_FAILURE() << view.name << (host.empty() ? "" : " in " + host) << ": Alt+"
                              << QString(letter).toUpper().toStdString() << " goes to" << which;
        }
    }
}

} // namespace
