/*
 * Converts between classic seconds and Qt's dates and times, writes them in the locale's patterns
 * and reads typed text back. Both directions shift by kClassicEpochOffset and work in UTC, so a
 * change to one needs the same change in the other. Reading tries its patterns in order and takes
 * the first acceptable result; text and pattern both go through plainSpaces so that their spaces
 * match.
 */
#include "platform/framework/DateTimeTexts.h"

#include "platform/toolbox/Clock.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// Seconds are counted in UTC so that wall-clock values never meet a daylight-saving gap.
QDateTime dateTimeOfClassic(ClassicDateTime value) {
    return QDateTime::fromSecsSinceEpoch(value - ClassicDateTime(kClassicEpochOffset), QTimeZone::utc());
}

// Typed texts carry plain spaces where the locale's formats may have no-break ones.
QString plainSpaces(QString text) {
    for (QChar& c : text)
        if (c == QChar(0x00A0) || c == QChar(0x202F))
            c = QLatin1Char(' ');
    return text;
}

// The seconds go straight after the minutes, ahead of any am/pm mark: "h:mm AP" becomes "h:mm:ss
// AP". A pattern without "mm" stays as it is.
QString withSeconds(QString format) {
    if (!format.contains(QLatin1String("ss"))) {
        const qsizetype minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QLatin1String(":ss"));
    }
    return format;
}

QString withoutSeconds(QString format) {
    format.remove(QLatin1String(":ss"));
    format.remove(QLatin1String(".ss"));
    return format;
}

} // namespace

ClassicDateTime classicDateTime(QDate date, QTime time) {
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch() + ClassicDateTime(kClassicEpochOffset);
}

QDate dateOfClassic(ClassicDateTime value) { return dateTimeOfClassic(value).date(); }
QTime timeOfClassic(ClassicDateTime value) { return dateTimeOfClassic(value).time(); }

std::string formatDate(ClassicDateTime value, DateForm form, const QLocale& locale) {
    QString format;
    switch (form) {
    case DateForm::longDate:
        format = locale.dateFormat(QLocale::LongFormat);
        break;
    case DateForm::abbreviatedDate:
        // Shortens the names within the long pattern and keeps its order: "dddd, d MMMM yyyy"
        // becomes "ddd, d MMM yyyy".
        format = locale.dateFormat(QLocale::LongFormat);
        format.replace(QLatin1String("dddd"), QLatin1String("ddd"))
            .replace(QLatin1String("MMMM"), QLatin1String("MMM"));
        break;
    case DateForm::shortDate:
    default:
        format = locale.dateFormat(QLocale::ShortFormat);
        break;
    }
    return locale.toString(dateOfClassic(value), format).toStdString();
}

std::string formatTime(ClassicDateTime value, bool wantSeconds, const QLocale& locale) {
    const QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
    const QString format = wantSeconds ? withSeconds(shortFormat) : withoutSeconds(shortFormat);
    return locale.toString(timeOfClassic(value), format).toStdString();
}

std::optional<QDate> readShortDate(std::string_view text, const QLocale& locale) {
    const QString typed = plainSpaces(QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed());
    const QString format = plainSpaces(locale.dateFormat(QLocale::ShortFormat));
    // "yyyy" contains "yy" as well, so it has to be ruled out.
    const bool twoDigitYear = format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
    if (twoDigitYear) {
        // The four-digit pattern goes first, so that a year typed in full is kept as typed and
        // escapes the century shift below. A result before year 1000 is not accepted here and the
        // text is read again with the locale's own pattern.
        QString fullYear = format;
        fullYear.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        const QDate date = locale.toDate(typed, fullYear);
        if (date.isValid() && date.year() >= 1000) // four digits typed
            return date;
    }
    QDate date = locale.toDate(typed, format);
    if (!date.isValid())
        return std::nullopt;
    // Qt reads two digits as a year in the 1900s: "49" gives 1949 and is moved to 2049, while "50"
    // stays 1950.
    if (twoDigitYear && date.year() < 1950)
        date = date.addYears(100);
    return date;
}

std::optional<QTime> readTime(std::string_view text, const QLocale& locale) {
    const QString typed = plainSpaces(QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed());
    const QString shortFormat = plainSpaces(locale.timeFormat(QLocale::ShortFormat));
    // A pattern must match the whole text, so with "HH:mm" a typed "14:30:15" fails the first
    // round and is read in the second.
    for (const QString& format : {withoutSeconds(shortFormat), withSeconds(shortFormat)}) {
        const QTime time = locale.toTime(typed, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}
