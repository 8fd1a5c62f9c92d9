// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"
#include "TMemo.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Counts the close events a window receives.
class CloseCounter : public QObject
{
public:
    int closes = 0;

protected:
    // Returning false lets the event go on to the window, so counting does not change how the
    // window reacts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

// Gives null both when no popup is open and when the open popup is not a QMenu, so the tests can
// use it to check either outcome.
QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QStringList itemTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

// Compares the whole text, so a mnemonic mark or a shortcut added to an item would make it
// unfound. The result is null then, and the caller has to check it.
QAction *item(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

const QString about = QStringLiteral("Про програму");
const QString exitText = QStringLiteral("Вихід");

} // namespace

// The tests share one application and the two forms made in initTestCase. init and cleanup run
// around each test and each table row, so that a row starts with Form1 shown, Form2 hidden and no
// popup open.
class TestHeaderMenu : public QObject
{
    Q_OBJECT

public:
    // Keeps a reference, so the application must outlive the test object. It is needed for
    // creating the forms and for running the event loop in the exit test.
    explicit TestHeaderMenu(TApplication &application) : app(application) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rightClickOpensTheMenuOnTheHeaderOnly_data();
    void rightClickOpensTheMenuOnTheHeaderOnly();
    void menuKeyOpensTheMenuUnderTheHeader_data();
    void menuKeyOpensTheMenuUnderTheHeader();
    void eventIsTakenOnlyWhereTheMenuOpens_data();
    void eventIsTakenOnlyWhereTheMenuOpens();
    void keysAfterAMenuOpenedBeforeTheWindowWasActive();
    void aboutItemShowsTheAboutWindowAtItsPlace();
    void exitItemEndsTheEventLoopWithZeroWithoutClosing();

private:
    QMenu *rightClickHeader();
    void chooseItem(QMenu *menu, const QString &text);
    TApplication &app;
};

void TestHeaderMenu::initTestCase()
{
    // The tests reach the windows through the pointers Form1 and Form2, so both forms have to
    // exist before the first test runs.
    app.createForm<Form1>();
    app.createForm<Form2>();
    // Within the small offscreen screen, so that menus open where they are asked to.
    Form1->move(100, 100);
}

void TestHeaderMenu::init()
{
    Form1->show();
    // The clicks go to the window's handle, which must exist and be exposed first. A failure here
    // makes Qt Test skip the test itself.
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void TestHeaderMenu::cleanup()
{
    // This runs after a failed test too. A popup left open would take the mouse and key events
    // meant for the next test.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    Form2->hide();
}

QMenu *TestHeaderMenu::rightClickHeader()
{
    // The click goes to the QWindow, not to the widget, because Qt makes the context menu event
    // from a right click on the window's path. A click sent straight to a widget would bring no
    // such event.
    QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {}, QPoint(60, 14));
    return openMenu();
}

void TestHeaderMenu::chooseItem(QMenu *menu, const QString &text)
{
    QAction *action = item(menu, text);
    // On failure this leaves chooseItem alone: the calling test is marked as failed but goes on
    // with its next line.
    QVERIFY2(action, qPrintable(text));
    // actionGeometry is in the menu's own coordinates, as is the position mouseClick expects for a
    // widget.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

void TestHeaderMenu::rightClickOpensTheMenuOnTheHeaderOnly_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("opens");
    QTest::newRow("header strip") << QPoint(60, 14) << true;
    QTest::newRow("hide button on the strip") << QPoint(145, 12) << true;
    QTest::newRow("exit button on the strip") << QPoint(172, 12) << true;
    QTest::newRow("calendar") << QPoint(97, 120) << false;
}

void TestHeaderMenu::rightClickOpensTheMenuOnTheHeaderOnly()
{
    QFETCH(QPoint, at);
    QFETCH(bool, opens);
    QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {}, at);
    QMenu *menu = openMenu();
    // Both outcomes are checked in one line. After it, the rows that expect no menu must leave,
    // since the lines below use the pointer.
    QCOMPARE(menu != nullptr, opens);
    if (!opens)
        return;
    QCOMPARE(itemTexts(menu), QStringList({about, exitText}));
    // The menu's top left corner lies exactly at the click. This holds only while the menu fits on
    // the screen, as Qt moves a popup that would stick out.
    QCOMPARE(menu->pos(), Form1->mapToGlobal(at));
}

void TestHeaderMenu::menuKeyOpensTheMenuUnderTheHeader_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("unseen text box, as after start") << "Memo1";
    QTest::newRow("calendar, once clicked") << "Calendar1";
}

void TestHeaderMenu::menuKeyOpensTheMenuUnderTheHeader()
{
    QFETCH(QString, focus);
    auto *control = Form1->findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus();
    // What the window system sends to the focused control when the menu key is pressed.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            control->mapToGlobal(QPoint(5, 5)));
    // sendEvent returns when the event has been handled, and the menu must still be open then. A
    // handler that waited for the menu to close would block the test here.
    QApplication::sendEvent(control, &event);
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(itemTexts(menu), QStringList({about, exitText}));
    // The place is the window's left edge, 28 pixels down, whichever control has the focus. The
    // event's own point (5, 5) must have no effect on it.
    QCOMPARE(menu->pos(), Form1->mapToGlobal(QPoint(0, 28)));
}

void TestHeaderMenu::eventIsTakenOnlyWhereTheMenuOpens_data()
{
    // The control the window system hands the event to, and where in it.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QContextMenuEvent::Reason>("reason");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right click on the strip")
        << "BGRAPanel1" << QContextMenuEvent::Mouse << QPoint(60, 14) << true;
    QTest::newRow("right click on the calendar")
        << "Calendar1" << QContextMenuEvent::Mouse << QPoint(97, 90) << false;
    // Same control and same point as the row above with the opposite result: the reason alone
    // decides.
    QTest::newRow("menu key in the calendar")
        << "Calendar1" << QContextMenuEvent::Keyboard << QPoint(97, 90) << true;
}

void TestHeaderMenu::eventIsTakenOnlyWhereTheMenuOpens()
{
    QFETCH(QString, control);
    QFETCH(QContextMenuEvent::Reason, reason);
    QFETCH(QPoint, at);
    QFETCH(bool, opens);
    auto *target = Form1->findChild<QWidget *>(control);
    QVERIFY(target);
    // Where no menu opens the event goes back unaccepted: the window did not handle it, so
    // whoever sent it may.
    QContextMenuEvent event(reason, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QCOMPARE(openMenu() != nullptr, opens);
    // A new event counts as accepted, so a false value shows that it was ignored on its way from
    // the control up to the window.
    QCOMPARE(event.isAccepted(), opens);
}

void TestHeaderMenu::keysAfterAMenuOpenedBeforeTheWindowWasActive()
{
    // Right after start, a right click on the strip opens the menu at once, and the window system
    // makes the window active only while the menu is open, when the focus is not moved. The keys
    // typed once the menu is gone still land in the unseen text box.
    QWidget other;
    // Another window has to be active first, or the new one could become active before its menu
    // opens. A fresh TForm1 serves here because Form1 may already have been active in earlier
    // tests.
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    TForm1 window;
    window.move(300, 100);
    window.show();
    const QPoint onStrip(60, 14);
    QContextMenuEvent click(QContextMenuEvent::Mouse, onStrip, window.mapToGlobal(onStrip));
    QApplication::sendEvent(&window, &click);
    QVERIFY(openMenu());
    window.windowHandle()->requestActivate();
    // Activation arrives through the event loop, so the test waits for it. Sent earlier, the keys
    // would not show where the focus ends up.
    QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    QVERIFY(!openMenu());
    for (char key : {'x', 'y', 'z'})
        QTest::keyClick(window.windowHandle(), key);
    // The box starts with the text "Memo1", so the three letters must follow it in the order
    // typed.
    QCOMPARE(window.findChild<TMemo *>("Memo1")->toPlainText(), QStringLiteral("Memo1xyz"));
}

void TestHeaderMenu::aboutItemShowsTheAboutWindowAtItsPlace()
{
    // Holds because cleanup hides Form2 after each test. Without that, a window left visible would
    // make the check after the click meaningless.
    QVERIFY(Form2->isHidden());
    QMenu *menu = rightClickHeader();
    QVERIFY(menu);
    chooseItem(menu, about);
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->pos(), QPoint(1253, 793));
    QVERIFY(Form1->isVisible());
    QVERIFY(!openMenu());
}

void TestHeaderMenu::exitItemEndsTheEventLoopWithZeroWithoutClosing()
{
    CloseCounter counter;
    Form1->installEventFilter(&counter);
    // The zero timer fires once exec() is running. Choosing the item before that would be no test,
    // because an exit request has no effect until a loop has started.
    QTimer::singleShot(0, this, [this] {
        QMenu *menu = rightClickHeader();
        // If no menu opened, nothing ends the loop here. The guard then ends it with 3, and the
        // comparison with 0 fails instead of hanging.
        if (menu)
            chooseItem(menu, exitText);
    });
    // Ends a loop the item failed to end, with a code the item never gives.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(10000);
    QCOMPARE(app.exec(), 0);
    // Leaving the loop must not go through closing the window: no close event may arrive, and
    // Form1 stays visible.
    QCOMPARE(counter.closes, 0);
    QVERIFY(Form1->isVisible());
}

// Written out in place of QTEST_MAIN because the test needs a TApplication, built first and handed
// to the test object.
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestHeaderMenu test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_headermenu.moc"
