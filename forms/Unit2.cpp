// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "HandlerBoundary.h"
#include "ui_Unit2.h"

#include <QKeyEvent>
#include <QMouseEvent>

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : TForm(parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    connect(ui->Label1, &TLabel::clicked, this, handler(this, &TForm2::Label1Click));
    connect(ui->Label2, &TLabel::mouseEnter, this, handler(this, &TForm2::Label2MouseEnter));
}

TForm2::~TForm2() = default;

void TForm2::FormClick()
{
    Form2->close();
}

void TForm2::Label1Click()
{
    Form2->close();
}

void TForm2::Label2MouseEnter()
{
    QPalette palette = ui->Label2->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    ui->Label2->setPalette(palette);
}

void TForm2::mouseReleaseEvent(QMouseEvent *event)
{
    // The release comes here only when the press did too: the labels keep theirs.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FormClick();
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // The keys that close a message box close this one too, for those who cannot click.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FormClick();
    default:
        TForm::keyPressEvent(event);
    }
}
