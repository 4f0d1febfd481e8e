/*
 * Walks the tree of views for the first text field whose check gives a code other than 0, then
 * shows that field's message and selects its text. The code found in the search travels by
 * reference to the caller, who needs it to choose the message.
 */
#include "windows/framework/FieldValidation.h"

#include "platform/framework/Alerts.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Widgets.h"

namespace {

inline constexpr short kMessageAlertID = 1001;

// A field the operator can see and change; hidden or disabled ones do not hold OK back.
bool isLive(TEditText& field, const QWidget* top) {
    const QWidget* widget = widgetOf(field);
    // A field without a widget is still checked. Visibility is judged relative to `top`, so fields
    // count even while the window itself is not shown.
    return !widget || (widget->isEnabled() && (!top || widget == top || widget->isVisibleTo(top)));
}

// A view comes before its subviews, and these in their order. `code` means something only when a
// field is answered.
TEditText* firstRefusingField(TView& view, const QWidget* top, short& code) {
    if (auto* field = dynamic_cast<TEditText*>(&view); field && isLive(*field, top))
        if ((code = field->GetValidationError()) != 0)
            return field;
    for (TView* sub : view.GetSubViews())
        if (TEditText* refusing = firstRefusingField(*sub, top, code))
            return refusing;
    return nullptr;
}

} // namespace

std::string validationMessage(short entry, std::string_view parameter) {
    Str255 text;
    GetIndString(text, kValidationMessagesID, entry);
    std::string message = text.toUtf8();
    // Only the first ^0 is replaced; with an empty parameter it is just removed.
    if (const size_t at = message.find("^0"); at != std::string::npos)
        message.replace(at, 2, parameter);
    return message;
}

std::string TEditText::GetValidationMessage(short code) { return validationMessage(code); }

bool validateWindowFields(TWindow& window) {
    short code = 0;
    TEditText* refusing = firstRefusingField(window, widgetOf(window), code);
    if (!refusing)
        return true;
    reportValidationError(*refusing, code);
    return false;
}

TEditText* findRefusingField(TView& view, short& code) { return firstRefusingField(view, widgetOf(view), code); }

void reportValidationError(TEditText& field, short code) {
    const Str255 message = Str255::fromUtf8(field.GetValidationMessage(code));
    // The text must be set before the alert that shows it.
    ParamText(message, nullptr, nullptr, nullptr);
    (void)Alert(kMessageAlertID);
    field.SelectAll();
}
