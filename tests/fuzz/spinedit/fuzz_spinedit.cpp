// SPDX-License-Identifier: GPL-3.0-or-later
// Text pasted over the whole of a spin field, as a user may paste anything. The field takes only
// digits and signs; its value is then the number that the text reads, limited to the range, and
// text that does not read as a number leaves the value as it was.
#include "TSpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int Maximum = 1920;
constexpr int Before = 1000;

TSpinEdit *field;
QLineEdit *editor;

// The value that `text` reads as, limited to 0..Maximum, worked out on its digits alone; or
// Before when it is not a number.
int expectedValue(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("\\A([+-]?)0*([0-9]*)\\z"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch() || !text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return Before;
    const QString digits = match.captured(2);
    if (digits.isEmpty())
        return 0;
    if (match.captured(1) == QLatin1String("-"))
        return 0;
    if (digits.size() > 4)
        return Maximum;
    return std::min(digits.toInt(), Maximum);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_spinedit";
    static char *argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    field = new TSpinEdit;
    field->setRange(0, Maximum);
    editor = field->findChild<QLineEdit *>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString pasted = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    field->setValue(Before);
    const QString old = editor->text();
    editor->selectAll();
    editor->insert(pasted);
    const QString shown = editor->text();
    const int value = field->value();
    if (value < 0 || value > Maximum)
        std::abort();
    if (shown == old && shown != pasted) {
        // Refused: nothing changes.
        if (value != Before)
            std::abort();
        return 0;
    }
    if (shown != pasted || shown.contains(QRegularExpression(QStringLiteral("[^0-9+-]"))))
        std::abort();
    if (value != expectedValue(shown))
        std::abort();
    return 0;
}
