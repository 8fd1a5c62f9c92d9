#include "TSpinEdit.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent) {}

QValidator::State TSpinEdit::validate(QString &input, int &) const
{
    static const QRegularExpression digitsAndSigns(QStringLiteral("^[0-9+-]*$"));
    return digitsAndSigns.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

int TSpinEdit::valueFromText(const QString &text) const
{
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber)
        return value();
    return int(std::lround(std::clamp(number, double(minimum()), double(maximum()))));
}

QString TSpinEdit::textFromValue(int value) const
{
    // Plain digits in any locale, the same that are typed.
    return QString::number(value);
}
