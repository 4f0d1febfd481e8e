#pragma once
// The customer's e-mail entry (view 1232, TEnterEmailWindow): up to six addresses, each with the
// customer's first and last name, beside a picture of the image they are for. 'next' moves to
// the following record only once the address shown is valid, 'prvs' goes back without a check,
// 'clea' empties the address; 'one ' shows the record's number. OK takes a valid address only;
// the customer confirms it (1236), then says whether another follows (1237). Cancel on a later
// record shows the addresses before it (1238), which the customer may still send.

#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Views.h"
#include "sittings/EmailAddresses.h"
#include "windows/framework/WindowWidgets.h"

#include <optional>
#include <vector>

inline constexpr short kEnterEmailViewID = 1232;
inline constexpr short kConfirmEmailViewID = 1236;
inline constexpr short kAnotherEmailViewID = 1237;
inline constexpr short kEmailSummaryViewID = 1238;
inline constexpr short kNoLocationNumberAlert = 1048;

class TEnterEmailWindow : public TWindow, public MChecksBeforeOK {
public:
    void DoPostCreate() override;
    // OK refuses an invalid address while the window stays up, so the customer corrects it there.
    bool CheckBeforeOK() override { return CheckShownAddress(); }
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void SetRecords(std::vector<tEmailRecord> records);
    // The records entered, the shown one taken from the fields, without the empty ones.
    std::vector<tEmailRecord> GetRecords();
    size_t GetRecordNumber() const { return fRecord; }
    // Whether the address shown may be accepted; says why not when it may not.
    bool CheckShownAddress();
    // The records before the shown one, as typed.
    std::vector<tEmailRecord> RecordsBefore() const;
    const tEmailRecord& ShownRecord() const { return fRecords[fRecord]; }
    void NextRecord();

private:
    void ShowRecord();
    void TakeRecord();
    void PreviousRecord();

    std::vector<tEmailRecord> fRecords = std::vector<tEmailRecord>(kEmailRecordCount);
    size_t fRecord = 0;
};

// Shows the record's name and address (1236): true when the customer confirms them.
bool check4CorrectEmail(const tEmailRecord& record);

// Runs the entry for the picture (shown, then freed) starting from the records given; the
// records the customer sent, without the empty ones, or none when cancelled. Without the
// station's location number nothing is asked: alert 1048 says so and offers the internet
// settings of the preferences window.
std::optional<std::vector<tEmailRecord>> enterEmailAddresses(vorn::tOwnedOffscreen picture,
                                                             std::vector<tEmailRecord> records);
