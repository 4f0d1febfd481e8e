/*
 * Has the handler list the sitting folder's files while the mark-new setting is temporarily 0.
 */
#include "capture/SittingFolderListing.h"

#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/SittingFolders.h"
#include "sittings/VORNFileHandler.h"

void listSittingFolderAtStart(TVORNFileHandler& handler) {
    if (IsSchoolPhotographyMode() || getMyStartSittingPrefs()->copyImages.cpnwOption != 0)
        return;
    // A reference into the settings themselves, so the listing sees the 0; the saved value must be
    // put back afterwards.
    SInt16& mark = getMyInputPrefs()->markNewImages;
    const SInt16 saved = mark;
    mark = 0;
    const FSSpec& sitting = getSittingFolders().GetSittingFSSpec();
    handler.PutFilesInList(sitting.vRefNum, sitting.parID, false);
    mark = saved;
}
