#pragma once
// Popups whose items a panel makes when it opens (folder names, package names): the items put
// in, and the item whose text equals a name. Texts are Mac OS Roman, as the records keep them.

#include "windows/framework/Controls.h"
#include "platform/toolbox/PascalString.h"

#include <optional>
#include <vector>

void setPopupItems(TPopup& popup, const std::vector<Str255>& items);
// The last item whose text equals the name exactly (case counts); 0 when none does.
short popupItemNamed(const TPopup& popup, const Str255& name);
// The text of the chosen item; empty when none is chosen.
Str255 chosenPopupText(const TPopup& popup);

// A popup of names that shows a stored name (a folder of the graphics or chroma-key folders,
// listed upper case while the disk and the record keep the name as it was given). The stored
// name is shown by the item of that text, else by the item equal to it ignoring case; the name
// is stored again only when the operator chose another item than the one shown, so that looking
// at a panel changes nothing in the store.
class CNamePopupChoice {
public:
    // Shows the item of the name; without one the popup keeps the item it shows.
    void Show(TPopup& popup, const Str255& stored);
    // The chosen item's text when the operator chose another item than the one shown.
    std::optional<Str255> Changed(const TPopup& popup) const;

private:
    short fShown = 0;
};
