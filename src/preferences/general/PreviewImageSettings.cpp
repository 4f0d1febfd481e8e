/*
 * Keeps the global preview-image record with its factory values, its one repair and its stream
 * form.
 */
#include "preferences/general/PreviewImageSettings.h"

#include "settings/StoredFields.h"

namespace {

tPreviewImagePrefStruct gPreviewImagePrefs;

} // namespace

tPreviewImagePrefStruct* getMyPreviewImagePrefs() { return &gPreviewImagePrefs; }

bool setMyPreviewImagePrefToFactoryDefaults(tPreviewImagePrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    *prefs = tPreviewImagePrefStruct{};
    // The blank record holds 0, which is not one of the numbered actions, so 1 is set explicitly.
    prefs->previewImagesAction = 1;
    return true;
}

bool validateMyPreviewImagePrefs(tPreviewImagePrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    // Only 3 is changed; 0, 7 or any other value stays, and the result is still true.
    if (prefs->previewImagesAction == 3)
        prefs->previewImagesAction = 1;
    return true;
}

// Action first, then the reserved block: the reader below must keep this order.
void writePreviewImagePrefs(CStream_AC& stream, const tPreviewImagePrefStruct& prefs) {
    tStoredFieldWriter{stream}(prefs.previewImagesAction, prefs.reserved);
}

void readPreviewImagePrefs(CStream_AC& stream, tPreviewImagePrefStruct& prefs) {
    tStoredFieldReader{stream}(prefs.previewImagesAction, prefs.reserved);
}
