// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QSpinBox>
#include <QTest>

namespace {

// Walks the accessibility interfaces of the About window and the screen size dialog and checks the
// names, roles, states and values found there. initTestCase() makes the forms once and shows these
// two; the tests share them, so a test that changes a field has to put it back. Data rows name
// their window as text, which form() turns into the global pointer: "Form2" gives Form2, any other
// text Form3. childInTree() then finds a control by its object name.
QWidget *form(const QString &name)
{
    // The cast gives both branches a common type, as pointers to two different form classes have
    // none of their own.
    return name == QLatin1String("Form2") ? static_cast<QWidget *>(Form2) : Form3;
}

// The accessible child of the window's interface that stands for the named control: what a
// screen reader finds when it walks the window's tree.
QAccessibleInterface *childInTree(QWidget *window, const QString &name)
{
    // Qt keeps the interface in its own cache, so callers must not delete it.
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(window);
    if (!tree)
        return nullptr;
    // Looks at direct children only: a control nested deeper is not found.
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface *child = tree->child(i);
        // An accessible child may have no QObject behind it, so object() is checked before its
        // name is read.
        if (child && child->object() && child->object()->objectName() == name)
            return child;
    }
    // Null also stands for a name that is not there; the callers verify the result before they use
    // it.
    return nullptr;
}

} // namespace

class TestAccessibleTree : public QObject
{
    Q_OBJECT

public:
    explicit TestAccessibleTree(TApplication &application) : app(application) {}

private slots:
    void initTestCase();
    void labelsReadTheirTexts_data();
    void labelsReadTheirTexts();
    void spinFieldsAreSpinBoxesWithTheirRange_data();
    void spinFieldsAreSpinBoxesWithTheirRange();
    void windowsCarryTheirTitles_data();
    void windowsCarryTheirTitles();

private:
    TApplication &app;
};

void TestAccessibleTree::initTestCase()
{
    app.createForm<Form1>();
    // createForm() also sets the global pointer, which form() reads later.
    app.createForm<Form2>();
    app.createForm<Form3>();
    Form2->show();
    Form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
}

void TestAccessibleTree::labelsReadTheirTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    // Left empty where the first line is not compared; it must then only be non-empty.
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("About: credits") << "Form2"
                                    << "Label1" << QString() << "Ліцензія : ";
    QTest::newRow("About: LCL") << "Form2"
                                << "Label2"
                                << "LCL"
                                << "LCL";
    QTest::newRow("About: BGRA") << "Form2"
                                 << "Label3"
                                 << "BGRA"
                                 << "BGRA";
    QTest::newRow("dialog: X") << "Form3"
                               << "Label1"
                               << "X"
                               << "X";
}

void TestAccessibleTree::labelsReadTheirTexts()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, firstLine);
    QFETCH(QString, lastLine);
    QAccessibleInterface *child = childInTree(form(window), label);
    QVERIFY(child);
    QCOMPARE(child->role(), QAccessible::StaticText);
    // A one-line name gives a list of one, so first() and last() are the same "LCL". An empty name
    // gives one empty string, which the next check catches.
    const QStringList lines = child->text(QAccessible::Name).split(QLatin1Char('\n'));
    QVERIFY(!lines.first().isEmpty());
    if (!firstLine.isEmpty())
        QCOMPARE(lines.first(), firstLine);
    // For the credits this shows that the name runs to the very end of the text, its trailing
    // space included.
    QCOMPARE(lines.last(), lastLine);
    QVERIFY(!child->state().invisible);
}

void TestAccessibleTree::spinFieldsAreSpinBoxesWithTheirRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maximum");
    // The maximum differs between the two fields, so a range given to the wrong field shows up
    // here.
    QTest::newRow("width") << "SpinEdit1" << 1920;
    QTest::newRow("height") << "SpinEdit2" << 1080;
}

void TestAccessibleTree::spinFieldsAreSpinBoxesWithTheirRange()
{
    QFETCH(QString, name);
    QFETCH(int, maximum);
    QAccessibleInterface *child = childInTree(Form3, name);
    QVERIFY(child);
    QCOMPARE(child->role(), QAccessible::SpinBox);
    QVERIFY(child->state().focusable);
    QAccessibleValueInterface *value = child->valueInterface();
    // A control without a value to set has no such interface, and the calls below would go through
    // null.
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), maximum);
    QCOMPARE(value->currentValue().toInt(), 0);
    // A screen reader that sets the value sets the field's, as typing would.
    value->setCurrentValue(1000);
    // Checked on the widget as well as through the interface. 1000 lies within both maxima, 1920
    // and 1080, so neither field limits it.
    QCOMPARE(Form3->findChild<QSpinBox *>(name)->value(), 1000);
    QCOMPARE(child->text(QAccessible::Value), QStringLiteral("1000"));
    // The dialog is shared by the whole run, and this test expects 0 at its start.
    value->setCurrentValue(0);
}

void TestAccessibleTree::windowsCarryTheirTitles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("About window") << "Form2"
                                  << "Form2";
    QTest::newRow("dialog") << "Form3"
                            << "Вкажіть ваше розрішення";
}

void TestAccessibleTree::windowsCarryTheirTitles()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(form(window));
    QVERIFY(tree);
    QCOMPARE(tree->text(QAccessible::Name), title);
}

// The application object comes first, since widgets need it and the test keeps a reference to it.
// It also deletes the forms when it goes, so the test has no clean-up of its own.
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestAccessibleTree test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibletree.moc"
