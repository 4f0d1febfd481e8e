/*
 * Finds controls by identifier and acts on them only when they exist with the expected type, so
 * the callers can share these helpers between views that lack some of them. The name window is
 * built, filled, posed and read within one call.
 */
#include "windows/preferences/input/PanelWidgets.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

void fillPopup(TPopup& popup, const std::vector<std::string>& items, std::initializer_list<short> disabled,
               short chosen) {
    setPopupItems(popup, items);
    for (short item : disabled)
        popup.SetItemEnabled(item, false);
    // With three items, a choice of 0 or 4 becomes 1. The disabled list is not consulted here.
    popup.SetChosenItem(chosen >= 1 && chosen <= short(items.size()) ? chosen : 1);
}

void showSubView(TView& view, OSType identifier, bool shown) {
    if (TView* sub = view.FindSubView(identifier))
        if (QWidget* widget = widgetOf(*sub))
            widget->setVisible(shown);
}

bool isSubViewShown(TView& view, OSType identifier) {
    TView* sub = view.FindSubView(identifier);
    QWidget* widget = sub ? widgetOf(*sub) : nullptr;
    // Qt's isHidden tells whether the widget itself was hidden, so a view counts as shown even
    // before its window is on screen.
    return widget && !widget->isHidden();
}

void enableSubView(TView& view, OSType identifier, bool enabled) {
    if (auto* control = findSubViewAs<TControl>(view, identifier))
        control->SetEnabled(enabled);
}

bool isBoxOn(TView& view, OSType box) {
    const auto* check = findSubViewAs<TCheckBox>(view, box);
    return check && check->IsOn();
}

std::optional<std::string> askForName(const std::string& title, const std::string& prompt, const std::string& current) {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kNameWindowViewID);
    auto* field = window ? findSubViewAs<TEditText>(*window, fourCC("name")) : nullptr;
    if (!field)
        return std::nullopt;
    if (QWidget* top = widgetOf(*window))
        top->setWindowTitle(QString::fromStdString(title));
    if (auto* text = findSubViewAs<TStaticText>(*window, fourCC("text")))
        text->SetText(prompt);
    if (auto* ok = findSubViewAs<TButton>(*window, kOKIdentifier))
        ok->SetTitle("&OK");
    field->SetText(current);
    field->SelectAll();
    // Any answer but OK gives nothing. An empty field confirmed with OK still gives a value, the
    // empty string, which callers must tell from a cancel.
    if (PoseModally(*window) != kOKIdentifier)
        return std::nullopt;
    return field->GetText();
}
