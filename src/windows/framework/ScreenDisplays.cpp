/*
 * Turns Qt's screens into records of area and name, and finds a widget's display by asking the
 * display list first and Qt's own screens second.
 */
#include "windows/framework/ScreenDisplays.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

tDisplayDevice deviceOf(const QScreen& screen) {
    return {globalRectOf(screen.geometry()), screen.name().toStdString()};
}

} // namespace

std::vector<tDisplayDevice> TScreenDisplays::displays() const {
    std::vector<tDisplayDevice> list;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the list stays empty; otherwise the primary goes in first and the
    // loop skips it, so it is not listed twice.
    if (!primary)
        return list;
    list.push_back(deviceOf(*primary));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            list.push_back(deviceOf(*screen));
    return list;
}

std::optional<tGlobalRect> displayHolding(const QWidget& widget) {
    if (const std::optional<tDisplayDevice> display =
            TQDDevice().GetMaxIntersectedDevice(globalRectOf(widget.frameGeometry())))
        return display->globalRect;
    if (const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen())
        return globalRectOf(screen->geometry());
    return std::nullopt;
}
