// The byte-order pairs of the object records. Each record's definition names the numbers that
// are converted; the two directions differ only in when they act (settings/ByteOrder.h).
#include "layout/records/ImageRecord.h"
#include "layout/records/NodeRecord.h"
#include "layout/records/OverlayRecords.h"
#include "layout/records/PageRecords.h"
#include "layout/records/TextRecords.h"

namespace {

// The record type is deduced from the pointer, so each public function below picks its conversion
// table merely by its parameter type. A null record is left alone, and flag is handed on
// unchanged.
template <typename R> void toHost(R* record, bool flag) {
    if (record)
        swapRecordToHost(*record, flag);
}

template <typename R> void fromHost(R* record, bool flag) {
    if (record)
        swapRecordFromHost(*record, flag);
}

} // namespace

// The pairs follow one pattern: swapX goes to host order and swapFromHost_CX goes from it. A new
// record kind needs its RecordDefinition visible here before a pair can be added.
void swapAttributeDesc(CAttributeDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CAttributeDesc(CAttributeDesc* r, bool flag) { fromHost(r, flag); }
void swapBackColorDesc(CBackColorDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CBackColorDesc(CBackColorDesc* r, bool flag) { fromHost(r, flag); }
// The head and the text style are fields of the record's own definition, so callers make this one
// call for the whole record.
void swapTextDesc(CTextDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CTextDesc(CTextDesc* r, bool flag) { fromHost(r, flag); }
void swapEditTextDesc(CEditTextDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CEditTextDesc(CEditTextDesc* r, bool flag) { fromHost(r, flag); }
void swapDatabaseDesc(CDatabaseDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CDatabaseDesc(CDatabaseDesc* r, bool flag) { fromHost(r, flag); }
void swapStampDesc(CStampDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CStampDesc(CStampDesc* r, bool flag) { fromHost(r, flag); }
// The border colour is marked Unswapped in the definition, so both directions leave its three
// words as they are.
void swapImageDesc(CImageDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CImageDesc(CImageDesc* r, bool flag) { fromHost(r, flag); }
void swapNodeDesc(CNodeDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CNodeDesc(CNodeDesc* r, bool flag) { fromHost(r, flag); }
void swapFileOverlayDesc(COverlayDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_COverlayDesc(COverlayDesc* r, bool flag) { fromHost(r, flag); }
void swapGroupPhotoDesc(CGroupPhotoDesc* r, bool flag) { toHost(r, flag); }
void swapFromHost_CGroupPhotoDesc(CGroupPhotoDesc* r, bool flag) { fromHost(r, flag); }
