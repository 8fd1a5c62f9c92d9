// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpectedGradient.h"
#include "TBGRAButton.h"
#include "TBGRAPanel.h"
#include "TCalendar.h"
#include "TMemo.h"
#include "Unit1.h"

#include <QSystemTrayIcon>
#include <QTest>

namespace {

// Colour `over` at `alpha` laid on an opaque colour.
QRgb over(QRgb base, QRgb top, int alpha)
{
    // Adding 127 before dividing by 255 rounds to the nearest whole value rather than down. White
    // at 180 over pure red gives green (255 * 180 + 0 + 127) / 255 = 180, so the result is (255,
    // 180, 180).
    auto channel = [&](int b, int t) { return (t * alpha + b * (255 - alpha) + 127) / 255; };
    return qRgb(channel(qRed(base), qRed(top)), channel(qGreen(base), qGreen(top)),
                channel(qBlue(base), qBlue(top)));
}

// Compares red, green and blue separately and ignores alpha. A tolerance of 0 asks for equal
// channels.
bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of a
// _data() table, so no test sees a window that another has changed.
class TestCalendarWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowSettings();
    void componentPlaces_data();
    void componentPlaces();
    void headerStripColoursAndBevel_data();
    void headerStripColoursAndBevel();
    void headerButtonsCarryTheirGlyphs();
    void calendarStartsOnFirstJanuary2011();
    void typedKeysGoToTheUnseenMemo();
    void hideButtonHidesAndShowKeepsState();
    void exitButtonClosesTheWindow();
    void trayIconIsShownWithoutTipOrMenu();
    void onlyALeftClickOnTheTrayIconShowsTheWindow_data();
    void onlyALeftClickOnTheTrayIconShowsTheWindow();

private:
    // Searches the current window's whole tree by object name and type. The pointer dies with that
    // window in cleanup(), so fetch it anew in each test.
    template <class T> T *child(const char *name) { return Form1->findChild<T *>(name); }
};

void TestCalendarWindow::init()
{
    // The window is left unshown here: windowSettings() checks that construction alone keeps it
    // hidden, and tests that need it on screen call show() themselves.
    Form1 = new TForm1;
}

void TestCalendarWindow::cleanup()
{
    // Runs after a failed check too, since a failing QVERIFY or QCOMPARE only returns from the
    // test function. Deleting the form takes its child objects with it.
    delete Form1;
    Form1 = nullptr;
}

void TestCalendarWindow::windowSettings()
{
    QCOMPARE(Form1->pos(), QPoint(1486, 832));
    QCOMPARE(Form1->size(), QSize(194, 188));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(Form1->minimumSize(), QSize(194, 188));
    QCOMPARE(Form1->maximumSize(), QSize(194, 188));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Quendra | 2.0.1.4R"));
    const Qt::WindowFlags flags = Form1->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits, and Qt::SplashScreen contains all those of Qt::Tool, so the type is
    // compared whole rather than with testFlag().
    QCOMPARE(Form1->windowType(), Qt::Tool);
    QVERIFY(Form1->isHidden());
}

void TestCalendarWindow::componentPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The calendar begins where the 28-pixel strip ends and fills the rest of the window: 28 + 160
    // = 188.
    QTest::newRow("calendar") << "Calendar1" << QRect(0, 28, 194, 160);
    QTest::newRow("header strip") << "BGRAPanel1" << QRect(0, 0, 194, 28);
    QTest::newRow("hide button") << "BGRAButton2" << QRect(133, 0, 25, 25);
    QTest::newRow("exit button") << "BGRAButton1" << QRect(160, 0, 25, 25);
    // Both memos begin below the window's 188 pixels, which keeps them out of sight while they can
    // still hold the focus.
    QTest::newRow("memo 1") << "Memo1" << QRect(136, 288, 100, 40);
    QTest::newRow("memo 2") << "Memo2" << QRect(259, 286, 113, 42);
}

void TestCalendarWindow::componentPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *widget = Form1->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void TestCalendarWindow::headerStripColoursAndBevel_data()
{
    const QRgb red = 0xFFFF0000;
    const QRgb moneyGreen = 0xFFC0DCC0;
    // The strip's 28 rows are numbered 0 to 27, so dividing by 27 puts the pure end colours on the
    // first and last rows. Row 13 lies 13/27, about 0.48, of the way down.
    auto row = [&](int y) { return ExpectedGradient::mix(red, moneyGreen, y / 27.0L); };
    const QRgb white = 0xFFFFFFFF;
    const QRgb black = 0xFF000000;
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    // Blending the bevel may round either way; the gradient rows are exact.
    QTest::addColumn<int>("tolerance");
    // Light runs along the top and left, dark along the bottom and right, each edge to its end:
    // the two corners where they meet belong to the dark edge.
    QTest::newRow("top-left corner") << QPoint(0, 0) << over(red, white, 180) << 1;
    QTest::newRow("top-right corner") << QPoint(193, 0) << over(red, black, 160) << 1;
    // Black at 160 leaves 95/255 of the colour beneath: (192, 220, 192) becomes (72, 82, 72).
    QTest::newRow("bottom-left corner") << QPoint(0, 27) << over(moneyGreen, black, 160) << 1;
    QTest::newRow("bottom-right corner") << QPoint(193, 27) << over(moneyGreen, black, 160) << 1;
    QTest::newRow("top edge") << QPoint(60, 0) << over(red, white, 180) << 1;
    // The side edges cross the gradient, so the bevel is blended over the colour of that row, not
    // over an end colour.
    QTest::newRow("left edge") << QPoint(0, 13) << over(row(13), white, 180) << 1;
    QTest::newRow("bottom edge") << QPoint(60, 27) << over(moneyGreen, black, 160) << 1;
    QTest::newRow("right edge") << QPoint(193, 13) << over(row(13), black, 160) << 1;
    // Rows 1 and 26 touch the bevel, so an edge thicker than one pixel would show up here. Column
    // 60 stays clear of the buttons, which start at 133.
    QTest::newRow("first inner row") << QPoint(60, 1) << row(1) << 0;
    QTest::newRow("middle row") << QPoint(60, 13) << row(13) << 0;
    QTest::newRow("last inner row") << QPoint(60, 26) << row(26) << 0;
}

void TestCalendarWindow::headerStripColoursAndBevel()
{
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    QFETCH(int, tolerance);
    // grab() paints the panel without the window being shown. The points are looked up as image
    // pixels, so they match only at a device pixel ratio of 1.
    const QImage image = child<TBGRAPanel>("BGRAPanel1")->grab().toImage();
    QVERIFY2(
        near(image.pixel(at), colour, tolerance),
        qPrintable(
            QStringLiteral("%1 instead of %2").arg(image.pixel(at), 8, 16).arg(colour, 8, 16)));
}

void TestCalendarWindow::headerButtonsCarryTheirGlyphs()
{
    for (const char *name : {"BGRAButton1", "BGRAButton2"}) {
        auto *button = child<TBGRAButton>(name);
        QCOMPARE(button->glyphMargin(), 0);
        QVERIFY(button->caption().isEmpty());
        // With the strip as parent, the button positions in componentPlaces_data() are relative to
        // the strip.
        QCOMPARE(button->parentWidget(), child<QWidget>("BGRAPanel1"));
    }
    QCOMPARE(child<TBGRAButton>("BGRAButton1")->glyph(), QStringLiteral(":/resources/exit.svg"));
    QCOMPARE(child<TBGRAButton>("BGRAButton2")->glyph(), QStringLiteral(":/resources/hide.svg"));
}

void TestCalendarWindow::calendarStartsOnFirstJanuary2011()
{
    auto *calendar = child<TCalendar>("Calendar1");
    QCOMPARE(calendar->dateTime(), QDate(2011, 1, 1));
    QCOMPARE(calendar->shownMonth(), QDate(2011, 1, 1));
    // The whole set is compared, so an extra option fails as surely as a missing one.
    QCOMPARE(calendar->displaySettings(),
             TCalendar::dsShowHeadings | TCalendar::dsShowDayNames | TCalendar::dsNoMonthChange |
                 TCalendar::dsShowWeekNumbers | TCalendar::dsStartMonday);
    QCOMPARE(calendar->cursor().shape(), Qt::PointingHandCursor);
    // Click focus keeps the calendar out of the Tab order, which typedKeysGoToTheUnseenMemo()
    // relies on.
    QCOMPARE(calendar->focusPolicy(), Qt::ClickFocus);
}

void TestCalendarWindow::typedKeysGoToTheUnseenMemo()
{
    Form1->show();
    // Keyboard focus exists only in an active window, so being exposed is not enough here, unlike
    // in the mouse tests.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    auto *memo1 = child<TMemo>("Memo1");
    auto *memo2 = child<TMemo>("Memo2");
    QCOMPARE(QApplication::focusWidget(), memo1);
    QCOMPARE(memo1->toPlainText(), QStringLiteral("Memo1"));
    QCOMPARE(memo2->toPlainText(), QStringLiteral("Memo2"));

    const QImage before = Form1->grab().toImage();
    // Keys are sent to whichever widget has the focus, not to memo1 by name, so the test covers
    // where typing really lands. The text "Memo1xyz" also shows that the cursor starts at the end.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(memo1->toPlainText(), QStringLiteral("Memo1xyz"));
    QCOMPARE(memo2->toPlainText(), QStringLiteral("Memo2"));
    QCOMPARE(child<TCalendar>("Calendar1")->dateTime(), QDate(2011, 1, 1));
    // Typing must leave no visible trace anywhere in the window.
    QCOMPARE(Form1->grab().toImage(), before);

    // Tab goes between the two text boxes only.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo1);
}

void TestCalendarWindow::hideButtonHidesAndShowKeepsState()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    auto *calendar = child<TCalendar>("Calendar1");
    // Cells count from zero as row, then column, without the headings. 1 January 2011 is a
    // Saturday and weeks start on Monday, so row 2 runs from the 10th to the 16th and column 3 is
    // Thursday the 13th.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(2, 3).center());
    const QDate picked = calendar->dateTime();
    QCOMPARE(picked, QDate(2011, 1, 13));

    // The point is local to the button, the middle of its 25 by 25 pixels.
    QTest::mouseClick(child<QWidget>("BGRAButton2"), Qt::LeftButton, {}, QPoint(12, 12));
    QVERIFY(Form1->isHidden());
    Form1->show();
    QCOMPARE(Form1->pos(), QPoint(1486, 832));
    QCOMPARE(calendar->dateTime(), picked);
}

void TestCalendarWindow::exitButtonClosesTheWindow()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTest::mouseClick(child<QWidget>("BGRAButton1"), Qt::LeftButton, {}, QPoint(12, 12));
    // The form is still read here and deleted in cleanup(), so closing it must not destroy it.
    QVERIFY(Form1->isHidden());
}

void TestCalendarWindow::trayIconIsShownWithoutTipOrMenu()
{
    // The icon waits for the window's first frame, then stays.
    QVERIFY(!Form1->TrayIcon1);
    Form1->show();
    // Keeps the event loop turning until the pointer is set, as the icon does not exist yet when
    // show() returns.
    QTRY_VERIFY(Form1->TrayIcon1);
    QSystemTrayIcon *tray = Form1->TrayIcon1;
    QCOMPARE(tray->parent(), Form1);
    // Found by its name, as the window's other components are.
    QCOMPARE(Form1->findChild<QSystemTrayIcon *>(QStringLiteral("TrayIcon1")), tray);
    QVERIFY(tray->isVisible());
    QVERIFY(tray->toolTip().isEmpty());
    QVERIFY(!tray->contextMenu());
    QVERIFY(!tray->icon().isNull());
}

void TestCalendarWindow::onlyALeftClickOnTheTrayIconShowsTheWindow_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("shows");
    QTest::newRow("left click") << QSystemTrayIcon::Trigger << true;
    QTest::newRow("right click") << QSystemTrayIcon::Context << false;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << false;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << false;
}

void TestCalendarWindow::onlyALeftClickOnTheTrayIconShowsTheWindow()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, shows);
    Form1->show();
    QTRY_VERIFY(Form1->TrayIcon1);
    // Minimizing before hiding leaves a window that is both hidden and minimized, so a left click
    // has to undo both states.
    Form1->showMinimized();
    Form1->hide();
    // Emitting the signal stands in for a real click on the tray. The checks follow without
    // waiting, so the window must have reacted by the time emit returns.
    emit Form1->TrayIcon1->activated(reason);
    QCOMPARE(Form1->isVisible(), shows);
    // A reason that does not show the window must also leave it minimized.
    QCOMPARE(Form1->isMinimized(), !shows);
    QCOMPARE(Form1->pos(), QPoint(1486, 832));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCalendarWindow)
#include "tst_calendarwindow.moc"
