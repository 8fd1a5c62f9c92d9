// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintCount.h"
#include "TMemo.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// Drives TMemo from outside through key events, focus and painting, and checks the resulting text,
// repaints or pixels.
class TestMemo : public QObject
{
    Q_OBJECT

private slots:
    void typedKeys_data();
    void typedKeys();
    void tabMovesTheFocusOn();
    void everyChangeIsShown_data();
    void everyChangeIsShown();
    void textIsDrawnInsideAMarginOfTwoPixels();
};

void TestMemo::typedKeys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters go at the end") << "Memo1"
                                           << "ab"
                                           << "Memo1ab";
    // In the typed column "\b" and "\r" stand for the Backspace and Return keys. Other characters
    // are sent as text.
    QTest::newRow("backspace takes the last back") << "Memo1"
                                                   << "\b\b"
                                                   << "Mem";
    // Deleting from an empty text must leave it empty, without reaching before its start.
    QTest::newRow("backspace on empty") << ""
                                        << "\b"
                                        << "";
    QTest::newRow("enter starts a line") << "a"
                                         << "\rb"
                                         << "a\nb";
    QTest::newRow("non-Latin letters") << ""
                                       << "ОК"
                                       << "ОК";
    // The string holds escape (0x1b), bell (\a) and the letter b. Only the b may join the "a"
    // already there.
    QTest::newRow("control characters are not taken") << "a"
                                                      << "\x1b\ab"
                                                      << "ab";
}

void TestMemo::typedKeys()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    TMemo memo;
    memo.setPlainText(start);
    // Plain characters travel as the event's text with Key_unknown as the key, so the memo has to
    // go by the text. That also lets letters without a Qt key code through, and brings the control
    // characters to the memo as text.
    for (QChar c : typed) {
        if (c == '\b')
            QTest::keyClick(&memo, Qt::Key_Backspace);
        else if (c == '\r')
            QTest::keyClick(&memo, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString(c), {});
    }
    QCOMPARE(memo.toPlainText(), text);
}

void TestMemo::tabMovesTheFocusOn()
{
    QWidget window;
    // The layout makes both controls children of the window, so they are deleted with it even when
    // a check returns early.
    auto *layout = new QVBoxLayout(&window);
    auto *memo = new TMemo;
    auto *next = new QLineEdit;
    layout->addWidget(memo);
    layout->addWidget(next);
    window.show();
    // Qt reports a focus widget only for the active window, so without this wait the focus check
    // would fail.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    // The memo began empty, so a tab character taken as input would show here.
    QCOMPARE(memo->toPlainText(), QString());
}

void TestMemo::everyChangeIsShown_data()
{
    // The value tells the test what to do: "set" replaces the whole text, "\b" and "\r" press
    // keys, and anything else is typed as it stands.
    QTest::addColumn<QString>("change");
    QTest::newRow("text set") << "set";
    QTest::newRow("a letter typed") << "a";
    QTest::newRow("backspace") << "\b";
    QTest::newRow("enter") << "\r";
}

// Should a window ever show its text box, what it shows follows the text.
void TestMemo::everyChangeIsShown()
{
    QFETCH(QString, change);
    TMemo memo;
    memo.setPlainText(QStringLiteral("Memo1"));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    // Made after the window is exposed, to keep the first drawing out of the count.
    PaintCount counter(&memo);
    if (change == QLatin1String("set"))
        memo.setPlainText(QStringLiteral("Memo2"));
    else if (change == QLatin1String("\b"))
        QTest::keyClick(&memo, Qt::Key_Backspace);
    else if (change == QLatin1String("\r"))
        QTest::keyClick(&memo, Qt::Key_Return);
    else
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, change, {});
    // A repaint is usually queued, not done on the spot, so the check lets events run until one
    // arrives.
    QTRY_VERIFY(counter.count > 0);
}

// On its base colour, in its text colour, cut two pixels inside each edge.
void TestMemo::textIsDrawnInsideAMarginOfTwoPixels()
{
    TMemo memo;
    // Three different colours tell the parts apart: gray appears if the base is not painted, and
    // blue if the text colour is used.
    QPalette palette = memo.palette();
    palette.setColor(QPalette::Window, Qt::gray);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::blue);
    memo.setPalette(palette);
    memo.resize(60, 30);
    // Full blocks in lines longer and more than the box holds: ink up to every cut edge.
    const QString block = QString(QChar(0x2588));
    memo.setPlainText(block.repeated(12) + QLatin1Char('\n') + block + QLatin1Char('\n') + block +
                      QLatin1Char('\n') + block);
    const QImage image = memo.grab().toImage();
    // Starts as a null rectangle and grows by each pixel that is not white. It ends as the
    // smallest rectangle around everything drawn, so one stray pixel in the margin makes it too
    // large.
    QRect ink;
    bool inTextColour = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
            inTextColour |= pixel == qRgb(0, 0, 255);
        }
    QVERIFY(inTextColour);
    const QFontMetrics metrics(memo.font());
    // The first line's baseline lies an ascent below the top margin.
    const int top = 2 + metrics.ascent() + metrics.tightBoundingRect(block).top();
    // A QRect built from two points includes both. In a width of 60 the last column is 59, and the
    // margin takes 58 and 59, so the ink ends at 57, or 60 - 3. In the height it ends at 27.
    QCOMPARE(ink, QRect(QPoint(2, top), QPoint(60 - 3, 30 - 3)));
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
