// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a calendar: the bare window with one month painted plainly as text, the least a
// program showing a month must do (the font set-up, laying out and drawing the text).
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QWidget>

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
        const int cellWidth = width() / 7;
        const int cellHeight = (height() - 28) / 8;
        painter.drawText(QRect(0, 28, width(), cellHeight), Qt::AlignCenter,
                         QLocale().toString(today, QStringLiteral("MMMM yyyy")));
        for (int day = 0; day < 7; ++day)
            painter.drawText(QRect(day * cellWidth, 28 + cellHeight, cellWidth, cellHeight),
                             Qt::AlignCenter, QLocale().dayName(day + 1, QLocale::ShortFormat));
        const int offset = first.dayOfWeek() - 1;
        for (int day = 0; day < first.daysInMonth(); ++day) {
            const int cell = offset + day;
            painter.drawText(QRect(cell % 7 * cellWidth, 28 + (2 + cell / 7) * cellHeight,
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
