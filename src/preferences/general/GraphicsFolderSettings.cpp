/*
 * Holds the single graphics-folder record in memory and streams it in both directions; the
 * streaming class has no data of its own, so each instance acts on that one record.
 */
#include "preferences/general/GraphicsFolderSettings.h"

#include "settings/StoredFields.h"

#include <utility>

namespace {

tSelectOverlayfolderPrefStruct gOverlayFolderPrefs;

// One list serves both directions, so stored order cannot differ between them. The category goes
// as its raw byte array, length byte included.
template <typename R, typename F> void storedFields(R& p, F&& field) {
    field(p.defaultGraphicsCategory.bytes, p.promptGraphicsCategory, p.openCategoryWindow, p.copyToSpoolFolderFlag,
          p.reserved);
}

} // namespace

tSelectOverlayfolderPrefStruct* getMySelectOverlayfolderPrefs() { return &gOverlayFolderPrefs; }

bool setMySelectOverlayfolderPrefToFactoryDefaults(tSelectOverlayfolderPrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    *prefs = tSelectOverlayfolderPrefStruct{};
    prefs->copyToSpoolFolderFlag = 1;
    return true;
}

void TSelectGraphicPrefObject::ReadFrom(CStream_AC* stream) {
    storedFields(gOverlayFolderPrefs, tStoredFieldReader(*stream));
}

void TSelectGraphicPrefObject::WriteTo(CStream_AC* stream) const {
    storedFields(std::as_const(gOverlayFolderPrefs), tStoredFieldWriter(*stream));
}
