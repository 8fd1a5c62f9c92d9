#include "ErrorReport.h"

#include <QMessageBox>

namespace ErrorReport {

QString text(const QString &message)
{
    QString sentence = message;
    if (!sentence.isEmpty() && !sentence.endsWith(QLatin1Char('.')))
        sentence += QLatin1Char('.');
    return QStringLiteral("%1%2Press OK to ignore and risk data corruption.%3Press Cancel to kill "
                          "the program.")
        .arg(sentence, QStringLiteral("\r\r"), QStringLiteral("\r"));
}

QMessageBox *createBox(const QString &title, const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, title, QString(),
                                QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    // A label draws a carriage return as a blank, so the line breaks are spelt as new lines.
    box->setText(text(message).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace ErrorReport
