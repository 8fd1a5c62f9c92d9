#include "Unit1.h"

#include "BringToFront.h"
#include "HandlerBoundary.h"
#include "PixelGridIconEngine.h"
#include "ScreenPlacementWatcher.h"
#include "ui_Unit1.h"

#include <QIcon>

TForm1 *Form1 = nullptr;

namespace {

// Qt's SVG icon engine draws the picture at any size and pixel ratio; drawn at whole multiples of
// its 24-pixel grid it stays sharp in the slot any tray gives it.
QIcon trayIcon()
{
    return QIcon(new PixelGridIconEngine(QIcon(QStringLiteral(":/resources/tray.svg")), 24));
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : TForm(parent), TrayIcon1(new QSystemTrayIcon(trayIcon(), this)),
      ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    // Where the stored place is off every screen, the window goes where the user can reach it.
    new ScreenPlacementWatcher(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    connect(ui->BGRAButton1, &TBGRAButton::clicked, this, handler(this, &TForm1::BGRAButton1Click));
    connect(ui->BGRAButton2, &TBGRAButton::clicked, this, handler(this, &TForm1::BGRAButton2Click));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            handler<QSystemTrayIcon::ActivationReason>(
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        TrayIcon1Click();
                }));
    // Keys typed before anything is clicked land in the unseen text box.
    ui->Memo1->setFocus();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    TrayIcon1->show();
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
