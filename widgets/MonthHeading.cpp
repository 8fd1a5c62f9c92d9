// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonthHeading.h"

#include <QRegularExpression>

namespace {

// The locale's long date without its day and weekday: what is left is its year and month in
// their order, with the marks that go with them ("yyyy年M月d日dddd" gives "yyyy年M月").
QString yearMonthPattern(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("[,\\s]*d{3,4}[,\\s]*"));
    static const QRegularExpression day(QStringLiteral("d{1,2}[^yMd\\s,]*"));
    pattern.replace(weekday, QStringLiteral(" ")).replace(day, QString());
    static const QRegularExpression ends(QStringLiteral("^[,.\\s]+|[,\\s]+$"));
    return pattern.replace(ends, QString());
}

} // namespace

QString monthHeading(const QLocale &locale, QDate month)
{
    const QString longDate = locale.dateFormat(QLocale::LongFormat);
    const bool yearFirst = longDate.indexOf(QLatin1Char('y')) < longDate.indexOf(QLatin1Char('M'));
    if (yearFirst)
        return locale.toString(month, yearMonthPattern(locale));
    // Month first: the name as it stands alone, which many languages inflect in a full date.
    return locale.standaloneMonthName(month.month()) + QLatin1Char(' ') +
           locale.toString(month, QStringLiteral("yyyy"));
}
