// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for start-up time, memory and idle cost: the least a Qt Widgets program needs to
// put a frameless, always-on-top window of the calendar's size at the calendar's place.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(1486, 832, 194, 188);
    window.show();
    return application.exec();
}
