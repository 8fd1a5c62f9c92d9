// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSpinEdit.h"

#include <QRegularExpression>

#include <algorithm>

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent) {}

QValidator::State TSpinEdit::validate(QString &input, int &) const
{
    // Anchored at the very end: a plain "$" also matches before a final line feed.
    static const QRegularExpression digitsAndSigns(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9+-]*")));
    return digitsAndSigns.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

int TSpinEdit::valueFromText(const QString &text) const
{
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("([+-]?)0*([0-9]+)")));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return value();
    const bool negative = match.capturedView(1) == QLatin1String("-");
    const QStringView digits = match.capturedView(2);
    // Limited to the range before any conversion: digits beyond what an integer holds are beyond
    // every range.
    if (digits.size() > 18)
        return negative ? minimum() : maximum();
    const qlonglong magnitude = digits.toLongLong();
    return int(
        std::clamp(negative ? -magnitude : magnitude, qlonglong(minimum()), qlonglong(maximum())));
}

QString TSpinEdit::textFromValue(int value) const
{
    // Plain digits in any locale, the same that are typed.
    return QString::number(value);
}
