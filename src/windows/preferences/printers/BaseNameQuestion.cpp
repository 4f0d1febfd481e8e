/*
 * Builds the base-name window from its template, poses it modally and copies the typed name back
 * when it closes with OK. That is the one place where the caller's string is written, so a
 * cancelled question or a window that cannot be made leaves it as it was.
 */
#include "windows/preferences/printers/BaseNameQuestion.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"

namespace {
constexpr OSType kNameField = fourCC("text");
} // namespace

std::unique_ptr<TWindow> NewBaseNameWindow(const Str31& baseName) {
    std::unique_ptr<TWindow> window;
    try {
        window = NewTemplateWindow(kBaseNameWindowViewID);
    } catch (const TFailure&) {
        return nullptr;
    }
    if (auto* name = findSubViewAs<TEditText>(*window, kNameField)) {
        name->SetText(baseName.toUtf8());
        name->SelectAll();
    }
    return window;
}

Str31 TakeBaseName(TWindow& window) {
    const auto* name = findSubViewAs<TEditText>(window, kNameField);
    // A window without the field gives an empty name.
    return name ? Str31::fromUtf8(name->GetText()) : Str31();
}

bool askPrintToFileBaseName(Str31& baseName) {
    std::unique_ptr<TWindow> window = NewBaseNameWindow(baseName);
    if (!window || PoseModally(*window) != kOKIdentifier)
        return false;
    baseName = TakeBaseName(*window);
    return true;
}
