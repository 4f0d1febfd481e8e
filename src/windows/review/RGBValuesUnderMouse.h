#pragma once
// The colour values window ('rgbw', view resource 1208) as the review window opens it (command
// 1165), and the pixel under the mouse shown in it while it is open: the review window's image
// views follow the mouse for it as the drop page does.

#include <QPoint>

#include <memory>

class QObject;
class QWidget;
class TWindow;

// The window, made on first use and brought forward; null when its resource does not build.
TWindow* openRGBValuesWindow();
// Frees the window opened by openRGBValuesWindow (one found open otherwise is left alone).
void closeRGBValuesWindow();
// With the window open: `where` (in `widget`'s coordinates) and the colour drawn there go into it.
void showRGBValuesAt(QWidget& widget, QPoint where);
// Shows the values under the mouse while it moves over `widget`, for as long as the answer lives.
std::unique_ptr<QObject> followMouseForRGBValues(QWidget& widget);
