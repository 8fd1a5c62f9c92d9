#include "StartUp.h"

#include "BringToFront.h"
#include "FirstFrame.h"
#include "SingleInstance.h"
#include "SvgImage.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QIcon>
#include <QPixmap>

#include <cstring>

void preferX11InWaylandSession(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

void createForms(TApplication &application)
{
    application.setTitle(QStringLiteral("Zorvane Quendra 2"));
    application.createForm(Form1);
    FirstFrame::of(Form1).defer([&application] {
        application.setWindowIcon(
            QPixmap::fromImage(renderSvg(QStringLiteral(":/resources/quendra.svg"), 1)));
        application.createForm(Form2);
        application.createForm(Form3);
    });
}

int runQuendra(int &argc, char **argv)
{
    preferX11InWaylandSession(argc, argv);
    TApplication application(argc, argv);
    SingleInstance instance(SingleInstance::defaultFolder());
    if (!instance.claim()) {
        if (instance.askRunningInstanceToShow())
            return 0;
        qWarning("quendra: another instance runs but does not answer");
        return 1;
    }
    createForms(application);
    QObject::connect(&instance, &SingleInstance::showRequested, [] { bringToFront(Form1); });
    application.run();
    return 0;
}
