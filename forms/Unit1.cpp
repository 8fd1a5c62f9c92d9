#include "Unit1.h"

#include "BringToFront.h"
#include "ScreenPlacementWatcher.h"
#include "ui_Unit1.h"

#include <QIcon>

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    // Qt's SVG icon engine draws the icon at whatever size and pixel ratio the tray asks for.
    : TForm(parent),
      TrayIcon1(new QSystemTrayIcon(QIcon(QStringLiteral(":/resources/tray.svg")), this)),
      ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    // Where the stored place is off every screen, the window goes where the user can reach it.
    new ScreenPlacementWatcher(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    connect(ui->BGRAButton1, &TBGRAButton::clicked, this, &TForm1::BGRAButton1Click);
    connect(ui->BGRAButton2, &TBGRAButton::clicked, this, &TForm1::BGRAButton2Click);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            TrayIcon1Click();
    });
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
