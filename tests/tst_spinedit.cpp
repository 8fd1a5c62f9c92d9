// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSpinEdit.h"

#include <QClipboard>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Drives a spin field with a range of 0 to 1920 through simulated key presses, clipboard pastes
// and mouse clicks, then checks what it shows and what value it reports. Qt Test calls init() and
// cleanup() around each data row, so a row starts on a new window and inherits no text, selection
// or focus. The typing rows compare text and value separately, because the field may show text
// outside the range while its value is already clamped.
class TestSpinEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typing_data();
    void typing();
    void arrowButtonsStepAndStopAtTheEnds_data();
    void arrowButtonsStepAndStopAtTheEnds();

private:
    std::unique_ptr<QWidget> window;
    // Owned by `window` as its child, so it is valid only from init() until cleanup() resets the
    // window.
    TSpinEdit *spin = nullptr;
};

void TestSpinEdit::init()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    spin = new TSpinEdit(window.get());
    spin->setRange(0, 1920);
    layout->addWidget(spin);
    // Gives Tab another widget to move to; the rows that leave the field depend on it.
    layout->addWidget(new QLineEdit(window.get()));
    window->show();
    // Focus takes effect only in an active window, so the wait has to come before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    spin->setFocus();
}

void TestSpinEdit::cleanup()
{
    window.reset();
}

// `start` is set and selected before the row's input, so the first paste or typed character
// replaces it. A null `pasted` means that nothing is pasted.
void TestSpinEdit::typing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    using Keys = QList<Qt::Key>;
    // Over the selected text: pasted text, if any, then keys pressed, text typed, more keys
    // pressed.
    auto keys = [](const Keys &before, const QString &typed = {}, const Keys &after = {}) {
        QTestEventList events;
        for (Qt::Key key : before)
            events.addKeyClick(key);
        events.addKeyClicks(typed);
        for (Qt::Key key : after)
            events.addKeyClick(key);
        return events;
    };
    QTest::newRow("5000 reads as the maximum")
        << 0 << QString() << keys({}, "5000") << "5000" << 1920;
    // Starting from 300 shows the change: "-" alone leaves 300, then "-5" falls below the range
    // and gives 0.
    QTest::newRow("-5 reads as 0") << 300 << QString() << keys({}, "-5") << "-5" << 0;
    QTest::newRow("+7 reads as 7") << 0 << QString() << keys({}, "+7") << "+7" << 7;
    QTest::newRow("letters, blanks and points are not taken")
        << 0 << QString() << keys({}, "1a 2.,b3") << "123" << 123;
    QTest::newRow("a sign alone leaves the value")
        << 300 << QString() << keys({}, "-") << "-" << 300;
    // "1" sets the value to 1; "1-" and "1-2" are not numbers, so 1 stays, not the initial 300.
    QTest::newRow("text no longer a number keeps the last value")
        << 300 << QString() << keys({}, "1-2") << "1-2" << 1;
    QTest::newRow("emptied field leaves the value")
        << 300 << QString() << keys({Qt::Key_Backspace}) << "" << 300;
    QTest::newRow("backspace") << 123 << QString() << keys({Qt::Key_End, Qt::Key_Backspace}) << "12"
                               << 12;
    QTest::newRow("Home and Delete")
        << 123 << QString() << keys({Qt::Key_Home, Qt::Key_Delete}) << "23" << 23;
    // End drops the selection and Left puts the cursor between 1 and 3, so the typed 2 makes 123.
    QTest::newRow("Left, then a digit in the middle")
        << 13 << QString() << keys({Qt::Key_End, Qt::Key_Left}, "2") << "123" << 123;
    QTest::newRow("Up steps by one") << 5 << QString() << keys({Qt::Key_Up}) << "6" << 6;
    QTest::newRow("Down steps by one") << 5 << QString() << keys({Qt::Key_Down}) << "4" << 4;
    QTest::newRow("Up stops at the maximum")
        << 1920 << QString() << keys({Qt::Key_Up}) << "1920" << 1920;
    QTest::newRow("Down stops at 0") << 0 << QString() << keys({Qt::Key_Down}) << "0" << 0;
    // The step starts from the clamped value 1920, not from the 5000 shown.
    QTest::newRow("Down after 5000 steps from the maximum")
        << 0 << QString() << keys({}, "5000", {Qt::Key_Down}) << "1919" << 1919;
    QTest::newRow("leaving the field shows the value read")
        << 0 << QString() << keys({}, "5000", {Qt::Key_Tab}) << "1920" << 1920;
    QTest::newRow("leaving a sign alone shows the value")
        << 300 << QString() << keys({}, "-", {Qt::Key_Tab}) << "300" << 300;
    // Wrapped into a signed 32-bit integer this would be -1, and clamping that would give 0
    // instead of 1920.
    QTest::newRow("4294967295 reads as the maximum")
        << 0 << QString() << keys({}, "4294967295") << "4294967295" << 1920;
    // The whole paste is refused: the selected 300 stays, and 1234 is not taken without its line
    // feed.
    QTest::newRow("a pasted line feed is not taken") << 300 << "1234\n" << keys({}) << "300" << 300;
    // Around the widest number a 64-bit integer holds (19 digits, up to 9223372036854775807).
    QTest::newRow("18 pasted nines read as the maximum")
        << 300 << QString(18, '9') << keys({}) << QString(18, '9') << 1920;
    QTest::newRow("19 pasted nines read as the maximum")
        << 300 << QString(19, '9') << keys({}) << QString(19, '9') << 1920;
    // 310 nines exceed even the range of a double, so the clamping must also hold where such a
    // conversion overflows.
    QTest::newRow("310 pasted digits read as the maximum")
        << 300 << QString(310, '9') << keys({}) << QString(310, '9') << 1920;
    QTest::newRow("- and 400 pasted nines read as 0")
        << 300 << "-" + QString(400, '9') << keys({}) << "-" + QString(400, '9') << 0;
    // 402 characters with the value 12: length alone must not make a number count as too large.
    QTest::newRow("leading zeros pasted")
        << 300 << QString(400, '0') + "12" << keys({}) << QString(400, '0') + "12" << 12;
}

void TestSpinEdit::typing()
{
    QFETCH(int, start);
    QFETCH(QString, pasted);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, value);
    spin->setValue(start);
    spin->selectAll();
    // Tests for null, not empty, since QString() marks the rows without a paste.
    if (!pasted.isNull()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    }
    keys.simulate(spin);
    QCOMPARE(spin->text(), text);
    QCOMPARE(spin->value(), value);
}

void TestSpinEdit::arrowButtonsStepAndStopAtTheEnds_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStyle::SubControl>("arrow");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("up to the maximum")
        << 1918 << QStyle::SC_SpinBoxUp << QList<int>({1919, 1920, 1920});
    QTest::newRow("down to 0") << 2 << QStyle::SC_SpinBoxDown << QList<int>({1, 0, 0});
}

// Asks the style where the arrow lies and clicks its centre once for each expected value. The last
// click comes when the end is already reached: from 1918 the values are 1919, 1920 and again 1920.
void TestSpinEdit::arrowButtonsStepAndStopAtTheEnds()
{
    QFETCH(int, start);
    QFETCH(QStyle::SubControl, arrow);
    QFETCH(QList<int>, values);
    spin->setValue(start);
    QStyleOptionSpinBox option;
    // Copies the shown widget's rectangle and state, from which the style works out the arrow's
    // place.
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    const QPoint at =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin).center();
    QList<int> seen;
    for (int i = 0; i < values.size(); ++i) {
        QTest::mouseClick(spin, Qt::LeftButton, {}, at);
        seen << spin->value();
    }
    QCOMPARE(seen, values);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
