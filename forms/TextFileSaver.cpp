#include "TextFileSaver.h"

#include <QSaveFile>

EFCreateError::EFCreateError(const QString &path)
    : std::runtime_error(QStringLiteral("Unable to create file \"%1\"").arg(path).toStdString())
{}

EWriteError::EWriteError() : std::runtime_error("Stream write error") {}

void saveTextFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(path);
    // commit() can report success after its own final flush failed and put an empty file in
    // place of the old one, so the bytes must be out before it is called.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        throw EWriteError();
    }
    if (!file.commit())
        throw EWriteError();
}
