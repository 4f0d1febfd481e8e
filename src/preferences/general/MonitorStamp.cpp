/*
 * Names the stamp kinds and stores a stamp through one field list that writer and reader share, so
 * their order cannot drift apart.
 */
#include "preferences/general/MonitorStamp.h"

#include "settings/StoredFields.h"

namespace {

// S is deduced const for the writer and plain for the reader. Moving a field here changes the
// stored form.
template <typename S, typename F> void stampFields(S& s, F&& field) {
    auto& style = s.textStyle;
    field(s.useFlag, s.firstOptionFlag, style.red, style.green, style.blue, style.size, style.font, style.face,
          style.justification, s.kind, s.secondOptionFlag, s.position, s.thirdOptionFlag, s.text);
}

} // namespace

std::string GetStampString(SInt16 kind) {
    static constexpr const char* kNames[] = {"Date", "Time", "File Name", "Folder Name", "Package Name"};
    const bool known = kind >= kStampDate && kind <= kStampPackageName;
    return std::string("Stamp ") + (known ? kNames[kind - kStampDate] : "??");
}

void writeMonitorStamp(CStream_AC& stream, const tMonitorStamp& stamp) {
    stampFields(stamp, tStoredFieldWriter(stream));
}

void readMonitorStamp(CStream_AC& stream, tMonitorStamp& stamp) { stampFields(stamp, tStoredFieldReader(stream)); }
