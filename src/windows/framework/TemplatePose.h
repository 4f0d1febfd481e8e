#pragma once
// The short questions posed in a window of a view resource: make the window, fill it, pose it,
// read the answer and the fields, and let the window go.

#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <functional>
#include <memory>
#include <optional>

// `prepare` fills the window before it shows; `read` gets the dismissing answer and the window.
// `none` when the resource cannot make a window.
template <typename Result>
Result poseTemplateWindow(short viewID, const std::function<void(TWindow&)>& prepare,
                          const std::function<Result(OSType, TWindow&)>& read, Result none) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(viewID);
    if (!window)
        return none;
    prepare(*window);
    const OSType answer = PoseModally(*window);
    window->Show(false);
    return read(answer, *window);
}

// The number typed in the window's checked field 'imag' on OK; nothing on any other answer.
inline std::optional<SInt32> poseImageNumberQuestion(short viewID) {
    return poseTemplateWindow<std::optional<SInt32>>(
        viewID,
        [](TWindow& window) {
            if (auto* number = findSubViewAs<TEditText>(window, fourCC("imag")))
                number->SelectAll();
        },
        [](OSType answer, TWindow& window) -> std::optional<SInt32> {
            auto* number = findSubViewAs<TCheckNumberText>(window, fourCC("imag"));
            if (answer != kOKIdentifier || !number)
                return std::nullopt;
            return SInt32(number->GetValue());
        },
        std::nullopt);
}
