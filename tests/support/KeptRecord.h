#pragma once
// A settings record a test changes, as the operator would in the preferences, put back as it was
// when the guard goes: the tests after it in the same process find the record untouched. Made
// before a COperatorSession, it outlives the session and puts back what was there before the
// station read its settings.
//
// Usage:
//   vorn::test::CKeptRecord input(getMyInputPrefs());
//   vorn::test::COperatorSession vornX;
//   input->schoolPhotographyMode = 1;

namespace vorn::test {

template <typename Record>
class CKeptRecord {
public:
    explicit CKeptRecord(Record* record) : fRecord(record), fSaved(*record) {}
    ~CKeptRecord() { *fRecord = fSaved; }
    CKeptRecord(const CKeptRecord&) = delete;
    CKeptRecord& operator=(const CKeptRecord&) = delete;

    Record* operator->() const { return fRecord; }

private:
    Record* fRecord;
    Record fSaved;
};

} // namespace vorn::test
