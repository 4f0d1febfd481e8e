#include "windows/framework/ViewResources.h"

#include "platform/framework/Displays.h"
#include "windows/framework/Adorners.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Controls.h"
#include "windows/framework/MenuBarWidgets.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"

#include <QBuffer>
#include <QLayout>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr std::string_view kViewsFolder = "views/";
constexpr std::string_view kViewSuffix = ".ui";

std::optional<short> idOfPath(std::string_view path) {
    if (!path.starts_with(kViewsFolder) || !path.ends_with(kViewSuffix))
        return std::nullopt;
    const std::string_view digits =
        path.substr(kViewsFolder.size(), path.size() - kViewsFolder.size() - kViewSuffix.size());
    short id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return id;
}

std::optional<std::string_view> viewResourceBytes(short id) {
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles())
        if (idOfPath(file.path) == id)
            return file.bytes;
    return std::nullopt;
}

[[noreturn]] void failToMake(short id, const std::string& why) {
    reportDiagnostic(tDiagnostic{eDiagnosticCategory::framework,
                                 "View resource " + std::to_string(id) + " cannot be made: " + why,
                                 0,
                                 resNotFound,
                                 {},
                                 why});
    Failure(resNotFound, id);
}

std::string classOf(const QWidget& widget, bool topLevel) {
    const QVariant named = widget.property("vornClass");
    if (named.isValid())
        return named.toString().toStdString();
    return defaultViewClassFor(widget.metaObject()->className(), topLevel);
}

bool isView(const QWidget& widget) { return widget.objectName().size() == 4 || widget.property("vornClass").isValid(); }

OSType identifierOf(const QWidget& widget) {
    return widget.objectName().size() == 4 ? fourCCFromString(widget.objectName().toStdString()) : 0;
}

std::unique_ptr<TView> makeView(short id, QWidget& widget, bool topLevel) {
    const std::string className = classOf(widget, topLevel);
    std::unique_ptr<TView> view = newViewOfClass(className);
    if (!view)
        failToMake(id, "no view class \"" + className + "\" is registered (widget \"" +
                           widget.objectName().toStdString() + "\")");
    view->SetIdentifier(identifierOf(widget));
    return view;
}

// Makes views of the widgets below `widget`, in their order, under `superView`; the views'
// post-creation goes into `created`, deepest first.
void buildSubViews(short id, QWidget& widget, TView& superView, std::vector<TView*>& created) {
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!isView(*child)) {
            buildSubViews(id, *child, superView, created);
            continue;
        }
        TView* view = superView.AddSubView(makeView(id, *child, false));
        view->SetWidgetObject(child);
        buildSubViews(id, *child, *view, created);
        created.push_back(view);
    }
}

} // namespace

bool hasViewResource(short viewResourceID) { return viewResourceBytes(viewResourceID).has_value(); }

std::vector<short> viewResourceIDs() {
    std::vector<short> ids;
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles())
        if (const auto id = idOfPath(file.path))
            ids.push_back(*id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::unique_ptr<TWindow> NewTemplateWindow(short viewResourceID) {
    const std::optional<std::string_view> bytes = viewResourceBytes(viewResourceID);
    if (!bytes)
        failToMake(viewResourceID, "the program has no such view resource");
    return NewWindowFromDesigner(*bytes, viewResourceID);
}

std::unique_ptr<TWindow> NewTemplateWindowOrNull(short viewResourceID) {
    try {
        return NewTemplateWindow(viewResourceID);
    } catch (const TFailure&) {
        return nullptr;
    }
}

TView* NewTemplateView(short viewResourceID, TView& superView) {
    const std::optional<std::string_view> bytes = viewResourceBytes(viewResourceID);
    if (!bytes)
        failToMake(viewResourceID, "the program has no such view resource");
    registerFrameworkViewClasses();
    QByteArray data(bytes->data(), qsizetype(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QUiLoader loader;
    std::unique_ptr<QWidget> top(loader.load(&buffer));
    if (!top)
        failToMake(viewResourceID, loader.errorString().toStdString());

    std::unique_ptr<TView> made = makeView(viewResourceID, *top, false);
    if (dynamic_cast<TWindow*>(made.get()))
        failToMake(viewResourceID, "its top-level class is a window");
    QWidget* host = widgetOf(superView);
    if (host) {
        QLayout* layout = host->layout();
        if (!layout) {
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(top.get());
    }
    TView* view = superView.AddSubView(std::move(made));
    view->SetWidgetObject(top.release());

    std::vector<TView*> created;
    buildSubViews(viewResourceID, *widgetOf(*view), *view, created);
    for (TView* subView : created)
        addResourceAdorners(*subView);
    for (TView* subView : created)
        subView->DoPostCreate();
    view->DoPostCreate();
    if (QWidget* widget = widgetOf(*view)) {
        watchKeepClearControls(*widget);
        widget->show();
    }
    return view;
}

std::unique_ptr<TWindow> NewWindowFromDesigner(std::string_view uiText, short viewResourceID) {
    registerFrameworkViewClasses();
    QByteArray data(uiText.data(), qsizetype(uiText.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QUiLoader loader;
    std::unique_ptr<QWidget> top(loader.load(&buffer));
    if (!top)
        failToMake(viewResourceID, loader.errorString().toStdString());
    top->hide();

    std::unique_ptr<TView> made = makeView(viewResourceID, *top, true);
    auto* window = dynamic_cast<TWindow*>(made.get());
    if (!window)
        failToMake(viewResourceID, "its top-level class is no window");
    std::unique_ptr<TWindow> result(window);
    made.release();
    // A view resource is a window of its own whatever its top widget was designed as.
    top->setWindowFlags(top->windowFlags() | Qt::Window);
    // Its frame is laid out from the main display's top left, which need not be the window
    // system's origin: that may lie on another display.
    // (Through its geometry: a move before the window is shown would count its frame in.)
    if (const std::optional<tDisplayDevice> main = TQDDevice().GGetMainDevice();
        main && (main->globalRect.left != 0 || main->globalRect.top != 0))
        top->setGeometry(top->geometry().translated(main->globalRect.left, main->globalRect.top));
    top->setProperty(kResourcePlaceProperty, top->geometry().topLeft());
    attachWindowWidget(*result, top.release());

    std::vector<TView*> created;
    buildSubViews(viewResourceID, *widgetOf(*result), *result, created);
    if (widgetOf(*result)->property("hasMenuBar").toBool())
        attachMenuBar(*result);
    for (TView* view : created)
        addResourceAdorners(*view);
    for (TView* view : created)
        view->DoPostCreate();
    result->DoPostCreate();
    return result;
}
