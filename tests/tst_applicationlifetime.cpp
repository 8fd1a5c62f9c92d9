// SPDX-License-Identifier: GPL-3.0-or-later
#include "HandlerBoundary.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QPointer>
#include <QTest>

#include <csignal>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

// What the application object leaves behind once it goes, so each test makes one of its own.
class TestApplicationLifetime : public QObject
{
    Q_OBJECT

private slots:
    void formsGoWithTheApplication();
    void errorAfterTheApplicationEndsTheProcessWithItsMessage();
};

namespace {

struct Arguments {
    char name[8] = "quendra";
    char *argv[2] = {name, nullptr};
    int argc = 1;
};

} // namespace

void TestApplicationLifetime::formsGoWithTheApplication()
{
    Arguments arguments;
    QPointer<QWidget> calendar;
    QPointer<QWidget> about;
    {
        TApplication application(arguments.argc, arguments.argv);
        application.createForm<Form1>();
        application.createForm<Form2>();
        calendar = Form1;
        about = Form2;
        QVERIFY(calendar && about);
    }
    QVERIFY(calendar.isNull());
    QVERIFY(about.isNull());
    // No global is left pointing at a form that is gone.
    QVERIFY(!Form1);
    QVERIFY(!Form2);
}

// With the application object gone there is no report to offer going on: an error that escapes a
// handler then ends the process, saying what it was.
void TestApplicationLifetime::errorAfterTheApplicationEndsTheProcessWithItsMessage()
{
    int output[2];
    QCOMPARE(::pipe(output), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The test's own log goes to standard output; its crash handler would talk there too.
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::close(output[0]);
        std::signal(SIGABRT, SIG_DFL);
        {
            Arguments arguments;
            TApplication application(arguments.argc, arguments.argv);
        }
        runHandler([] { throw std::runtime_error("Stream write error"); });
        ::_exit(0);
    }
    QVERIFY(child > 0);
    ::close(output[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(output[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT, said.constData());
    QVERIFY2(said.contains("Stream write error"), said.constData());
}

QTEST_APPLESS_MAIN(TestApplicationLifetime)
#include "tst_applicationlifetime.moc"
