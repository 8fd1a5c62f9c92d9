#include "Unit1.h"

#include "ui_Unit1.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : TForm(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    connect(ui->BGRAButton1, &TBGRAButton::clicked, this, &TForm1::BGRAButton1Click);
    connect(ui->BGRAButton2, &TBGRAButton::clicked, this, &TForm1::BGRAButton2Click);
    // Keys typed before anything is clicked land in the unseen text box.
    ui->Memo1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BGRAButton1Click()
{
    Form1->close();
}

void TForm1::BGRAButton2Click()
{
    Form1->hide();
}
