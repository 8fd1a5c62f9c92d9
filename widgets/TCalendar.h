// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SizedFace.h"

#include <QAccessible>
#include <QDate>
#include <QFont>
#include <QWidget>

#include <optional>

class DayClock;

// A compact month calendar painted in one pass: month heading with paging arrows, day names,
// ISO week numbers and six week rows, sized to fit small windows without clipping. It follows
// the layout direction: right to left, the week runs from the right and the arrows swap sides.
// Its own widget rather than QCalendarWidget, which is a table view with a tool-button heading
// in separate widgets: it cannot take the month control's look (the heading's arrows and
// caption, week numbers in a column of their own, no grid) and builds a table view, its model
// and tool buttons where this paints one widget.
class TCalendar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate DateTime READ dateTime WRITE setDateTime)
    Q_PROPERTY(TDisplaySettings DisplaySettings READ displaySettings WRITE setDisplaySettings)

public:
    enum TDisplaySetting {
        dsShowHeadings = 0x01,
        dsShowDayNames = 0x02,
        // Paging stays available whatever this says, as on the desktop's own month calendar.
        dsNoMonthChange = 0x04,
        dsShowWeekNumbers = 0x08,
        dsStartMonday = 0x10,
    };
    Q_DECLARE_FLAGS(TDisplaySettings, TDisplaySetting)
    Q_FLAG(TDisplaySettings)

    static constexpr int Rows = 6;
    static constexpr int Columns = 7;

    explicit TCalendar(QWidget *parent = nullptr);

    QDate dateTime() const { return m_selected; }
    void setDateTime(QDate date);
    TDisplaySettings displaySettings() const { return m_settings; }
    void setDisplaySettings(TDisplaySettings settings);

    // Where the calendar learns today's date; it takes ownership.
    void setDayClock(DayClock *clock);
    QDate today() const;

    // The month on show, as its first day.
    QDate shownMonth() const { return m_shown; }
    void showMonth(QDate anyDayOfMonth);
    void showPreviousMonth();
    void showNextMonth();

    // The day a screen reader stands on: the selected one while its month is on show, else the
    // first of the month on show.
    QDate focusDate() const;
    // Takes the keyboard as a click on the calendar does.
    void takeKeyboard();

    // Columns count in reading order: column 0 is the first day of the week, on the right when
    // the layout runs right to left.
    QDate dateAt(int row, int column) const;
    // The day's number in the locale's digits.
    QString dayText(int row, int column) const;
    int weekNumber(int row) const;
    QRect cellRect(int row, int column) const;
    QRect weekNumberRect(int row) const;
    QRect dayNameRect(int column) const;
    QString dayNameText(int column) const;
    QFont dayNameFont() const;
    QFont weekNumberFont() const;
    QRect headingRect() const;
    QString headingText() const;
    QRect previousMonthRect() const;
    QRect nextMonthRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Layout {
        int headingHeight = 0;
        int namesHeight = 0;
        qreal namesBaseline = 0;
        int rowHeight = 0;
        int weekWidth = 0;
        int columnWidth = 0;
        // Sizes of the days' face: no further font is loaded for them.
        std::optional<SizedFace> weekFace;
        std::optional<SizedFace> namesFace;
        QLocale::FormatType namesFormat = QLocale::ShortFormat;
    };
    const Layout &layout() const;
    Layout makeLayout() const;
    Qt::DayOfWeek firstDayOfWeek() const;
    QRect visual(const QRect &logical) const;
    void paintHeading(QPainter &painter) const;
    void paintDayNames(QPainter &painter) const;
    void paintDays(QPainter &painter) const;
    bool turnTo(QDate anyDayOfMonth);
    void notifyAccessibility(QAccessible::Event change);

    QDate m_selected;
    QDate m_shown;
    TDisplaySettings m_settings = {dsShowHeadings, dsShowDayNames};
    DayClock *m_clock = nullptr;
    int m_wheelAngle = 0;
    mutable Layout m_layout;
    mutable bool m_layoutValid = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCalendar::TDisplaySettings)
