#include "TCalendar.h"

#include <QTest>
#include <QWheelEvent>

namespace {

const TCalendar::TDisplaySettings AllSettings =
    TCalendar::dsShowHeadings | TCalendar::dsShowDayNames | TCalendar::dsNoMonthChange |
    TCalendar::dsShowWeekNumbers | TCalendar::dsStartMonday;

} // namespace

class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void grid_data();
    void grid();
    void everythingFitsAtWidgetSize_data();
    void everythingFitsAtWidgetSize();
    void longestHeadingFitsBetweenTheArrows();
    void arrowsPageMonthsAndKeepTheSelection();
    void clickOnADayOfAnotherMonthSelectsIt();
    void wheelPagesMonths();
    void keysMoveTheSelectionOnceClicked();
    void selectionShowsInThePicture();

private:
    TCalendar *calendar = nullptr;
    std::unique_ptr<TCalendar> owner;
};

void TestMonthCalendar::init()
{
    owner = std::make_unique<TCalendar>();
    calendar = owner.get();
    calendar->resize(194, 160);
    calendar->setDisplaySettings(AllSettings);
    calendar->setDateTime(QDate(2011, 1, 1));
}

void TestMonthCalendar::grid_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<bool>("monday");
    QTest::addColumn<QDate>("firstCell");
    QTest::addColumn<int>("firstWeek");
    QTest::addColumn<int>("lastWeek");
    QTest::newRow("January 2011, Monday first") << QDate(2011, 1, 1) << true << QDate(2010, 12, 27) << 52 << 5;
    QTest::newRow("January 2011, Sunday first") << QDate(2011, 1, 1) << false << QDate(2010, 12, 26) << 52 << 5;
    QTest::newRow("November 2010 starts on Monday") << QDate(2010, 11, 1) << true << QDate(2010, 11, 1) << 44 << 49;
    QTest::newRow("week 53 of 2009") << QDate(2009, 12, 1) << true << QDate(2009, 11, 30) << 49 << 1;
}

void TestMonthCalendar::grid()
{
    QFETCH(QDate, month);
    QFETCH(bool, monday);
    QFETCH(QDate, firstCell);
    QFETCH(int, firstWeek);
    QFETCH(int, lastWeek);
    calendar->setDisplaySettings(monday ? AllSettings : AllSettings & ~TCalendar::dsStartMonday);
    calendar->showMonth(month);
    QCOMPARE(calendar->dateAt(0, 0), firstCell);
    QCOMPARE(calendar->weekNumber(0), firstWeek);
    QCOMPARE(calendar->weekNumber(5), lastWeek);
    QCOMPARE(calendar->dateAt(5, 6), firstCell.addDays(41));
    QCOMPARE(calendar->dateAt(0, 0).dayOfWeek(), monday ? Qt::Monday : Qt::Sunday);
}

void TestMonthCalendar::everythingFitsAtWidgetSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("calendar window") << QSize(194, 160);
    // Too narrow for short day names at any legible size.
    QTest::newRow("narrow") << QSize(160, 150);
}

void TestMonthCalendar::everythingFitsAtWidgetSize()
{
    QFETCH(QSize, size);
    calendar->resize(size);
    const QRect area = calendar->rect();
    const QFontMetrics metrics(calendar->font());
    const QFontMetrics nameMetrics(calendar->dayNameFont());

    QVERIFY(calendar->dayNameFont().pointSizeF() >= 7);
    for (int column = 0; column < TCalendar::Columns; ++column) {
        const QRect name = calendar->dayNameRect(column);
        QVERIFY(area.contains(name));
        QVERIFY2(nameMetrics.horizontalAdvance(calendar->dayNameText(column)) <= name.width(),
                 qPrintable(calendar->dayNameText(column)));
        QVERIFY(nameMetrics.height() <= name.height());
    }
    for (int row = 0; row < TCalendar::Rows; ++row) {
        QVERIFY(area.contains(calendar->weekNumberRect(row)));
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("53")) <= calendar->weekNumberRect(row).width());
        for (int column = 0; column < TCalendar::Columns; ++column) {
            const QRect cell = calendar->cellRect(row, column);
            QVERIFY(area.contains(cell));
            QVERIFY(metrics.horizontalAdvance(QStringLiteral("28")) < cell.width());
            QVERIFY(metrics.height() <= cell.height());
        }
    }
}

void TestMonthCalendar::longestHeadingFitsBetweenTheArrows()
{
    QFont bold = calendar->font();
    bold.setBold(true);
    const int room = calendar->nextMonthRect().left() - calendar->previousMonthRect().right();
    QVERIFY(QFontMetrics(bold).horizontalAdvance(QStringLiteral("September 2011")) <= room);
}

void TestMonthCalendar::arrowsPageMonthsAndKeepTheSelection()
{
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->nextMonthRect().center());
    QCOMPARE(calendar->shownMonth(), QDate(2011, 2, 1));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->previousMonthRect().center());
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->previousMonthRect().center());
    QCOMPARE(calendar->shownMonth(), QDate(2010, 12, 1));
    QCOMPARE(calendar->dateTime(), QDate(2011, 1, 1));
    // Only the left button acts.
    QTest::mouseClick(calendar, Qt::RightButton, {}, calendar->nextMonthRect().center());
    QCOMPARE(calendar->shownMonth(), QDate(2010, 12, 1));
}

void TestMonthCalendar::clickOnADayOfAnotherMonthSelectsIt()
{
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(0, 0).center());
    QCOMPARE(calendar->dateTime(), QDate(2010, 12, 27));
    QCOMPARE(calendar->shownMonth(), QDate(2010, 12, 1));
}

void TestMonthCalendar::wheelPagesMonths()
{
    const QPointF at = calendar->cellRect(2, 2).center();
    QWheelEvent down(at, calendar->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(calendar, &down);
    QCOMPARE(calendar->shownMonth(), QDate(2011, 2, 1));
}

void TestMonthCalendar::keysMoveTheSelectionOnceClicked()
{
    QCOMPARE(calendar->focusPolicy(), Qt::ClickFocus);
    calendar->show();
    QVERIFY(QTest::qWaitForWindowActive(calendar));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(2, 2).center());
    QCOMPARE(calendar->dateTime(), QDate(2011, 1, 12));
    QTest::keyClick(calendar, Qt::Key_Right);
    QTest::keyClick(calendar, Qt::Key_Down);
    QCOMPARE(calendar->dateTime(), QDate(2011, 1, 20));
    QTest::keyClick(calendar, Qt::Key_PageDown);
    QCOMPARE(calendar->dateTime(), QDate(2011, 2, 20));
    QCOMPARE(calendar->shownMonth(), QDate(2011, 2, 1));
}

void TestMonthCalendar::selectionShowsInThePicture()
{
    const QRect selected = calendar->cellRect(0, 5);
    QCOMPARE(calendar->dateAt(0, 5), QDate(2011, 1, 1));
    const QImage image = calendar->grab().toImage();
    const QColor highlight = calendar->palette().highlight().color();
    QCOMPARE(image.pixelColor(selected.left() + 2, selected.top() + 2), highlight);
    QVERIFY(image.pixelColor(calendar->cellRect(0, 4).topLeft() + QPoint(2, 2)) != highlight);
}

QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
