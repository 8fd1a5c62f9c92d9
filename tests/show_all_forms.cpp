// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstFrame.h"
#include "StartUp.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

// The program as it starts, with the About window and the screen size dialog shown as well,
// which the program itself never does, so that the desktop tests can look at them.
int main(int argc, char *argv[])
{
    preferX11InWaylandSession(argc, argv);
    TApplication application(argc, argv);
    createForms(application);
    // They are made after the calendar's first frame; shown right after that.
    FirstFrame::of(Form1).defer([] {
        Form2->show();
        Form3->show();
    });
    application.run();
    return 0;
}
