// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSpinEdit.h"

#include <algorithm>

namespace {

// The ASCII digits only, as typed; other scripts' digits are not numbers here.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent) {}

QValidator::State TSpinEdit::validate(QString &input, int &) const
{
    const bool digitsAndSigns = std::all_of(
        input.cbegin(), input.cend(), [](QChar c) { return isDigit(c) || c == u'+' || c == u'-'; });
    return digitsAndSigns ? QValidator::Acceptable : QValidator::Invalid;
}

int TSpinEdit::valueFromText(const QString &text) const
{
    // An optional sign and at least one digit, nothing else.
    QStringView digits(text);
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isDigit))
        return value();
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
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
