// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserFolders.h"

#include <QFile>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Runs dataHomeFolder() and temporaryFolder() against rows of environment settings and compares
// each answer with the folder the row expects. Before the rows run, the process's own values of
// these variables are stored, and they are put back afterwards. Each row sets all three variables
// anew, so nothing carries over from the row before. Saved values are matched to these names by
// index.
constexpr const char *Variables[] = {"HOME", "XDG_DATA_HOME", "TMPDIR"};

// Null: the variable is unset.
void setVariable(const char *name, const QByteArray &value)
{
    // Null and empty differ here: QByteArray() removes the variable, while QByteArray("") leaves
    // it set to an empty value.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

// The XDG Base Directory rules: a variable that is unset, empty or relative is ignored and the
// next rule applies, never the working folder or the root.
class TestUserFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsTheRules_data();
    void followsTheRules();

private:
    QByteArray saved[std::size(Variables)];
    QString recordedHome;
};

void TestUserFolders::initTestCase()
{
    // An unset variable is stored as null, so that setVariable() unsets it again at the end.
    for (size_t i = 0; i < std::size(Variables); ++i)
        saved[i] = qEnvironmentVariableIsSet(Variables[i]) ? qgetenv(Variables[i]) : QByteArray();
    // The entry lies in storage that a later getpwuid() may overwrite, so the folder is copied out
    // at once.
    const passwd *entry = ::getpwuid(::geteuid());
    QVERIFY2(entry, "the test's user is in the password database");
    recordedHome = QFile::decodeName(entry->pw_dir);
}

void TestUserFolders::cleanupTestCase()
{
    for (size_t i = 0; i < std::size(Variables); ++i)
        setVariable(Variables[i], saved[i]);
}

void TestUserFolders::followsTheRules_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("temporary");
    // "~" stands for the home folder of the password database.
    QTest::addColumn<QString>("expectedDataHome");
    QTest::addColumn<QString>("expectedTemporary");
    QTest::newRow("all set") << QByteArray("/home/u") << QByteArray("/data")
                             << QByteArray("/scratch") << "/data"
                             << "/scratch";
    QTest::newRow("all unset") << QByteArray() << QByteArray() << QByteArray() << "~/.local/share"
                               << "/tmp";
    QTest::newRow("all empty") << QByteArray("") << QByteArray("") << QByteArray("")
                               << "~/.local/share"
                               << "/tmp";
    // With HOME relative too, the expected data folder comes from the password database.
    QTest::newRow("all relative") << QByteArray("home/u") << QByteArray("data") << QByteArray("tmp")
                                  << "~/.local/share"
                                  << "/tmp";
    // Only the relative values are dropped: HOME is absolute and still supplies the base of the
    // data folder.
    QTest::newRow("relative with a dot") << QByteArray("/home/u") << QByteArray("./data")
                                         << QByteArray("./tmp") << "/home/u/.local/share"
                                         << "/tmp";
    QTest::newRow("data home unset, HOME set")
        << QByteArray("/home/u") << QByteArray() << QByteArray("/scratch") << "/home/u/.local/share"
        << "/scratch";
}

void TestUserFolders::followsTheRules()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, temporary);
    QFETCH(QString, expectedDataHome);
    QFETCH(QString, expectedTemporary);
    setVariable("HOME", home);
    setVariable("XDG_DATA_HOME", dataHome);
    setVariable("TMPDIR", temporary);
    // With a recorded home of /home/u, "~/.local/share" becomes "/home/u/.local/share";
    // expectations starting with a slash stay as they are.
    if (expectedDataHome.startsWith(QLatin1Char('~')))
        expectedDataHome.replace(0, 1, recordedHome);
    // All rows run in one process, so an answer remembered from an earlier row would fail here.
    QCOMPARE(dataHomeFolder(), expectedDataHome);
    QCOMPARE(temporaryFolder(), expectedTemporary);
}

QTEST_APPLESS_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
