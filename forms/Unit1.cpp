#include "Unit1.h"

#include "BringToFront.h"
#include "SvgImage.h"
#include "ui_Unit1.h"

#include <QIcon>
#include <QPixmap>

TForm1 *Form1 = nullptr;

namespace {

QIcon trayIcon()
{
    const QString path = QStringLiteral(":/resources/tray.svg");
    QIcon icon;
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(renderSvg(path, ratio)));
    return icon;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : TForm(parent), TrayIcon1(new QSystemTrayIcon(trayIcon(), this)),
      ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Quendra | " QUENDRA_VERSION "R"));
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
