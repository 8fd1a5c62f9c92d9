// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClosedInput.h"
#include "FileSizeLimit.h"
#include "FolderContents.h"
#include "OpenDescriptors.h"
#include "TextFileSaver.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// Saves and tells how it went: "saved" or the message of the error.
QByteArray trySave(const QString &path, const QByteArray &bytes)
{
    try {
        saveTextFile(path, bytes);
        return "saved";
    } catch (const std::exception &error) {
        return error.what();
    }
}

} // namespace

class TestTextFileSaver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void writesExactlyTheBytes_data();
    void writesExactlyTheBytes();
    void fileThatCannotBeCreated_data();
    void fileThatCannotBeCreated();
    void writeFailingPartWayKeepsTheOldFile_data();
    void writeFailingPartWayKeepsTheOldFile();
    void bareNameIsRefused();
    void linkIsWrittenThrough();
    void leavesNoDescriptorOpen_data();
    void leavesNoDescriptorOpen();

private:
    void put(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> folder;
};

void TestTextFileSaver::initTestCase()
{
    // As the application object has it, so that a write beyond a file size limit fails instead
    // of ending the test.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestTextFileSaver::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestTextFileSaver::put(const QString &name, const QByteArray &bytes)
{
    QFile file(folder->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestTextFileSaver::writesExactlyTheBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("new file") << QByteArray() << QByteArray("1920");
    QTest::newRow("longer file cut to the new length")
        << QByteArray("123456789\r\n") << QByteArray("0");
    QTest::newRow("Cyrillic UTF-8 bytes as given")
        << QByteArray("old") << QByteArray("\xD0\x9E\xD0\x9A");
}

void TestTextFileSaver::writesExactlyTheBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, bytes);
    if (!before.isNull())
        put("qndsh.dat", before);
    QCOMPARE(trySave(folder->filePath("qndsh.dat"), bytes), QByteArray("saved"));
    QCOMPARE(folderContents(folder->path()), Contents({{"qndsh.dat", bytes}}));
}

void TestTextFileSaver::fileThatCannotBeCreated_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Contents>("after");
    QTest::newRow("folder missing") << QString() << "missing/qndsh.dat" << Contents();
    QTest::newRow("plain file where the folder should be")
        << "quendra"
        << "quendra/qndsh.dat" << Contents({{"quendra", "in the way"}});
    QTest::newRow("directory at the path") << "qndsh.dat/"
                                           << "qndsh.dat" << Contents({{"qndsh.dat", "(folder)"}});
}

void TestTextFileSaver::fileThatCannotBeCreated()
{
    QFETCH(QString, blocker);
    QFETCH(QString, name);
    QFETCH(Contents, after);
    if (blocker.endsWith('/'))
        QVERIFY(QDir(folder->path()).mkdir(blocker));
    else if (!blocker.isEmpty())
        put(blocker, "in the way");
    const QString path = folder->filePath(name);
    QCOMPARE(trySave(path, "1080"),
             QStringLiteral("Unable to create file \"%1\"").arg(path).toUtf8());
    QCOMPARE(folderContents(folder->path()), after);
}

void TestTextFileSaver::writeFailingPartWayKeepsTheOldFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("nothing fits, old file kept") << 0 << QByteArray("768") << QByteArray("1080");
    QTest::newRow("half fits, old file kept") << 2 << QByteArray("768") << QByteArray("1080");
    QTest::newRow("half fits, no file before") << 2 << QByteArray() << QByteArray("1080");
    // Longer than the write buffer, so written straight through: the system writes part of it
    // and reports no error for that part.
    QTest::newRow("long text, half fits, old file kept")
        << 32768 << QByteArray("768") << QByteArray(65536, '7');
}

void TestTextFileSaver::writeFailingPartWayKeepsTheOldFile()
{
    QFETCH(int, limit);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, text);
    Contents after;
    if (!before.isNull()) {
        put("qndv.dat", before);
        after["qndv.dat"] = before;
    }
    const QString path = folder->filePath("qndv.dat");
    QCOMPARE(inChildWithFileSizeLimit(rlim_t(limit), [&] { return trySave(path, text); }),
             QByteArray("Stream write error"));
    QCOMPARE(folderContents(folder->path()), after);
}

// Where no data folder is known only the name is left, which names no place of the user's.
void TestTextFileSaver::bareNameIsRefused()
{
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
    const QByteArray outcome = trySave("qndsh.dat", "1080");
    QVERIFY(QDir::setCurrent(working));
    QCOMPARE(outcome, QByteArray("Unable to create file \"qndsh.dat\""));
    QCOMPARE(folderContents(folder->path()), Contents());
}

// The user's own data folder may hold a link of the user's making; the link stays and its target
// takes the bytes, as QSaveFile keeps links.
void TestTextFileSaver::linkIsWrittenThrough()
{
    QVERIFY(QDir(folder->path()).mkdir("elsewhere"));
    const QString target = folder->filePath("elsewhere/width");
    put("elsewhere/width", "1366");
    QVERIFY(QFile::link(target, folder->filePath("qndsh.dat")));
    QCOMPARE(trySave(folder->filePath("qndsh.dat"), "1920"), QByteArray("saved"));
    QVERIFY(QFileInfo(folder->filePath("qndsh.dat")).isSymLink());
    QCOMPARE(QFileInfo(folder->filePath("qndsh.dat")).symLinkTarget(), target);
    QCOMPARE(folderContents(folder->filePath("elsewhere")), Contents({{"width", "1920"}}));
}

void TestTextFileSaver::leavesNoDescriptorOpen_data()
{
    QTest::addColumn<bool>("inputClosed");
    QTest::newRow("standard input open") << false;
    // Then the file and the folder each open as descriptor 0.
    QTest::newRow("standard input closed") << true;
}

// A program saves many times over; each save gives back what it opened.
void TestTextFileSaver::leavesNoDescriptorOpen()
{
    QFETCH(bool, inputClosed);
    const std::optional<ClosedInput> closed = inputClosedIf(inputClosed);
    const int before = openDescriptors();
    const QByteArray outcome = trySave(folder->filePath("qndsh.dat"), "1920");
    const int after = openDescriptors();
    const bool inputStillClosed = ::fcntl(0, F_GETFD) == -1;
    QCOMPARE(outcome, QByteArray("saved"));
    QCOMPARE(after, before);
    QCOMPARE(inputStillClosed, inputClosed);
    QCOMPARE(folderContents(folder->path()), Contents({{"qndsh.dat", "1920"}}));
}

QTEST_APPLESS_MAIN(TestTextFileSaver)
#include "tst_textfilesaver.moc"
