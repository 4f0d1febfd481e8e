/*
 * Asks the operator for one whole number in a modal window built from a view template, and changes
 * the caller's value only when the window closes with OK.
 */
#include "windows/printing/NumberEntryWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

bool askNumberInWindow(const std::string& prompt, SInt32& value, long minimum, long maximum) {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kNumberEntryViewID);
    auto* field = findSubViewAs<TCheckNumberText>(*window, fourCC("numb"));
    if (!field)
        return false;
    if (auto* text = findSubViewAs<TStaticText>(*window, fourCC("prmt")))
        text->SetText(prompt);
    // The bounds are set before the pose, because the field checks the typed number against them.
    field->SetMin(minimum);
    field->SetMax(maximum);
    field->SetText(std::to_string(value));
    field->SelectAll();
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    value = SInt32(field->GetValue());
    return true;
}
