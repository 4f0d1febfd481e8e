/*
 * Shows what the disc burner reported and lets the user close the window or burn again.
 * TBurnedDiscWindowOnScreen builds the window on the first report and reuses it, and each report
 * replaces the status, the button order and the picture. The four buttons only hide the window, so
 * it is still there for the next report.
 */
#include "windows/printing/BurnedDiscWindow.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "printing/output/FileOutput.h"

#include <QBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

// The first page of the disc, copied: the window keeps it while the kept page may go.
vorn::tOwnedOffscreen copyOfCDPage() {
    GWorldPtr page = getCDOffscreen();
    if (!page)
        return {};
    Rect bounds{};
    GetPortBounds(page, &bounds);
    vorn::tOwnedOffscreen copy(myNewGWorld(&bounds));
    // A failed copy is dropped, so the caller gets an empty result and shows no picture.
    if (copy && !copyGWorldToGWorld(page, copy.get(), &bounds, &bounds))
        copy.reset();
    return copy;
}

QWidget* groupWidget(TView& window, OSType identifier) {
    const TView* group = window.FindSubView(identifier);
    return group ? widgetOf(*group) : nullptr;
}

// Puts `first` before `second` in the layout that holds both.
void putFirst(QWidget* first, QWidget* second) {
    if (!first || !second || first->parentWidget() != second->parentWidget())
        return;
    auto* layout = qobject_cast<QBoxLayout*>(first->parentWidget()->layout());
    if (!layout)
        return;
    // indexOf gives -1 for a widget outside the layout, so the smaller index also tells whether
    // either is missing. With the groups at 2 and 3, the one at 3 is taken out and put in at 2,
    // which moves the other to 3.
    const int at = std::min(layout->indexOf(first), layout->indexOf(second));
    if (at < 0)
        return;
    layout->removeWidget(first);
    layout->insertWidget(at, first);
}

} // namespace

void TShowBurnedImageWindow::ShowReport(const tBurnedCDReport& report) {
    if (auto* status = findSubViewAs<TStaticText>(*this, fourCC("sta0"))) {
        std::string text = report.status.toUtf8();
        std::replace(text.begin(), text.end(), '\r', '\n');
        status->SetText(text);
    }
    QWidget* fail = groupWidget(*this, fourCC("fail"));
    QWidget* succeeded = groupWidget(*this, fourCC("succ"));
    if (report.failFirst)
        putFirst(fail, succeeded);
    else
        putFirst(succeeded, fail);
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, fourCC("view"))) {
        // The old picture goes first, so a report without a kept page does not show an earlier
        // disc's.
        picture->DisposeOffscreen();
        if (vorn::tOwnedOffscreen page = copyOfCDPage())
            picture->SetOffscreen(std::move(page));
    }
}

void TShowBurnedImageWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    switch (identifierOf(source)) {
    case fourCC("abrt"):
    case fourCC("done"):
        Show(false);
        return;
    case fourCC("trya"):
    case fourCC("burn"):
        // Hidden before burning, because hiding afterwards could put away a window that a new
        // report had just shown.
        Show(false);
        // The burner's report comes back through showCDImageThatWasBurned, which shows it here.
        (void)burnAgain();
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

TBurnedDiscWindowOnScreen::TBurnedDiscWindowOnScreen() = default;

TBurnedDiscWindowOnScreen::~TBurnedDiscWindowOnScreen() = default;

void TBurnedDiscWindowOnScreen::ShowReport(const tBurnedCDReport& report) {
    if (!fWindow) {
        std::unique_ptr<TWindow> made = NewTemplateWindow(kBurnedDiscViewID);
        auto* window = dynamic_cast<TShowBurnedImageWindow*>(made.get());
        if (!window)
            return;
        // `made` gives up the window only after the cast has succeeded; on failure it still owns
        // and deletes it, and the next report tries again.
        made.release();
        fWindow.reset(window);
    }
    fWindow->ShowReport(report);
    fWindow->Show(true);
    fWindow->Select();
}
