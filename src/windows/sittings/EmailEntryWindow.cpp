/*
 * Leads a customer through a fixed number of e-mail records, one on screen at a time. The window
 * holds them all with the index of the one shown; ShowRecord copies that record into the fields
 * and TakeRecord copies the fields back, which must happen before the index moves or typed text is
 * lost. enterEmailAddresses poses the same window again and again, with small confirmation windows
 * in between, until the customer finishes or cancels. Cancelling past the first record still
 * offers to send the earlier addresses.
 */
#include "windows/sittings/EmailEntryWindow.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/SmallWindows.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InternetUploadSettings.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr OSType kFirstName = fourCC("name");
constexpr OSType kLastName = fourCC("last");
constexpr OSType kAddress = fourCC("emai");
constexpr OSType kNumber = fourCC("one ");
constexpr OSType kNext = fourCC("next");
constexpr OSType kPrevious = fourCC("prvs");
constexpr OSType kClear = fourCC("clea");
constexpr OSType kPicture = fourCC("pict");
// What a record's fields hold at most, as the e-mail records keep them.
constexpr size_t kNameLength = 31;
constexpr size_t kAddressLength = 63;
constexpr OSType kConfirmFirstName = fourCC("frst");
constexpr short kOpenInternetSettingsItem = 2;
constexpr long kPreferencesCommand = 1014;

// Poses a small window of the entry: its answer, or 'canc' when it cannot be made.
OSType poseEmailWindow(short viewID, const std::function<void(TWindow&)>& show) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(viewID);
    // Answering as a cancel lets callers test for OK alone, whether the window was refused or
    // never made.
    if (!window)
        return kCancelIdentifier;
    // Filled before posing, so the customer never sees the template's own texts in the fields that
    // are set.
    show(*window);
    return PoseModally(*window);
}

void showText(TWindow& window, OSType identifier, const std::string& text) {
    if (auto* view = findSubViewAs<TStaticText>(window, identifier))
        view->SetText(text);
}

// The addresses the customer leaves the entry with may still be sent (1238).
bool sendAddressesBefore(const std::vector<tEmailRecord>& records) {
    return poseEmailWindow(kEmailSummaryViewID, [&records](TWindow& window) {
               // Builds the identifiers from the index: k = 0 gives 'eml1'. Lines beyond the given
               // records are set to empty text. The identifier has four characters, so this
               // numbering has room for a single digit.
               for (size_t k = 0; k < kEmailRecordCount; ++k) {
                   const std::string identifier = "eml" + std::to_string(k + 1);
                   showText(window, fourCCFromString(identifier.c_str()), k < records.size() ? records[k].address : "");
               }
           }) == kOKIdentifier;
}

std::vector<tEmailRecord> withAddresses(std::vector<tEmailRecord> records) {
    // The parameter is a copy, so the caller's records stay whole; the remaining ones keep their
    // order.
    std::erase_if(records, [](const tEmailRecord& record) { return record.address.empty(); });
    return records;
}

} // namespace

void TEnterEmailWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // The customer's own screen for the while: nothing of the station's windows beside it.
    fillItsDisplay(*this);
    ShowRecord();
}

void TEnterEmailWindow::SetRecords(std::vector<tEmailRecord> records) {
    // Pads a short list with empty records and cuts a long one, so that every index below
    // kEmailRecordCount is valid for the methods that index without a check.
    records.resize(kEmailRecordCount);
    fRecords = std::move(records);
    fRecord = 0;
    ShowRecord();
}

std::vector<tEmailRecord> TEnterEmailWindow::GetRecords() {
    // What is typed in the shown record exists only in the fields until this call; without it the
    // last entry would be missing from the result.
    TakeRecord();
    std::vector<tEmailRecord> filled;
    for (const tEmailRecord& record : fRecords)
        if (!record.address.empty())
            filled.push_back(record);
    return filled;
}

void TEnterEmailWindow::ShowRecord() {
    const tEmailRecord& record = fRecords[fRecord];
    const auto show = [this](OSType identifier, const std::string& text) {
        if (auto* field = findSubViewAs<TEditText>(*this, identifier))
            field->SetText(text);
    };
    show(kFirstName, record.firstName);
    show(kLastName, record.lastName);
    show(kAddress, record.address);
    // The index counts from 0 and the display from 1, so index 0 reads "1 of" the total. The two
    // buttons are disabled at the ends of the range.
    if (auto* number = findSubViewAs<TStaticText>(*this, kNumber))
        number->SetText(std::to_string(fRecord + 1) + " of " + std::to_string(kEmailRecordCount));
    if (auto* next = findSubViewAs<TControl>(*this, kNext))
        EnableControl(next, fRecord + 1 < kEmailRecordCount, true);
    if (auto* previous = findSubViewAs<TControl>(*this, kPrevious))
        EnableControl(previous, fRecord > 0, true);
    if (auto* address = findSubViewAs<TEditText>(*this, kAddress))
        address->SelectAll();
}

void TEnterEmailWindow::TakeRecord() {
    tEmailRecord& record = fRecords[fRecord];
    // Cuts the text to what a record holds: a 40-byte name keeps its first 31 bytes. A missing
    // field gives empty text, which replaces what the record had.
    const auto take = [this](OSType identifier, size_t length) {
        auto* field = findSubViewAs<TEditText>(*this, identifier);
        return field ? field->GetText().substr(0, length) : std::string();
    };
    record.firstName = take(kFirstName, kNameLength);
    record.lastName = take(kLastName, kNameLength);
    record.address = take(kAddress, kAddressLength);
}

bool TEnterEmailWindow::CheckShownAddress() {
    // Takes the fields first so that the check sees what was just typed. A rejected address stays
    // in its field, selected for retyping.
    TakeRecord();
    const std::string& address = fRecords[fRecord].address;
    if (isValidEmailAddress(address))
        return true;
    SysBeep(1);
    DisplayFailureMessage("Invalid E-mail Address!");
    if (auto* field = findSubViewAs<TEditText>(*this, kAddress))
        field->SelectAll();
    return false;
}

std::vector<tEmailRecord> TEnterEmailWindow::RecordsBefore() const {
    // Leaves out the shown record: with index 2 it returns records 0 and 1. The fields are not
    // taken, so half-typed text does not get in.
    return std::vector<tEmailRecord>(fRecords.begin(), fRecords.begin() + std::ptrdiff_t(fRecord));
}

void TEnterEmailWindow::NextRecord() {
    TakeRecord();
    if (!isValidEmailAddress(fRecords[fRecord].address)) {
        (void)CheckShownAddress();
        return;
    }
    // On the last record the index stays, and the same record is shown again.
    if (fRecord + 1 < kEmailRecordCount)
        ++fRecord;
    ShowRecord();
}

void TEnterEmailWindow::PreviousRecord() {
    // Going back does not check the address, so a customer can leave a blank or unfinished record;
    // it is stored as typed.
    TakeRecord();
    if (fRecord > 0)
        --fRecord;
    ShowRecord();
}

void TEnterEmailWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    switch (view ? view->GetIdentifier() : 0) {
    case kNext:
        NextRecord();
        return;
    case kPrevious:
        PreviousRecord();
        return;
    // Empties only the field; the record keeps its old address until the next TakeRecord.
    case kClear:
        if (auto* field = findSubViewAs<TEditText>(*this, kAddress)) {
            field->SetText("");
            field->SelectAll();
        }
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}

bool check4CorrectEmail(const tEmailRecord& record) {
    return poseEmailWindow(kConfirmEmailViewID, [&record](TWindow& window) {
               showText(window, kConfirmFirstName, record.firstName);
               showText(window, kAddress, record.address);
           }) == kOKIdentifier;
}

std::optional<std::vector<tEmailRecord>> enterEmailAddresses(vorn::tOwnedOffscreen picture,
                                                             std::vector<tEmailRecord> records) {
    if (getMyInternetUploadPrefs()->locationNumber < 1) {
        if (Alert(kNoLocationNumberAlert) == kOpenInternetSettingsItem) {
            // The panel number is stored before the command is posted, so it is in place whenever
            // the command is handled.
            gLastSelectedPreference = getItemNumberFromConstant(kInternetUploadPanel);
            postMenuCommand(kPreferencesCommand);
        }
        return std::nullopt;
    }
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kEnterEmailViewID);
    auto* window = dynamic_cast<TEnterEmailWindow*>(made.get());
    if (!window)
        return std::nullopt;
    window->SetRecords(std::move(records));
    if (auto* view = findSubViewAs<TOffscreenPicture>(*window, kPicture); view && picture)
        view->SetOffscreen(std::move(picture));
    // One window serves all turns, so records entered earlier survive each new posing.
    for (;;) {
        if (PoseModally(*window) != kOKIdentifier) {
            // On the first record nothing precedes it, so there is nothing to offer. Cancelling at
            // index 2 offers the first two records, and only OK in the summary returns them.
            if (window->GetRecordNumber() == 0)
                return std::nullopt;
            const std::vector<tEmailRecord> before = window->RecordsBefore();
            if (sendAddressesBefore(before))
                return withAddresses(before);
            return std::nullopt;
        }
        // Without confirmation the same record is posed again for correction.
        if (!check4CorrectEmail(window->ShownRecord()))
            continue;
        // The last record ends the entry without asking, since the left side already decides.
        // Before that, OK in the small window finishes, and any other answer moves on.
        if (window->GetRecordNumber() + 1 >= kEmailRecordCount ||
            poseEmailWindow(kAnotherEmailViewID, [](TWindow&) {}) == kOKIdentifier)
            return window->GetRecords();
        // Checks the address again: an invalid one brings the message, and the next turn poses the
        // same record.
        window->NextRecord();
    }
}
