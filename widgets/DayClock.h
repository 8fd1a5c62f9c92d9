// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <functional>

class QTimer;

// Today's date for a view that marks it, with a signal when it changes: at local midnight through
// one single-shot timer, and at once when the wall clock is set or the machine wakes up. Nothing
// wakes the program in between.
class DayClock : public QObject
{
    Q_OBJECT

public:
    using Now = std::function<QDateTime()>;

    explicit DayClock(
        QObject *parent = nullptr, Now now = [] { return QDateTime::currentDateTime(); });

    QDate today() const { return m_today; }

signals:
    void dayChanged(QDate today);

private:
    void check();

    Now m_now;
    QDate m_today;
    QTimer *m_midnight;
};
