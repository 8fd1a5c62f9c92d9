// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBGRAButton.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the close events that reach a window: the main window's close step, which ends the
// program.
class CloseCounter : public QObject
{
public:
    int count = 0;

protected:
    // Sees each event before the window does. Returning false passes it on, so the window still
    // closes as it would without the counter.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return false;
    }
};

} // namespace

// Finds the buttons as a screen reader would and works them through their action interface, with
// no mouse event sent. Each test and each data row gets new windows, so a window hidden by one row
// does not affect the next.
class TestButtonAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttonsArePushButtons_data();
    void buttonsArePushButtons();
    void pressActionIsAClick_data();
    void pressActionIsAClick();

private:
    QAccessibleInterface *button(const QString &window, const QString &name) const;
};

void TestButtonAccessibility::init()
{
    // Made directly and put into the globals, since QTEST_MAIN supplies a plain QApplication,
    // without createForm().
    Form1 = new TForm1;
    Form3 = new TForm3;
}

void TestButtonAccessibility::cleanup()
{
    delete Form3;
    // Cleared so that neither global points at a deleted window between tests.
    Form3 = nullptr;
    delete Form1;
    Form1 = nullptr;
}

QAccessibleInterface *TestButtonAccessibility::button(const QString &window,
                                                      const QString &name) const
{
    // Both windows have a button named BGRAButton1, so the object name alone would not do. Any
    // window name but "Form1" means Form3.
    QWidget *form = window == QLatin1String("Form1") ? static_cast<QWidget *>(Form1) : Form3;
    auto *widget = form->findChild<TBGRAButton *>(name);
    // Null when no button has that name; callers verify the result before using it.
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

void TestButtonAccessibility::buttonsArePushButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::newRow("hide button") << "Form1"
                                 << "BGRAButton2" << QStringLiteral("Сховати");
    QTest::newRow("exit button") << "Form1"
                                 << "BGRAButton1" << QStringLiteral("Вийти");
    QTest::newRow("OK button, named by its caption") << "Form3"
                                                     << "BGRAButton1" << QStringLiteral("ОК");
}

void TestButtonAccessibility::buttonsArePushButtons()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, name);
    QAccessibleInterface *accessible = button(window, object);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::PushButton);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    // The whole list is compared, so an additional action would fail as well as a missing one.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // Worked with the mouse only, as a windowless control: never a focus stop.
    QVERIFY(!accessible->state().focusable);
}

void TestButtonAccessibility::pressActionIsAClick_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("closes");
    QTest::newRow("hide button hides the window") << "BGRAButton2" << false;
    QTest::newRow("exit button closes the main window") << "BGRAButton1" << true;
}

void TestButtonAccessibility::pressActionIsAClick()
{
    QFETCH(QString, object);
    QFETCH(bool, closes);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    CloseCounter closeSteps;
    // Installed after the window is shown and just before the press, so the count covers the press
    // alone. The counter goes before Form1 does, and Qt drops a destroyed filter by itself.
    Form1->installEventFilter(&closeSteps);
    QSignalSpy clicks(Form1->findChild<TBGRAButton *>(object), &TBGRAButton::clicked);

    QAccessibleInterface *accessible = button(QStringLiteral("Form1"), object);
    QVERIFY(accessible);
    // The checks follow without any wait, so the click must be fully handled before doAction()
    // returns.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // Exactly one: a press that sent the click twice would fail here.
    QCOMPARE(clicks.count(), 1);
    // Both buttons leave the window hidden, so only the close event tells them apart: one for the
    // exit button, none for the hide button.
    QVERIFY(Form1->isHidden());
    QCOMPARE(closeSteps.count, closes ? 1 : 0);
}

QTEST_MAIN(TestButtonAccessibility)
#include "tst_buttonaccessibility.moc"
