/*
 * Draws adorners over a view through one transparent child widget, the layer, made when the view
 * gets its first adorner. The layer owns the adorners and paints them in list order; adding and
 * removing change that list and then ask for a repaint. A separate registry maps class names to
 * factories, and addResourceAdorners looks up there the names a view resource carries, so a class
 * must be registered before that call or its name is passed over.
 */
#include "windows/framework/Adorners.h"

#include "windows/framework/Widgets.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <map>

namespace {

// A transparent child over the whole view that paints the adorners after the view and its
// other children; it takes no mouse, and keeps itself on top and at the view's size.
class CAdornerLayer : public QWidget {
public:
    explicit CAdornerLayer(QWidget* view) : QWidget(view) {
        setObjectName(QStringLiteral("vornAdorners"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(view->rect());
        view->installEventFilter(this);
        raise();
        show();
    }

    static CAdornerLayer* of(const QWidget* view) {
        // Only direct children are searched: a nested view's layer carries the same name and must
        // not be taken for this view's.
        return view ? view->findChild<CAdornerLayer*>(QStringLiteral("vornAdorners"), Qt::FindDirectChildrenOnly)
                    : nullptr;
    }

    std::vector<std::unique_ptr<TAdorner>> fAdorners;

protected:
    // Answers false so that the view still handles the event itself. A child added later would be
    // stacked above the layer, hence the raise.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
        return false;
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const auto& adorner : fAdorners)
            adorner->Draw(painter, rect(), event->rect());
    }
};

std::map<std::string, AdornerFactory, std::less<>>& adornerClasses() {
    static std::map<std::string, AdornerFactory, std::less<>> classes;
    return classes;
}

} // namespace

void TInFrameAdorner::Draw(QPainter& painter, const QRect& extent, const QRect& area) {
    if (!extent.intersects(area))
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen reaches one pixel past the rectangle's size: for a 100 by 50 view a 99 by 49
    // rectangle covers columns 0 to 99 and rows 0 to 49.
    painter.drawRect(extent.adjusted(0, 0, -1, -1));
    painter.restore();
}

void TBevelAdorner::Draw(QPainter& painter, const QRect& extent, const QRect& area) {
    if (!extent.intersects(area))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Inclusive pixel edges: right() and bottom() are the last column and row.
    QRect r = extent;
    // The second ring lies one pixel further in: columns 0 and 99 of a 100-pixel width, then 1 and
    // 98. fSecond is drawn last, so it takes the top right and bottom left corners.
    for (int ring = 0; ring < 2; ++ring) {
        painter.setPen(QPen(fFirst, 1));
        painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.setPen(QPen(fSecond, 1));
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
    painter.restore();
}

TAdorner* AddAdorner(TView& view, std::unique_ptr<TAdorner> adorner) {
    QWidget* widget = widgetOf(view);
    if (!widget || !adorner)
        return nullptr;
    CAdornerLayer* layer = CAdornerLayer::of(widget);
    if (!layer)
        layer = new CAdornerLayer(widget);
    layer->fAdorners.push_back(std::move(adorner));
    layer->update();
    // The pointer stays good as the list grows, since growing moves the owning pointers and not
    // the adorners.
    return layer->fAdorners.back().get();
}

// Matches by address; an adorner the view does not have gives null and changes nothing. The layer
// stays, even when its list is empty, for the next AddAdorner.
std::unique_ptr<TAdorner> RemoveAdorner(TView& view, TAdorner* adorner) {
    CAdornerLayer* layer = CAdornerLayer::of(widgetOf(view));
    if (!layer)
        return nullptr;
    auto& list = layer->fAdorners;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a.get() == adorner; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<TAdorner> removed = std::move(*it);
    list.erase(it);
    layer->update();
    return removed;
}

std::vector<TAdorner*> GetAdorners(const TView& view) {
    std::vector<TAdorner*> adorners;
    if (const CAdornerLayer* layer = CAdornerLayer::of(widgetOf(view)))
        for (const auto& adorner : layer->fAdorners)
            adorners.push_back(adorner.get());
    return adorners;
}

void InvalidateAdorners(TView& view) {
    if (CAdornerLayer* layer = CAdornerLayer::of(widgetOf(view)))
        layer->update();
}

bool registerAdornerClass(const std::string& className, AdornerFactory factory) {
    // An empty factory is refused with false, as is a name already taken.
    return factory && adornerClasses().try_emplace(className, std::move(factory)).second;
}

std::unique_ptr<TAdorner> newAdornerOfClass(std::string_view className) {
    const auto it = adornerClasses().find(className);
    return it == adornerClasses().end() ? nullptr : it->second();
}

void addResourceAdorners(TView& view) {
    const QWidget* widget = widgetOf(view);
    if (!widget)
        return;
    // Nothing checks for adorners already there, so a second call for the same view adds them
    // again.
    const QStringList names = widget->property("adorners").toString().split(',', Qt::SkipEmptyParts);
    for (const QString& name : names)
        if (auto adorner = newAdornerOfClass(name.trimmed().toStdString()))
            AddAdorner(view, std::move(adorner));
}
