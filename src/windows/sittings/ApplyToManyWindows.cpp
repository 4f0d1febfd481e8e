/*
 * Each question builds its window from a template, presets the scope, poses it modally and reads
 * the controls back while the window still exists. An empty result means either that the window
 * could not be made or that it was left by anything but OK; a caller cannot tell the two apart.
 */
#include "windows/sittings/ApplyToManyWindows.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <memory>

namespace {

constexpr OSType kScope = fourCC("sele");
constexpr OSType kMarked = fourCC("mari");
constexpr OSType kAll = fourCC("alli");

// The window with its scope preset, or null when it cannot be made.
std::unique_ptr<TWindow> scopeWindow(short viewID, bool anyMarked) {
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(viewID);
    auto* scope = dialog ? findSubViewAs<TCluster>(*dialog, kScope) : nullptr;
    if (!scope)
        return nullptr;
    scope->SetChosen(anyMarked ? kMarked : kAll);
    return dialog;
}

// Dereferences the cluster unchecked, so pass only a window that scopeWindow returned: it gives
// none without a 'sele' cluster.
bool markedChosen(TWindow& dialog) { return findSubViewAs<TCluster>(dialog, kScope)->GetChosen() == kMarked; }

// A box missing from the window reads as off, so its group is left out.
bool isOn(TWindow& dialog, const char* box) {
    auto* check = findSubViewAs<TCheckBox>(dialog, fourCCFromString(box));
    return check && check->IsOn();
}

} // namespace

std::optional<tApplyScope> TApplyToManyQuestionsOnScreen::AskFramingScope(bool anyMarked, bool portraitSource) {
    std::unique_ptr<TWindow> dialog = scopeWindow(kApplyFramingWindow, anyMarked);
    auto* orientation = dialog ? findSubViewAs<TCluster>(*dialog, fourCC("rota")) : nullptr;
    if (!orientation)
        return std::nullopt;
    if (portraitSource)
        if (auto* own = findSubViewAs<TButton>(*dialog, fourCC("defo")))
            own->SetTitle("&Portrait Only");
    // A cluster with nothing chosen answers 0. Left so, the comparison below (0 is not 'anyo')
    // would report the source's own orientation although the operator never picked it.
    if (orientation->GetChosen() == 0)
        orientation->SetChosen(fourCC("anyo"));
    if (PoseModally(*dialog) != kOKIdentifier)
        return std::nullopt;
    return tApplyScope{markedChosen(*dialog), orientation->GetChosen() != fourCC("anyo")};
}

std::optional<bool> TApplyToManyQuestionsOnScreen::AskMarkedOnly(bool anyMarked) {
    std::unique_ptr<TWindow> dialog = scopeWindow(kApplyColourRecordWindow, anyMarked);
    if (!dialog || PoseModally(*dialog) != kOKIdentifier)
        return std::nullopt;
    return markedChosen(*dialog);
}

std::optional<std::pair<bool, tChromaKeyGroups>> TApplyToManyQuestionsOnScreen::AskChromaKeyGroups(bool anyMarked) {
    std::unique_ptr<TWindow> dialog = scopeWindow(kApplyChromaKeyWindow, anyMarked);
    if (!dialog || PoseModally(*dialog) != kOKIdentifier)
        return std::nullopt;
    // The flags are given by position, so 'set1' to 'set3' must keep this order.
    return std::make_pair(markedChosen(*dialog),
                          tChromaKeyGroups{isOn(*dialog, "set1"), isOn(*dialog, "set2"), isOn(*dialog, "set3")});
}

MApplyToManyQuestions& applyToManyQuestionsOnScreen() {
    static TApplyToManyQuestionsOnScreen questions;
    return questions;
}
