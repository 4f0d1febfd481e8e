#pragma once
// Popups whose items a panel makes when it opens (folder names, package names): the items put
// in, and the item whose text equals a name. Texts are Mac OS Roman, as the records keep them.

#include "windows/framework/Controls.h"
#include "platform/toolbox/PascalString.h"

#include <vector>

void setPopupItems(TPopup& popup, const std::vector<Str255>& items);
// The last item whose text equals the name exactly (case counts); 0 when none does.
short popupItemNamed(const TPopup& popup, const Str255& name);
// The text of the chosen item; empty when none is chosen.
Str255 chosenPopupText(const TPopup& popup);
