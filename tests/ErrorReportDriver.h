// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// Waits for the next `reports` error reports, notes what each shows and answers it with a button,
// as a user would; then stops watching. The watcher is returned so that a test may stop it sooner.
struct SeenReport {
    int count = 0;
    QString title;
    QString text;
    int textLines = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

inline QTimer *answerReports(SeenReport &seen, QMessageBox::StandardButton answer, int reports = 1)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, answer, left = reports]() mutable {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (--left == 0) {
            poll->stop();
            poll->deleteLater();
        }
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            seen.textLines = label->height() / label->fontMetrics().lineSpacing();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        box->button(answer)->click();
    });
    poll->start(5);
    return poll;
}
