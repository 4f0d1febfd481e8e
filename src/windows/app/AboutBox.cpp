/*
 * Fills and shows the splash window of the start and the about box, whose texts are reached
 * through the same view identifiers. The splash is created first, then given its versions and
 * status texts, each update followed by a forced paint, and at last destroyed. The about box fills
 * its texts once as it is created and then runs modally, turning events from its button and
 * addresses into calls of GotoURL.
 */
#include "windows/app/AboutBox.h"

#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/program/SoftwareVersion.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

constexpr OSType kStatusText = fourCC("stat");
constexpr OSType kVersionText = fourCC("txt1");
constexpr OSType kSecondVersionText = fourCC("txt2");
constexpr OSType kUpdateButton = fourCC("but2");
constexpr OSType kFirstAddress = fourCC("url1");
constexpr OSType kSecondAddress = fourCC("url2");

// The identifier may belong to a static text or a button, so both are tried in turn; when the view
// has neither, nothing changes.
void setText(TView& view, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(view, identifier))
        label->SetText(text);
    else if (auto* button = findSubViewAs<TButton>(view, identifier))
        button->SetTitle(text);
}

// Looks in the same order as setText, so it reads from the view that setText writes to; empty when
// neither kind is found.
std::string textOf(TView& view, OSType identifier) {
    if (auto* label = findSubViewAs<TStaticText>(view, identifier))
        return label->GetText();
    if (auto* button = findSubViewAs<TButton>(view, identifier))
        return button->GetTitle();
    return {};
}

// Lets the window system put what changed on the screen, without taking the operator's input:
// posted commands wait for the event that runs this to end.
void paintNow(TView& view) {
    // repaint draws at once, where update would wait for the event loop.
    if (QWidget* widget = widgetOf(view))
        widget->repaint();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool openWithDesktopServices(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

std::string aboutBoxVersionText() {
    Str255 version;
    // A Pascal string keeps its length in the first byte, so a zero there is an empty version and
    // counts as unknown.
    if (GetSoftwareVersion(version) == noErr && version[0] != 0)
        return pascalToUtf8(version);
    return "Unknown Version";
}

std::string secondVersionText() {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d%c%d", 2, 1, 1, ' ', 13);
    return text;
}

void MyStartupSplashWindowUpdateCurrentVersions(TView* contentView) {
    if (!contentView)
        return;
    setText(*contentView, kVersionText, aboutBoxVersionText());
    setText(*contentView, kSecondVersionText, secondVersionText());
    paintNow(*contentView);
}

void MyStartUpSplashWindowUpdateStatus(TView* view, const std::string& text) {
    if (!view || text.empty())
        return;
    setText(*view, kStatusText, text);
    paintNow(*view);
}

std::unique_ptr<TWindow> MyStartupSplashWindowCreate() {
    std::unique_ptr<TWindow> splash;
    try {
        splash = NewTemplateWindow(kSplashWindowViewID);
    } catch (const TFailure&) {
        // The failure ends here with a null window, which MyStartupSplashWindowDestroy accepts.
        SysBeep(1);
        return nullptr;
    }
    setText(*splash, kStatusText, "Starting Up Application\xE2\x80\xA6");
    // Placeholders that stand until MyStartupSplashWindowUpdateCurrentVersions is called.
    setText(*splash, kVersionText, "Unknown Version");
    setText(*splash, kSecondVersionText, "");
    if (QWidget* widget = widgetOf(*splash)) {
        // The flags are set before the window is shown, as changing them on a visible widget hides
        // it.
        widget->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        widget->adjustSize();
    }
    splash->Show(true);
    paintNow(*splash);
    return splash;
}

void MyStartupSplashWindowDestroy(std::unique_ptr<TWindow>& window) {
    if (window)
        window->Show(false);
    window.reset();
}

void TAboutWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // The about box shows no start-up status: a space keeps the line's height.
    setText(*this, kStatusText, " ");
    setText(*this, kVersionText, aboutBoxVersionText());
    setText(*this, kSecondVersionText, secondVersionText());
}

void TAboutWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TWindow::DoEvent(eventNumber, source);
    const auto* view = dynamic_cast<TView*>(source);
    // Zero stands for a source that is no view and matches none of the identifiers below.
    const OSType from = view ? view->GetIdentifier() : 0;
    if (from == kUpdateButton)
        GotoOrlendaxUpdatePage();
    else if ((from == kFirstAddress || from == kSecondAddress) && FindSubView(from))
        GotoURL(textOf(*this, from));
}

void showAboutBox() {
    std::unique_ptr<TWindow> about;
    try {
        about = NewTemplateWindow(kAboutWindowViewID);
    } catch (const TFailure&) {
        SysBeep(1);
        return;
    }
    // Returns once the box is dismissed; the window is freed as `about` goes out of scope.
    PoseModally(*about);
}

void GotoOrlendaxUpdatePage() { GotoURL(kUpdatePageAddress); }
