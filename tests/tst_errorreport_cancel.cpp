// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReportDriver.h"
#include "HandlerBoundary.h"
#include "StartUp.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QTest>

#include <stdexcept>

namespace {

// Takes every event it is sent.
struct EventCounter : QObject {
    int seen = 0;
    bool event(QEvent *) override
    {
        ++seen;
        return true;
    }
};

} // namespace

// Cancel ends the whole run, so it has a process of its own.
class TestErrorReportCancel : public QObject
{
    Q_OBJECT

public:
    explicit TestErrorReportCancel(TApplication &application) : app(application) {}

private slots:
    void cancelEndsAtOnceWithoutClosingTheMainForm();

private:
    TApplication &app;
};

void TestErrorReportCancel::cancelEndsAtOnceWithoutClosingTheMainForm()
{
    createForms(app);
    SeenReport seen;
    answerReports(seen, QMessageBox::Cancel);
    int handlersRun = 0;
    auto failingHandler = handler([&] {
        ++handlersRun;
        throw std::runtime_error("Stream write error");
    });
    QTimer::singleShot(0, failingHandler);
    Form1->show();
    QCOMPARE(app.run(), 0);
    QCOMPARE(seen.count, 1);
    // The main form's close step did not run: it was never hidden.
    QVERIFY(Form1->isVisible());

    // Nothing runs any more, so nothing more is reported.
    QTimer::singleShot(0, failingHandler);
    QTest::qWait(50);
    QCOMPARE(handlersRun, 1);
    QCOMPARE(seen.count, 1);
    // An event sent straight to an object is not delivered either, and its sender is told so.
    EventCounter counter;
    QEvent probe(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&counter, &probe));
    QCOMPARE(counter.seen, 0);
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestErrorReportCancel test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport_cancel.moc"
