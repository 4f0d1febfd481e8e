/*
 * Keeps the chroma-key mode settings in one global record that the functions here share. Loading
 * sets the factory values first and then overlays what the stream holds, while saving walks the
 * same field list over a const view, so both directions agree on the order. The first-start
 * routine changes the record only after its new folder exists, and then saves the settings.
 */
#include "preferences/general/ChromaKeyModeSettings.h"

#include "platform/toolbox/Failure.h"
#include "settings/SettingsPasses.h"
#include "settings/StoredFields.h"
#include "utilities/copying/FileMove.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderCounting.h"
#include "utilities/files/FolderGlobals.h"

#include <utility>

namespace {

tNewOneUpPrefStruct gNewOneUpPrefs;

// The offset is stored horizontal first.
template <typename R, typename F> void storedFields(R& p, F&& field) {
    // Reading and writing both go through this list, so moving or inserting an entry changes the
    // stored form, and values saved earlier would load into the wrong fields.
    field(p.ckMatchOrientation, p.ckMatchRotation, p.ckResizeMode, p.defaultCKTemplateName, p.ckFolderName);
    field(p.defaultCKOffset.h, p.defaultCKOffset.v, p.defaultCKZoom, p.keepCKPropertiesInImage, p.ckPreviewMode,
          p.ckPreviewResolution, p.ckPreviewTemplateName);
    auto& color = p.defaultCKColorAdjust;
    field(color.red, color.green, color.blue, color.dark, color.light, color.gamma, p.closeCKFolderWindowOnPick,
          p.useOrientationTemplates, p.useCoreImageColorAdjust, p.reserved);
}

} // namespace

tNewOneUpPrefStruct* getMyNewOneUpPrefs() { return &gNewOneUpPrefs; }

bool setMyNewOneUpPrefToFactoryDefaults(tNewOneUpPrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    // The assignment yields *prefs itself, so p names the caller's record and not a temporary
    // copy.
    tNewOneUpPrefStruct& p = *prefs = tNewOneUpPrefStruct{};
    p.ckMatchRotation = 2;
    p.ckResizeMode = 1;
    p.defaultCKTemplateName.assign(kDefaultChromaKeyTemplateName);
    p.ckFolderName.assign(kDefaultChromaKeyFolderName);
    p.keepCKPropertiesInImage = 1;
    p.ckPreviewResolution = 72;
    return true;
}

void validatetMyNewOneUpPrefs(tNewOneUpPrefStruct* prefs) {
    if (prefs == nullptr)
        return;
    // Only negative modes change: -1 becomes 0, while 2 stays 2.
    if (prefs->ckPreviewMode < 1)
        prefs->ckPreviewMode = 0;
    if (prefs->ckPreviewResolution == 0)
        prefs->ckPreviewResolution = 72;
}

void TChromaKeyModePrefs::ReadFrom(CStream_AC* stream) {
    // Without this reset, a short value would leave in the remaining fields whatever the global
    // record held before the read.
    setMyNewOneUpPrefToFactoryDefaults(&gNewOneUpPrefs);
    try {
        storedFields(gNewOneUpPrefs, tStoredFieldReader(*stream));
    } catch (const TFailure&) {
        // An older, shorter value, or a name too long for its field: the rest keeps its factory values.
    }
}

void TChromaKeyModePrefs::WriteTo(CStream_AC* stream) const {
    storedFields(std::as_const(gNewOneUpPrefs), tStoredFieldWriter(*stream));
}

void setupNewCKFolder() {
    const FSSpec templates = gTemplateFSSpec2;
    if (isUnsetFolderSpec(templates))
        return;
    // One listing answers the question; the count stops mattering once it is above zero.
    if (GetNumberOfFolders(templates.vRefNum, templates.parID) > 0)
        return;
    const Str63 name(kDefaultChromaKeyFolderName);
    FSSpec folder;
    // Leaving here keeps ckFolderName unchanged, so the settings never name a folder that was not
    // made.
    if (createNewFolder(name.bytes, templates.vRefNum, templates.parID, &folder) != noErr || folder.parID <= 0)
        return;
    moveAllFilesInFoldertoDestFolder(templates, folder);
    gNewOneUpPrefs.ckFolderName = name;
    SavePreferences();
}
