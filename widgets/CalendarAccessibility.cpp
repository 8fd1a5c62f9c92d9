// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarAccessibility.h"

#include "TCalendar.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace {

// The program's texts are Ukrainian; dates follow the calendar's own locale.
const char16_t PreviousMonthName[] = u"Попередній місяць";
const char16_t NextMonthName[] = u"Наступний місяць";
const char16_t SelectedLabel[] = u"Вибрано: ";
const char16_t TodayLabel[] = u"Сьогодні: ";

// A paging arrow: painted by the calendar, not a widget of its own, so it gets an interface
// here that presses it the way a click does.
class ArrowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ArrowAccessible(TCalendar *calendar, bool next) : m_calendar(calendar), m_next(next) {}

    bool isValid() const override { return m_calendar; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_calendar);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        return QString::fromUtf16(m_next ? NextMonthName : PreviousMonthName);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const QRect area = m_next ? m_calendar->nextMonthRect() : m_calendar->previousMonthRect();
        return QRect(m_calendar->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_calendar->isVisible() ||
                      !m_calendar->displaySettings().testFlag(TCalendar::dsShowHeadings);
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != pressAction())
            return;
        if (m_next)
            m_calendar->showNextMonth();
        else
            m_calendar->showPreviousMonth();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<TCalendar> m_calendar;
    bool m_next;
};

class CalendarAccessible : public QAccessibleWidget
{
public:
    explicit CalendarAccessible(TCalendar *calendar)
        : QAccessibleWidget(calendar, QAccessible::Grouping)
    {
        for (int i = 0; i < 2; ++i)
            m_arrows[i] =
                QAccessible::registerAccessibleInterface(new ArrowAccessible(calendar, i == 1));
    }
    ~CalendarAccessible() override
    {
        for (QAccessible::Id id : m_arrows)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        const QLocale here = calendar()->locale();
        switch (t) {
        case QAccessible::Name:
            return calendar()->headingText();
        case QAccessible::Description:
            return QString::fromUtf16(SelectedLabel) +
                   here.toString(calendar()->dateTime(), QLocale::LongFormat) +
                   QLatin1String(". ") + QString::fromUtf16(TodayLabel) +
                   here.toString(calendar()->today(), QLocale::LongFormat) + QLatin1Char('.');
        default:
            return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < 2 ? QAccessible::accessibleInterface(m_arrows[index])
                                       : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < 2; ++i)
            if (QAccessible::accessibleInterface(m_arrows[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface *arrow = child(i);
            if (arrow->rect().contains(x, y))
                return arrow;
        }
        return nullptr;
    }

private:
    TCalendar *calendar() const { return static_cast<TCalendar *>(widget()); }

    std::array<QAccessible::Id, 2> m_arrows{};
};

QAccessibleInterface *calendarFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TCalendar") && object && object->isWidgetType())
        return new CalendarAccessible(static_cast<TCalendar *>(object));
    return nullptr;
}

} // namespace

void installCalendarAccessibility()
{
    static const bool installed = (QAccessible::installFactory(calendarFactory), true);
    Q_UNUSED(installed);
}
