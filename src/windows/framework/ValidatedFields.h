#pragma once
// The fields that check what was typed: a real number with bounds and a display format, a date
// and a time in the locale's formats, a time tied to a given date, and texts that refuse an
// apostrophe, empty text, a leading dash, or a whole number outside its bounds. Each is an edit
// text whose GetValidationError the window's OK consults (FieldValidation.h); the codes:
//
//   code  real number           date, time          other fields
//   1     not a number          not a date/time     name: has "'"; no-dash: empty or begins "-"
//   2     below the minimum                         whole number: below the minimum
//   3     above the maximum                         whole number: above the maximum
//   4     not shown in format                       whole number: not a whole number
//   6                                               not-empty: empty
//
// A view resource names the class in `vornClass` and gives its fields as dynamic properties:
// `minimum`, `maximum`, `format`, `value` (real number; whole number the first two), `dateForm`
// (0 short, 1 long, 2 abbreviated), `wantSeconds`.

#include "platform/framework/DateTimeTexts.h"
#include "platform/framework/NumberFormats.h"
#include "windows/framework/Controls.h"

#include <string>

enum : EventNumber {
    mFloatTextLeft = 500,         // a real-number field was left with a valid value
    mCheckNumberValidated = 8000, // a whole-number field was validated, whatever the result
};

// A real number shown in its format. Typed texts are read in the general format (a number
// written otherwise is still taken on a best guess); a valid entry is rewritten in the field's
// format. Leaving the field with a valid entry sends mFloatTextLeft; an invalid one stays as
// typed and the value keeps its last valid one.
class TFloatText : public TEditText {
public:
    // Clamps the value into the bounds and shows it; a value the format cannot show changes
    // nothing (false).
    bool SetValue(double value);
    double GetValue() const { return fValue; }
    // Takes the format string when it is usable (and shows the value in it).
    bool SetFormat(const std::string& formatString);
    const std::string& GetFormat() const { return fFormat; }
    // Each bound clamps the value at once.
    void SetMin(double minimum);
    void SetMax(double maximum);

    short GetValidationError() override;
    std::string GetValidationMessage(short code) override;
    void DoPostCreate() override;

protected:
    void ConnectWidget() override;
    // The field lost the keyboard or took Return.
    void ResignTarget();

private:
    double fValue = 0.0;
    double fMinimum = -1e99;
    double fMaximum = 1e99;
    std::string fFormat{kGeneralNumberFormat};
};

// A date or time in classic seconds (DateTimeTexts.h); 0 until set.
class TDateTimeText : public TEditText {
public:
    ClassicDateTime GetValue() const { return fDateTime; }
    virtual void SetValue(ClassicDateTime value);

protected:
    ClassicDateTime fDateTime = 0;
};

// A date shown in its form; only the short form of the locale is read back.
class TDateText : public TDateTimeText {
public:
    void SetFormat(DateForm form);
    void SetValue(ClassicDateTime value) override;
    short GetValidationError() override;
    std::string GetValidationMessage(short code) override;
    void DoPostCreate() override;

private:
    DateForm fDateForm = DateForm::shortDate;
};

// A time of day (on the date of the zero value), with or without seconds.
class TTimeText : public TDateTimeText {
public:
    void SetFormat(bool wantSeconds);
    void SetValue(ClassicDateTime value) override;
    short GetValidationError() override;
    std::string GetValidationMessage(short code) override;
    void DoPostCreate() override;

protected:
    // The date a typed time is taken on.
    virtual QDate DateOfTypedTime() const { return dateOfClassic(0); }

private:
    bool fWantSeconds = false;
};

// A time on the date given by SetCurrentDate.
class TSpecialTimeText : public TTimeText {
public:
    void SetCurrentDate(QDate date) { fCurrentDate = date; }

protected:
    QDate DateOfTypedTime() const override { return fCurrentDate; }

private:
    QDate fCurrentDate = dateOfClassic(0);
};

// A name: no apostrophe.
class TNameEditText : public TEditText {
public:
    short GetValidationError() override;
    std::string GetValidationMessage(short code) override;
};

class TNoEmptyStringEditText : public TEditText {
public:
    short GetValidationError() override;
};

// A name that may become a menu item: neither empty nor beginning with "-" (which would make
// the item a separator).
class TNoDashEditText : public TEditText {
public:
    short GetValidationError() override;
    std::string GetValidationMessage(short code) override;
};

// A whole number within its bounds. Every validation, valid or not, sends
// mCheckNumberValidated and beeps.
class TCheckNumberText : public TEditText {
public:
    long GetValue() const;
    void SetMin(long minimum) { fMinimum = minimum; }
    void SetMax(long maximum) { fMaximum = maximum; }

    short GetValidationError() override;
    std::string GetValidationMessage(short code) override;
    void DoPostCreate() override;

private:
    long fMinimum = -2147483647L - 1;
    long fMaximum = 2147483647L;
};

void registerValidatedFieldViewClasses();
