// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarAccessibility.h"

#include "TCalendar.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace {

// The program's texts are Ukrainian; dates follow the calendar's own locale.
const char16_t PreviousMonthName[] = u"Попередній місяць";
const char16_t NextMonthName[] = u"Наступний місяць";
// The space at the end belongs to the label, as the date is appended directly.
const char16_t SelectedLabel[] = u"Вибрано: ";
const char16_t TodayLabel[] = u"Сьогодні: ";
// Without a colon, because it stands alone as the description of today's cell.
const char16_t TodayDescription[] = u"Сьогодні";

constexpr int ArrowCount = 2;
// One cell for each place in the grid, numbered row by row from the top left.
constexpr int CellCount = TCalendar::Rows * TCalendar::Columns;

// Long dates end with a stop in some locales ("2011 р."): a second one is read as a pause more.
QString sentence(const QString &text)
{
    // "2011 р." stays as it is, while a date ending in "2011" gets its stop.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

// A painted part of the calendar, not a widget of its own.
class PartAccessible : public QAccessibleInterface
{
public:
    explicit PartAccessible(TCalendar *calendar) : m_calendar(calendar) {}

    // The QPointer turns null when the calendar is destroyed, and the part then reports itself
    // invalid.
    bool isValid() const override { return m_calendar; }
    // No QObject stands behind a painted part, so Qt can't find it by object: CalendarAccessible
    // registers each part and keeps its id.
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_calendar);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // Checked before localRect() is called, because its overrides use the calendar without
        // checking.
        if (!m_calendar)
            return {};
        const QRect area = localRect();
        // localRect() is in the calendar's coordinates, while assistive technology expects screen
        // coordinates. Only the corner needs mapping; the size stays.
        return QRect(m_calendar->mapToGlobal(area.topLeft()), area.size());
    }

protected:
    virtual QRect localRect() const = 0;

    // A screen reader may still ask about a part once its calendar is gone: every use checks.
    QPointer<TCalendar> m_calendar;
};

// A paging arrow, pressed the way a click presses it.
class ArrowAccessible : public PartAccessible, public QAccessibleActionInterface
{
public:
    ArrowAccessible(TCalendar *calendar, bool next) : PartAccessible(calendar), m_next(next) {}

    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        return QString::fromUtf16(m_next ? NextMonthName : PreviousMonthName);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // The arrows count as invisible when the headings are switched off, even if the calendar
        // itself is on show. The null test must come first, as the others use the calendar.
        s.invisible = !m_calendar || !m_calendar->isVisible() ||
                      !m_calendar->displaySettings().testFlag(TCalendar::dsShowHeadings);
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action part sits at another address than the
        // object's start, and a void pointer can't be adjusted by the caller.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !m_calendar)
            return;
        if (m_next)
            m_calendar->showNextMonth();
        else
            m_calendar->showPreviousMonth();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    QRect localRect() const override
    {
        return m_next ? m_calendar->nextMonthRect() : m_calendar->previousMonthRect();
    }

private:
    bool m_next;
};

// A day of the grid, named by its full date so that a screen reader moving onto it says the
// weekday, the day, the month and the year at once.
class DayCellAccessible : public PartAccessible
{
public:
    // The index counts cells row by row. Dividing by the number of columns gives the row and the
    // remainder gives the column: with seven columns, index 9 is row 1, column 2.
    DayCellAccessible(TCalendar *calendar, int index) : PartAccessible(calendar), m_index(index) {}

    QAccessible::Role role() const override { return QAccessible::Cell; }
    QString text(QAccessible::Text t) const override
    {
        // date() uses the calendar unchecked, so this test has to precede it.
        if (!m_calendar)
            return {};
        const QDate day = date();
        switch (t) {
        case QAccessible::Name:
            return m_calendar->locale().toString(day, QLocale::LongFormat);
        case QAccessible::Description:
            return day == m_calendar->today() ? QString::fromUtf16(TodayDescription) : QString();
        default:
            return {};
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_calendar || !m_calendar->isVisible();
        // Leaving here also keeps a destroyed calendar from reaching the lines below, which use
        // it.
        if (s.invisible)
            return s;
        s.focusable = true;
        s.selectable = true;
        s.selected = date() == m_calendar->dateTime();
        // The focus date alone isn't enough: without the keyboard no cell is focused, which agrees
        // with focusChild() on the calendar.
        s.focused = m_calendar->hasFocus() && date() == m_calendar->focusDate();
        return s;
    }

protected:
    QRect localRect() const override
    {
        return m_calendar->cellRect(m_index / TCalendar::Columns, m_index % TCalendar::Columns);
    }

private:
    // Asked afresh each time rather than stored, so the same cell object serves whichever month is
    // on show.
    QDate date() const
    {
        return m_calendar->dateAt(m_index / TCalendar::Columns, m_index % TCalendar::Columns);
    }

    int m_index;
};

// The month as a table: the two arrows first, then the days row by row.
class CalendarAccessible : public QAccessibleWidget
{
public:
    explicit CalendarAccessible(TCalendar *calendar)
        : QAccessibleWidget(calendar, QAccessible::Table)
    {
        // The order of registration fixes the child indexes: 0 is the previous month, 1 the next
        // month, and the days start at 2. focusIndex() relies on this.
        for (int i = 0; i < ArrowCount; ++i)
            m_parts.push_back(
                QAccessible::registerAccessibleInterface(new ArrowAccessible(calendar, i == 1)));
        for (int i = 0; i < CellCount; ++i)
            m_parts.push_back(
                QAccessible::registerAccessibleInterface(new DayCellAccessible(calendar, i)));
    }
    ~CalendarAccessible() override
    {
        // Registered interfaces belong to Qt's cache, and these have no QObject whose destruction
        // would remove them, so they are deleted by id here.
        for (QAccessible::Id id : m_parts)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        const QLocale here = calendar()->locale();
        switch (t) {
        case QAccessible::Name:
            return calendar()->headingText();
        case QAccessible::Description:
            // The two dates are spoken as separate sentences, each closed by sentence() so that a
            // reader pauses between them.
            return QString::fromUtf16(SelectedLabel) +
                   sentence(here.toString(calendar()->dateTime(), QLocale::LongFormat)) +
                   QLatin1Char(' ') + QString::fromUtf16(TodayLabel) +
                   sentence(here.toString(calendar()->today(), QLocale::LongFormat));
        default:
            return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return int(m_parts.size()); }
    QAccessibleInterface *child(int index) const override
    {
        // An index outside the list, negative ones included, gives null.
        return index >= 0 && index < childCount() ? QAccessible::accessibleInterface(m_parts[index])
                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compares interface pointers looked up by id; an interface that isn't one of the parts
        // gives -1.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessible::accessibleInterface(m_parts[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point is in screen coordinates, as rect() is. Invisible parts are passed over, so
        // hidden arrows can't be hit, and a point on no part gives null.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *part = child(i);
            if (part->rect().contains(x, y) && !part->state().invisible)
                return part;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return calendar()->hasFocus() ? child(focusIndex()) : nullptr;
    }

    // Pressing the calendar, or focusing it, gives it the keyboard as a click does.
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }
    void doAction(const QString &name) override
    {
        // Setting focus is caught before the base class handles it, so that both actions go
        // through takeKeyboard().
        if (name == pressAction() || name == setFocusAction())
            return calendar()->takeKeyboard();
        QAccessibleWidget::doAction(name);
    }

    int focusIndex() const
    {
        // Cells hold consecutive days, so the distance from the first cell's date is the cell's
        // number. If the grid starts on 27 June and 1 July has the focus, that is 4 days, and with
        // the two arrows the index is 6. The focus date has to lie within the grid.
        const QDate first = calendar()->dateAt(0, 0);
        return ArrowCount + int(first.daysTo(calendar()->focusDate()));
    }

private:
    // The cast rests on calendarFactory(), which creates this interface for a TCalendar only.
    TCalendar *calendar() const { return static_cast<TCalendar *>(widget()); }

    std::vector<QAccessible::Id> m_parts;
};

QAccessibleInterface *calendarFactory(const QString &className, QObject *object)
{
    // Qt also offers the names of an object's base classes, so a class derived from TCalendar gets
    // this interface too. For other names, null lets Qt go on looking.
    if (className == QLatin1String("TCalendar") && object && object->isWidgetType())
        return new CalendarAccessible(static_cast<TCalendar *>(object));
    return nullptr;
}

} // namespace

void installCalendarAccessibility()
{
    // A local static is initialised once, so later calls don't install the factory again. The
    // comma supplies a value, since installFactory() returns none.
    static const bool installed = (QAccessible::installFactory(calendarFactory), true);
    Q_UNUSED(installed);
}

void announceCalendarFocus(TCalendar *calendar)
{
    // Qt asks the interface of every event it is given anyway, whether anybody listens or not.
    if (!calendar->hasFocus())
        return;
    // The cast needs installCalendarAccessibility() to have run before the calendar's interface is
    // first asked for; otherwise Qt would supply an interface of another type.
    auto *view = static_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar));
    // The event is built on the day's own interface, because the cell has no QObject that could
    // name it.
    QAccessibleEvent event(view->child(view->focusIndex()), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
