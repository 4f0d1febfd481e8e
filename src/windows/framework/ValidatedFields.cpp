#include "windows/framework/ValidatedFields.h"

#include "platform/framework/KeyEvents.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"

#include <QLineEdit>

#include <charconv>

namespace {

template <class T> void readProperty(const TView& view, const char* name, T& field) {
    if (const QWidget* widget = widgetOf(view)) {
        const QVariant value = widget->property(name);
        if (value.isValid() && value.canConvert<T>())
            field = value.value<T>();
    }
}

std::string shownNumber(double value) { return Float2String(value, kGeneralNumberFormat); }

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

} // namespace

// --- real numbers ---

bool TFloatText::SetValue(double value) {
    if (value > fMaximum)
        value = fMaximum;
    else if (value < fMinimum)
        value = fMinimum;
    const std::optional<tNumberFormat> format = parseNumberFormat(fFormat);
    const std::optional<std::string> text = format ? formatNumber(value, *format, systemNumberParts()) : std::nullopt;
    if (!text)
        return false;
    fValue = value;
    SetText(*text);
    return true;
}

bool TFloatText::SetFormat(const std::string& formatString) {
    if (!parseNumberFormat(formatString))
        return false;
    fFormat = formatString;
    SetValue(fValue);
    return true;
}

void TFloatText::SetMin(double minimum) {
    fMinimum = minimum;
    SetValue(fValue);
}

void TFloatText::SetMax(double maximum) {
    fMaximum = maximum;
    SetValue(fValue);
}

short TFloatText::GetValidationError() {
    const tNumberParts parts = systemNumberParts();
    const tReadNumber typed = readNumber(GetText(), *parseNumberFormat(kGeneralNumberFormat), parts);
    if (typed.reading == NumberReading::failed)
        return 1;
    if (typed.value > fMaximum)
        return 3;
    if (typed.value < fMinimum)
        return 2;
    const std::optional<tNumberFormat> format = parseNumberFormat(fFormat);
    if (!format || !formatNumber(typed.value, *format, parts))
        return 4;
    SetValue(typed.value);
    return 0;
}

std::string TFloatText::GetValidationMessage(short code) {
    switch (code) {
    case 1:
        return validationMessage(kNotANumberMessage);
    case 2:
        return validationMessage(2, shownNumber(fMinimum));
    case 3:
        return validationMessage(3, shownNumber(fMaximum));
    default:
        return TEditText::GetValidationMessage(code);
    }
}

void TFloatText::DoPostCreate() {
    TEditText::DoPostCreate();
    readProperty(*this, "minimum", fMinimum);
    readProperty(*this, "maximum", fMaximum);
    std::string format = fFormat;
    if (const QWidget* widget = widgetOf(*this); widget && widget->property("format").isValid())
        format = widget->property("format").toString().toStdString();
    if (parseNumberFormat(format))
        fFormat = format;
    readProperty(*this, "value", fValue);
    SetValue(fValue);
}

void TFloatText::ConnectWidget() {
    if (auto* edit = widgetOf<QLineEdit>(*this))
        QObject::connect(edit, &QLineEdit::editingFinished, edit,
                         forView(this, [](TFloatText& field) { field.ResignTarget(); }));
}

void TFloatText::ResignTarget() {
    if (GetValidationError() == 0)
        DoEvent(mFloatTextLeft, this);
}

// --- dates and times ---

void TDateTimeText::SetValue(ClassicDateTime value) { fDateTime = value; }

void TDateText::SetFormat(DateForm form) {
    fDateForm = form;
    SetValue(fDateTime);
}

void TDateText::SetValue(ClassicDateTime value) {
    fDateTime = value;
    SetText(formatDate(value, fDateForm));
}

short TDateText::GetValidationError() {
    const std::optional<QDate> date = readShortDate(GetText());
    if (!date)
        return 1;
    SetValue(classicDateTime(*date));
    return 0;
}

std::string TDateText::GetValidationMessage(short code) {
    if (code != 1)
        return TEditText::GetValidationMessage(code);
    return validationMessage(kNotADateMessage, formatDate(classicDateTime(QDate::currentDate()), DateForm::shortDate));
}

void TDateText::DoPostCreate() {
    TEditText::DoPostCreate();
    int form = int(fDateForm);
    readProperty(*this, "dateForm", form);
    SetFormat(form >= 0 && form <= 2 ? DateForm(form) : DateForm::shortDate);
}

void TTimeText::SetFormat(bool wantSeconds) {
    fWantSeconds = wantSeconds;
    SetValue(fDateTime);
}

void TTimeText::SetValue(ClassicDateTime value) {
    fDateTime = value;
    SetText(formatTime(value, fWantSeconds));
}

short TTimeText::GetValidationError() {
    const std::optional<QTime> time = readTime(GetText());
    if (!time)
        return 1;
    SetValue(classicDateTime(DateOfTypedTime(), *time));
    return 0;
}

std::string TTimeText::GetValidationMessage(short code) {
    if (code != 1)
        return TEditText::GetValidationMessage(code);
    return validationMessage(kNotATimeMessage, formatTime(classicDateTime(QDate(2000, 1, 1), QTime(9, 30)), false));
}

void TTimeText::DoPostCreate() {
    TEditText::DoPostCreate();
    bool wantSeconds = fWantSeconds;
    readProperty(*this, "wantSeconds", wantSeconds);
    SetFormat(wantSeconds);
}

// --- texts ---

short TNameEditText::GetValidationError() {
    if (GetText().find('\'') != std::string::npos)
        return 1;
    return TEditText::GetValidationError();
}

std::string TNameEditText::GetValidationMessage(short code) {
    return code == 1 ? validationMessage(kApostropheMessage) : TEditText::GetValidationMessage(code);
}

short TNoEmptyStringEditText::GetValidationError() {
    if (GetText().empty())
        return 6;
    return TEditText::GetValidationError();
}

short TNoDashEditText::GetValidationError() {
    const std::string text = GetText();
    if (text.empty() || text.front() == '-')
        return 1;
    return TEditText::GetValidationError();
}

std::string TNoDashEditText::GetValidationMessage(short code) {
    if (code != 1)
        return TEditText::GetValidationMessage(code);
    return GetText().empty() ? validationMessage(6) : validationMessage(kLeadingDashMessage);
}

// --- whole numbers ---

long TCheckNumberText::GetValue() const {
    const std::string text = trimmed(GetText());
    long value = 0;
    (void)std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

short TCheckNumberText::GetValidationError() {
    const std::string text = trimmed(GetText());
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    short code = 0;
    if (text.empty() || end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        code = 4;
    else if (error == std::errc::result_out_of_range)
        code = text.front() == '-' ? 2 : 3;
    else if (value < fMinimum)
        code = 2;
    else if (value > fMaximum)
        code = 3;
    DoEvent(mCheckNumberValidated, this);
    SysBeep(1);
    return code;
}

std::string TCheckNumberText::GetValidationMessage(short code) {
    switch (code) {
    case 2:
        return validationMessage(2, std::to_string(fMinimum));
    case 3:
        return validationMessage(3, std::to_string(fMaximum));
    case 4:
        return validationMessage(kNotAWholeNumberMessage);
    default:
        return TEditText::GetValidationMessage(code);
    }
}

void TCheckNumberText::DoPostCreate() {
    TEditText::DoPostCreate();
    readProperty(*this, "minimum", fMinimum);
    readProperty(*this, "maximum", fMaximum);
}

void registerValidatedFieldViewClasses() {
    registerViewClass<TFloatText>("TFloatText");
    registerViewClass<TDateText>("TDateText");
    registerViewClass<TTimeText>("TTimeText");
    registerViewClass<TSpecialTimeText>("TSpecialTimeText");
    registerViewClass<TNameEditText>("TNameEditText");
    registerViewClass<TNoEmptyStringEditText>("TNoEmptyStringEditText");
    registerViewClass<TNoDashEditText>("TNoDashEditText");
    registerViewClass<TCheckNumberText>("TCheckNumberText");
}
