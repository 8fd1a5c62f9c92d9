// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a calendar: the bare window with one month painted plainly as text, the least a
// program showing a month must do (the font set-up, laying out and drawing the text). Built with
// CALENDAR_FONTS, it draws the same text in the four fonts the calendar's look takes: the title
// in bold, the day names at the size that fits a column, smaller week numbers and the days.
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#ifdef CALENDAR_FONTS
#include "DayNameFit.h"
#endif

namespace {

class MonthWindow : public QWidget
{
public:
    MonthWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const int offset = first.dayOfWeek() - 1;
        QStringList names;
        for (int day = 0; day < 7; ++day)
            names << QLocale().dayName(day + 1, QLocale::ShortFormat);
        QFont title = font();
        QFont namesFont = font();
        int left = 0;
#ifdef CALENDAR_FONTS
        title.setBold(true);
        QFont weeks = font();
        weeks.setPointSizeF(font().pointSizeF() * 0.85);
        left = QFontMetrics(weeks).horizontalAdvance(QStringLiteral("53")) + 8;
        const SizedFace face(font(), logicalDpiY());
        namesFont =
            largestFittingFace(face, names, (width() - left) / 7 - 2, 7, 0.5).value_or(face).font();
#endif
        const int cellWidth = (width() - left) / 7;
        const int cellHeight = (height() - 28) / 8;
        painter.setFont(title);
        painter.drawText(QRect(0, 28, width(), cellHeight), Qt::AlignCenter,
                         QLocale().toString(today, QStringLiteral("MMMM yyyy")));
        painter.setFont(namesFont);
        for (int day = 0; day < 7; ++day)
            painter.drawText(QRect(left + day * cellWidth, 28 + cellHeight, cellWidth, cellHeight),
                             Qt::AlignCenter, names[day]);
#ifdef CALENDAR_FONTS
        painter.setFont(weeks);
        for (int row = 0; row < 6; ++row)
            painter.drawText(QRect(0, 28 + (2 + row) * cellHeight, left, cellHeight),
                             Qt::AlignCenter, QString::number(first.addDays(7 * row).weekNumber()));
#endif
        painter.setFont(font());
        for (int day = 0; day < first.daysInMonth(); ++day) {
            const int cell = offset + day;
            painter.drawText(QRect(left + cell % 7 * cellWidth, 28 + (2 + cell / 7) * cellHeight,
                                   cellWidth, cellHeight),
                             Qt::AlignCenter, QString::number(day + 1));
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    MonthWindow window;
    window.setGeometry(1486, 832, 194, 188);
    window.show();
    return application.exec();
}
