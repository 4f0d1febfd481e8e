#pragma once
// Adorners: drawing laid over a view after it and its subviews have drawn (frames, bevels, the
// highlight of a drop target). Any view with a widget can be given adorners; they are drawn in
// the order given, owned by the view's widget and freed with it. A view resource names them in
// the widget's dynamic property `adorners`: class names separated by commas
// ("T3DFrameAdorner").

#include "platform/framework/Views.h"

#include <QColor>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

class TAdorner {
public:
    explicit TAdorner(OSType identifier) : fIdentifier(identifier) {}
    virtual ~TAdorner() = default;
    TAdorner(const TAdorner&) = delete;
    TAdorner& operator=(const TAdorner&) = delete;

    OSType GetIdentifier() const { return fIdentifier; }
    // Draws over a view of `extent` (its own coordinates); `area` is the part being drawn.
    virtual void Draw(QPainter& painter, const QRect& extent, const QRect& area) = 0;

private:
    OSType fIdentifier;
};

// A one-pixel black frame along the inside of the view's edge.
class TInFrameAdorner : public TAdorner {
public:
    TInFrameAdorner() : TAdorner(0x6672616D) {} // 'fram'
    void Draw(QPainter& painter, const QRect& extent, const QRect& area) override;
};

// A two-pixel bevel along the inside of the edge: `first` on the left and top, `second` on the
// right and bottom.
class TBevelAdorner : public TAdorner {
public:
    static inline const QColor kDark{0x90, 0x90, 0x90};
    static inline const QColor kLight{0xF0, 0xF0, 0xF0};

    TBevelAdorner(OSType identifier, QColor first, QColor second)
        : TAdorner(identifier), fFirst(first), fSecond(second) {}
    void Draw(QPainter& painter, const QRect& extent, const QRect& area) override;

private:
    QColor fFirst;
    QColor fSecond;
};

// Sunken: dark on the left and top, light on the right and bottom.
class T3DFrameAdorner : public TBevelAdorner {
public:
    T3DFrameAdorner() : TBevelAdorner(0x66726D65, kDark, kLight) {} // 'frme'
};

// Raised: light on the left and top, dark on the right and bottom.
class T3DButtonAdorner : public TBevelAdorner {
public:
    T3DButtonAdorner() : TBevelAdorner(0x6672616D, kLight, kDark) {} // 'fram'
};

// Gives the view the adorner, drawn after those it has; answers it (null when the view has no
// widget, and the adorner is then freed).
TAdorner* AddAdorner(TView& view, std::unique_ptr<TAdorner> adorner);
// Takes the adorner back from the view (the view is drawn again without it).
std::unique_ptr<TAdorner> RemoveAdorner(TView& view, TAdorner* adorner);
std::vector<TAdorner*> GetAdorners(const TView& view);
// Draws the view's adorners again (after a change of what they show).
void InvalidateAdorners(TView& view);

using AdornerFactory = std::function<std::unique_ptr<TAdorner>()>;
// Registers an adorner class by name for view resources; the first registration of a name stays.
bool registerAdornerClass(const std::string& className, AdornerFactory factory);
template <class T> bool registerAdornerClass(const std::string& className) {
    return registerAdornerClass(className, [] { return std::make_unique<T>(); });
}
// A new adorner of the class; null when the name is not registered.
std::unique_ptr<TAdorner> newAdornerOfClass(std::string_view className);
// Adds the adorners the view's resource widget names in its property `adorners`; unknown names
// are skipped.
void addResourceAdorners(TView& view);
