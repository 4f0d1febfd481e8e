/*
 * Puts each question of the review entries to the operator in a window and turns the way it was
 * closed into a value. The template questions share one pattern: one function prepares the window,
 * a second reads the answer while the window is still there, and an empty optional or false stands
 * for no answer. The two questions that show a picture ignore the file they are given and take the
 * preview from the current input handler.
 */
#include "windows/app/ReviewQuestionsOnScreen.h"

#include "app/TaskWindows.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/TemplatePose.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/VORNFileHandler.h"
#include "windows/sittings/EmailEntryWindow.h"

#include <functional>
#include <memory>

namespace {

constexpr OSType kDone = fourCC("done");
constexpr OSType kYes = fourCC("yes ");

// An empty optional means the question was not answered with OK or the field is missing. OK with
// nothing typed gives an empty string, which is a present value, so callers have to tell the two
// apart.
std::optional<std::string> fieldText(OSType answer, TWindow& window, OSType field) {
    if (answer != kOKIdentifier)
        return std::nullopt;
    auto* text = findSubViewAs<TEditText>(window, field);
    return text ? std::optional<std::string>(text->GetText()) : std::nullopt;
}

} // namespace

std::optional<std::string> TReviewQuestionsOnScreen::AskBaseName() {
    return poseTemplateWindow<std::optional<std::string>>(
        kBaseNameViewID,
        [](TWindow& window) {
            if (auto* name = findSubViewAs<TEditText>(window, fourCC("name")))
                name->SelectAll();
        },
        [](OSType answer, TWindow& window) { return fieldText(answer, window, fourCC("name")); },
        std::nullopt);
}

std::optional<std::string> TReviewQuestionsOnScreen::AskKioskFolderName(const std::string& last) {
    return poseTemplateWindow<std::optional<std::string>>(
        kKioskFolderNameViewID,
        [&last](TWindow& window) {
            // The previous name is filled in before it is selected, so typing replaces it and OK
            // alone keeps it.
            if (auto* name = findSubViewAs<TEditText>(window, fourCC("fldr"))) {
                name->SetText(last);
                name->SelectAll();
            }
        },
        [](OSType answer, TWindow& window) {
            return answer == kDone ? std::nullopt : fieldText(answer, window, fourCC("fldr"));
        },
        std::nullopt);
}

std::optional<SInt32> TReviewQuestionsOnScreen::AskKioskImageNumber() {
    return poseImageNumberQuestion(kKioskImageNumberViewID);
}

bool TReviewQuestionsOnScreen::ConfirmKioskImage(const FSSpec&) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    // Without an input handler the preview is empty and the question is still asked, just without
    // a picture.
    vorn::tOwnedOffscreen preview(handler ? handler->GetPreviewImage() : nullptr);
    return poseTemplateWindow<bool>(
        kKioskConfirmViewID,
        [&preview](TWindow& window) {
            if (auto* picture = findSubViewAs<TOffscreenPicture>(window, fourCC("pict")); picture && preview)
                picture->SetOffscreen(std::move(preview));
        },
        [](OSType answer, TWindow&) { return answer == kYes; },
        false);
}

std::optional<std::vector<std::string>> TReviewQuestionsOnScreen::EnterEmailAddresses(const FSSpec&) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    vorn::tOwnedOffscreen preview(handler ? handler->GetPreviewImage() : nullptr);
    const std::optional<std::vector<tEmailRecord>> records = enterEmailAddresses(std::move(preview), {});
    // Giving up the entry returns no value, while finishing it with no records returns an empty
    // list.
    if (!records)
        return std::nullopt;
    std::vector<std::string> addresses;
    for (const tEmailRecord& record : *records)
        addresses.push_back(record.address);
    return addresses;
}

TReviewQuestionsOnScreen& reviewQuestionsOnScreen() {
    // Made on the first call and kept until the program ends, so a reference to it can be held and
    // every caller gets the same object.
    static TReviewQuestionsOnScreen questions;
    return questions;
}
