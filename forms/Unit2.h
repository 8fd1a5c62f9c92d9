// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TForm.h"

#include <memory>

namespace Ui {
class TForm2;
}

// The About window: credits that close on a click, Escape or Enter.
class TForm2 : public TForm
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    void FormClick();
    void Label1Click();
    void Label2MouseEnter();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2 *Form2;
