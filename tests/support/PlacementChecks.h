#pragma once
// What a test sees of where a window opened: within the window it belongs to and over none of the
// controls in use (the windows and controls marked to be kept clear, every shown menu bar), nor of
// the parent's own controls a case names. Alerts and progress windows are found as they show.

#include "windows/framework/ClearPlacement.h"
#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test::placement {

inline QRect areaOnScreen(const QWidget& widget) {
    return widget.isWindow() ? widget.geometry() : QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Its inside and its title bar.
inline QRect coverOf(const QWidget& top) {
    return QRect(QPoint(top.geometry().left(), top.frameGeometry().top()), top.geometry().bottomRight());
}

struct tControlArea {
    std::string name;
    QRect area;
};

// The controls in use outside the posed window: windows and controls marked to be kept clear
// (the strip, the toolbar, bars of buttons) and every shown menu bar. The window it is posed over
// counts by its controls, even where it is kept clear as a whole (the designer).
inline std::vector<tControlArea> controlsInUse(const QWidget& posed, const QWidget& over) {
    std::vector<tControlArea> controls;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &posed || !top->isVisible())
            continue;
        if (top != &over && top->property(kKeepClearProperty).toBool()) {
            controls.push_back({"window '" + top->objectName().toStdString() + "'", top->geometry()});
            continue;
        }
        for (QWidget* widget : top->findChildren<QWidget*>())
            if (widget->isVisible() && (widget->property(kKeepClearProperty).toBool() || qobject_cast<QMenuBar*>(widget)))
                controls.push_back({"'" + widget->objectName().toStdString() + "' of '" + top->objectName().toStdString() + "'",
                                    areaOnScreen(*widget)});
    }
    return controls;
}

inline std::string inWords(const QRect& r) {
    return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
           std::to_string(r.height());
}

// The parent's own controls that the window must leave free, marked or not: those named, or with
// none named every button it shows.
inline std::vector<tControlArea> ownControlsOf(const QWidget& parent, const std::vector<OSType>& named) {
    std::vector<tControlArea> controls;
    for (QWidget* widget : parent.findChildren<QWidget*>()) {
        const std::string name = widget->objectName().toStdString();
        const bool wanted = named.empty() ? qobject_cast<QAbstractButton*>(widget) != nullptr
                                          : name.size() == 4 && std::ranges::count(named, fourCCFromString(name.c_str()));
        if (wanted && widget->isVisible())
            controls.push_back({"'" + name + "' of '" + parent.objectName().toStdString() + "'", areaOnScreen(*widget)});
    }
    return controls;
}

// The window, covering `cover`, within the frame of the one it belongs to (where `within`), over
// none of the controls in use, nor of `alsoClearOf`.
inline void expectCoverOverWindow(QRect cover, const QWidget& window, const QWidget& parent, QSize display,
                                  const std::string& name, bool within = true,
                                  const std::vector<tControlArea>& alsoClearOf = {}) {
    const QRect where = parent.frameGeometry() & QRect(QPoint(0, 0), display);
    if (within)
        EXPECT_TRUE(where.contains(cover)) << name << " at " << inWords(cover) << " is not within its window at "
                                           << inWords(where);
    EXPECT_TRUE(QRect(QPoint(0, 0), display).contains(cover)) << name << " at " << inWords(cover) << " is off the display";
    std::vector<tControlArea> controls = controlsInUse(window, parent);
    controls.insert(controls.end(), alsoClearOf.begin(), alsoClearOf.end());
    for (const tControlArea& control : controls)
        EXPECT_FALSE(cover.intersects(control.area)) << name << " at " << inWords(cover) << " covers " << control.name;
}

inline void expectOverWindow(const QWidget& window, const QWidget& parent, QSize display, const std::string& name,
                             bool within = true, const std::vector<tControlArea>& alsoClearOf = {}) {
    expectCoverOverWindow(coverOf(window), window, parent, display, name, within, alsoClearOf);
}

// The alert shown now (the program's message box).
inline QWidget* alertShown() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName().startsWith(QStringLiteral("alrt")))
            return top;
    return nullptr;
}

// Each shown progress window's place, looked at as it goes (it shows and goes within one command).
class CProgressWindowsSeen final : public QObject {
public:
    explicit CProgressWindowsSeen(std::function<void(QWidget&)> look) : fLook(std::move(look)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* top = static_cast<QWidget*>(watched);
            // Every progress layout is the window 'prog'.
            if (top->isWindow() && top->objectName() == QStringLiteral("prog")) {
                ++fSeen;
                fLook(*top);
            }
        }
        return false;
    }
    int Seen() const { return fSeen; }

private:
    std::function<void(QWidget&)> fLook;
    int fSeen = 0;
};

} // namespace vorn::test::placement
