#include "windows/framework/OperatorPlaces.h"

#include <QList>
#include <QMoveEvent>
#include <QPoint>
#include <QVariant>
#include <QWidget>

namespace {

// The place the operator gave the window (a QPoint, its inside's top left).
constexpr char kOperatorsPlaceProperty[] = "operatorsPlace";
// The places the program asked for whose reports may still come, oldest first.
constexpr char kAskedPlacesProperty[] = "askedPlaces";
// Reports of places asked long ago that never came (a window manager that merged requests) would
// otherwise pile up.
constexpr qsizetype kAskedPlacesKept = 16;

} // namespace

void noteFloatingWindowMove(QWidget& top, const QMoveEvent& move) {
    // Its inside's top left, as the reports give it: the program's own move gives the frame's, which
    // differs once a window manager has framed the window, and no report would match it.
    const QPoint place = top.geometry().topLeft();
    QVariantList asked = top.property(kAskedPlacesProperty).toList();
    if (!move.spontaneous()) {
        asked.append(place);
        if (asked.size() > kAskedPlacesKept)
            asked.removeFirst();
        top.setProperty(kAskedPlacesProperty, asked);
        if (top.property(kOperatorsPlaceProperty).toPoint() != place)
            top.setProperty(kOperatorsPlaceProperty, QVariant());
        return;
    }
    // Reports come in the order the places were asked for: the one reported now and those before it
    // are done with.
    if (const qsizetype reported = asked.indexOf(QVariant(place)); reported >= 0) {
        top.setProperty(kAskedPlacesProperty, asked.mid(reported + 1));
        return;
    }
    if (!top.isVisible())
        return;
    // The places asked for stay awaited: a window manager framing the window may report a place in
    // between (its inside at the display's corner while it reparents it) before the one asked for.
    top.setProperty(kOperatorsPlaceProperty, place);
}

bool standsWhereTheOperatorPutIt(const QWidget& top) {
    const QVariant place = top.property(kOperatorsPlaceProperty);
    return place.isValid() && place.toPoint() == top.geometry().topLeft();
}

void takeAsTheOperatorsPlace(QWidget& top) { top.setProperty(kOperatorsPlaceProperty, top.geometry().topLeft()); }
