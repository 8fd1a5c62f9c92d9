#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondStartAsksTheFirstToShow();
    void socketIsPrivateToTheUser();
    void otherBytesChangeNothing_data();
    void otherBytesChangeNothing();
    void leftoversOfACrashedRunAreTakenOver();
    void oldLockOfARunningInstanceHolds();

private:
    void secondStartIsHeard();
    QString path(const char *suffix) const
    {
        return folder->filePath(QStringLiteral("quendra-%1.%2").arg(::getuid()).arg(suffix));
    }

    std::unique_ptr<QTemporaryDir> folder;
};

void TestSingleInstance::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestSingleInstance::secondStartIsHeard()
{
    SingleInstance first(folder->path());
    QVERIFY(first.claim());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    SingleInstance second(folder->path());
    QVERIFY(!second.claim());
    QVERIFY(second.askRunningInstanceToShow());
    QTRY_COMPARE(shown.count(), 1);
}

void TestSingleInstance::secondStartAsksTheFirstToShow()
{
    secondStartIsHeard();
}

void TestSingleInstance::socketIsPrivateToTheUser()
{
    SingleInstance first(folder->path());
    QVERIFY(first.claim());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(QFileInfo::exists(path("socket")));
    QCOMPARE(QFileInfo(path("socket")).permissions() & others, QFile::Permissions());
}

void TestSingleInstance::otherBytesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("other words") << QByteArray("hello, world\n");
    QTest::newRow("request and more") << SingleInstance::showRequest() + "rm -rf /\n";
    QTest::newRow("binary") << QByteArray("\x00\xff\x10quendra", 10);
}

void TestSingleInstance::otherBytesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    SingleInstance first(folder->path());
    QVERIFY(first.claim());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    QLocalSocket socket;
    socket.connectToServer(path("socket"));
    QVERIFY(socket.waitForConnected(1000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(1000));
    // The running instance hangs up on what it does not know.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(shown.count(), 0);

    // And still answers the real request afterwards.
    SingleInstance second(folder->path());
    QVERIFY(second.askRunningInstanceToShow());
    QTRY_COMPARE(shown.count(), 1);
}

void TestSingleInstance::leftoversOfACrashedRunAreTakenOver()
{
    // A lock naming a process that no longer runs, and a socket nobody listens on.
    QFile lock(path("lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("2147483646\nquendra\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);

    secondStartIsHeard();
}

void TestSingleInstance::oldLockOfARunningInstanceHolds()
{
    SingleInstance first(folder->path());
    QVERIFY(first.claim());
    QFile lock(path("lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lock.close();
    SingleInstance second(folder->path());
    QVERIFY(!second.claim());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
