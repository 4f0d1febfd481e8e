/*
 * Shows the order that belongs to the current image of a school session and passes the operator's
 * actions on it to the session or to the callbacks in tSchoolWindowActions. The session holds the
 * order; the window keeps no copy, and Refresh rebuilds the texts, the order grid and the button
 * states from it. SetSession supplies both and refreshes at once, and whatever changes the order
 * or the image later must be followed by Refresh. Without a session the window still works,
 * showing one row that asks for an image.
 */
#include "windows/school/SchoolPhotographyWindow.h"

#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewPlacement.h"
#include "school/CustomerBeside.h"
#include "school/SchoolQuestions.h"
#include "windows/school/PackageButtonsWindow.h"
#include "settings/Packages.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {

constexpr OSType kStudent = fourCC("stID");
constexpr OSType kFile = fourCC("file");
constexpr OSType kOrder = fourCC("xxxx");
constexpr OSType kClear = fourCC("clea");
constexpr OSType kEdit = fourCC("edit");
constexpr OSType kPrint = fourCC("prpa");
constexpr OSType kSummary = fourCC("summ");
constexpr OSType kReturn = fourCC("rtrn");
constexpr long cReturnToMain = 1000;
constexpr short kRowHeight = 22;

// Package n is at index n - 1, and the list ends at the number of entries an order has.
std::vector<std::string> packageNames() {
    std::vector<std::string> names;
    for (short n = 1; n <= std::min<short>(GetNumberOfPackages(), kOrderEntryCount); ++n)
        names.push_back(GetMyPackageName(n).toUtf8());
    return names;
}

} // namespace

tFrameOffset TSchoolPhotographyWindow::GetOffset() const {
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    // The second offset is the height of the thumbnail strip, or 0 when the thumbnails are shown
    // in the preview window.
    return {0, prefs.thumbnailsInPreviewWindow != 0 ? 0 : thumbnailStripHeight(prefs.thumbnailSize)};
}

// The window goes on using the session after this call, so it must stay valid until another one or
// null is set.
void TSchoolPhotographyWindow::SetSession(TSchoolSession* session, tSchoolWindowActions actions) {
    fSession = session;
    fActions = std::move(actions);
    Refresh();
}

void TSchoolPhotographyWindow::Refresh() {
    const std::string student = fSession ? fSession->Student() : std::string();
    const std::filesystem::path image = fSession ? fSession->CurrentImage() : std::filesystem::path();
    // With an image the name comes from the image itself; the session's student is shown only
    // while there is none.
    if (auto* text = findSubViewAs<TStaticText>(*this, kStudent))
        text->SetText(image.empty() ? student : customerOfImage(image));
    if (auto* text = findSubViewAs<TStaticText>(*this, kFile)) {
        const std::string name = image.filename().string();
        const auto* label = widgetOf<QLabel>(*text);
        // The larger of the two widths is taken, so a label narrower than its minimum still gets
        // the room it is due. A candidate has to be strictly narrower than this.
        const int room = label ? std::max(label->width(), label->minimumWidth()) : 0;
        text->SetText(
            label ? shortenedInTheMiddle(
                        name,
                        [&](const std::string& candidate) {
                            return QFontMetrics(label->font()).horizontalAdvance(QString::fromStdString(candidate)) <
                                   room;
                        })
                  : name);
    }
    auto* grid = findSubViewAs<TTextGridView>(*this, kOrder);
    if (!grid)
        return;
    // Columns are added on the first pass only; later ones replace just the rows.
    if (grid->GetNumberOfColumns() == 0) {
        grid->InsColLast(1, 200);
        grid->InsColLast(1, 60);
        grid->SetColumnFlushRight(2, true);
    }
    grid->DelAllRows();
    const std::vector<tOrderRow> rows =
        fSession ? fSession->CompactList(packageNames()) : std::vector<tOrderRow>{{0, kSelectAnImage, 0}};
    grid->InsRowLast(short(rows.size()), kRowHeight);
    for (short r = 1; r <= short(rows.size()); ++r) {
        const tOrderRow& row = rows[size_t(r - 1)];
        grid->SetText(r, 1, row.name);
        // A row whose package is 0 is a message and not an order line, such as the one asking for
        // an image, so its quantity stays blank.
        grid->SetText(r, 2, row.package > 0 ? std::to_string(row.quantity) : std::string());
    }
    grid->RefreshCells();
    const bool withImage = !image.empty();
    // Clearing, editing and printing need an image, so all three are dimmed without one.
    for (OSType button : {kClear, kEdit, kPrint})
        if (auto* control = findSubViewAs<TControl>(*this, button))
            control->SetEnabled(withImage);
}

// Returns true only when the question was answered. Without a session, an image or an installed
// question nothing is asked, and when the answer is empty the order stays untouched.
bool TSchoolPhotographyWindow::EditOrder() {
    const tPackageQuantityQuestion ask = gPackageQuantityQuestion.get();
    if (!fSession || fSession->CurrentImage().empty() || !ask)
        return false;
    tQuantityQuestion question;
    question.student = customerOfImage(fSession->CurrentImage());
    question.fileName = fSession->CurrentImage().filename().string();
    question.image = fSession->CurrentImage();
    question.order = fSession->Quantities();
    const std::optional<tStudentOrder> answer = ask(question);
    if (!answer)
        return false;
    // The session takes the answer before saveOrder runs, so a callback that saves from the
    // session finds the new quantities.
    fSession->SetQuantities(*answer);
    if (fActions.saveOrder)
        fActions.saveOrder();
    Refresh();
    return true;
}

void TSchoolPhotographyWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    switch (view ? view->GetIdentifier() : 0) {
    case kClear:
        if (fSession)
            fSession->ClearOrder();
        Refresh();
        return;
    case kEdit:
        (void)EditOrder();
        return;
    case kPrint:
        if (fActions.printOrder)
            fActions.printOrder();
        return;
    case kSummary:
        if (fActions.openSummary)
            fActions.openSummary();
        // Shown again once the summary call returns, so a change it made to the session appears
        // here.
        Refresh();
        return;
    case kReturn:
        postMenuCommand(cReturnToMain);
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

void TSchoolPhotographyWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    titleReturnButton(*this);
}
