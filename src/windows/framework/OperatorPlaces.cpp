#include "windows/framework/OperatorPlaces.h"

#include <QList>
#include <QMoveEvent>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// The place the operator gave the window (a QPoint, its inside's top left).
constexpr char kOperatorsPlaceProperty[] = "operatorsPlace";
// The places the program last asked for, oldest first: each a list of the place and the
// operator's place as the program asked it (that same place, or none).
constexpr char kAskedPlacesProperty[] = "askedPlaces";
// How many are kept: the program's moves of a window come in short bursts (an arrangement tried,
// the frame counted), and the window system reports them within a burst or two.
constexpr qsizetype kAskedPlacesKept = 16;

QVariantList askedPlaces(const QWidget& top) { return top.property(kAskedPlacesProperty).toList(); }

QPoint placeAsked(const QVariant& asked) { return asked.toList().value(0).toPoint(); }

} // namespace

bool noteFloatingWindowMove(QWidget& top, const QMoveEvent& move) {
    // Its inside's top left, as the reports give it: the program's own move gives the frame's, which
    // differs once a window manager has framed the window, and no report would match it.
    const QPoint place = top.geometry().topLeft();
    QVariantList asked = askedPlaces(top);
    if (!move.spontaneous()) {
        if (top.property(kOperatorsPlaceProperty).toPoint() != place)
            top.setProperty(kOperatorsPlaceProperty, QVariant());
        asked.append(QVariant(QVariantList{place, top.property(kOperatorsPlaceProperty)}));
        if (asked.size() > kAskedPlacesKept)
            asked.removeFirst();
        top.setProperty(kAskedPlacesProperty, asked);
        return false;
    }
    // A report of a place the program asked for puts the window where the program had it, at the
    // operator's place if that is what it asked for. Reports need not come once each nor in the
    // order asked (Qt reads an unframed report's place from where the window stands by then), and a
    // window manager framing the window may report places in between (its inside at the display's
    // corner while it reparents it): none of those is the operator's, and the report of the place
    // asked that follows them sets the window right.
    for (qsizetype index = asked.size() - 1; index >= 0; --index)
        if (placeAsked(asked[index]) == place) {
            top.setProperty(kOperatorsPlaceProperty, asked[index].toList().value(1));
            // Qt takes a late report of an earlier place as where the window stands; when no
            // report of the last place follows it (reports out of order), the window would stay
            // there, off the place the others were arranged around: it is put back there.
            if (index != asked.size() - 1)
                QTimer::singleShot(0, &top, [window = &top, stale = place, last = placeAsked(asked.last())] {
                    if (window->isVisible() && window->geometry().topLeft() == stale)
                        placeWithItsSize(*window, QRect(last, window->size()));
                });
            return true;
        }
    if (top.isVisible())
        top.setProperty(kOperatorsPlaceProperty, place);
    return false;
}

bool standsWhereTheOperatorPutIt(const QWidget& top) {
    const QVariant place = top.property(kOperatorsPlaceProperty);
    return place.isValid() && place.toPoint() == top.geometry().topLeft();
}

void takeAsTheOperatorsPlace(QWidget& top) {
    const QPoint place = top.geometry().topLeft();
    top.setProperty(kOperatorsPlaceProperty, place);
    // Asked for before it was known to be the operator's (a remembered place set as the window is
    // made, a place kept on the display), its report is the operator's place too.
    QVariantList asked = askedPlaces(top);
    if (!asked.isEmpty() && placeAsked(asked.last()) == place) {
        asked.last() = QVariant(QVariantList{place, place});
        top.setProperty(kAskedPlacesProperty, asked);
    }
}

void placeWithItsSize(QWidget& top, const QRect& inside) {
    // Qt's window first: the widget's move then finds it there and asks nothing more.
    const QRect given(inside.topLeft(), inside.size().expandedTo(top.minimumSize()).boundedTo(top.maximumSize()));
    if (QWindow* window = top.windowHandle(); window && top.isVisible() && window->geometry().size() != given.size())
        window->setGeometry(given);
    top.setGeometry(given);
}
