/*
 * Asks which customers' canvases to print and turns a typed date and time into classic seconds.
 * The dialog opens on the present moment and is posed again until it is cancelled, all customers
 * are chosen, or typedDateTime can read both fields.
 */
#include "windows/app/CustomerCanvasWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/operator/UserMessages.h"

#include <cstdio>
#include <memory>

namespace {

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

std::optional<UInt32> typedDateTime(const std::string& date, const std::string& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char end = 0;
    // The closing %c catches anything left over: 2024-05-06 converts three fields and passes,
    // while 2024-05-06x converts four and is refused. Single digits such as 2024-5-6 pass too.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3 ||
        std::sscanf(time.c_str(), "%2d:%2d%c", &hour, &minute, &end) != 2)
        return std::nullopt;
    // Classic seconds count from the start of 1904, so no earlier year can be expressed.
    if (year < 1904 || year > 2040 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59)
        return std::nullopt;
    DateTimeRec record;
    record.year = SInt16(year);
    record.month = SInt16(month);
    record.day = SInt16(day);
    record.hour = SInt16(hour);
    record.minute = SInt16(minute);
    UInt32 seconds = 0;
    DateToSeconds(&record, &seconds);
    return seconds;
}

std::optional<tCustomerCanvasChoice> askCustomerCanvasOnScreen() {
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kCustomerCanvasWindow);
    auto* who = dialog ? findSubViewAs<TCluster>(*dialog, fourCC("whos")) : nullptr;
    auto* date = dialog ? findSubViewAs<TEditText>(*dialog, fourCC("date")) : nullptr;
    auto* time = dialog ? findSubViewAs<TEditText>(*dialog, fourCC("time")) : nullptr;
    auto* customerMode = dialog ? findSubViewAs<TCheckBox>(*dialog, fourCC("grou")) : nullptr;
    // A missing dialog leaves all four pointers null, so one test covers it and a layout that
    // lacks a view.
    if (!who || !date || !time || !customerMode)
        return std::nullopt;
    who->SetChosen(fourCC("rad1"));
    DateTimeRec now;
    GetTime(&now);
    date->SetText(std::to_string(now.year) + "-" + twoDigits(now.month) + "-" + twoDigits(now.day));
    time->SetText(twoDigits(now.hour) + ":" + twoDigits(now.minute));
    for (;;) {
        if (PoseModally(*dialog) != kOKIdentifier)
            return std::nullopt;
        tCustomerCanvasChoice choice;
        choice.customerMode = customerMode->IsOn();
        choice.allCustomers = who->GetChosen() != fourCC("rad2");
        // The date and time are not read in this case, so unreadable ones do not matter.
        if (choice.allCustomers)
            return choice;
        if (const std::optional<UInt32> after = typedDateTime(date->GetText(), time->GetText())) {
            choice.changedAfter = *after;
            return choice;
        }
        DisplayFailureMessage("Please type the date as YYYY-MM-DD and the time as HH:MM.");
        // Selected so that typing replaces it when the same dialog is posed again.
        date->SelectAll();
    }
}
