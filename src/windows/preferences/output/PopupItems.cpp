/*
 * Fills popups with names and turns names into item numbers and back, items counting from 1 and 0
 * meaning none. CNamePopupChoice shows a stored name and later tells whether another item was
 * chosen; Show must run before Changed, as it records the item in fShown.
 */
#include "windows/preferences/output/PopupItems.h"

#include "utilities/text/PascalStrings.h"
#include "windows/framework/Widgets.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>

void setPopupItems(TPopup& popup, const std::vector<Str255>& items) {
    auto* combo = widgetOf<QComboBox>(popup);
    if (!combo)
        return;
    {
        // Clearing and adding could otherwise send the combo's change signals along the way; the
        // block ends with this scope, before SetChosenItem.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const Str255& item : items)
            combo->addItem(QString::fromStdString(item.toUtf8()));
    }
    popup.SetChosenItem(items.empty() ? 0 : 1);
}

short popupItemNamed(const TPopup& popup, const Str255& name) {
    const std::vector<std::string> texts = popup.GetItemTexts();
    short found = 0;
    for (size_t i = 0; i < texts.size(); ++i)
        if (Str255::fromUtf8(texts[i]) == name)
            found = short(i + 1);
    return found;
}

Str255 chosenPopupText(const TPopup& popup) {
    const std::vector<std::string> texts = popup.GetItemTexts();
    const short item = popup.GetChosenItem();
    return item >= 1 && size_t(item) <= texts.size() ? Str255::fromUtf8(texts[size_t(item) - 1]) : Str255();
}

void CNamePopupChoice::Show(TPopup& popup, const Str255& stored) {
    // An exact match is preferred; the second search ignores case and takes the first hit.
    short item = popupItemNamed(popup, stored);
    if (item == 0) {
        const std::vector<std::string> texts = popup.GetItemTexts();
        for (size_t i = 0; i < texts.size() && item == 0; ++i)
            if (pstrcomp2(Str255::fromUtf8(texts[i]).bytes, stored.bytes))
                item = short(i + 1);
    }
    if (item > 0)
        popup.SetChosenItem(item);
    // Read back from the popup, since with no match the item already chosen stays and must not
    // count as a change.
    fShown = popup.GetChosenItem();
}

std::optional<Str255> CNamePopupChoice::Changed(const TPopup& popup) const {
    const short chosen = popup.GetChosenItem();
    if (chosen <= 0 || chosen == fShown)
        return std::nullopt;
    return chosenPopupText(popup);
}
