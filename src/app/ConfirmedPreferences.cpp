/*
 * Hands freshly confirmed settings to two parts that keep their own state: the installed external
 * displays and the graphics folder's current category.
 */
#include "app/ConfirmedPreferences.h"

#include "app/ExternalDisplays.h"
#include "layout/graphics/GraphicsFolder.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/GraphicsFolderSettings.h"

void followConfirmedPreferences() {
    gExternalDisplays.get()->FollowSettings(*getMyExternalVideoPref());
    setCurrentCategory(getMySelectOverlayfolderPrefs()->defaultGraphicsCategory);
}
