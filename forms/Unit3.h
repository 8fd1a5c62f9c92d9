// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TForm.h"

#include <memory>

namespace Ui {
class TForm3;
}

// The screen size dialog: asks for a screen width and height and writes them to files.
class TForm3 : public TForm
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    void BGRAButton1Click();

private:
    std::unique_ptr<Ui::TForm3> ui;
};

extern TForm3 *Form3;
