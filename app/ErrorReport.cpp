// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include <QMessageBox>

namespace ErrorReport {

// The caller is left owning nothing but the finished text; an empty message stays empty, so the
// text then begins with the two carriage returns.
QString text(const QString &message)
{
    QString sentence = message;
    if (!sentence.isEmpty() && !sentence.endsWith(QLatin1Char('.')))
        sentence += QLatin1Char('.');
    // All three go in with one call, so a "%2" inside the message stays as it is.
    return QStringLiteral("%1%2Press OK to ignore and risk data corruption.%3Press Cancel to kill "
                          "the program.")
        .arg(sentence, QStringLiteral("\r\r"), QStringLiteral("\r"));
}

QMessageBox *createBox(const QString &title, const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, title, text(message),
                                QMessageBox::Ok | QMessageBox::Cancel);
    // Otherwise Qt guesses the format and could render a message that looks like HTML.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

} // namespace ErrorReport
