/*
 * Poses two short modal windows and turns the identifier that closed each into an answer; a window
 * that cannot be made answers as a cancelled one does, with false or no number.
 */
#include "windows/school/StudentStartWindows.h"

#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

namespace {

constexpr OSType kRetry = fourCC("rtry");
constexpr OSType kNumber = fourCC("stno");

} // namespace

bool askRetryForStudentOnScreen() {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kNoStudentViewID);
    return window && PoseModally(*window) == kRetry;
}

std::optional<long> askFirstCustomerNumberOnScreen(long current) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kFirstCustomerNumberViewID);
    auto* field = window ? findSubViewAs<TCheckNumberText>(*window, kNumber) : nullptr;
    if (!field)
        return std::nullopt;
    field->SetText(std::to_string(current));
    field->SelectAll();
    if (PoseModally(*window) != kOKIdentifier)
        return std::nullopt;
    // Read while the window, and so its field, still exists; the number passed in is only a
    // proposal.
    return field->GetValue();
}
