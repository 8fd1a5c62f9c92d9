// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCalendar.h"

#include "CalendarAccessibility.h"
#include "DayClock.h"
#include "DayNameFit.h"
#include "MonthHeading.h"
#include "ReadableColour.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Day names may shrink to this size before they fall back to the locale's narrow names.
constexpr qreal SmallestNamesPointSize = 7;
constexpr qreal NamesSizeStep = 0.5;
// Free pixels between a day name's ink and its column's edges, and above and below the names.
constexpr int NamesMargin = 1;
// WCAG 2's least contrast for text, and for the parts of a picture that carry meaning.
constexpr qreal TextContrast = 4.5;
constexpr qreal MarkContrast = 3;

QStringList dayNames(const QLocale &locale, QLocale::FormatType format)
{
    QStringList names;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        names << locale.standaloneDayName(day, format);
    return names;
}

} // namespace

TCalendar::TCalendar(QWidget *parent) : QWidget(parent)
{
    installCalendarAccessibility();
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setDayClock(new DayClock);
    setDateTime(today());
}

void TCalendar::setDateTime(QDate date)
{
    m_selected = date;
    turnTo(date);
    update();
    notifyAccessibility(QAccessible::DescriptionChanged);
    announceCalendarFocus(this);
}

void TCalendar::setDisplaySettings(TDisplaySettings settings)
{
    m_settings = settings;
    m_layoutValid = false;
    update();
}

void TCalendar::setDayClock(DayClock *clock)
{
    delete m_clock;
    m_clock = clock;
    m_clock->setParent(this);
    connect(m_clock, &DayClock::dayChanged, this, [this] {
        update();
        notifyAccessibility(QAccessible::DescriptionChanged);
    });
    update();
}

QDate TCalendar::today() const
{
    return m_clock->today();
}

void TCalendar::showMonth(QDate anyDayOfMonth)
{
    if (turnTo(anyDayOfMonth))
        announceCalendarFocus(this);
}

bool TCalendar::turnTo(QDate anyDayOfMonth)
{
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    if (first == m_shown)
        return false;
    m_shown = first;
    update();
    notifyAccessibility(QAccessible::NameChanged);
    return true;
}

QDate TCalendar::focusDate() const
{
    const bool shown = m_selected.year() == m_shown.year() && m_selected.month() == m_shown.month();
    return shown ? m_selected : m_shown;
}

void TCalendar::takeKeyboard()
{
    activateWindow();
    setFocus(Qt::MouseFocusReason);
}

void TCalendar::showPreviousMonth()
{
    showMonth(m_shown.addMonths(-1));
}

void TCalendar::showNextMonth()
{
    showMonth(m_shown.addMonths(1));
}

void TCalendar::notifyAccessibility(QAccessible::Event change)
{
    QAccessibleEvent event(this, change);
    QAccessible::updateAccessibility(&event);
}

Qt::DayOfWeek TCalendar::firstDayOfWeek() const
{
    return m_settings.testFlag(dsStartMonday) ? Qt::Monday : Qt::Sunday;
}

QDate TCalendar::dateAt(int row, int column) const
{
    const int lead = (m_shown.dayOfWeek() - firstDayOfWeek() + Columns) % Columns;
    return m_shown.addDays(row * Columns + column - lead);
}

QString TCalendar::dayText(int row, int column) const
{
    return locale().toString(dateAt(row, column).day());
}

const TCalendar::Layout &TCalendar::layout() const
{
    if (!m_layoutValid) {
        m_layout = makeLayout();
        m_layoutValid = true;
    }
    return m_layout;
}

TCalendar::Layout TCalendar::makeLayout() const
{
    Layout l;
    const QFontMetrics metrics(font());
    const QLocale here = locale();
    const SizedFace days(font(), logicalDpiY());
    QFont weekFont = font();
    if (font().pointSizeF() > 0)
        weekFont.setPointSizeF(font().pointSizeF() * 0.85);
    else
        weekFont.setPixelSize(std::max(1, qRound(font().pixelSize() * 0.85)));
    l.weekFace = days.resized(weekFont);
    const int weekWidth =
        m_settings.testFlag(dsShowWeekNumbers)
            ? roundedAsFontMetrics(l.weekFace->horizontalAdvance(here.toString(53))) + 8
            : 0;
    l.columnWidth = std::max(1, (width() - weekWidth) / Columns);
    l.weekWidth = width() - l.columnWidth * Columns;

    // Short names at the largest size that fits a column, down to a floor; narrow names below it.
    const int room = l.columnWidth - 2 * NamesMargin;
    QStringList names = dayNames(here, QLocale::ShortFormat);
    if (auto fitted =
            largestFittingFace(days, names, room, SmallestNamesPointSize, NamesSizeStep)) {
        l.namesFace = *fitted;
    } else {
        l.namesFormat = QLocale::NarrowFormat;
        names = dayNames(here, QLocale::NarrowFormat);
        l.namesFace = largestFittingFace(days, names, room, SmallestNamesPointSize, NamesSizeStep)
                          .value_or(days);
    }

    if (m_settings.testFlag(dsShowHeadings))
        l.headingHeight = metrics.height() + 6;
    if (m_settings.testFlag(dsShowDayNames)) {
        // Centred on the row as drawText would centre them, in a row made taller where their
        // ink would come near its edges: fallback fonts for scripts that the font lacks are often
        // taller, and some glyphs reach below the descent.
        const QString all = names.join(QLatin1Char(' '));
        const QRectF line = l.namesFace->boundingRect(all);
        const QRect ink = roundedAsFontMetrics(l.namesFace->tightBoundingRect(all));
        l.namesHeight = metrics.height() + 3;
        auto baseline = [&] { return (l.namesHeight - line.height()) / 2 - line.top(); };
        // The last pixel row is the line under the names.
        while (qRound(baseline()) + ink.top() < NamesMargin ||
               qRound(baseline()) + ink.bottom() > l.namesHeight - 2 - NamesMargin)
            ++l.namesHeight;
        l.namesBaseline = baseline();
    }
    const int rowsHeight = height() - l.headingHeight - l.namesHeight;
    l.rowHeight = std::max(1, rowsHeight / Rows);
    l.headingHeight += rowsHeight - l.rowHeight * Rows;
    return l;
}

int TCalendar::weekNumber(int row) const
{
    // The ISO week that holds the row's Thursday holds most of the row, whichever day leads.
    const int thursday = (Qt::Thursday - firstDayOfWeek() + Columns) % Columns;
    return dateAt(row, thursday).weekNumber();
}

QRect TCalendar::visual(const QRect &logical) const
{
    return QStyle::visualRect(layoutDirection(), rect(), logical);
}

QRect TCalendar::headingRect() const
{
    return QRect(0, 0, width(), layout().headingHeight);
}

QString TCalendar::headingText() const
{
    return monthHeading(locale(), m_shown);
}

QRect TCalendar::previousMonthRect() const
{
    const int h = layout().headingHeight;
    return visual(QRect(0, 0, h, h));
}

QRect TCalendar::nextMonthRect() const
{
    const int h = layout().headingHeight;
    return visual(QRect(width() - h, 0, h, h));
}

QRect TCalendar::dayNameRect(int column) const
{
    const Layout &l = layout();
    return visual(
        QRect(l.weekWidth + column * l.columnWidth, l.headingHeight, l.columnWidth, l.namesHeight));
}

QRect TCalendar::cellRect(int row, int column) const
{
    const Layout &l = layout();
    return visual(QRect(l.weekWidth + column * l.columnWidth,
                        l.headingHeight + l.namesHeight + row * l.rowHeight, l.columnWidth,
                        l.rowHeight));
}

QRect TCalendar::weekNumberRect(int row) const
{
    const Layout &l = layout();
    return visual(
        QRect(0, l.headingHeight + l.namesHeight + row * l.rowHeight, l.weekWidth, l.rowHeight));
}

QString TCalendar::dayNameText(int column) const
{
    const int day = (firstDayOfWeek() - 1 + column) % Columns + 1;
    return locale().standaloneDayName(day, layout().namesFormat);
}

QFont TCalendar::dayNameFont() const
{
    return layout().namesFace->font();
}

QFont TCalendar::weekNumberFont() const
{
    return layout().weekFace->font();
}

void TCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    // Each part starts from a clean painter: a brush left behind would fill today's frame.
    if (m_settings.testFlag(dsShowHeadings)) {
        painter.save();
        paintHeading(painter);
        painter.restore();
    }
    if (m_settings.testFlag(dsShowDayNames)) {
        painter.save();
        paintDayNames(painter);
        painter.restore();
    }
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
    painter.drawText(heading, Qt::AlignCenter, headingText());

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().buttonText());
    // Each arrow points the way its month lies in reading order.
    const qreal back = layoutDirection() == Qt::RightToLeft ? 1 : -1;
    auto arrow = [&](const QRect &area, qreal direction) {
        const QPointF c = QRectF(area).center();
        const qreal s = area.height() / 5.0;
        const QPointF points[] = {{c.x() - direction * s / 2, c.y() - s},
                                  {c.x() - direction * s / 2, c.y() + s},
                                  {c.x() + direction * s / 2, c.y()}};
        painter.drawPolygon(points, 3);
    };
    arrow(previousMonthRect(), back);
    arrow(nextMonthRect(), -back);
}

namespace {

// Dark palettes often pair a dark highlight with a dark base, so what is drawn in the highlight
// gets what it needs to stand out there; light palettes keep the look they were drawn with.
bool isDark(const QPalette &palette)
{
    return palette.text().color().lightnessF() > palette.base().color().lightnessF();
}

} // namespace

void TCalendar::paintDayNames(QPainter &painter) const
{
    const Layout &l = layout();
    // The names keep the highlight's hue, lightened in dark palettes until it reads.
    const QColor base = palette().base().color();
    QColor names = palette().highlight().color();
    if (isDark(palette()))
        names = readableOn(names, base, TextContrast);
    painter.setPen(names);
    for (int column = 0; column < Columns; ++column) {
        const QString name = dayNameText(column);
        const QRect area = dayNameRect(column);
        l.namesFace->drawOnBaseline(
            painter,
            QPointF(area.left() + (area.width() - l.namesFace->horizontalAdvance(name)) / 2,
                    area.top() + l.namesBaseline),
            name);
    }
    const QRect line =
        visual(QRect(l.weekWidth, l.headingHeight + l.namesHeight - 1, width() - l.weekWidth, 1));
    painter.setPen(palette().mid().color());
    painter.drawLine(line.topLeft(), line.topRight());
}

void TCalendar::paintDays(QPainter &painter) const
{
    const QDate marked = today();
    const QLocale here = locale();
    const QColor text = palette().text().color();
    const QColor otherMonth = palette().placeholderText().color();
    const QColor frame = readableOn(Qt::red, palette().base().color(), MarkContrast);
    if (m_settings.testFlag(dsShowWeekNumbers)) {
        painter.setPen(otherMonth);
        for (int row = 0; row < Rows; ++row)
            layout().weekFace->drawCentred(painter, weekNumberRect(row),
                                           here.toString(weekNumber(row)));
        const QRect line = visual(QRect(layout().weekWidth - 1, cellRect(0, 0).top(), 1,
                                        height() - cellRect(0, 0).top()));
        painter.setPen(palette().mid().color());
        painter.drawLine(line.topLeft(), line.bottomLeft());
    }
    painter.setFont(font());
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const QDate date = dateAt(row, column);
            const QRect cell = cellRect(row, column);
            QColor pen = date.month() == m_shown.month() ? text : otherMonth;
            QColor todaysFrame = frame;
            if (date == m_selected) {
                const QColor fill = palette().highlight().color();
                painter.fillRect(cell.adjusted(1, 1, -1, -1), palette().highlight());
                pen = palette().highlightedText().color();
                if (isDark(palette())) {
                    todaysFrame = readableOn(frame, fill, MarkContrast);
                    // A ring on the cell's edge where the fill fades into the base, clear of
                    // today's frame, the ring inside it.
                    const QColor base = palette().base().color();
                    if (contrastRatio(fill, base) < MarkContrast) {
                        painter.setPen(readableOn(fill, base, MarkContrast));
                        painter.drawRect(cell.adjusted(0, 0, -1, -1));
                    }
                }
            }
            if (date == marked) {
                painter.setPen(todaysFrame);
                painter.drawRect(cell.adjusted(1, 1, -2, -2));
            }
            painter.setPen(pen);
            painter.drawText(cell, Qt::AlignCenter, here.toString(date.day()));
        }
    }
}

void TCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (m_settings.testFlag(dsShowHeadings)) {
        if (previousMonthRect().contains(at))
            return showPreviousMonth();
        if (nextMonthRect().contains(at))
            return showNextMonth();
    }
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            if (cellRect(row, column).contains(at))
                return setDateTime(dateAt(row, column));
}

void TCalendar::wheelEvent(QWheelEvent *event)
{
    const int angle = event->angleDelta().y();
    if (angle == 0)
        return event->ignore();
    // Fine-step wheels and touch pads send parts of a step: page once per whole step, and start
    // counting afresh when the direction turns.
    if ((angle > 0) != (m_wheelAngle > 0))
        m_wheelAngle = 0;
    m_wheelAngle += angle;
    const int steps = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        showMonth(m_shown.addMonths(-steps));
    event->accept();
}

void TCalendar::keyPressEvent(QKeyEvent *event)
{
    // Left and Right go the way the days run on screen.
    const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        return setDateTime(m_selected.addDays(-forward));
    case Qt::Key_Right:
        return setDateTime(m_selected.addDays(forward));
    case Qt::Key_Up:
        return setDateTime(m_selected.addDays(-Columns));
    case Qt::Key_Down:
        return setDateTime(m_selected.addDays(Columns));
    case Qt::Key_PageUp:
        return setDateTime(m_selected.addMonths(-1));
    case Qt::Key_PageDown:
        return setDateTime(m_selected.addMonths(1));
    default:
        QWidget::keyPressEvent(event);
    }
}

void TCalendar::resizeEvent(QResizeEvent *)
{
    m_layoutValid = false;
}

void TCalendar::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Qt tells assistive technology of the calendar itself once this returns; the day comes after.
    QMetaObject::invokeMethod(
        this, [this] { announceCalendarFocus(this); }, Qt::QueuedConnection);
}

void TCalendar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange)
        m_layoutValid = false;
    // Qt repaints a widget for a new font, but not for a new locale or direction.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LocaleChange)
        update();
    QWidget::changeEvent(event);
}
