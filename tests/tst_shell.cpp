// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"
#include "ErrorReportDriver.h"
#include "HandlerBoundary.h"
#include "StartUp.h"
#include "SvgImage.h"
#include "TApplication.h"
#include "TBGRAButton.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QAccessible>
#include <QTest>

#include <memory>
#include <stdexcept>

// Checks the program as a whole: creation of the forms, its run, the error report and the choice
// of platform. The test functions share one application and one set of forms, which initTestCase()
// creates, so they work on the same windows in turn.
class TestShell : public QObject
{
    Q_OBJECT

public:
    explicit TestShell(TApplication &application) : app(application) {}

private slots:
    void initTestCase();
    void formsAreCreatedOnceInOrder();
    void windowIconIsDrawnForItsSizes_data();
    void windowIconIsDrawnForItsSizes();
    void runShowsOnlyTheCalendarAndEndsWhenItCloses();
    void runReturnsTheExitCode();
    void headerButtons_data();
    void headerButtons();
    void reportText_data();
    void reportText();
    void reportShowsMarkupAsItIs();
    void okInTheReportGoesOn_data();
    void okInTheReportGoesOn();
    void eventWhoseHandlingFailedCountsAsNotDelivered();
    void platformChoiceInWaylandSessions_data();
    void platformChoiceInWaylandSessions();

private:
    // Owned by main(), where it is declared before the test object and so outlives it.
    TApplication &app;
};

// Creates the forms for all later tests; if a check here fails, QtTest runs none of them. Right
// after createForms() there is just the calendar: the other two forms and the icon must still be
// missing.
void TestShell::initTestCase()
{
    createForms(app);
    // What cannot be seen comes after the calendar's first frame.
    QVERIFY(Form1 && !Form2 && !Form3 && QApplication::windowIcon().isNull());
    Form1->show();
    // Lets the event loop run until the last form exists. Form3 comes last in the order, so Form2
    // is there by then too.
    QTRY_VERIFY(Form3);
    // Hidden again because the next test expects every form to be out of sight.
    Form1->hide();
}

// The list the application keeps must match the order of creation, with the first form as the main
// one.
void TestShell::formsAreCreatedOnceInOrder()
{
    QVERIFY(Form1 && Form2 && Form3);
    const std::vector<QWidget *> expected = {Form1, Form2, Form3};
    QVERIFY(app.forms() == expected);
    QCOMPARE(app.mainForm(), Form1);
    QCOMPARE(app.title(), QStringLiteral("Zorvane Quendra 2"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("2.0.1.4"));
    // The name the user's files are kept under, whatever the executable is called.
    QCOMPARE(QApplication::applicationName(), QStringLiteral("quendra"));
    QVERIFY(!QApplication::windowIcon().isNull());
    for (QWidget *form : expected)
        QVERIFY(form->isHidden());
}

// The four small sizes have drawings named after them; 64 pixels uses the one without a number.
void TestShell::windowIconIsDrawnForItsSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("drawing");
    for (int size : {16, 22, 24, 32})
        QTest::addRow("%d px", size) << size << QStringLiteral("quendra-%1").arg(size);
    QTest::newRow("64 px") << 64 << QStringLiteral("quendra");
}

// Menus, task bars and window frames ask for these sizes: each gets its own drawing, unscaled.
void TestShell::windowIconIsDrawnForItsSizes()
{
    QFETCH(int, size);
    QFETCH(QString, drawing);
    const QImage drawn = renderSvg(QStringLiteral(":/resources/%1.svg").arg(drawing), 1);
    // Confirms the drawing's own size first, since a picture scaled from another size could
    // otherwise go unnoticed.
    QCOMPARE(drawn.size(), QSize(size, size));
    // The icon's picture is converted to the drawing's format because image comparison takes the
    // format into account, not just the colours.
    const QImage shown = QApplication::windowIcon()
                             .pixmap(QSize(size, size))
                             .toImage()
                             .convertToFormat(drawn.format());
    QCOMPARE(shown, drawn);
}

// The steps are queued before run() is called and take place inside its event loop. What they find
// is stored in local variables and checked once run() has returned.
void TestShell::runShowsOnlyTheCalendarAndEndsWhenItCloses()
{
    QList<bool> visibleAtStart;
    bool ranAfterOtherFormsClosed = false;
    QTimer::singleShot(0, [&] {
        visibleAtStart = {Form1->isVisible(), Form2->isVisible(), Form3->isVisible()};
        // With the calendar hidden, closing the last visible other form must not end the run.
        Form1->hide();
        Form2->show();
        Form2->close();
        Form3->show();
        Form3->close();
        // Gives the loop 30 ms to end wrongly. If closing the other forms had ended the run, this
        // would not fire during it and the flag would stay false. Otherwise the calendar is shown
        // again and its exit button's handler ends the run.
        QTimer::singleShot(30, [&] {
            ranAfterOtherFormsClosed = true;
            Form1->show();
            Form1->BGRAButton1Click();
        });
    });
    app.run();
    QCOMPARE(visibleAtStart, QList<bool>({true, false, false}));
    QVERIFY(ranAfterOtherFormsClosed);
    // Closing must hide these forms, not delete them, as they are created once and used again.
    QVERIFY(Form2 && Form3);
    QVERIFY(Form2->isHidden() && Form3->isHidden());
}

// The exit is queued first, because run() does not return until something ends its loop.
void TestShell::runReturnsTheExitCode()
{
    QTimer::singleShot(0, [&] { app.exit(3); });
    QCOMPARE(app.run(), 3);
}

void TestShell::headerButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("endsTheProgram");
    QTest::newRow("exit button") << "BGRAButton1" << true;
    QTest::newRow("hide button") << "BGRAButton2" << false;
}

// The click is queued so that it arrives while run() is going on. For the exit button the run ends
// at once with code 0; for the hide button the loop goes on until the timer below ends it with
// code 1.
void TestShell::headerButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, endsTheProgram);
    bool runWentOn = false;
    QTimer::singleShot(
        0, [&] { QTest::mouseClick(Form1->findChild<TBGRAButton *>(button), Qt::LeftButton); });
    // Fires only while the event loop still runs after the click; owned here so that it cannot
    // fire in a later test's loop.
    QTimer laterInTheRun;
    laterInTheRun.setSingleShot(true);
    connect(&laterInTheRun, &QTimer::timeout, [&] {
        // Reached after 100 ms only if the click left the loop running. Code 1 sets this end apart
        // from the 0 of the exit button.
        runWentOn = true;
        app.exit(1);
    });
    laterInTheRun.start(100);
    QCOMPARE(app.run(), endsTheProgram ? 0 : 1);
    QCOMPARE(runWentOn, !endsTheProgram);
    // Both buttons take the calendar off the screen; they differ in whether the program goes on.
    QVERIFY(Form1->isHidden());
}

// A full stop is added unless the message has one or is empty; an empty message gives a text that
// starts with the two carriage returns.
void TestShell::reportText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    const QString tail = QStringLiteral(
        "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.");
    QTest::newRow("full stop added") << "Stream write error"
                                     << "Stream write error." + tail;
    QTest::newRow("full stop kept") << "Done."
                                    << "Done." + tail;
    QTest::newRow("empty message") << "" << tail;
    // Messages can contain file names, so a percent sign with a digit must come through and not be
    // taken as a place marker.
    QTest::newRow("placeholders stay text") << "%1 %2"
                                            << "%1 %2." + tail;
}

void TestShell::reportText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorReport::text(message), text);
}

void TestShell::reportShowsMarkupAsItIs()
{
    // File names may hold anything, markup too.
    const QString name = QStringLiteral("<b>x</b><br>y.dat");
    // The caller owns the box that createBox() returns.
    std::unique_ptr<QMessageBox> box(
        ErrorReport::createBox(QStringLiteral("Zorvane Quendra 2"),
                               QStringLiteral("Unable to create file \"%1\"").arg(name)));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // QMessageBox gives its text label this object name; there is no public access to the label
    // itself.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    // What is shown, as a screen reader reads it.
    const QString shown = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    // If the label took the name for rich text, the tags would vanish from what is read out and
    // the search would fail. The text found is printed in that case.
    QVERIFY2(shown.contains(name), qPrintable(shown));
}

// The rows pair two ways for an error to arrive with two kinds of error. A standard exception
// brings its own message; anything else has none to show, so the text is "Unknown error".
void TestShell::okInTheReportGoesOn_data()
{
    QTest::addColumn<bool>("inHandler");
    QTest::addColumn<bool>("standardException");
    QTest::addColumn<QString>("shownFirstLine");
    QTest::newRow("std::exception from a handler")
        << true << true << "Unable to create file \"qndsh.dat\".";
    QTest::newRow("anything else from a handler") << true << false << "Unknown error.";
    // What escapes code run straight from Qt's event delivery, not through a handler.
    QTest::newRow("std::exception from event delivery")
        << false << true << "Unable to create file \"qndsh.dat\".";
    QTest::newRow("anything else from event delivery") << false << false << "Unknown error.";
}

// One timer's code throws and the report is answered with OK. A second timer then has to run as if
// nothing had happened, and it ends the loop.
void TestShell::okInTheReportGoesOn()
{
    QFETCH(bool, inHandler);
    QFETCH(bool, standardException);
    QFETCH(QString, shownFirstLine);
    SeenReport seen;
    answerReports(seen, QMessageBox::Ok);
    bool doneBeforeError = false;
    bool laterHandlerRan = false;
    // Sets its flag before throwing, to show that work done ahead of the error took place.
    auto failing = [&] {
        doneBeforeError = true;
        if (standardException)
            throw std::runtime_error("Unable to create file \"qndsh.dat\"");
        // An int is not derived from std::exception and so has no what() to report.
        throw 42;
    };
    // Wrapped in handler(), the error is caught at the handler; unwrapped, it escapes into event
    // delivery and has to be caught there.
    if (inHandler)
        QTimer::singleShot(0, handler(failing));
    else
        QTimer::singleShot(0, failing);
    // Ends the loop through the exit button's handler. If the error had stopped the program's
    // events, this would never run.
    QTimer::singleShot(20, [&] {
        laterHandlerRan = true;
        Form1->BGRAButton1Click();
    });
    // The loop is started with exec(), so the calendar is shown by hand here, which run() does by
    // itself.
    Form1->show();
    app.exec();

    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Zorvane Quendra 2"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(seen.defaultButton, QMessageBox::Ok);
    // The two carriage returns after the message give an empty second entry, hence four parts in
    // all.
    QCOMPARE(seen.text.split('\r'),
             QStringList({shownFirstLine, QString(), "Press OK to ignore and risk data corruption.",
                          "Press Cancel to kill the program."}));
    // The carriage returns show as line breaks.
    QCOMPARE(seen.textLines, 4);
    QVERIFY(doneBeforeError);
    QVERIFY(laterHandlerRan);
}

namespace {

// An object whose event handling fails with an error that is not Qt's.
struct FailingReceiver : QObject {
    // Never returns a value, so the result sendEvent() gives must come from the code that catches
    // the error.
    bool event(QEvent *) override
    {
        throw std::runtime_error("Unable to create file \"qndsh.dat\"");
    }
};

} // namespace

// The sender of an event that failed is told it was not delivered, once the user chose to go on.
void TestShell::eventWhoseHandlingFailedCountsAsNotDelivered()
{
    SeenReport seen;
    answerReports(seen, QMessageBox::Ok);
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    // sendEvent() delivers at once, with no event loop started here; the report has been shown and
    // answered by the time it returns false.
    QVERIFY(!QCoreApplication::sendEvent(&receiver, &event));
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text.split('\r').first(), QStringLiteral("Unable to create file \"qndsh.dat\"."));
}

// An empty value stands for a variable that says nothing. The expected platform is what
// QT_QPA_PLATFORM holds afterwards: xcb when the choice falls to the program, the user's own value
// if there was one, and still empty when -platform or --platform is among the arguments.
void TestShell::platformChoiceInWaylandSessions_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platform");
    QTest::newRow("Wayland session")
        << QByteArray("wayland-0") << QByteArray() << QStringList() << QByteArray("xcb");
    QTest::newRow("X11 session") << QByteArray() << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("user chose by variable") << QByteArray("wayland-0") << QByteArray("wayland")
                                            << QStringList() << QByteArray("wayland");
    QTest::newRow("user chose by argument")
        << QByteArray("wayland-0") << QByteArray() << QStringList({"-platform", "wayland"})
        << QByteArray();
    QTest::newRow("user chose by argument with two dashes")
        << QByteArray("wayland-0") << QByteArray() << QStringList({"--platform", "wayland"})
        << QByteArray();
    QTest::newRow("other arguments") << QByteArray("wayland-0") << QByteArray()
                                     << QStringList({"--anything"}) << QByteArray("xcb");
}

// Sets up a session in the environment, calls the function and reads the result. The application
// already runs, and Qt reads QT_QPA_PLATFORM when it starts, so the changes do not move this test
// to another platform.
void TestShell::platformChoiceInWaylandSessions()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, chosen);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray savedWayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", wayland);
    // Every row gets an X display, so the rows differ only in the Wayland display, the user's
    // variable and the arguments.
    qputenv("DISPLAY", ":0");
    qputenv("QT_QPA_PLATFORM", chosen);

    // Holds the bytes that argv points into, so it must outlive argv. The first entry takes the
    // place of the program's name.
    QList<QByteArray> storage = {"quendra"};
    for (const QString &argument : arguments)
        storage << argument.toUtf8();
    std::vector<char *> argv;
    // Runs after the list is complete and by reference; a copy in the loop would leave argv
    // pointing to memory that is gone.
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    preferX11InWaylandSession(int(argv.size()), argv.data());
    const QByteArray result = qgetenv("QT_QPA_PLATFORM");

    // Restored before the comparison, because a failing QCOMPARE returns from the function and
    // would leave the row's values to the next tests.
    qputenv("QT_QPA_PLATFORM", savedPlatform);
    qputenv("WAYLAND_DISPLAY", savedWayland);
    qputenv("DISPLAY", savedDisplay);
    QCOMPARE(result, platform);
}

// The application is built first, since the forms need it, and is destroyed after the test object.
// The forms themselves wait for initTestCase().
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestShell test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
