#pragma once

#include "TForm.h"

#include <memory>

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

    void BGRAButton1Click();
    void BGRAButton2Click();

private:
    std::unique_ptr<Ui::TForm1> ui;
};

extern TForm1 *Form1;
