// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OpenDescriptors.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

// An X server of a test's own: Xvfb with one small screen, on a display number that it picks
// itself among the free ones. Stopped when it goes.
class XvfbServer
{
public:
    ~XvfbServer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

    // False where Xvfb is not installed or does not come up; then the reason is in `failure`.
    bool start(QString *failure)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            *failure = QStringLiteral("Xvfb is not installed (see scripts/packages.txt)");
            return false;
        }
        // With -displayfd the server writes its display number once it takes connections.
        m_process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                  QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                  QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("640x480x24")});
        QByteArray number;
        while (!number.endsWith('\n') && m_process.waitForReadyRead(10000))
            number += m_process.readAllStandardOutput();
        if (!number.endsWith('\n')) {
            *failure = QStringLiteral("Xvfb did not come up: ") +
                       QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        return true;
    }

    // ":N", the name of its display.
    QString display() const { return m_display; }

    // The sockets the server holds open: its clients' connections and its own listening ones.
    int sockets() const
    {
        const QByteArrayList targets = openDescriptorTargets(m_process.processId());
        return int(std::count_if(targets.begin(), targets.end(), [](const QByteArray &target) {
            return target.startsWith("socket:");
        }));
    }

    // Ends it as a crash would (SIGKILL), without a word to its clients.
    bool crash()
    {
        m_process.kill();
        return m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QString m_display;
};
