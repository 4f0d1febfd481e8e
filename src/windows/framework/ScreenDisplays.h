#pragma once
// The displays of the window system (QGuiApplication's screens), the primary screen first, for
// the display list (Displays.h). The program's wiring installs it when it has a display.

#include "platform/framework/Displays.h"

#include <QRect>

#include <optional>

class QWidget;

class TScreenDisplays final : public MDisplaySource {
public:
    std::vector<tDisplayDevice> displays() const override;
};

// A widget's or screen's area as a global rectangle.
inline tGlobalRect globalRectOf(const QRect& area) {
    return {area.top(), area.left(), area.top() + area.height(), area.left() + area.width()};
}

// The area of the display that holds most of the widget: from the installed display list, else
// (none installed) the widget's own screen or the primary one; none without any screen.
std::optional<tGlobalRect> displayHolding(const QWidget& widget);
