// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TForm.h"

#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace Ui {
class TForm1;
}

// The calendar window: a month calendar under a gradient header strip with hide and exit buttons.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    void BGRAButton1Click();
    void BGRAButton2Click();
    void TrayIcon1Click();
    void MenuItem2Click();
    void MenuItem4Click();

    // Made by the creation handler once the window is on screen, and owned by the window: it
    // leaves the notification area when the window goes.
    QSystemTrayIcon *TrayIcon1 = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The header strip's menu, made at its first use: a menu nobody opens costs nothing.
    QMenu *PopupMenu1();

    std::unique_ptr<Ui::TForm1> ui;
    QMenu *m_popupMenu1 = nullptr;
};

extern TForm1 *Form1;
