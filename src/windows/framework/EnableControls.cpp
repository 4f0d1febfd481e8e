/*
 * Switches views on and off through their widgets. Most are simply enabled or disabled, but
 * EnableText makes a field read-only and takes it out of the focus order. The focus policy it had
 * is kept as a property on the widget, which also marks the field as switched off by EnableText.
 */
#include "windows/framework/EnableControls.h"

#include "windows/framework/Controls.h"
#include "windows/framework/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr const char* kFocusPolicyBeforeDisabling = "vornFocusPolicyBeforeDisabling";

void setReadOnly(QWidget& widget, bool readOnly) {
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        edit->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QTextEdit*>(&widget))
        text->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(&widget))
        plain->setReadOnly(readOnly);
    else
        widget.setEnabled(!readOnly);
}

} // namespace

void EnableControl(TView* view, bool enable) {
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        widget->setEnabled(enable);
}

void EnableButton(TButton* button, bool enable) { EnableControl(button, enable); }

void EnableControl(TView* view, bool enable, bool show) {
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        widget->setVisible(show);
    EnableControl(view, enable);
}

void EnableSubViews(TView* view, bool enable) {
    if (!view)
        return;
    for (TView* subView : view->GetSubViews())
        EnableControl(subView, enable);
}

void EnableText(TView* field, bool enable) {
    QWidget* widget = field ? widgetOf(*field) : nullptr;
    if (!widget)
        return;
    if (enable) {
        const QVariant policy = widget->property(kFocusPolicyBeforeDisabling);
        // Without the mark EnableText did not switch the field off, so a field that is read-only
        // for another reason stays so.
        if (policy.isValid()) {
            widget->setFocusPolicy(Qt::FocusPolicy(policy.toInt()));
            // An invalid QVariant removes the property, and with it the mark.
            widget->setProperty(kFocusPolicyBeforeDisabling, QVariant());
            setReadOnly(*widget, false);
        }
        EnableControl(field, true);
        return;
    }
    // Leaving the field ends its editing: its check runs before it is disabled.
    if (widget->hasFocus())
        widget->clearFocus();
    // Only the first disabling records the policy. A second one would record NoFocus, and enabling
    // could no longer bring the first policy back.
    if (!widget->property(kFocusPolicyBeforeDisabling).isValid())
        widget->setProperty(kFocusPolicyBeforeDisabling, int(widget->focusPolicy()));
    widget->setFocusPolicy(Qt::NoFocus);
    setReadOnly(*widget, true);
}
