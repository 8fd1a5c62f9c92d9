// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit3.h"

#include "HandlerBoundary.h"
#include "ScreenSizeFolder.h"
#include "TextFileSaver.h"
#include "ui_Unit3.h"

// Turns two spin box values into small text files. One click resolves the folder, then handles
// each file in turn: the text goes into a memo first, and that memo's content is saved as UTF-8.
// The third memo and file get a fixed text.
TForm3 *Form3 = nullptr;

namespace {

void saveToFile(const TMemo &memo, const QString &path)
{
    saveTextFile(path, memo.toPlainText().toUtf8());
}

} // namespace

TForm3::TForm3(QWidget *parent) : TForm(parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    connect(ui->BGRAButton1, &TBGRAButton::clicked, this, handler(this, &TForm3::BGRAButton1Click));
}

TForm3::~TForm3() = default;

void TForm3::BGRAButton1Click()
{
    const QString folder = screenSizeFolder();
    ui->Memo1->setPlainText(QString::number(ui->SpinEdit1->value()));
    // The file name is appended as it is, so the folder string has to end with a separator.
    saveToFile(*ui->Memo1, folder + QStringLiteral("qndsh.dat"));
    ui->Memo2->setPlainText(QString::number(ui->SpinEdit2->value()));
    saveToFile(*ui->Memo2, folder + QStringLiteral("qndv.dat"));
    ui->Memo3->setPlainText(QStringLiteral("123"));
    saveToFile(*ui->Memo3, folder + QStringLiteral("qndf3.dat"));
}
