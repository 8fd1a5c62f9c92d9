// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "BringToFront.h"
#include "FirstFrame.h"
#include "HandlerBoundary.h"
#include "PixelGridIconEngine.h"
#include "ScreenPlacementWatcher.h"
#include "Unit2.h"
#include "ui_PopupMenu1.h"
#include "ui_Unit1.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

#if QT_CONFIG(dbus)
#include "StatusNotifierRenewal.h"
#endif

TForm1 *Form1 = nullptr;

namespace {

// The picture is drawn for 24 pixels and drawn anew for the other sizes trays commonly give
// (Windows at 100, 125 and 200 %), so that it stays sharp in each.
QIcon trayIcon()
{
    return QIcon(new PixelGridIconEngine(QStringLiteral(":/resources/tray.svg"), 24,
                                         {{QStringLiteral(":/resources/tray-16.svg"), 16, 0},
                                          {QStringLiteral(":/resources/tray-20.svg"), 20, 1},
                                          {QStringLiteral(":/resources/tray.svg"), 24, 1},
                                          {QStringLiteral(":/resources/tray-32.svg"), 32, 1}}));
}

} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    // Where the stored place is off every screen, the window goes where the user can reach it.
    new ScreenPlacementWatcher(this);

    setWindowTitle(QStringLiteral("Quendra | " QUENDRA_VERSION "R"));
    connect(ui->BGRAButton1, &TBGRAButton::clicked, this, handler(this, &TForm1::BGRAButton1Click));
    connect(ui->BGRAButton2, &TBGRAButton::clicked, this, handler(this, &TForm1::BGRAButton2Click));
    // Keys typed before anything is clicked land in the unseen text box.
    ui->Memo1->setFocus();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // The icon, its picture and the notification area's D-Bus round trips wait until the window
    // is seen.
    FirstFrame::of(this).defer([this] {
        TrayIcon1 = new QSystemTrayIcon(trayIcon(), this);
        TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
        connect(TrayIcon1, &QSystemTrayIcon::activated, this,
                handler<QSystemTrayIcon::ActivationReason>(
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        if (reason == QSystemTrayIcon::Trigger)
                            TrayIcon1Click();
                    }));
        TrayIcon1->show();
#if QT_CONFIG(dbus)
        new StatusNotifierRenewal(TrayIcon1);
#endif
    });
}

void TForm1::BGRAButton1Click()
{
    Form1->close();
}

void TForm1::BGRAButton2Click()
{
    Form1->hide();
}

void TForm1::TrayIcon1Click()
{
    bringToFront(Form1);
}

void TForm1::MenuItem2Click()
{
    QCoreApplication::exit(0);
}

void TForm1::MenuItem4Click()
{
    bringToFront(Form2);
}

QMenu *TForm1::PopupMenu1()
{
    if (!m_popupMenu1) {
        m_popupMenu1 = new QMenu(this);
        Ui::TPopupMenu1 menu;
        menu.setupUi(m_popupMenu1);
        connect(menu.MenuItem2, &QAction::triggered, this, handler(this, &TForm1::MenuItem2Click));
        connect(menu.MenuItem4, &QAction::triggered, this, handler(this, &TForm1::MenuItem4Click));
    }
    return m_popupMenu1;
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // The header strip's menu. The menu key reaches the form from whichever control has the
    // focus, so it opens under the strip; a right click elsewhere opens nothing.
    const QRect strip = ui->BGRAPanel1->geometry();
    if (event->reason() == QContextMenuEvent::Keyboard)
        PopupMenu1()->popup(mapToGlobal(QPoint(strip.left(), strip.y() + strip.height())));
    else if (strip.contains(event->pos()))
        PopupMenu1()->popup(event->globalPos());
    else
        event->ignore();
}
