/*
 * Poses a modal list of colour profiles and turns the way it was closed into a reply.
 * chooseProfileOnScreen has the window made from its template and filled by ShowRequest, waits for
 * it to be dismissed, and only then reads the selection, so the window must still exist at that
 * point. Grid rows and columns count from 1, while the request's profiles and the reply count from
 * 0.
 */
#include "windows/preferences/output/ProfileChooserWindow.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/preferences/output/OutputPanelViewClasses.h"

#include <QTableView>

namespace {

constexpr OSType kList = fourCC("list");
constexpr OSType kTitle = fourCC("text");
constexpr OSType kNone = fourCC("none");
constexpr short kColumns = 3; // file name, description, class
constexpr short kColumnWidths[kColumns] = {190, 300, 60};
constexpr short kRowHeight = 20;

} // namespace

void TProfileChooserWindow::ShowRequest(const tProfileChooserRequest& request) {
    SetTitle(request.title);
    if (auto* title = findSubViewAs<TStaticText>(*this, kTitle))
        title->SetText(request.title);
    auto* list = findSubViewAs<TTextGridView>(*this, kList);
    if (!list)
        return;
    // Emptying the grid first lets a second request replace the first one instead of adding to it.
    list->DelAllRows();
    list->DelAllCols();
    for (short column = 1; column <= kColumns; ++column)
        list->InsColLast(1, kColumnWidths[column - 1]);
    list->SetColumnTitles({"File", "Description", "Class"});
    list->InsRowLast(short(request.profiles.size()), kRowHeight);
    for (size_t row = 0; row < request.profiles.size(); ++row)
        for (short column = 1; column <= kColumns; ++column)
            list->SetText(short(row + 1), column, profileChooserCellText(request.profiles[row], column));
    list->RefreshCells();
    // The cells are filled by now; without a Qt table only the selection and the focus are left
    // out.
    auto* table = widgetOf<QTableView>(*list);
    if (!table)
        return;
    // A profile is a row: the arrows and clicks choose rows, and the first is chosen to begin with.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (!request.profiles.empty())
        table->selectRow(0);
    table->setFocus();
}

std::optional<size_t> TProfileChooserWindow::ChosenProfile() {
    const auto* list = findSubViewAs<TTextGridView>(*this, kList);
    const tGridCell chosen = list ? list->FirstSelectedCell() : tGridCell{};
    // A missing list gives an empty cell and takes the same way out as no selection. Grid row 1 is
    // profile 0.
    if (!chosen)
        return std::nullopt;
    return size_t(chosen.row - 1);
}

void TProfileChooserWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    if (view && view->GetIdentifier() == kList && eventNumber == mGridDoubleClick) {
        // A double click presses the OK button, so it ends the window just as OK does, and the
        // event goes no further.
        if (auto* ok = findSubViewAs<TButton>(*this, kOKIdentifier))
            ok->Press();
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

std::unique_ptr<TProfileChooserWindow> NewProfileChooserWindow(const tProfileChooserRequest& request) {
    registerOutputPanelViewClasses();
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kProfileChooserViewID);
    auto* chooser = dynamic_cast<TProfileChooserWindow*>(made.get());
    if (!chooser)
        return nullptr;
    // Ownership passes over only once the cast has succeeded; if it fails, the early return lets
    // made destroy the window.
    made.release();
    std::unique_ptr<TProfileChooserWindow> window(chooser);
    window->ShowRequest(request);
    return window;
}

tProfileChooserReply chooseProfileOnScreen(const tProfileChooserRequest& request) {
    tProfileChooserReply reply;
    std::unique_ptr<TProfileChooserWindow> window = NewProfileChooserWindow(request);
    if (!window)
        return reply;
    const OSType dismisser = PoseModally(*window);
    // None needs no chosen row, while OK counts only with one; all other endings return the reply
    // as it was constructed.
    if (dismisser == kNone) {
        reply.answer = tProfileChooserAnswer::none;
    } else if (const std::optional<size_t> chosen = window->ChosenProfile(); dismisser == kOKIdentifier && chosen) {
        reply.answer = tProfileChooserAnswer::ok;
        reply.selected = *chosen;
    }
    return reply;
}
