#include "platform/framework/LocalizedTextOrder.h"

#include "platform/toolbox/MacRoman.h"

#include <QCollator>
#include <QLocale>
#include <QString>

namespace {

QLocale collationLocale() {
    const QLocale user = QLocale::system();
    if (user.language() == QLocale::C || user.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return user;
}

QCollator& collator() {
    // One per thread: a collator must not be shared between threads, and building one is costly.
    thread_local QCollator instance = [] {
        QCollator c(collationLocale());
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        return c;
    }();
    return instance;
}

QString toQString(std::string_view macRoman) {
    const std::string utf8 = macRomanToUtf8(macRoman);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

int compareLocalizedText(std::string_view macRomanA, std::string_view macRomanB) {
    if (macRomanA == macRomanB)
        return 0;
    const int order = collator().compare(toQString(macRomanA), toQString(macRomanB));
    if (order != 0)
        return order < 0 ? -1 : 1;
    // Texts the collation finds equal but that differ (other normal forms) still need an order.
    return macRomanA < macRomanB ? -1 : 1;
}
