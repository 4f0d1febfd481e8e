#pragma once
// The customer's e-mail entry (view 1232, TEnterEmailWindow): up to six addresses, each with the
// customer's first and last name, beside a picture of the image they are for. 'next' moves to
// the following record only once the address shown is valid, 'prvs' goes back without a check,
// 'clea' empties the address; 'one ' shows the record's number. OK accepts once the address
// shown is valid (an empty one on a later record ends the list before it); Cancel gives nothing.

#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Views.h"
#include "sittings/EmailAddresses.h"

#include <optional>
#include <vector>

inline constexpr short kEnterEmailViewID = 1232;

class TEnterEmailWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void SetRecords(std::vector<tEmailRecord> records);
    // The records entered, the shown one taken from the fields, without the empty ones.
    std::vector<tEmailRecord> GetRecords();
    size_t GetRecordNumber() const { return fRecord; }
    // Whether the address shown may be accepted; says why not when it may not.
    bool CheckShownAddress();

private:
    void ShowRecord();
    void TakeRecord();
    void NextRecord();
    void PreviousRecord();

    std::vector<tEmailRecord> fRecords = std::vector<tEmailRecord>(kEmailRecordCount);
    size_t fRecord = 0;
};

// Runs the entry for the picture (shown, then freed) starting from the records given; the
// records entered, or none when cancelled.
std::optional<std::vector<tEmailRecord>> enterEmailAddresses(vorn::tOwnedOffscreen picture,
                                                             std::vector<tEmailRecord> records);
