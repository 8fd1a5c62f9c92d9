// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayClock.h"
#include "TCalendar.h"
#include "WallClockWatcher.h"

#include <QAccessible>
#include <QFontInfo>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

// Drives a TCalendar from outside: the tests send it mouse, key and wheel events or ask it for
// rectangles, texts and fonts, then compare its answers, or the pixels of a grab(), with expected
// values. init() runs before each test and each data row and gives it a new calendar that shows
// January 2011. "Today" comes from a clock that the test sets by hand, so its time has to be set
// before a DayClock is made from it. The helpers at the top measure ink, colours and contrast in
// grabbed pictures; many picture tests use a black-on-white palette so that each pixel that is not
// white counts as drawn.
const TCalendar::TDisplaySettings AllSettings =
    TCalendar::dsShowHeadings | TCalendar::dsShowDayNames | TCalendar::dsNoMonthChange |
    TCalendar::dsShowWeekNumbers | TCalendar::dsStartMonday;

// A clock the test sets by hand.
struct FakeNow {
    // Read again on each call of the function below, so a test can move the time under a DayClock
    // that already exists.
    QDateTime now;
    DayClock::Now function()
    {
        // Captures the address of this object, not the time. The FakeNow must therefore stay where
        // it is for as long as the returned function may be called.
        return [this] { return now; };
    }
};

// Turns the wheel over the calendar by `angle`, in Qt's eighths of a degree: 120 is one notch of a
// common mouse wheel, positive is up and negative is down.
void sendWheel(TCalendar *calendar, int angle)
{
    // The middle of a day cell, so the event's position lies on the calendar whatever its size or
    // direction.
    const QPointF at = calendar->cellRect(2, 2).center();
    // The pixel delta is left empty and the sideways angle is 0, so the vertical angle is all that
    // the calendar has to go by.
    QWheelEvent event(at, calendar->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // sendEvent() delivers before it returns, so the caller can check the shown month on its next
    // line. The event may live on the stack for the same reason.
    QCoreApplication::sendEvent(calendar, &event);
}

// The first of the faces that fontconfig would stand another in for. A row in such a face would
// measure the stand-in, so it is skipped instead.
QString missingFace(const QStringList &families)
{
    // QFontInfo names the font that is really used. If that is not the family asked for, another
    // one has been substituted.
    for (const QString &family : families)
        if (QFontInfo(QFont(family)).family() != family)
            return family;
    // The null string means that nothing is missing, which is also the answer for an empty list;
    // callers test it with isEmpty().
    return {};
}

// Relative luminance and contrast ratio as WCAG 2 defines them.
qreal luminance(QColor c)
{
    // Undoes the sRGB curve for one channel from 0 to 1. Dark values take the straight part, the
    // others the power: 0x80 is 0.502 and becomes about 0.216.
    auto channel = [](qreal v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1. Green counts most, as it does
    // for the eye.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Counts the paint events that reach a widget.
struct PaintCounter : QObject {
    // Starts at 0 with each counter, so a test counts from the moment it installs the filter.
    int paints = 0;
    // Sees the events of each object it is installed on before that object does. Returning false
    // lets them through, so the calendar still paints as usual while it is watched.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint event and 0 for another.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The order of the two colours does not matter, because the lighter one always goes on top. The
// ratio runs from 1 for equal luminance to 1.05 / 0.05 = 21 for black on white, which is why the
// searches for the strongest ink start at 1.
qreal contrast(QColor a, QColor b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Gives the background colour of a cell, as long as its text covers fewer pixels than the
// background does. The area must lie inside the image and must not be empty, or there is no entry
// to return.
QRgb mostCommon(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // Dereferencing a QHash iterator gives the value, so max_element() compares the counts, and
    // key() then gives the colour. Between equal counts the hash order decides.
    return std::max_element(counts.cbegin(), counts.cend()).key();
}

// The outermost pixels of a rectangle.
QList<QPoint> ring(const QRect &r)
{
    // The corners come up twice, once with the rows and once with the columns. That does no harm
    // to callers, which ask the same of each point.
    QList<QPoint> points;
    for (int x = r.left(); x <= r.right(); ++x)
        points << QPoint(x, r.top()) << QPoint(x, r.bottom());
    for (int y = r.top(); y <= r.bottom(); ++y)
        points << QPoint(r.left(), y) << QPoint(r.right(), y);
    return points;
}

// The colour of a ring painted in one colour; an invalid colour where it has more than one.
QColor ringColour(const QImage &image, const QRect &r)
{
    // Each pixel of the ring is held against the top left one, so a single differing pixel is
    // enough for the invalid colour.
    const QRgb first = image.pixel(r.topLeft());
    for (const QPoint &at : ring(r))
        if (image.pixel(at) != first)
            return {};
    // QColor made from a QRgb is opaque and valid, so isValid() tells a ring of one colour from a
    // mixed one, even where that colour is black.
    return QColor(first);
}

// Pixels that are not the white background of the test's palette.
bool isInk(const QImage &image, int x, int y)
{
    // Compares with pure white, so the palest antialiased pixel at the rim of a letter counts as
    // much as a black one.
    return image.pixel(x, y) != qRgb(255, 255, 255);
}

// Counts the drawn pixels of an area. An empty rectangle gives 0, since its bottom lies above its
// top. The area must lie inside the image: QImage::pixel() warns about a point outside, and init()
// turns warnings into failures.
int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += isInk(image, x, y);
    return ink;
}

// Ink in the outermost `margin` pixels of the area: text that touches or crosses its edge.
int inkOnTheEdge(const QImage &image, const QRect &area, int margin)
{
    // The ink of the whole less the ink of the middle leaves that of the border. For a cell of 10
    // by 10 and a margin of 1 that is 100 pixels less the inner 64, so 36 are looked at.
    return inkIn(image, area) - inkIn(image, area.adjusted(margin, margin, -margin, -margin));
}

// Black ink on white, so that every painted pixel counts; lines between the parts are white.
QPalette inkOnPaper()
{
    QPalette palette;
    // Mid is the colour of the lines between the parts and AlternateBase that of the heading band.
    // Left in another colour, either would count as ink in the rectangles that are measured.
    for (auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Mid})
        palette.setColor(role, Qt::white);
    // Highlight is black as well, because the day names may be drawn in it. The price is that a
    // selected day becomes black on black, so tests that look at its text or ink with this palette
    // must keep the selection away or leave that cell out.
    for (auto role : {QPalette::Text, QPalette::PlaceholderText, QPalette::Highlight,
                      QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(role, Qt::black);
    return palette;
}

// Whether every name, drawn centred by its advance in a box `room` pixels wide as the calendar
// draws it, keeps its advance and every pixel of its ink inside that box.
bool fitsCentred(const QFont &font, const QStringList &names, int room)
{
    // White space around the box, so that ink which leaves the box still lands in the image and
    // can be counted.
    constexpr int Pad = 16;
    const QFontMetricsF metrics(font);
    for (const QString &name : names) {
        // A fractional width, so the name starts at the same fraction of a pixel as it would when
        // centred by its exact advance.
        const qreal advance = metrics.horizontalAdvance(name);
        // Also keeps (room - advance) / 2 below from going negative, so the text starts no further
        // left than the box.
        if (advance > room)
            return false;
        QImage image(room + 2 * Pad, int(metrics.height()) + 2 * Pad, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // With a QPointF the text is placed by its baseline, hence the ascent. For a room of 24
        // and an advance of 20 it starts at x = 16 + 2 = 18.
        painter.drawText(QPointF(Pad + (room - advance) / 2, Pad + metrics.ascent()), name);
        painter.end();
        // As high as the image, so only ink that leaves at the left or right counts against the
        // name. For a room of 24 the box covers x from 16 to 39.
        const QRect box(Pad, 0, room, image.height());
        // The box is a part of the image, so equal counts mean that no ink lies outside it.
        if (inkIn(image, image.rect()) != inkIn(image, box))
            return false;
    }
    return true;
}

// The day-name size found the slow way: from the font's size down in half points, the first at
// which every name fits, but not under 7 points.
QFont stepSearchedNamesFont(const QFont &font, const QStringList &names, int room)
{
    // Works on a copy that keeps the family and the style, so only the size differs from the font
    // passed in.
    QFont sized = font;
    // Tries the present size first, and steps down only if the next size is still 7 or more: from
    // 9 points it goes 8.5, 8, 7.5 and 7, then stops. The result at 7 may thus still not fit. A
    // font sized in pixels reports -1 points and comes back unchanged.
    while (!fitsCentred(sized, names, room) && sized.pointSizeF() - 0.5 >= 7)
        sized.setPointSizeF(sized.pointSizeF() - 0.5);
    return sized;
}

// The names from Monday to Sunday, whatever day the locale's own week starts on. They can be
// compared with the calendar's columns 0 to 6 only while dsStartMonday is set, as it is in
// AllSettings.
QStringList namesOfTheWeek(const QLocale &locale, QLocale::FormatType format)
{
    QStringList names;
    // Qt numbers the days from 1 for Monday to 7 for Sunday, the numbers that standaloneDayName()
    // takes.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        names << locale.standaloneDayName(day, format);
    return names;
}

} // namespace

// Qt Test finds the tests by reflection: each private slot is one, apart from init() and the slots
// ending in _data. A new test has to be declared among the private slots to be run at all.
class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name
    // once for each row. QFETCH there must use the column names and types given here.
    void grid_data();
    void grid();
    void everythingFitsAtWidgetSize_data();
    void everythingFitsAtWidgetSize();
    void withoutWeekNumbersTheDaysTakeTheWidth_data();
    void withoutWeekNumbersTheDaysTakeTheWidth();
    void longestHeadingFitsBetweenTheArrows();
    void arrowsPageMonthsAndKeepTheSelection();
    void clickOnADayOfAnotherMonthSelectsIt();
    void navigation_data();
    void navigation();
    void wheelPagesOncePerWholeStep_data();
    void wheelPagesOncePerWholeStep();
    void onlyAnUpOrDownWheelIsTaken_data();
    void onlyAnUpOrDownWheelIsTaken();
    void aNewCalendarSelectsToday();
    void keysMoveTheSelectionOnceClicked();
    void selectionShowsInThePicture();
    void linesInTheMidColourSetThePartsApart_data();
    void linesInTheMidColourSetThePartsApart();
    void headingBandSpansTheWidth();
    void weekNumbersAreInThePlaceholderColour();
    void headingIsTheMonthInBold();
    void arrowsAreSmoothAndCentredInTheirSquares_data();
    void arrowsAreSmoothAndCentredInTheirSquares();
    void aNewSelectionInTheSameMonthIsRepainted();
    void aNewFontOrLocaleIsLaidOutAfresh_data();
    void aNewFontOrLocaleIsLaidOutAfresh();
    void aChangeOnTheScreenIsRepainted_data();
    void aChangeOnTheScreenIsRepainted();
    void todayIsMarkedAndReadable_data();
    void todayIsMarkedAndReadable();
    void namesAndTodaysFrameReadInEveryPalette_data();
    void namesAndTodaysFrameReadInEveryPalette();
    void selectedDayReadsInEveryPalette_data();
    void selectedDayReadsInEveryPalette();
    void midnightTimerIsSingleShotUntilMidnight_data();
    void midnightTimerIsSingleShotUntilMidnight();
    void todayMovesAtMidnight();
    void todayMovesWhenTheClockIsSet();
    void noTextTouchesItsCellsEdge_data();
    void noTextTouchesItsCellsEdge();
    void rightToLeftMirrorsColumnsAndArrows();
    void everyScriptInItsDirectionDigitsAndOrder_data();
    void everyScriptInItsDirectionDigitsAndOrder();
    void dayNamesFitTheirColumnsNearlyAsLargeAsTheyCan_data();
    void dayNamesFitTheirColumnsNearlyAsLargeAsTheyCan();
    void shortNamesAreKeptDownToSevenPoints_data();
    void shortNamesAreKeptDownToSevenPoints();
    void weekNumbersAreSmallerWhateverTheFontIsSizedIn_data();
    void weekNumbersAreSmallerWhateverTheFontIsSizedIn();
    void weekNumbersAndDayNamesLookAsInTheirFonts_data();
    void weekNumbersAndDayNamesLookAsInTheirFonts();
    void accessibleTree_data();
    void accessibleTree();
    void accessibleDescriptionNamesSelectionAndToday();

private:
    // The same object that `owner` holds, kept as a plain pointer for short use in the tests.
    // init() sets the two together, so neither should be changed alone.
    TCalendar *calendar = nullptr;
    // Deletes the calendar of the test before when init() assigns a new one.
    std::unique_ptr<TCalendar> owner;
    // Shared by the DayClocks made from it during a test: changing clock.now changes what each of
    // them reads next.
    FakeNow clock;
};

// Brings each test and each data row to the same starting point. The expected dates, cells and
// sizes below depend on the values set here, so a change to one of them reaches many tests.
void TestMonthCalendar::init()
{
    // Matches any text, so a warning from Qt during a test, such as one for a pixel read outside
    // an image, makes that test fail.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // A new calendar for each row, so that no selection, palette or half-turned wheel is carried
    // over from the row before.
    owner = std::make_unique<TCalendar>();
    calendar = owner.get();
    calendar->resize(194, 160);
    calendar->setDisplaySettings(AllSettings);
    // Far from the months that the tests show, so no cell is framed as today unless a test moves
    // the clock.
    clock.now = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
    // The clock is made without a parent and handed to the calendar. Tests later find its timer
    // and its watcher among the calendar's descendants.
    calendar->setDayClock(new DayClock(nullptr, clock.function()));
    // Puts January 2011 on show and selects its first day, a Saturday. With Monday first the grid
    // starts on 27 December 2010, so a cell's date is that day plus 7 * row + column.
    calendar->setDateTime(QDate(2011, 1, 1));
}
void TestMonthCalendar::grid_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<bool>("monday");
    QTest::addColumn<QDate>("firstCell");
    QTest::addColumn<int>("firstWeek");
    QTest::addColumn<int>("lastWeek");
    // The first of the month is a Saturday, so the grid goes back five days, to a Monday in week
    // 52. The sixth row starts 35 days later, on 31 January, in week 5.
    QTest::newRow("January 2011, Monday first")
        << QDate(2011, 1, 1) << true << QDate(2010, 12, 27) << 52 << 5;
    // 26 December is itself the last day of ISO week 51. The row still has to say 52, the week of
    // the six days after that Sunday, and the last row 5 although it starts on the Sunday of week
    // 4.
    QTest::newRow("January 2011, Sunday first")
        << QDate(2011, 1, 1) << false << QDate(2010, 12, 26) << 52 << 5;
    // No days of October lead in: the first cell is the first of the month. The sixth row starts
    // on 6 December, in week 49.
    QTest::newRow("November 2010 starts on Monday")
        << QDate(2010, 11, 1) << true << QDate(2010, 11, 1) << 44 << 49;
    // The fifth row, from 28 December, is week 53, and the sixth, from 4 January 2010, is week 1.
    // Counting up from the first row would give 54 there.
    QTest::newRow("week 53 of 2009")
        << QDate(2009, 12, 1) << true << QDate(2009, 11, 30) << 49 << 1;
}

void TestMonthCalendar::grid()
{
    QFETCH(QDate, month);
    QFETCH(bool, monday);
    QFETCH(QDate, firstCell);
    QFETCH(int, firstWeek);
    QFETCH(int, lastWeek);
    // Clears the one flag and keeps the rest, so the two kinds of row differ in nothing but the
    // first day of the week.
    calendar->setDisplaySettings(monday ? AllSettings : AllSettings & ~TCalendar::dsStartMonday);
    calendar->showMonth(month);
    QCOMPARE(calendar->dateAt(0, 0), firstCell);
    QCOMPARE(calendar->weekNumber(0), firstWeek);
    QCOMPARE(calendar->weekNumber(5), lastWeek);
    // Six rows of seven are 42 cells without a gap or a repeat, so the last one is 41 days after
    // the first.
    QCOMPARE(calendar->dateAt(5, 6), firstCell.addDays(41));
    QCOMPARE(calendar->dateAt(0, 0).dayOfWeek(), monday ? Qt::Monday : Qt::Sunday);
}

void TestMonthCalendar::everythingFitsAtWidgetSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("calendar window") << QSize(194, 160);
    // Too narrow for short day names at any legible size.
    QTest::newRow("narrow") << QSize(160, 150);
    // Heights the six week rows do not divide evenly.
    QTest::newRow("calendar window, 3 pixels taller") << QSize(194, 163);
    QTest::newRow("calendar window, 5 pixels taller") << QSize(194, 165);
}

void TestMonthCalendar::everythingFitsAtWidgetSize()
{
    QFETCH(QSize, size);
    calendar->resize(size);
    // In the calendar's own coordinates, as are the rectangles it returns, so contains() can
    // compare them directly.
    const QRect area = calendar->rect();
    const QFontMetrics metrics(calendar->font());
    const QFontMetrics nameMetrics(calendar->dayNameFont());

    // The floor holds in the narrow row too, where the calendar has to shorten the names instead
    // of shrinking them further.
    QVERIFY(calendar->dayNameFont().pointSizeF() >= 7);
    for (int column = 0; column < TCalendar::Columns; ++column) {
        const QRect name = calendar->dayNameRect(column);
        QVERIFY(area.contains(name));
        // Measured in the font chosen for the names, which may be smaller than the calendar's own.
        // The failing name is printed, since the columns share this line.
        QVERIFY2(nameMetrics.horizontalAdvance(calendar->dayNameText(column)) <= name.width(),
                 qPrintable(calendar->dayNameText(column)));
        QVERIFY(nameMetrics.height() <= name.height());
    }
    for (int row = 0; row < TCalendar::Rows; ++row) {
        QVERIFY(area.contains(calendar->weekNumberRect(row)));
        // 53 is the highest ISO week number. It is measured in the calendar's own font, which is
        // larger than the one for week numbers, so this asks for more than the numbers need.
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("53")) <=
                calendar->weekNumberRect(row).width());
        for (int column = 0; column < TCalendar::Columns; ++column) {
            const QRect cell = calendar->cellRect(row, column);
            QVERIFY(area.contains(cell));
            // Smaller, not equal: at least one pixel of the cell has to stay beside a number of
            // two digits.
            QVERIFY(metrics.horizontalAdvance(QStringLiteral("28")) < cell.width());
            QVERIFY(metrics.height() <= cell.height());
        }
    }
    // The rows reach the bottom edge: what the six of them do not divide goes to the heading.
    QCOMPARE(calendar->cellRect(TCalendar::Rows - 1, 0).bottom(), area.bottom());
}

void TestMonthCalendar::withoutWeekNumbersTheDaysTakeTheWidth_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// Seven columns of 28 pixels, edge to edge, with no pixel left over.
void TestMonthCalendar::withoutWeekNumbersTheDaysTakeTheWidth()
{
    QFETCH(Qt::LayoutDirection, direction);
    calendar->setLayoutDirection(direction);
    // The column of week numbers must give up its whole width, or the seven cells could not cover
    // the widget.
    calendar->setDisplaySettings(AllSettings & ~TCalendar::dsShowWeekNumbers);
    // Seven times 28 is 196, which divides evenly. At another width a pixel left over would make
    // the check of equal columns fail.
    calendar->resize(7 * 28, 160);
    // A null rectangle takes on the first cell it is united with, and then grows to span all seven
    // in either direction.
    QRect days;
    for (int column = 0; column < TCalendar::Columns; ++column) {
        QCOMPARE(calendar->cellRect(0, column).width(), 28);
        days |= calendar->cellRect(0, column);
    }
    QCOMPARE(days.left(), 0);
    // QRect::right() is the last pixel inside, 195 for a width of 196, and not the edge beyond it.
    QCOMPARE(days.right(), calendar->width() - 1);
}

void TestMonthCalendar::longestHeadingFitsBetweenTheArrows()
{
    // The heading is painted in bold, which is wider, so the plain font would measure too little.
    QFont bold = calendar->font();
    bold.setBold(true);
    // The layout is left to right here, so the previous arrow is the left one and the difference
    // is positive.
    const int room = calendar->nextMonthRect().left() - calendar->previousMonthRect().right();
    // September is the longest of the English month names, so the other months fit if this one
    // does.
    QVERIFY(QFontMetrics(bold).horizontalAdvance(QStringLiteral("September 2011")) <= room);
}

void TestMonthCalendar::arrowsPageMonthsAndKeepTheSelection()
{
    // From January on to February, then back twice, over the turn of the year to December. The
    // selection must stay on 1 January all the while, unlike after a click on a day.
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
    // The first cell is 27 December 2010, a day of the month before the one shown.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(0, 0).center());
    QCOMPARE(calendar->dateTime(), QDate(2010, 12, 27));
    // The shown month follows the selected day, and does so with dsNoMonthChange set, as it is in
    // AllSettings.
    QCOMPARE(calendar->shownMonth(), QDate(2010, 12, 1));
}

void TestMonthCalendar::keysMoveTheSelectionOnceClicked()
{
    // The calendar takes the keyboard when it is clicked, but is no stop on the way of the Tab
    // key.
    QCOMPARE(calendar->focusPolicy(), Qt::ClickFocus);
    calendar->show();
    // Focus can be given by a click only in an active window, so the test waits for that before it
    // clicks.
    QVERIFY(QTest::qWaitForWindowActive(calendar));
    // Row 2, column 2 is 16 days after 27 December, so 12 January. The click selects it and brings
    // the keyboard focus along.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(2, 2).center());
    QCOMPARE(calendar->dateTime(), QDate(2011, 1, 12));
    QTest::keyClick(calendar, Qt::Key_Right);
    QTest::keyClick(calendar, Qt::Key_Down);
    // One day for Right and seven for Down: 12 + 1 + 7 = 20.
    QCOMPARE(calendar->dateTime(), QDate(2011, 1, 20));
    QTest::keyClick(calendar, Qt::Key_PageDown);
    QCOMPARE(calendar->dateTime(), QDate(2011, 2, 20));
    QCOMPARE(calendar->shownMonth(), QDate(2011, 2, 1));
}

void TestMonthCalendar::selectionShowsInThePicture()
{
    const QRect selected = calendar->cellRect(0, 5);
    QCOMPARE(calendar->dateAt(0, 5), QDate(2011, 1, 1));
    // grab() renders the widget without a window on the screen, so picture tests need not show the
    // calendar first.
    const QImage image = calendar->grab().toImage();
    const QRgb highlight = calendar->palette().highlight().color().rgb();
    // Filled up to one pixel from the cell's edge, which stays clear between neighbours.
    for (const QPoint &at : ring(selected.adjusted(1, 1, -1, -1)))
        QCOMPARE(image.pixel(at), highlight);
    for (const QPoint &at : ring(selected))
        QVERIFY(image.pixel(at) != highlight);
    // A pixel near the corner of the neighbour, where its centred number does not reach. It shows
    // that the fill stays within the selected cell.
    QVERIFY(image.pixel(calendar->cellRect(0, 4).topLeft() + QPoint(2, 2)) != highlight);
}

void TestMonthCalendar::linesInTheMidColourSetThePartsApart_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void TestMonthCalendar::linesInTheMidColourSetThePartsApart()
{
    QFETCH(Qt::LayoutDirection, direction);
    QPalette palette = inkOnPaper();
    // A colour found nowhere else in this picture, where the rest is black or white or a grey
    // between them, so a match must come from a line.
    palette.setColor(QPalette::Mid, QColor(0xc0, 0x30, 0x90));
    calendar->setPalette(palette);
    calendar->setLayoutDirection(direction);
    const QImage image = calendar->grab().toImage();
    const QRgb mid = palette.mid().color().rgb();

    // Under the names, along all seven columns.
    const QRect names = calendar->dayNameRect(0).united(calendar->dayNameRect(6));
    // The line takes up the last pixel row of the names' rectangles. That is why other tests cut
    // this row off before they look for ink in a name.
    for (int x = names.left(); x <= names.right(); ++x)
        QCOMPARE(image.pixel(x, names.bottom()), mid);
    // Between the week numbers and the days, from the first week down to the bottom edge.
    const QRect week = calendar->weekNumberRect(0);
    // The line belongs to the week numbers' rectangle, on the side that faces the days: its right
    // column from left to right, its left column from right to left.
    const int x = direction == Qt::LeftToRight ? week.right() : week.left();
    for (int y = week.top(); y < calendar->height(); ++y)
        QCOMPARE(image.pixel(x, y), mid);
}

void TestMonthCalendar::weekNumbersAreInThePlaceholderColour()
{
    QPalette palette = inkOnPaper();
    // Red is lowest and blue highest, an order that mixing with white keeps: half and half gives
    // about 143, 175 and 207. The window text colour set below has red highest, so numbers painted
    // in it would break the order.
    palette.setColor(QPalette::PlaceholderText, QColor(0x20, 0x60, 0xa0));
    // What a painter on the widget starts with.
    palette.setColor(QPalette::WindowText, QColor(0xa0, 0x20, 0x60));
    calendar->setPalette(palette);
    const QImage image = calendar->grab().toImage();
    for (int row = 0; row < TCalendar::Rows; ++row) {
        // Leaves out the last pixel column, where the dividing line runs in this left-to-right
        // layout.
        const QRect numbers = calendar->weekNumberRect(row).adjusted(0, 0, -1, 0);
        // Antialiased ink blends the pen with the white paper: blue stays the lightest, red the
        // darkest, as in the placeholder's colour.
        int ink = 0;
        for (int y = numbers.top(); y <= numbers.bottom(); ++y)
            for (int x = numbers.left(); x <= numbers.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Plain background, which says nothing about the pen.
                if (pixel == qRgb(255, 255, 255))
                    continue;
                ++ink;
                QVERIFY2(qRed(pixel) <= qGreen(pixel) && qGreen(pixel) <= qBlue(pixel),
                         qPrintable(QColor(pixel).name()));
            }
        // Without this, a row with no number painted at all would pass, since it has no pixel to
        // object to.
        QVERIFY(ink > 0);
    }
}

void TestMonthCalendar::headingBandSpansTheWidth()
{
    QPalette palette = inkOnPaper();
    // A colour of its own for the band, so that it can be told from the white of the base and the
    // window.
    palette.setColor(QPalette::AlternateBase, QColor(0x30, 0x90, 0xc0));
    calendar->setPalette(palette);
    const QImage image = calendar->grab().toImage();
    const QRgb band = palette.alternateBase().color().rgb();
    // Follows the first and the last pixel row of the heading across the whole widget, so the band
    // has to run behind the arrows as well as behind the text.
    for (int x = 0; x < calendar->width(); ++x) {
        QCOMPARE(image.pixel(x, 0), band);
        QCOMPARE(image.pixel(x, calendar->headingRect().bottom()), band);
    }
}

void TestMonthCalendar::headingIsTheMonthInBold()
{
    calendar->setPalette(inkOnPaper());
    const QImage painted = calendar->grab().toImage();
    // The same size and format as the grabbed picture, so that the two can be compared pixel by
    // pixel.
    QImage expected(painted.size(), painted.format());
    expected.fill(Qt::white);
    QPainter painter(&expected);
    QFont bold = calendar->font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    // Centred in the whole heading, arrows included, as the calendar is expected to do it.
    painter.drawText(calendar->headingRect(), Qt::AlignCenter, calendar->headingText());
    painter.end();
    const QRect heading = calendar->headingRect();
    // Cuts a square as wide as the heading is high off each end. The arrows stand there, and they
    // are not drawn in the expected picture.
    const QRect between = heading.adjusted(heading.height(), 0, -heading.height(), 0);
    // Makes sure there is text to compare: two blank strips would be equal as well.
    QVERIFY(inkIn(expected, between) > 0);
    // Asks for equal pixels, so the font, the pen, the position and the smoothing of the text all
    // have to agree.
    QCOMPARE(painted.copy(between), expected.copy(between));
}

void TestMonthCalendar::arrowsAreSmoothAndCentredInTheirSquares_data()
{
    // In pixels; 0 stands for leaving the application's font as it is.
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("application font") << 0;
    // Large enough that a misplaced corner moves the arrow by more than a pixel.
    QTest::newRow("large font") << 60;
}

void TestMonthCalendar::arrowsAreSmoothAndCentredInTheirSquares()
{
    QFETCH(int, pixelSize);
    if (pixelSize > 0) {
        QFont font = calendar->font();
        font.setPixelSize(pixelSize);
        calendar->setFont(font);
        // Room for the heading, the names and the six weeks at 60 pixels a line.
        calendar->resize(800, 900);
    }
    calendar->setPalette(inkOnPaper());
    const QImage image = calendar->grab().toImage();
    for (const QRect &square : {calendar->previousMonthRect(), calendar->nextMonthRect()}) {
        // Grows from nothing to the smallest rectangle that holds the drawn pixels of this arrow.
        QRect ink;
        bool smooth = false;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x) {
                if (!isInk(image, x, y))
                    continue;
                ink |= QRect(x, y, 1, 1);
                // The paper is white and the pen black, so any shade between them must come from
                // antialiasing.
                smooth |= image.pixel(x, y) != qRgb(0, 0, 0);
            }
        QVERIFY(!ink.isEmpty());
        QVERIFY2(smooth, "the arrow's edges are not antialiased");
        // Taken through QRectF, which gives the true middle: for a square of 22 pixels at 0 that
        // is 11. QRect::center() would round to the whole pixel 10 and shift the measure by as
        // much as the tolerance allows.
        const QPointF middle = QRectF(square).center();
        const QPointF inkMiddle = QRectF(ink).center();
        // Half a pixel of play, because the ink's rectangle can only begin and end on whole
        // pixels.
        QVERIFY2(std::abs(inkMiddle.x() - middle.x()) <= 0.5 &&
                     std::abs(inkMiddle.y() - middle.y()) <= 0.5,
                 qPrintable(QStringLiteral("ink centred at %1, %2 in a square centred at %3, %4")
                                .arg(inkMiddle.x())
                                .arg(inkMiddle.y())
                                .arg(middle.x())
                                .arg(middle.y())));
        // An arrow is the same above and below its point, but for the rasteriser's rounding.
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const int above = qGray(image.pixel(x, y));
                // The row as far from the bottom as y is from the top: with ink in rows 5 to 12,
                // row 5 is held against row 12 and row 6 against row 11.
                const int below = qGray(image.pixel(x, ink.top() + ink.bottom() - y));
                // Up to 8 of 255 levels of grey may differ between a pixel and its partner.
                QVERIFY2(std::abs(above - below) <= 8,
                         qPrintable(QStringLiteral("%1 against %2 at %3, %4")
                                        .arg(above)
                                        .arg(below)
                                        .arg(x)
                                        .arg(y)));
            }
    }

    // Right to left, each arrow is its left-to-right self seen in a mirror.
    const QRect previousSquare = calendar->previousMonthRect();
    // Both squares are read before the direction changes. Afterwards the two rectangles would have
    // changed sides.
    const QRect nextSquare = calendar->nextMonthRect();
    const QImage previous = image.copy(previousSquare);
    const QImage next = image.copy(nextSquare);
    calendar->setLayoutDirection(Qt::RightToLeft);
    // Flips the whole picture from left to right. An arrow drawn on the other side thereby comes
    // back to the square it had before, so the old squares can be used to cut it out.
    const QImage mirrored = calendar->grab().toImage().mirrored(true, false);
    const QImage previousMirrored = mirrored.copy(previousSquare);
    const QImage nextMirrored = mirrored.copy(nextSquare);
    for (int y = 0; y < previous.height(); ++y)
        for (int x = 0; x < previous.width(); ++x) {
            // Compared as greys with the same play of 8 levels, since an edge and its mirror image
            // need not be smoothed to exactly the same shade.
            QVERIFY(std::abs(qGray(previous.pixel(x, y)) - qGray(previousMirrored.pixel(x, y))) <=
                    8);
            QVERIFY(std::abs(qGray(next.pixel(x, y)) - qGray(nextMirrored.pixel(x, y))) <= 8);
        }
}

void TestMonthCalendar::aNewSelectionInTheSameMonthIsRepainted()
{
    calendar->show();
    // The first painting belongs to showing the window. The counter is installed after this wait,
    // so what was painted before it is not taken for the answer to the click.
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    PaintCounter counter;
    // The counter is destroyed before the calendar, at the end of the test. A QObject stops
    // filtering when it is destroyed, so it need not be removed.
    calendar->installEventFilter(&counter);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(2, 2).center());
    // The month has not changed, so a repaint for a new month cannot be what is counted below.
    QCOMPARE(calendar->shownMonth(), QDate(2011, 1, 1));
    // A widget asks for a repaint and Qt delivers it later from the event loop. The TRY form runs
    // that loop until the paint comes or the time is up.
    QTRY_VERIFY(counter.paints > 0);
}

void TestMonthCalendar::aNewFontOrLocaleIsLaidOutAfresh_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QLocale>("locale");
    // Four points more are enough to change the sizes of the heading and the names, so a layout
    // kept from before would show.
    QFont larger = QApplication::font();
    larger.setPointSizeF(larger.pointSizeF() + 4);
    QTest::newRow("a larger font") << larger << QLocale::c();
    QFont pixels = QApplication::font();
    // A font sized in pixels reports no point size, so the calendar has to derive the smaller
    // fonts in another way.
    pixels.setPixelSize(10);
    QTest::newRow("a font in pixels") << pixels << QLocale::c();
    QTest::newRow("Arabic") << QApplication::font() << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("Ukrainian") << QApplication::font()
                               << QLocale(QLocale::Ukrainian, QLocale::Ukraine);
}

// A calendar laid out once and then given a new font or locale looks as one made with them.
void TestMonthCalendar::aNewFontOrLocaleIsLaidOutAfresh()
{
    QFETCH(QFont, font);
    QFETCH(QLocale, locale);
    // Laid out before each change.
    calendar->setLocale(QLocale::c());
    // Asking for a rectangle makes the calendar work out its layout, so there is an old one that
    // the next setter must throw away. A calendar that had not been asked yet would pass without
    // doing so.
    QVERIFY(calendar->cellRect(0, 0).isValid());
    calendar->setFont(font);
    // Asked again between the two changes, so the new locale also meets a finished layout, this
    // time one made for the new font.
    QVERIFY(calendar->cellRect(0, 0).isValid());
    calendar->setLocale(locale);

    // The standard to measure against: it gets its font and locale before it is asked for any
    // rectangle, so nothing in it can be left over from others.
    TCalendar fresh;
    fresh.setFont(font);
    fresh.setLocale(locale);
    fresh.resize(calendar->size());
    // Which parts are shown decides how the width is divided, so the settings have to agree before
    // the rectangles can.
    fresh.setDisplaySettings(calendar->displaySettings());
    QCOMPARE(calendar->headingRect(), fresh.headingRect());
    QCOMPARE(calendar->dayNameFont(), fresh.dayNameFont());
    QCOMPARE(calendar->weekNumberFont(), fresh.weekNumberFont());
    for (int column = 0; column < TCalendar::Columns; ++column) {
        QCOMPARE(calendar->dayNameRect(column), fresh.dayNameRect(column));
        QCOMPARE(calendar->dayNameText(column), fresh.dayNameText(column));
    }
    for (int row = 0; row < TCalendar::Rows; ++row) {
        QCOMPARE(calendar->weekNumberRect(row), fresh.weekNumberRect(row));
        // The first column is enough here: with the names' rectangles of all seven columns
        // compared above, it adds the height and place of each row.
        QCOMPARE(calendar->cellRect(row, 0), fresh.cellRect(row, 0));
    }
}

void TestMonthCalendar::aChangeOnTheScreenIsRepainted_data()
{
    // Selects the branch in the test below. A word that it does not name falls through to the
    // change of direction.
    QTest::addColumn<QString>("change");
    QTest::newRow("font") << "font";
    QTest::newRow("locale") << "locale";
    QTest::newRow("layout direction") << "direction";
    QTest::newRow("display settings") << "settings";
    QTest::newRow("a clock with another today") << "clock";
    QTest::newRow("the next month") << "month";
}

// As the desktop's settings, the clock or the user change it while the calendar is on the screen.
void TestMonthCalendar::aChangeOnTheScreenIsRepainted()
{
    QFETCH(QString, change);
    calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    PaintCounter counter;
    calendar->installEventFilter(&counter);
    if (change == QLatin1String("font")) {
        // Starts from the font the calendar has, so that nothing but the size changes.
        QFont larger = calendar->font();
        larger.setPointSizeF(larger.pointSizeF() + 2);
        calendar->setFont(larger);
    } else if (change == QLatin1String("locale")) {
        calendar->setLocale(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    } else if (change == QLatin1String("settings")) {
        calendar->setDisplaySettings(AllSettings & ~TCalendar::dsShowWeekNumbers);
    } else if (change == QLatin1String("month")) {
        calendar->showNextMonth();
    } else if (change == QLatin1String("clock")) {
        // A day that is on show, whereas the old today was in 2026. Replacing the clock must
        // therefore add a frame to the picture.
        clock.now = QDateTime(QDate(2011, 1, 12), QTime(10, 0));
        calendar->setDayClock(new DayClock(nullptr, clock.function()));
    } else {
        calendar->setLayoutDirection(Qt::RightToLeft);
    }
    // As above, the paint event comes later from the event loop, so it is waited for.
    QTRY_VERIFY(counter.paints > 0);
}

void TestMonthCalendar::navigation_data()
{
    QTest::addColumn<bool>("monday");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QDate>("selected");
    // A small language read by the test: "key" and the name of a Qt key, "click" and "next",
    // "previous" or a row and a column, or "wheel" and an angle.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QDate>("selectedAfter");
    QTest::addColumn<QDate>("shownAfter");
    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    // clang-format off
    QTest::newRow("Page Down: a month on") << true << ltr << QDate(2011, 1, 31) << "key PageDown" << QDate(2011, 2, 28) << QDate(2011, 2, 1);
    // February has no 31st, so a month back from 31 March lands on the 28th.
    QTest::newRow("Page Up: a month back") << true << ltr << QDate(2011, 3, 31) << "key PageUp" << QDate(2011, 2, 28) << QDate(2011, 2, 1);
    QTest::newRow("Page Down into the next year") << true << ltr << QDate(2011, 12, 15) << "key PageDown" << QDate(2012, 1, 15) << QDate(2012, 1, 1);
    QTest::newRow("Page Up into the last year") << true << ltr << QDate(2011, 1, 10) << "key PageUp" << QDate(2010, 12, 10) << QDate(2010, 12, 1);
    QTest::newRow("Up: a week back") << true << ltr << QDate(2011, 1, 20) << "key Up" << QDate(2011, 1, 13) << QDate(2011, 1, 1);
    // Seven days before 5 January is 29 December; the shown month has to follow across the year.
    QTest::newRow("Up into the last year") << true << ltr << QDate(2011, 1, 5) << "key Up" << QDate(2010, 12, 29) << QDate(2010, 12, 1);
    QTest::newRow("Down into the next year") << true << ltr << QDate(2010, 12, 28) << "key Down" << QDate(2011, 1, 4) << QDate(2011, 1, 1);
    QTest::newRow("Left into the last year") << true << ltr << QDate(2011, 1, 1) << "key Left" << QDate(2010, 12, 31) << QDate(2010, 12, 1);
    QTest::newRow("Right into the next year") << true << ltr << QDate(2010, 12, 31) << "key Right" << QDate(2011, 1, 1) << QDate(2011, 1, 1);
    // The arrow keys go by what is seen: from right to left the following day stands to the left.
    QTest::newRow("right to left: Left is the next day") << true << rtl << QDate(2010, 12, 31) << "key Left" << QDate(2011, 1, 1) << QDate(2011, 1, 1);
    QTest::newRow("right to left: Right is the day before") << true << rtl << QDate(2011, 1, 1) << "key Right" << QDate(2010, 12, 31) << QDate(2010, 12, 1);
    // The arrows page the view and leave the selection where it is, so the two dates after it lie
    // in different months and years.
    QTest::newRow("next arrow from December") << true << ltr << QDate(2011, 12, 15) << "click next" << QDate(2011, 12, 15) << QDate(2012, 1, 1);
    QTest::newRow("previous arrow from January") << true << ltr << QDate(2011, 1, 15) << "click previous" << QDate(2011, 1, 15) << QDate(2010, 12, 1);
    // The test asks the calendar where the next arrow is, and that rectangle moves with the
    // direction. The click must still go forward.
    QTest::newRow("right to left: next arrow from December") << true << rtl << QDate(2011, 12, 15) << "click next" << QDate(2011, 12, 15) << QDate(2012, 1, 1);
    QTest::newRow("wheel down at the year's end") << true << ltr << QDate(2011, 12, 1) << "wheel -120" << QDate(2011, 12, 1) << QDate(2012, 1, 1);
    QTest::newRow("wheel up at the year's start") << true << ltr << QDate(2011, 1, 1) << "wheel 120" << QDate(2011, 1, 1) << QDate(2010, 12, 1);
    // Two whole steps in one event, from November over December to January.
    QTest::newRow("two wheel steps across the year's end") << true << ltr << QDate(2011, 11, 30) << "wheel -240" << QDate(2011, 11, 30) << QDate(2012, 1, 1);
    QTest::newRow("first cell, Monday first") << true << ltr << QDate(2011, 1, 1) << "click 0 0" << QDate(2010, 12, 27) << QDate(2010, 12, 1);
    QTest::newRow("first cell, Sunday first") << false << ltr << QDate(2011, 1, 1) << "click 0 0" << QDate(2010, 12, 26) << QDate(2010, 12, 1);
    // With Sunday first the grid starts on 26 December, and two rows further down is 9 January.
    QTest::newRow("a Sunday in the first column") << false << ltr << QDate(2011, 1, 1) << "click 2 0" << QDate(2011, 1, 9) << QDate(2011, 1, 1);
    // Two rows and six columns are 20 days, from 26 December to 15 January.
    QTest::newRow("a Saturday in the last column") << false << ltr << QDate(2011, 1, 1) << "click 2 6" << QDate(2011, 1, 15) << QDate(2011, 1, 1);
    QTest::newRow("Down, Sunday first") << false << ltr << QDate(2011, 1, 29) << "key Down" << QDate(2011, 2, 5) << QDate(2011, 2, 1);
    // clang-format on
}

void TestMonthCalendar::navigation()
{
    QFETCH(bool, monday);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QDate, selected);
    QFETCH(QString, input);
    QFETCH(QDate, selectedAfter);
    QFETCH(QDate, shownAfter);
    calendar->setDisplaySettings(monday ? AllSettings : AllSettings & ~TCalendar::dsStartMonday);
    calendar->setLayoutDirection(direction);
    // Also puts the month of that day on show, so each row starts from a month it can name by the
    // selection alone.
    calendar->setDateTime(selected);

    const QStringList words = input.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("key")) {
        // Looks the key up by its name in Qt's own enumeration, "PageDown" becoming Key_PageDown.
        // A name that does not exist gives -1.
        const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
        QTest::keyClick(calendar, Qt::Key(keys.keyToValue(qPrintable("Key_" + words[1]))));
    } else if (input == QLatin1String("click next")) {
        // The two arrows are matched on the whole input before the general "click" below, which
        // expects a row and a column and has no third word to read here.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->nextMonthRect().center());
    } else if (input == QLatin1String("click previous")) {
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->previousMonthRect().center());
    } else if (words[0] == QLatin1String("click")) {
        QTest::mouseClick(calendar, Qt::LeftButton, {},
                          calendar->cellRect(words[1].toInt(), words[2].toInt()).center());
    } else {
        sendWheel(calendar, words[1].toInt());
    }
    QCOMPARE(calendar->dateTime(), selectedAfter);
    QCOMPARE(calendar->shownMonth(), shownAfter);

    // The name above the selected day is that day's name.
    bool seen = false;
    // Looks through the whole grid, since the selected day may stand in any row, also among the
    // days of a neighbouring month.
    for (int row = 0; row < TCalendar::Rows; ++row) {
        for (int column = 0; column < TCalendar::Columns; ++column) {
            if (calendar->dateAt(row, column) != selectedAfter)
                continue;
            const QLocale here = calendar->locale();
            const int day = selectedAfter.dayOfWeek();
            // Either form will do, because the width of the columns decides which of the two the
            // calendar shows. The name must match the day in each direction and with either first
            // day of the week.
            QVERIFY2(QStringList({here.standaloneDayName(day, QLocale::ShortFormat),
                                  here.standaloneDayName(day, QLocale::NarrowFormat)})
                         .contains(calendar->dayNameText(column)),
                     qPrintable(calendar->dayNameText(column)));
            seen = true;
        }
    }
    // The selection may be out of sight only if the view was paged to another month. After "next
    // arrow from December" the grid starts on 26 December 2011, so the selected 15 December is not
    // in it.
    QVERIFY(seen || selectedAfter.month() != shownAfter.month());
}

void TestMonthCalendar::wheelPagesOncePerWholeStep_data()
{
    // The angles are sent as separate events in this order, so the rows can show what is kept
    // between them.
    QTest::addColumn<QList<int>>("angles");
    QTest::addColumn<int>("months");
    QTest::newRow("one step down") << QList<int>{-120} << 1;
    QTest::newRow("one step up") << QList<int>{120} << -1;
    QTest::newRow("two half steps down") << QList<int>{-60, -60} << 1;
    QTest::newRow("two half steps up") << QList<int>{60, 60} << -1;
    QTest::newRow("half a step") << QList<int>{-60} << 0;
    QTest::newRow("three thirds") << QList<int>{-40, -40, -40} << 1;
    // The two make -180: one whole step of 120, with 60 left over that must not page by itself.
    QTest::newRow("one and a half steps") << QList<int>{-90, -90} << 1;
    // The same two, and then the 60 left over and another 60 make the second step: 240 in all.
    QTest::newRow("the half step left over counts") << QList<int>{-90, -90, -60} << 2;
    QTest::newRow("two steps at once") << QList<int>{-240} << 2;
    // If the first half step were kept, the sum would be -60 and nothing would page. Dropped at
    // the turn, it leaves two halves downwards, which make one step.
    QTest::newRow("a turn drops the half step before it") << QList<int>{60, -60, -60} << 1;
    QTest::newRow("back and forth pages nothing") << QList<int>{60, -60, 60, -60} << 0;
    // 60 + 1 + 59 is exactly 120. A remainder lost or rounded on the way would leave the step
    // unfinished.
    QTest::newRow("the smallest part of a step goes on the way before")
        << QList<int>{60, 1, 59} << -1;
    // Kept across the turn, the 1 would leave -119, one short of a step. The page is turned only
    // if the way back starts from zero.
    QTest::newRow("a turn drops even the smallest part of a step") << QList<int>{1, -60, -60} << 1;
}

void TestMonthCalendar::wheelPagesOncePerWholeStep()
{
    QFETCH(QList<int>, angles);
    QFETCH(int, months);
    // Far enough from both ends of the year that no row leaves 2011.
    calendar->showMonth(QDate(2011, 6, 1));
    for (int angle : angles)
        sendWheel(calendar, angle);
    // addMonths() counts backwards for a negative number, so one line serves both ways of turning.
    QCOMPARE(calendar->shownMonth(), QDate(2011, 6, 1).addMonths(months));
}

void TestMonthCalendar::onlyAnUpOrDownWheelIsTaken_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("months");
    // Columns: the angle with its sideways part first, whether the calendar takes the event, and
    // how many months it pages.
    QTest::newRow("a step down") << QPoint(0, -120) << true << 1;
    // Kept towards the next step.
    QTest::newRow("the smallest part of a step up") << QPoint(0, 1) << true << 0;
    // Sideways: for a scrolling parent.
    QTest::newRow("sideways") << QPoint(120, 0) << false << 0;
}

void TestMonthCalendar::onlyAnUpOrDownWheelIsTaken()
{
    QFETCH(QPoint, angle);
    QFETCH(bool, accepted);
    QFETCH(int, months);
    const QPointF at = calendar->cellRect(2, 2).center();
    // Built here and not by sendWheel(), because this test needs a sideways angle and has to ask
    // the event afterwards whether it was taken.
    QWheelEvent event(at, calendar->mapToGlobal(at), {}, angle, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    // As Qt hands a wheel event on: a widget that wants it accepts it.
    event.ignore();
    QCoreApplication::sendEvent(calendar, &event);
    QCOMPARE(event.isAccepted(), accepted);
    // A step too small to page is still accepted in the second row, so acceptance and paging are
    // checked apart.
    QCOMPARE(calendar->shownMonth(), QDate(2011, 1, 1).addMonths(months));
}

void TestMonthCalendar::aNewCalendarSelectsToday()
{
    // Not given the test's clock, so this one reads the real time, unlike the calendar that init()
    // prepares.
    const TCalendar fresh;
    QVERIFY(fresh.today().isValid());
    QCOMPARE(fresh.dateTime(), fresh.today());
    // The shown month is given as its first day, which is the form the other tests compare with as
    // well.
    QCOMPARE(fresh.shownMonth(), QDate(fresh.today().year(), fresh.today().month(), 1));
}

void TestMonthCalendar::todayIsMarkedAndReadable_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QPalette::ColorRole>("background");
    // January 2011 on show: its grid runs from 27 December to 6 February.
    QTest::newRow("not selected") << QDate(2011, 1, 12) << QDate(2011, 1, 20) << QPalette::Base;
    // The selected today is held to the colour of the selection behind its number, not to that of
    // the plain cells.
    QTest::newRow("selected") << QDate(2011, 1, 12) << QDate(2011, 1, 12) << QPalette::Highlight;
    QTest::newRow("leading day of December")
        << QDate(2010, 12, 28) << QDate(2011, 1, 20) << QPalette::Base;
    QTest::newRow("trailing day of February")
        << QDate(2011, 2, 3) << QDate(2011, 1, 20) << QPalette::Base;
    // Selecting this day would bring February on show; the test puts January back so that it stays
    // a trailing day.
    QTest::newRow("selected trailing day")
        << QDate(2011, 2, 3) << QDate(2011, 2, 3) << QPalette::Highlight;
}

void TestMonthCalendar::todayIsMarkedAndReadable()
{
    QFETCH(QDate, today);
    QFETCH(QDate, selected);
    QFETCH(QPalette::ColorRole, background);
    // Fixed colours, so that the contrast measured below does not depend on the desktop's own
    // scheme.
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf0f0f0));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    calendar->setPalette(palette);
    calendar->setDateTime(selected);
    // Must come after the selection, which puts its own month on show. For 3 February that would
    // be February, with the cell in another place.
    calendar->showMonth(QDate(2011, 1, 1));

    // Grabs the picture that belongs to a given today. The hand-set time is changed first, so the
    // new DayClock reads that day from the start.
    auto grabWithTodayOn = [&](QDate day) {
        clock.now = QDateTime(day, QTime(10, 0));
        calendar->setDayClock(new DayClock(nullptr, clock.function()));
        return calendar->grab().toImage();
    };
    const QImage marked = grabWithTodayOn(today);
    // The same picture with today far outside the grid. The two differ by the mark alone, so
    // comparing them shows what the mark does.
    const QImage plain = grabWithTodayOn(QDate(2030, 6, 1));
    QRect cell;
    for (int row = 0; row < TCalendar::Rows; ++row)
        for (int column = 0; column < TCalendar::Columns; ++column)
            if (calendar->dateAt(row, column) == today)
                cell = calendar->cellRect(row, column);
    // Catches a day that is not in January's grid, before an empty rectangle is compared with
    // another empty one.
    QVERIFY(!cell.isNull());
    QVERIFY2(marked.copy(cell) != plain.copy(cell), "today is not marked");

    // The frame is the ring one pixel in from the cell's edge, in one colour; the edge stays as
    // it was, so that the frame never touches its neighbours.
    for (const QPoint &at : ring(cell))
        QCOMPARE(marked.pixel(at), plain.pixel(at));
    const QRect frame = cell.adjusted(1, 1, -1, -1);
    // The colour itself is left open here; it has to differ from the unmarked picture and be the
    // same all round.
    const QRgb frameColour = marked.pixel(frame.topLeft());
    QVERIFY(frameColour != plain.pixel(frame.topLeft()));
    for (const QPoint &at : ring(frame))
        QCOMPARE(marked.pixel(at), frameColour);

    // Inside the mark's frame: the same background as any such day, and a digit that stands out.
    const QRect inside = cell.adjusted(3, 3, -3, -3);
    // The number covers less of the cell than its background, so the most frequent colour is the
    // background.
    const QRgb paper = mostCommon(marked, inside);
    QCOMPARE(QColor(paper), palette.color(background));
    // The mark may add a frame but must not change the fill of the cell.
    QCOMPARE(QColor(paper), QColor(mostCommon(plain, inside)));
    // The strongest contrast of any pixel stands for that of the pen, since smoothing can only
    // bring a pixel nearer to the background.
    qreal best = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrast(marked.pixelColor(x, y), QColor(paper)));
    QVERIFY2(best >= 3, qPrintable(QString::number(best)));
}

// A palette as a desktop's colour scheme gives it, in the roles the calendar paints with.
QPalette schemePalette(QRgb base, QRgb alternateBase, QRgb text, QRgb placeholder, QRgb highlight,
                       QRgb highlightedText)
{
    // Roles that are not set below keep their default values.
    QPalette palette;
    // QColor made from a QRgb ignores the alpha part, so six digits such as 0xffffff give an
    // opaque colour.
    palette.setColor(QPalette::Base, QColor(base));
    palette.setColor(QPalette::AlternateBase, QColor(alternateBase));
    palette.setColor(QPalette::Text, QColor(text));
    palette.setColor(QPalette::ButtonText, QColor(text));
    palette.setColor(QPalette::PlaceholderText, QColor(placeholder));
    palette.setColor(QPalette::Highlight, QColor(highlight));
    palette.setColor(QPalette::HighlightedText, QColor(highlightedText));
    palette.setColor(QPalette::Mid, QColor(placeholder));
    return palette;
}

void TestMonthCalendar::namesAndTodaysFrameReadInEveryPalette_data()
{
    QTest::addColumn<QPalette>("palette");
    // True asks for exact colours: the names in the highlight and today's frame in red. False
    // leaves the choice of colour to the calendar and asks for enough contrast instead.
    QTest::addColumn<bool>("asDrawnBefore");
    // This highlight has a contrast of about 3.7 with white, less than the 4.5 that the other rows
    // ask of the names, so the row is held to the colour itself.
    QTest::newRow("light") << schemePalette(0xffffff, 0xf0f0f0, 0x000000, 0x808080, 0x308cc6,
                                            0xffffff)
                           << true;
    // Here the highlight has a contrast of only about 1.6 with the base, so names painted in it
    // would fail the check of 4.5.
    QTest::newRow("qt6ct dark") << schemePalette(0x3d3d3d, 0x474747, 0xffffff, 0xa0a0a0, 0x12608a,
                                                 0xffffff)
                                << false;
    QTest::newRow("GTK Adwaita-dark")
        << schemePalette(0x2d2d2d, 0x353535, 0xeeeeec, 0x919190, 0x15539e, 0xffffff) << false;
    QTest::newRow("high contrast, white on black")
        << schemePalette(0x000000, 0x000000, 0xffffff, 0xc0c0c0, 0x1aebff, 0x000000) << false;
    QTest::newRow("high contrast, black on white")
        << schemePalette(0xffffff, 0xffffff, 0x000000, 0x404040, 0x000080, 0xffffff) << false;
}

void TestMonthCalendar::namesAndTodaysFrameReadInEveryPalette()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, asDrawnBefore);
    calendar->setPalette(palette);
    clock.now = QDateTime(QDate(2011, 1, 12), QTime(10, 0));
    calendar->setDayClock(new DayClock(nullptr, clock.function()));
    // Another day than today, so that today's frame stands on the base colour and is measured
    // against it.
    calendar->setDateTime(QDate(2011, 1, 20));
    const QImage image = calendar->grab().toImage();
    const QColor base = palette.color(QPalette::Base);

    // The day names' strongest ink: the pixels that antialiasing leaves in the pen's colour. Small
    // names may have no stem wide enough for that, so the row counts as a whole.
    qreal best = 1;
    bool highlightSeen = false;
    for (int column = 0; column < TCalendar::Columns; ++column) {
        // Leaves out the line under the names. It is painted in the Mid colour, whose own contrast
        // could pass for that of the names.
        const QRect area = calendar->dayNameRect(column).adjusted(0, 0, 0, -1);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                best = std::max(best, contrast(image.pixelColor(x, y), base));
                // Counts an exact match only, so at least one pixel has to show the pen unblended.
                highlightSeen |= image.pixelColor(x, y) == palette.color(QPalette::Highlight);
            }
    }
    if (asDrawnBefore)
        QVERIFY2(highlightSeen, "the names are no longer in the highlight's colour");
    else
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1:1").arg(best)));

    // Today's frame, at the middle of its top edge.
    const QRect cell = calendar->cellRect(2, 2);
    QCOMPARE(calendar->dateAt(2, 2), QDate(2011, 1, 12));
    // One pixel below the cell's top edge, which is where the frame runs; the edge itself stays
    // clear.
    const QColor frame = image.pixelColor(cell.center().x(), cell.top() + 1);
    if (asDrawnBefore)
        QCOMPARE(frame, QColor(Qt::red));
    // Asked in the light palette too: red on white has a contrast of about 4.
    QVERIFY2(contrast(frame, base) >= 3, qPrintable(QString::number(contrast(frame, base))));
}

void TestMonthCalendar::selectedDayReadsInEveryPalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("todaySelected");
    // True asks for the fill without a ring around it and for a red frame; false asks for
    // contrast. The contrast of the selection with the base is checked either way.
    QTest::addColumn<bool>("asDrawnBefore");
    const QPalette light =
        schemePalette(0xffffff, 0xf0f0f0, 0x000000, 0x808080, 0x308cc6, 0xffffff);
    // qt6ct's "darker" scheme as Debian ships it, its half-transparent white placeholder as grey.
    const QPalette qt6ctDarker =
        schemePalette(0x3d3d3d, 0x5c5b5a, 0xffffff, 0x808080, 0x12608a, 0xf9f9f9);
    const QPalette adwaitaDark =
        schemePalette(0x2d2d2d, 0x353535, 0xeeeeec, 0x919190, 0x15539e, 0xffffff);
    const QPalette whiteOnBlack =
        schemePalette(0x000000, 0x000000, 0xffffff, 0xc0c0c0, 0x1aebff, 0x000000);
    // Each palette comes twice, since a selected today adds a frame that has to be told from the
    // fill as well as from the edge.
    for (bool today : {false, true}) {
        const char *suffix = today ? ", today selected" : "";
        QTest::addRow("light%s", suffix) << light << today << true;
        QTest::addRow("qt6ct darker%s", suffix) << qt6ctDarker << today << false;
        QTest::addRow("GTK Adwaita-dark%s", suffix) << adwaitaDark << today << false;
        QTest::addRow("high contrast, white on black%s", suffix) << whiteOnBlack << today << false;
    }
}

void TestMonthCalendar::selectedDayReadsInEveryPalette()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, todaySelected);
    QFETCH(bool, asDrawnBefore);
    const QDate selected(2011, 1, 20);
    calendar->setPalette(palette);
    // When today is not the selected day it is 12 January, still on show but in another cell, so
    // it does not touch the one measured.
    clock.now = QDateTime(todaySelected ? selected : QDate(2011, 1, 12), QTime(10, 0));
    calendar->setDayClock(new DayClock(nullptr, clock.function()));
    calendar->setDateTime(selected);
    // Row 3, column 3 is 24 days after 27 December, so 20 January.
    const QRect cell = calendar->cellRect(3, 3);
    QCOMPARE(calendar->dateAt(3, 3), selected);
    const QImage image = calendar->grab().toImage();
    const QColor base = palette.color(QPalette::Base);
    const QColor fill = palette.color(QPalette::Highlight);

    // The cell's edge is one colour: the base where the fill stands out by itself, else a ring
    // that does.
    const QColor edge = ringColour(image, cell);
    QVERIFY2(edge.isValid(), "the cell's edge is not one colour");
    // Three pixels in lies inside both the cell's edge and today's frame, so only the fill and the
    // number are left.
    const QRect inside = cell.adjusted(3, 3, -3, -3);
    QCOMPARE(QColor(mostCommon(image, inside)), fill);
    if (asDrawnBefore)
        QCOMPARE(edge, base);
    // The colour that meets the base at the outside of the selection: the fill where the edge was
    // left in the base colour, else the ring. This is what makes the selected day stand out from
    // its neighbours.
    const QColor outermost = edge == base ? fill : edge;
    QVERIFY2(contrast(outermost, base) >= 3,
             qPrintable(QStringLiteral("selection %1:1").arg(contrast(outermost, base))));
    // A ring is the fill made lighter or darker, and so still in the selection's hue.
    if (edge != base)
        QVERIFY2(edge.hsvSaturation() > 0 && std::abs(edge.hsvHue() - fill.hsvHue()) <= 10,
                 qPrintable(edge.name() + QStringLiteral(" around ") + fill.name()));

    // The date's strongest ink against the fill.
    qreal text = 1;
    // Searches the number's pixels for the one furthest from the fill. The frame is outside this
    // area and cannot be taken for text.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            text = std::max(text, contrast(image.pixelColor(x, y), fill));
    // The light palette is left out, because white on its highlight has a contrast of about 3.7,
    // below the 4.5 asked here.
    if (!asDrawnBefore)
        QVERIFY2(text >= 4.5, qPrintable(QStringLiteral("date %1:1").arg(text)));

    // The rest is about today's frame, which this cell has only in the rows with today selected.
    if (!todaySelected)
        return;
    // Today's frame stands on the fill, inside the cell's edge, and apart from it.
    const QColor frame = ringColour(image, cell.adjusted(1, 1, -1, -1));
    QVERIFY2(frame.isValid(), "today's frame is not one colour");
    // The frame lies directly inside the edge. In the same colour the two would run together into
    // one thick line.
    QVERIFY(frame != edge);
    // Red and the light palette's highlight are nearly equal in luminance, about 1.1 to 1, so that
    // row asks for the colour and not for a contrast.
    if (asDrawnBefore)
        QCOMPARE(frame, QColor(Qt::red));
    else
        QVERIFY2(contrast(frame, fill) >= 3,
                 qPrintable(QStringLiteral("today's frame %1:1").arg(contrast(frame, fill))));
}

void TestMonthCalendar::midnightTimerIsSingleShotUntilMidnight_data()
{
    QTest::addColumn<QDateTime>("now");
    // The wait from `now` to the next midnight in milliseconds: 30 seconds are 30000, half a day
    // is 43200000.
    QTest::addColumn<int>("msecs");
    QTest::newRow("half a minute to midnight")
        << QDateTime(QDate(2011, 1, 31), QTime(23, 59, 30)) << 30000;
    // Exactly at midnight the wait is a whole day and not 0, which would make the timer fire again
    // at once.
    QTest::newRow("midnight") << QDateTime(QDate(2011, 2, 1), QTime(0, 0)) << 86400000;
    QTest::newRow("noon") << QDateTime(QDate(2011, 2, 1), QTime(12, 0)) << 43200000;
    // Six hours less the 250 milliseconds already gone: 21600000 - 250. Rounding to whole seconds
    // would fail here.
    QTest::newRow("New Year's Eve")
        << QDateTime(QDate(2011, 12, 31), QTime(18, 0, 0, 250)) << 21599750;
}

void TestMonthCalendar::midnightTimerIsSingleShotUntilMidnight()
{
    QFETCH(QDateTime, now);
    QFETCH(int, msecs);
    // Set before the DayClock is made, which starts its timer from the time it reads then.
    clock.now = now;
    // Tested by itself, without a calendar, so the timers found below are its own.
    const DayClock day(nullptr, clock.function());
    QCOMPARE(day.today(), now.date());
    // One timer, and it never repeats: nothing wakes the program up before midnight.
    const QList<QTimer *> timers = day.findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QVERIFY(timers[0]->isActive());
    QVERIFY(timers[0]->isSingleShot());
    QCOMPARE(timers[0]->interval(), msecs);
    // A coarse timer may fire up to 5 % early: minutes before midnight on a wait of hours.
    QCOMPARE(timers[0]->timerType(), Qt::PreciseTimer);
}

void TestMonthCalendar::todayMovesAtMidnight()
{
    // Ten milliseconds before midnight, so the real timer fires soon and the test need not wait.
    clock.now = QDateTime(QDate(2011, 1, 31), QTime(23, 59, 59, 990));
    calendar->setDayClock(new DayClock(nullptr, clock.function()));
    QCOMPARE(calendar->today(), QDate(2011, 1, 31));
    // Row 5, column 1 is 36 days after 27 December, so 1 February, a trailing day in January's
    // grid.
    const QRect february1 = calendar->cellRect(5, 1);
    QCOMPARE(calendar->dateAt(5, 1), QDate(2011, 2, 1));
    // Taken while today is still 31 January, so the cell of 1 February has no frame in it yet.
    const QImage before = calendar->grab().toImage();
    calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    PaintCounter counter;
    calendar->installEventFilter(&counter);

    // Moves the hand-set clock past midnight. The timer runs in real time, but the date read when
    // it fires comes from here.
    clock.now = QDateTime(QDate(2011, 2, 1), QTime(0, 0, 0, 5));
    QTRY_COMPARE(calendar->today(), QDate(2011, 2, 1));
    QTRY_VERIFY(counter.paints > 0);
    // The repaint has to change this very cell, not merely happen.
    QVERIFY(calendar->grab().toImage().copy(february1) != before.copy(february1));
    // The timer has been set again for the following midnight, counted from 5 milliseconds past
    // this one.
    QCOMPARE(calendar->findChild<QTimer *>()->interval(), 86400000 - 5);
}

void TestMonthCalendar::todayMovesWhenTheClockIsSet()
{
    clock.now = QDateTime(QDate(2011, 1, 10), QTime(10, 0));
    calendar->setDayClock(new DayClock(nullptr, clock.function()));
    // The time jumps ten days without a timer running out, as when the system's clock is set.
    // Nothing has told the calendar so far.
    clock.now = QDateTime(QDate(2011, 1, 20), QTime(10, 0));
    // Signals are public in Qt, so the test can send the watcher's own signal in place of a real
    // change of the system clock.
    emit calendar->findChild<WallClockWatcher *>()->clockSet();
    QCOMPARE(calendar->today(), QDate(2011, 1, 20));
    // From 10 o'clock to midnight are 14 hours, so the timer was started again from the new time.
    QCOMPARE(calendar->findChild<QTimer *>()->interval(), 14 * 3600 * 1000);
}

void TestMonthCalendar::noTextTouchesItsCellsEdge_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("localeName");
    // Kept apart from the family, because slanted letters reach beyond the width that the font
    // reports for them.
    QTest::addColumn<bool>("italic");
    // DejaVu is the Debian default and Noto what fonts-noto-core makes it.
    for (const char *family : {"DejaVu Sans", "Noto Sans"})
        for (const char *name : {"C", "fr_FR", "ar_EG", "uk_UA", "de_DE", "zh_CN", "ja_JP"})
            QTest::addRow("%s, %s", family, name) << QStringList{family} << name << false;
    // Arabic drawn with a taller fallback font than the Latin one whose height the font reports.
    for (const char *arabic : {"Noto Sans Arabic", "Noto Naskh Arabic"})
        for (const char *family : {"DejaVu Sans", "Noto Sans"})
            QTest::addRow("%s with %s, ar_EG", family, arabic)
                << QStringList{family, arabic} << "ar_EG" << false;
    // Slanted ink overhangs its advance, so the names need room beyond their advances.
    for (const char *family : {"DejaVu Sans", "Noto Sans"})
        for (const char *name : {"C", "fr_FR", "uk_UA", "de_DE"})
            QTest::addRow("%s italic, %s", family, name) << QStringList{family} << name << true;
}

void TestMonthCalendar::noTextTouchesItsCellsEdge()
{
    QFETCH(QStringList, families);
    QFETCH(QString, localeName);
    QFETCH(bool, italic);
    QFont font = QApplication::font();
    // The first family is used where it has the letter, and the next one serves as the fallback
    // for the others.
    font.setFamilies(families);
    font.setItalic(italic);
    if (const QString missing = missingFace(families); !missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed: the font ") + missing));
    const QLocale locale(localeName);
    calendar->setFont(font);
    calendar->setLocale(locale);
    // Set by hand, because the direction of a widget is a property apart from its locale.
    calendar->setLayoutDirection(locale.textDirection());
    calendar->setPalette(inkOnPaper());
    // A day outside all twelve grids of 2011. Selected in this palette it would be a black block
    // in its cell, and its number could not be judged.
    calendar->setDateTime(QDate(2000, 1, 1));

    const QRect area = calendar->rect();
    // Collected instead of failing at once, so one run lists each part that touches its edge in
    // each month.
    QStringList problems;
    // All twelve months, since each has its own name in the heading and its own numbers in the
    // cells.
    for (int month = 1; month <= 12; ++month) {
        calendar->showMonth(QDate(2011, month, 1));
        const QImage image = calendar->grab().toImage();
        // Checks in this order: a rectangle outside the calendar must be caught before its pixels
        // are read, and an empty one before its edge is looked at, where it would seem in order.
        auto check = [&](const QRect &cell, const char *what) {
            const QString where = QStringLiteral("%1 in month %2").arg(what).arg(month);
            if (!area.contains(cell))
                problems << where + QStringLiteral(" lies outside the calendar");
            else if (inkIn(image, cell) == 0)
                problems << where + QStringLiteral(" is empty");
            else if (inkOnTheEdge(image, cell, 1) > 0)
                problems << where + QStringLiteral(" touches its edge");
        };
        // Told apart by position, because the previous arrow is at the right in a right-to-left
        // layout.
        const QRect left = calendar->previousMonthRect().left() < calendar->nextMonthRect().left()
                               ? calendar->previousMonthRect()
                               : calendar->nextMonthRect();
        const QRect right = left == calendar->previousMonthRect() ? calendar->nextMonthRect()
                                                                  : calendar->previousMonthRect();
        check(left, "left arrow");
        check(right, "right arrow");
        // The space strictly between the two arrows, from the pixel after the left one to the
        // pixel before the right one, so their ink is not taken for the heading's.
        check(QRect(QPoint(left.right() + 1, 0), QPoint(right.left() - 1, left.bottom())),
              "heading");
        for (int column = 0; column < TCalendar::Columns; ++column)
            // Its last pixel row is the line under the names.
            check(calendar->dayNameRect(column).adjusted(0, 0, 0, -1), "day name");
        for (int row = 0; row < TCalendar::Rows; ++row) {
            check(calendar->weekNumberRect(row), "week number");
            for (int column = 0; column < TCalendar::Columns; ++column)
                check(calendar->cellRect(row, column), "day");
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestMonthCalendar::rightToLeftMirrorsColumnsAndArrows()
{
    calendar->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    calendar->setLayoutDirection(Qt::RightToLeft);
    calendar->setPalette(inkOnPaper());
    // The last pixel column of the widget, not its width.
    const int right = calendar->width() - 1;

    // Column 0 is still Monday; it is the place on the screen that changes sides.
    QVERIFY(calendar->dayNameRect(0).left() > calendar->dayNameRect(6).left());
    QVERIFY(calendar->cellRect(2, 0).left() > calendar->cellRect(2, 6).left());
    QCOMPARE(calendar->weekNumberRect(2).right(), right);
    // Three pixels to the left of the week numbers, so in the column next to them, which must be
    // the first day of the week.
    QTest::mouseClick(
        calendar, Qt::LeftButton, {},
        QPoint(calendar->weekNumberRect(2).left() - 3, calendar->cellRect(2, 0).center().y()));
    QCOMPARE(calendar->dateTime().dayOfWeek(), Qt::Monday);
    // Two pixels from the left edge of the calendar, where the last day of the week ends up.
    QTest::mouseClick(calendar, Qt::LeftButton, {},
                      QPoint(2, calendar->cellRect(2, 0).center().y()));
    QCOMPARE(calendar->dateTime().dayOfWeek(), Qt::Sunday);

    // The arrow at the right goes back and points right; the one at the left goes on.
    const QImage image = calendar->grab().toImage();
    // Tells the way an arrow points by comparing the mean x of its ink with the middle of its
    // extent. With the base at x = 0 and the point at x = 9 the mean is near 3, left of the middle
    // at 4.5, so it points right.
    auto pointsRight = [&](const QRect &arrow) {
        // A triangle's ink lies mostly towards its base.
        qreal sum = 0;
        // The limits start at the wrong ends, so the first drawn pixel sets both.
        int count = 0, leftmost = arrow.right(), rightmost = arrow.left();
        for (int y = arrow.top(); y <= arrow.bottom(); ++y)
            for (int x = arrow.left(); x <= arrow.right(); ++x)
                if (isInk(image, x, y)) {
                    sum += x;
                    ++count;
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
        // The count is tested first, so a square without ink gives false and no division by zero.
        return count > 0 && sum / count < (leftmost + rightmost) / 2.0;
    };
    // The arrows' squares are as wide as the heading is high, so their places can be worked out
    // here without asking the calendar which arrow is which.
    const int h = calendar->headingRect().height();
    QVERIFY(pointsRight(QRect(right - h + 1, 0, h, h)));
    QVERIFY(!pointsRight(QRect(0, 0, h, h)));
    const QDate shown = calendar->shownMonth();
    // The right-hand arrow goes one month back; the two clicks at the left then go two months on,
    // which leaves the calendar one month after where it began.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(right - 2, h / 2));
    QCOMPARE(calendar->shownMonth(), shown.addMonths(-1));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(2, h / 2));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(2, h / 2));
    QCOMPARE(calendar->shownMonth(), shown.addMonths(1));
}

void TestMonthCalendar::everyScriptInItsDirectionDigitsAndOrder_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("heading");
    // The number 12 in the locale's own digits, as the cell of 12 January should show it.
    QTest::addColumn<QString>("twelfth");
    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    // Ukrainian has another form of the month for use inside a date. The heading has to take the
    // one that stands without a day.
    QTest::newRow("uk") << "uk_UA" << ltr << "січень 2011"
                        << "12";
    QTest::newRow("en") << "en_US" << ltr << "January 2011"
                        << "12";
    QTest::newRow("de") << "de_DE" << ltr << "Januar 2011"
                        << "12";
    QTest::newRow("fr") << "fr_FR" << ltr << "janvier 2011"
                        << "12";
    // Arabic as used in Egypt has digits of its own, which must appear in the heading as well as
    // in the days.
    QTest::newRow("ar") << "ar_EG" << rtl << "يناير ٢٠١١"
                        << "١٢";
    QTest::newRow("he") << "he_IL" << rtl << "ינואר 2011"
                        << "12";
    // The Persian digits are other characters than the Arabic ones above, even where they look
    // alike.
    QTest::newRow("fa") << "fa_IR" << rtl << "ژانویه ۲۰۱۱"
                        << "۱۲";
    // The year comes before the month, so the heading cannot be put together in one fixed order.
    QTest::newRow("zh") << "zh_CN" << ltr << "2011年1月"
                        << "12";
    QTest::newRow("ja") << "ja_JP" << ltr << "2011年1月"
                        << "12";
    QTest::newRow("ko") << "ko_KR" << ltr << "2011년 1월"
                        << "12";
    // The year is the Gregorian 2011, not 2554 as in the Thai calendar.
    QTest::newRow("th") << "th_TH" << ltr << "มกราคม 2011"
                        << "12";
    QTest::newRow("hi") << "hi_IN" << ltr << "जनवरी 2011"
                        << "12";
}

void TestMonthCalendar::everyScriptInItsDirectionDigitsAndOrder()
{
    QFETCH(QString, localeName);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, heading);
    QFETCH(QString, twelfth);
    const QLocale locale(localeName);
    // Checks the table against Qt first, so a wrong row is not mistaken for a wrong layout.
    QCOMPARE(locale.textDirection(), direction);
    calendar->setLocale(locale);
    calendar->setLayoutDirection(direction);
    calendar->setDateTime(QDate(2011, 1, 12));
    QCOMPARE(calendar->headingText(), heading);
    QCOMPARE(calendar->dateAt(2, 2), QDate(2011, 1, 12));
    QCOMPARE(calendar->dayText(2, 2), twelfth);

    // The week runs from the side the script starts on, and nothing is clipped.
    const bool mondayOnTheLeft = calendar->cellRect(0, 0).x() < calendar->cellRect(0, 6).x();
    QCOMPARE(mondayOnTheLeft, direction == Qt::LeftToRight);
    QFont bold = calendar->font();
    bold.setBold(true);
    const QRect arrows = calendar->previousMonthRect().united(calendar->nextMonthRect());
    // The two arrows united span the heading from end to end. Taking off one square for each
    // leaves the room for the text.
    const int between = arrows.width() - 2 * calendar->headingRect().height();
    QVERIFY(QFontMetrics(bold).horizontalAdvance(heading) <= between);
    const QFontMetrics days(calendar->font());
    for (int row = 0; row < TCalendar::Rows; ++row)
        for (int column = 0; column < TCalendar::Columns; ++column)
            QVERIFY(days.horizontalAdvance(calendar->dayText(row, column)) <
                    calendar->cellRect(row, column).width());
}

void TestMonthCalendar::dayNamesFitTheirColumnsNearlyAsLargeAsTheyCan_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("width");
    for (const char *family : {"DejaVu Sans", "Noto Sans"}) {
        // Locales with short and with long day names, and several scripts, each at widths from
        // very narrow to wide, so both the shrinking and the change to narrow names come up.
        for (const char *name : {"C", "fr_FR", "de_DE", "uk_UA", "ar_EG", "zh_CN"})
            for (int width : {150, 160, 170, 180, 194, 220, 260})
                QTest::addRow("%s, %s, %d", family, name, width)
                    << family << false << name << width;
        // Slanted ink overhangs its advance.
        for (const char *name : {"C", "fr_FR", "de_DE"})
            for (int width : {150, 194, 260})
                QTest::addRow("%s italic, %s, %d", family, name, width)
                    << family << true << name << width;
    }
}

void TestMonthCalendar::dayNamesFitTheirColumnsNearlyAsLargeAsTheyCan()
{
    QFETCH(QString, family);
    QFETCH(bool, italic);
    QFETCH(QString, localeName);
    QFETCH(int, width);
    if (!missingFace({family}).isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed: the font ") + family));
    QFont font = QApplication::font();
    font.setFamily(family);
    font.setItalic(italic);
    const QLocale locale(localeName);
    calendar->setFont(font);
    calendar->setLocale(locale);
    calendar->resize(width, 160);

    // One pixel on each side of the column stays free, so the names of neighbouring days do not
    // meet.
    const int room = calendar->dayNameRect(0).width() - 2;
    QStringList shown;
    for (int column = 0; column < TCalendar::Columns; ++column)
        shown << calendar->dayNameText(column);
    const QFont chosen = calendar->dayNameFont();
    QVERIFY(chosen.pointSizeF() >= 7);
    // Checked on drawn pixels and not on font metrics, so the calendar's choice is judged by other
    // means than measuring the text's width.
    QVERIFY2(fitsCentred(chosen, shown, room), qPrintable(shown.join(QLatin1Char(' '))));
    // Font metrics round ink out by up to a pixel, so the size may fall short of what the pixels
    // would allow, but by no more than that costs.
    const QFont largest = stepSearchedNamesFont(font, shown, room);
    // Too small is an error as well: if 8.5 points would fit, the calendar may choose 7.5 but not
    // 7.
    QVERIFY2(chosen.pointSizeF() >= largest.pointSizeF() - 1,
             qPrintable(QStringLiteral("%1 pt where %2 pt fits")
                            .arg(chosen.pointSizeF())
                            .arg(largest.pointSizeF())));
    // Narrow names only where the short ones would not fit at the smallest size, 7 points, give
    // or take that cost.
    const QStringList shortNames = namesOfTheWeek(locale, QLocale::ShortFormat);
    if (shown != shortNames) {
        // All seven names change together; a week with some short and some narrow names fails
        // here.
        QCOMPARE(shown, namesOfTheWeek(locale, QLocale::NarrowFormat));
        QFont smallest = font;
        // The short names must already fail at 8 points. Had they fitted there, a size from 7 up
        // to 8 would have served and there was no need for narrow ones.
        smallest.setPointSizeF(7 + 1);
        QVERIFY(!fitsCentred(smallest, shortNames, room));
    }
}

void TestMonthCalendar::shortNamesAreKeptDownToSevenPoints_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("localeName");
    for (const char *family : {"DejaVu Sans", "Noto Sans"})
        for (const char *name : {"C", "de_DE"})
            QTest::addRow("%s, %s", family, name) << family << name;
}

// Across the widths where the short names need a size between 7 and 8 points, they stay short
// while they fit at 7 points with a pixel to spare on each side for rounded metrics.
void TestMonthCalendar::shortNamesAreKeptDownToSevenPoints()
{
    QFETCH(QString, family);
    QFETCH(QString, localeName);
    if (!missingFace({family}).isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed: the font ") + family));
    QFont font = QApplication::font();
    font.setFamily(family);
    // A fixed size above 8, so the calendar has to shrink the names over the widths looked at,
    // whatever the application's font is.
    font.setPointSizeF(9);
    const QLocale locale(localeName);
    calendar->setFont(font);
    calendar->setLocale(locale);
    const QStringList shortNames = namesOfTheWeek(locale, QLocale::ShortFormat);
    QFont seven = font;
    seven.setPointSizeF(7);
    QFont eight = font;
    eight.setPointSizeF(8);
    // Shown, so that each new size reaches the calendar at once.
    calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    // Counts the widths at which the short names fit at 7 points but not at 8, the case this test
    // is about.
    int belowEight = 0;
    for (int width = 100; width <= 200; width += 2) {
        calendar->resize(width, 160);
        // Read again for each width, since the columns change with it.
        const int room = calendar->dayNameRect(0).width() - 2;
        // Two pixels less than the calendar has, so widths where rounding could decide either way
        // are passed over.
        if (!fitsCentred(seven, shortNames, room - 2))
            continue;
        QStringList shown;
        for (int column = 0; column < TCalendar::Columns; ++column)
            shown << calendar->dayNameText(column);
        QVERIFY2(shown == shortNames,
                 qPrintable(QStringLiteral("%1 px: ").arg(width) + shown.join(QLatin1Char(' '))));
        belowEight += !fitsCentred(eight, shortNames, room);
    }
    // Shows that the loop met the case at all. Otherwise the test could pass with other fonts
    // without having checked anything.
    QVERIFY(belowEight > 0);
}

void TestMonthCalendar::weekNumbersAreSmallerWhateverTheFontIsSizedIn_data()
{
    QTest::addColumn<QFont>("font");
    QFont points = QApplication::font();
    points.setPointSizeF(9);
    QTest::newRow("points") << points;
    QFont pixels = QApplication::font();
    pixels.setPixelSize(12);
    QTest::newRow("pixels") << pixels;
    pixels.setPixelSize(20);
    QTest::newRow("large pixels") << pixels;
    // One pixel cannot be made smaller: 0.85 of it must not be rounded to a font without a size.
    pixels.setPixelSize(1);
    QTest::newRow("the smallest pixel size") << pixels;
}

void TestMonthCalendar::weekNumbersAreSmallerWhateverTheFontIsSizedIn()
{
    QFETCH(QFont, font);
    calendar->setFont(font);
    // QFontInfo gives pixels for either kind of font, so sizes given in points and in pixels can
    // be compared alike.
    const int days = QFontInfo(font).pixelSize();
    // The factor is 0.85 with a pixel of play for rounding: from 12 pixels it gives 10.2, so 10
    // and 11 pass; from 20 it gives 17, so 16 to 18 pass.
    const int weeks = QFontInfo(calendar->weekNumberFont()).pixelSize();
    // Smaller, or as small as a font can be.
    QVERIFY2((weeks < days || weeks == 1) && std::abs(weeks - 0.85 * days) <= 1,
             qPrintable(QStringLiteral("%1 px against %2 px").arg(weeks).arg(days)));
}

void TestMonthCalendar::weekNumbersAndDayNamesLookAsInTheirFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("localeName");
    for (const char *family : {"Noto Sans", "DejaVu Sans"})
        for (int dpi : {84, 96, 120, 144})
            for (const char *name : {"uk_UA", "ru_RU", "de_DE", "fr_FR", "ar_EG", "ja_JP"})
                QTest::addRow("%s, %d dpi, %s", family, dpi, name) << family << dpi << name;
}

void TestMonthCalendar::weekNumbersAndDayNamesLookAsInTheirFonts()
{
    QFETCH(QString, family);
    QFETCH(int, dpi);
    QFETCH(QString, localeName);
    if (!missingFace({family}).isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed: the font ") + family));
    // The offscreen platform has 96 dpi: a 9-point font at `dpi` takes as many pixels as this.
    QFont font = QApplication::font();
    font.setFamily(family);
    // At 144 dpi this is 13.5 points, which are 18 pixels at 96 dpi, the same as 9 points at 144.
    font.setPointSizeF(9.0 * dpi / 96);
    const QLocale locale(localeName);
    calendar->setFont(font);
    calendar->setLocale(locale);
    calendar->setLayoutDirection(locale.textDirection());
    calendar->setPalette(inkOnPaper());
    const QImage painted = calendar->grab().toImage();

    // The same texts drawn plainly in their QFonts where the calendar puts them.
    QImage expected(painted.size(), painted.format());
    expected.fill(Qt::white);
    QPainter painter(&expected);
    // The painter has to know the direction as the widget's own does, since it takes part in
    // placing the text.
    painter.setLayoutDirection(calendar->layoutDirection());
    painter.setPen(Qt::black);
    painter.setFont(calendar->weekNumberFont());
    for (int row = 0; row < TCalendar::Rows; ++row)
        painter.drawText(calendar->weekNumberRect(row), Qt::AlignCenter,
                         locale.toString(calendar->weekNumber(row)));
    // Fractional metrics, so that the names are placed to the same part of a pixel as the calendar
    // places them.
    const QFontMetricsF names(calendar->dayNameFont());
    QStringList texts;
    for (int column = 0; column < TCalendar::Columns; ++column)
        texts << calendar->dayNameText(column);
    // Centred on the row by the line that holds them all.
    const QRectF line = names.boundingRect(texts.join(QLatin1Char(' ')));
    painter.setFont(calendar->dayNameFont());
    for (int column = 0; column < TCalendar::Columns; ++column) {
        const QRect area = calendar->dayNameRect(column);
        painter.drawText(
            QPointF(area.left() + (area.width() - names.horizontalAdvance(texts[column])) / 2,
                    area.top() + (area.height() - line.height()) / 2 - line.top()),
            texts[column]);
    }
    // The days in the calendar's own font, whatever font the week numbers were drawn in; the
    // selected day is left out, drawn on the fill.
    painter.setFont(calendar->font());
    for (int row = 0; row < TCalendar::Rows; ++row)
        for (int column = 0; column < TCalendar::Columns; ++column)
            if (calendar->dateAt(row, column) != calendar->dateTime())
                painter.drawText(calendar->cellRect(row, column), Qt::AlignCenter,
                                 calendar->dayText(row, column));
    painter.end();

    QStringList problems;
    // An expected area without ink is reported first. Two blank areas are equal and would hide a
    // rectangle that lies in the wrong place.
    auto compare = [&](const QRect &area, const QString &what) {
        if (inkIn(expected, area) == 0)
            problems << what + QStringLiteral(" has no ink");
        else if (painted.copy(area) != expected.copy(area))
            problems << what + QStringLiteral(" differs");
    };
    for (int row = 0; row < TCalendar::Rows; ++row)
        compare(calendar->weekNumberRect(row), QStringLiteral("week number %1").arg(row));
    for (int column = 0; column < TCalendar::Columns; ++column)
        // Its last pixel row is the line under the names.
        compare(calendar->dayNameRect(column).adjusted(0, 0, 0, -1),
                QStringLiteral("day name %1").arg(column));
    for (int row = 0; row < TCalendar::Rows; ++row)
        for (int column = 0; column < TCalendar::Columns; ++column)
            if (calendar->dateAt(row, column) != calendar->dateTime())
                compare(calendar->cellRect(row, column),
                        QStringLiteral("day %1").arg(calendar->dayText(row, column)));
    // Lists all parts that differ, which shows at once whether one kind of text is wrong or the
    // whole layout.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestMonthCalendar::accessibleTree_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("actions");
    // An invalid date means that pressing is not tried for this part.
    QTest::addColumn<QDate>("shownAfterPress");
    // Where a screen reader meets a part among the calendar's children: "previous" first.
    QTest::addColumn<int>("index");
    const QString press = QAccessibleActionInterface::pressAction();
    // The calendar itself is not looked up as a child, so its index of -1 is not used.
    QTest::newRow("calendar") << "calendar" << QAccessible::Table << "January 2011"
                              << QStringList{QAccessibleActionInterface::setFocusAction(), press}
                              << QDate() << -1;
    // The press action must page like a click on the arrow, and the arrows' names are in Ukrainian
    // while the month's name in the first row is English.
    QTest::newRow("previous arrow")
        << "previous" << QAccessible::Button << QString::fromUtf8("Попередній місяць")
        << QStringList{press} << QDate(2010, 12, 1) << 0;
    QTest::newRow("next arrow") << "next" << QAccessible::Button
                                << QString::fromUtf8("Наступний місяць") << QStringList{press}
                                << QDate(2011, 2, 1) << 1;
}

void TestMonthCalendar::accessibleTree()
{
    QFETCH(QString, part);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QStringList, actions);
    QFETCH(QDate, shownAfterPress);
    QFETCH(int, index);
    calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    // Qt keeps and deletes the interface of a widget, so the test must not delete it.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(calendar);
    QVERIFY(view);
    QAccessibleInterface *target = view;
    if (part != QLatin1String("calendar")) {
        // Found where the arrow is painted, as a screen reader's pointer would find it.
        const QRect arrow = part == QLatin1String("next") ? calendar->nextMonthRect()
                                                          : calendar->previousMonthRect();
        // childAt() takes a position on the screen, so the arrow's centre has to be converted
        // first.
        const QPoint at = calendar->mapToGlobal(arrow.center());
        target = view->childAt(at.x(), at.y());
        QVERIFY(target);
        QCOMPARE(target->parent(), view);
        // The index and the child must lead to each other, or a reader that steps through the
        // children would arrive at another part than one that points at it.
        QCOMPARE(view->indexOfChild(target), index);
        QCOMPARE(view->child(index), target);
    }
    QCOMPARE(target->role(), role);
    QCOMPARE(target->text(QAccessible::Name), name);
    QAccessibleActionInterface *actionInterface = target->actionInterface();
    // An object without an action interface counts as one without actions, so a missing interface
    // shows up as a difference in the lists.
    QCOMPARE(actionInterface ? actionInterface->actionNames() : QStringList(), actions);
    if (shownAfterPress.isValid()) {
        actionInterface->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(calendar->shownMonth(), shownAfterPress);
        // Paging by a screen reader keeps the selection, just as the mouse does.
        QCOMPARE(calendar->dateTime(), QDate(2011, 1, 1));
    }
}

void TestMonthCalendar::accessibleDescriptionNamesSelectionAndToday()
{
    // The calendar is not shown in this test; the description has to be right without a window.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(calendar);
    const QString description = view->text(QAccessible::Description);
    // The selected day from init(), written out with its weekday. The second check looks for today
    // from the hand-set clock.
    QVERIFY2(description.contains(QLatin1String("Saturday, 1 January 2011")),
             qPrintable(description));
    QVERIFY2(description.contains(QLatin1String("Tuesday, 15 December 2026")),
             qPrintable(description));

    // Read afresh after a change: nothing is kept from before.
    calendar->showNextMonth();
    // With February on show the grid starts on 31 January, so row 2, column 2 is 16 February. The
    // same interface, asked again, must name it.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(2, 2).center());
    QVERIFY(view->text(QAccessible::Description)
                .contains(QLatin1String("Wednesday, 16 February 2011")));
    QCOMPARE(view->text(QAccessible::Name), QLatin1String("February 2011"));
}

// Makes the main() that creates the QApplication the widgets need and runs the test class. The moc
// file is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
