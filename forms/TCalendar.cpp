/*
 * Shows a month as a grid of days and lets the mouse, wheel and keys move through it. Two dates
 * carry the state: the selected day, and the first of the month on view; selecting a day moves
 * both, while turning the month leaves the selection alone. Painting and hit testing take their
 * rectangles from one cached layout, so a click lands on the cell that was drawn there. A change
 * of size, font, locale or display settings marks that layout stale, and the next use computes it
 * again.
 */
#include "TCalendar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Day names may shrink to this size before they fall back to the locale's narrow names.
constexpr qreal SmallestNamesPointSize = 7;

// The standalone form is the one for a name outside a date, as in a column heading. Days count
// from 1 for Monday to 7 for Sunday.
QString dayName(const QLocale &locale, int day, QLocale::FormatType format)
{
    return locale.standaloneDayName(day, format);
}

} // namespace

TCalendar::TCalendar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background before painting, so paintEvent() must cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setDateTime(QDate::currentDate());
}

// Choosing a day of a neighbouring month also turns the view to that month.
void TCalendar::setDateTime(QDate date)
{
    m_selected = date;
    showMonth(date);
}

void TCalendar::setDisplaySettings(TDisplaySettings settings)
{
    m_settings = settings;
    // Heading, day names and week numbers all take room from the grid, so switching one moves the
    // cells.
    m_layoutValid = false;
    update();
}

void TCalendar::showMonth(QDate anyDayOfMonth)
{
    // Kept on the first of the month: dateAt() counts from it, and adding months to a first never
    // has to shorten the day.
    m_shown = QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    update();
}

Qt::DayOfWeek TCalendar::firstDayOfWeek() const
{
    return m_settings.testFlag(dsStartMonday) ? Qt::Monday : Qt::Sunday;
}

// The days before the first belong to the previous month. If the first is a Wednesday (3) and
// Sunday (7) leads, lead is (3 - 7 + 7) % 7 = 3: the top left cell lies three days before the
// first, and the cell below it is the 5th.
QDate TCalendar::dateAt(int row, int column) const
{
    const int lead = (m_shown.dayOfWeek() - firstDayOfWeek() + Columns) % Columns;
    return m_shown.addDays(row * Columns + column - lead);
}

// Computed at first use after a change and then kept. The reference points into the cache, so it
// shows new values once the layout is computed again.
const TCalendar::Layout &TCalendar::layout() const
{
    if (m_layoutValid)
        return m_layout;
    Layout l;
    const QFontMetrics metrics(font());
    l.headingHeight = m_settings.testFlag(dsShowHeadings) ? metrics.height() + 6 : 0;
    l.namesHeight = m_settings.testFlag(dsShowDayNames) ? metrics.height() + 3 : 0;
    const int rowsHeight = height() - l.headingHeight - l.namesHeight;
    l.rowHeight = std::max(1, rowsHeight / Rows);
    // Pixels left by the division go to the heading, so that the last row ends at the bottom edge:
    // 200 pixels over six rows give 33 each and 2 to the heading.
    l.headingHeight += rowsHeight - l.rowHeight * Rows;

    l.weekFont = font();
    l.weekFont.setPointSizeF(font().pointSizeF() * 0.85);
    // 53 is the highest ISO week number; the 8 pixels are spacing.
    const int weekWidth = m_settings.testFlag(dsShowWeekNumbers)
                              ? QFontMetrics(l.weekFont).horizontalAdvance(QStringLiteral("53")) + 8
                              : 0;
    l.columnWidth = std::max(1, (width() - weekWidth) / Columns);
    // The week column takes what the division leaves, so the last day column ends at the right
    // edge: a width of 225 with 24 wanted for weeks gives seven columns of 28 and a week column of
    // 29.
    l.weekWidth = width() - l.columnWidth * Columns;

    // Short names at the largest size that fits a column, down to a floor; narrow names below it.
    l.namesFont = font();
    const QLocale here = locale();
    auto widest = [&](const QFont &f, QLocale::FormatType format) {
        int most = 0;
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
            most = std::max(most, QFontMetrics(f).horizontalAdvance(dayName(here, day, format)));
        return most;
    };
    const int room = l.columnWidth - 2;
    // The test looks half a point ahead, so the size never drops below the floor: from 8 it goes
    // to 7.5 and 7, then stops.
    while (widest(l.namesFont, QLocale::ShortFormat) > room &&
           l.namesFont.pointSizeF() - 0.5 >= SmallestNamesPointSize)
        l.namesFont.setPointSizeF(l.namesFont.pointSizeF() - 0.5);
    if (widest(l.namesFont, QLocale::ShortFormat) > room) {
        // Narrow names start again from the full font size, not from the shrunken one.
        l.namesFont = font();
        l.namesFormat = QLocale::NarrowFormat;
    }
    m_layout = l;
    m_layoutValid = true;
    return m_layout;
}

int TCalendar::weekNumber(int row) const
{
    // The ISO week that holds the row's Thursday holds most of the row, whichever day leads.
    const int thursday = (Qt::Thursday - firstDayOfWeek() + Columns) % Columns;
    // Thursday is column (4 - 1 + 7) % 7 = 3 when Monday leads and (4 - 7 + 7) % 7 = 4 when Sunday
    // does.
    return dateAt(row, thursday).weekNumber();
}

QRect TCalendar::headingRect() const
{
    return QRect(0, 0, width(), layout().headingHeight);
}

// A square at the heading's left end. Leftover pixels can give the heading a height even when it
// is switched off, so callers test dsShowHeadings first.
QRect TCalendar::previousMonthRect() const
{
    const int h = layout().headingHeight;
    return QRect(0, 0, h, h);
}

QRect TCalendar::nextMonthRect() const
{
    const int h = layout().headingHeight;
    return QRect(width() - h, 0, h, h);
}

QRect TCalendar::dayNameRect(int column) const
{
    const Layout &l = layout();
    return QRect(l.weekWidth + column * l.columnWidth, l.headingHeight, l.columnWidth,
                 l.namesHeight);
}

QRect TCalendar::cellRect(int row, int column) const
{
    const Layout &l = layout();
    return QRect(l.weekWidth + column * l.columnWidth,
                 l.headingHeight + l.namesHeight + row * l.rowHeight, l.columnWidth, l.rowHeight);
}

QRect TCalendar::weekNumberRect(int row) const
{
    const Layout &l = layout();
    return QRect(0, l.headingHeight + l.namesHeight + row * l.rowHeight, l.weekWidth, l.rowHeight);
}

QString TCalendar::dayNameText(int column) const
{
    // Turns a column into Qt's day number: with Sunday leading, column 0 gives (7 - 1 + 0) % 7 + 1
    // = 7 and column 1 gives 1, Monday.
    const int day = (firstDayOfWeek() - 1 + column) % Columns + 1;
    return dayName(locale(), day, layout().namesFormat);
}

QFont TCalendar::dayNameFont() const
{
    return layout().namesFont;
}

void TCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (m_settings.testFlag(dsShowHeadings))
        paintHeading(painter);
    if (m_settings.testFlag(dsShowDayNames))
        paintDayNames(painter);
    paintDays(painter);
}

void TCalendar::paintHeading(QPainter &painter) const
{
    const QRect heading = headingRect();
    painter.fillRect(heading, palette().alternateBase());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().text().color());
    const QLocale here = locale();
    painter.drawText(heading, Qt::AlignCenter,
                     here.standaloneMonthName(m_shown.month()) + QLatin1Char(' ') +
                         QString::number(m_shown.year()));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().buttonText());
    // The tip points along `direction`, so -1 mirrors the arrow to the left. In an area 25 pixels
    // high, s is 5 and the arrow is 10 high and 5 wide.
    auto arrow = [&](const QRect &area, qreal direction) {
        const QPointF c = QRectF(area).center();
        const qreal s = area.height() / 5.0;
        const QPointF points[] = {{c.x() - direction * s / 2, c.y() - s},
                                  {c.x() - direction * s / 2, c.y() + s},
                                  {c.x() + direction * s / 2, c.y()}};
        painter.drawPolygon(points, 3);
    };
    arrow(previousMonthRect(), -1);
    arrow(nextMonthRect(), 1);
    // Switched off again because the same painter goes on to draw the straight lines and frames,
    // which should stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TCalendar::paintDayNames(QPainter &painter) const
{
    painter.setFont(layout().namesFont);
    painter.setPen(palette().highlight().color());
    for (int column = 0; column < Columns; ++column)
        painter.drawText(dayNameRect(column), Qt::AlignCenter, dayNameText(column));
    // QRect::bottom() is the last row of pixels inside the rectangle, so the line touches no day
    // cell.
    const int line = dayNameRect(0).bottom();
    painter.setPen(palette().mid().color());
    painter.drawLine(layout().weekWidth, line, width() - 1, line);
}

void TCalendar::paintDays(QPainter &painter) const
{
    // Read once, so that all cells are compared with the same day.
    const QDate today = QDate::currentDate();
    const QColor text = palette().text().color();
    const QColor otherMonth = palette().placeholderText().color();
    if (m_settings.testFlag(dsShowWeekNumbers)) {
        painter.setFont(layout().weekFont);
        painter.setPen(otherMonth);
        for (int row = 0; row < Rows; ++row)
            painter.drawText(weekNumberRect(row), Qt::AlignCenter,
                             QString::number(weekNumber(row)));
        const int line = layout().weekWidth - 1;
        painter.setPen(palette().mid().color());
        painter.drawLine(line, cellRect(0, 0).top(), line, height() - 1);
    }
    painter.setFont(font());
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const QDate date = dateAt(row, column);
            const QRect cell = cellRect(row, column);
            // Comparing the month alone is enough: the grid spans weeks, so it cannot reach the
            // same month of another year.
            QColor pen = date.month() == m_shown.month() ? text : otherMonth;
            if (date == m_selected) {
                painter.fillRect(cell.adjusted(1, 1, -1, -1), palette().highlight());
                pen = palette().highlightedText().color();
            }
            // Drawn after the fill, so a selected today shows both. An outline covers one pixel
            // more than its rectangle each way, hence -2 here to match the fill's -1.
            if (date == today) {
                painter.setPen(Qt::red);
                painter.drawRect(cell.adjusted(1, 1, -2, -2));
            }
            // Set after the frame, which leaves the pen red.
            painter.setPen(pen);
            painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
        }
    }
}

void TCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The arrows answer only while the heading is drawn.
    if (m_settings.testFlag(dsShowHeadings)) {
        if (previousMonthRect().contains(at))
            return showMonth(m_shown.addMonths(-1));
        if (nextMonthRect().contains(at))
            return showMonth(m_shown.addMonths(1));
    }
    // Tries the very rectangles that were painted; a press outside all of them changes nothing.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            if (cellRect(row, column).contains(at))
                return setDateTime(dateAt(row, column));
}

void TCalendar::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    // One notch away from the user gives +1 and shows the previous month; the selected day stays.
    if (steps != 0)
        showMonth(m_shown.addMonths(-steps));
}

// Keys move from the selected day, not from the month on view, so after turning the wheel a key
// brings the view back to the selection.
void TCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return setDateTime(m_selected.addDays(-1));
    case Qt::Key_Right:
        return setDateTime(m_selected.addDays(1));
    case Qt::Key_Up:
        return setDateTime(m_selected.addDays(-Columns));
    case Qt::Key_Down:
        return setDateTime(m_selected.addDays(Columns));
    case Qt::Key_PageUp:
        // addMonths() shortens the day where needed: a month back from 31 March is the last day of
        // February.
        return setDateTime(m_selected.addMonths(-1));
    case Qt::Key_PageDown:
        return setDateTime(m_selected.addMonths(1));
    default:
        // Keys not used here go to the base class, so that a parent can still receive them.
        QWidget::keyPressEvent(event);
    }
}

void TCalendar::resizeEvent(QResizeEvent *)
{
    // Only marks the layout; the repaint that follows a resize computes it.
    m_layoutValid = false;
}

void TCalendar::changeEvent(QEvent *event)
{
    // The font sets heights and widths, and the locale sets the names that must fit the columns.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange)
        m_layoutValid = false;
    QWidget::changeEvent(event);
}
