// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"

#include "BringToFront.h"
#include "FirstFrame.h"
#include "SvgImage.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QIcon>
#include <QPixmap>

#if QT_CONFIG(xcb)
#include "DesktopCheck.h"
#endif
#ifdef Q_OS_UNIX
#include "SingleInstance.h"
#include "TerminationSignals.h"
#endif
#ifdef Q_OS_WIN
#include "WindowsSingleInstance.h"
#endif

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

namespace {

// The large picture, and those drawn for 16, 22, 24 and 32 pixels where menus and task bars want
// them.
QIcon applicationIcon()
{
    QIcon icon;
    for (const char *name : {"quendra", "quendra-32", "quendra-24", "quendra-22", "quendra-16"})
        icon.addPixmap(QPixmap::fromImage(
            renderSvg(QStringLiteral(":/resources/%1.svg").arg(QLatin1String(name)), 1)));
    return icon;
}

} // namespace

void createForms(TApplication &application)
{
    application.setTitle(QStringLiteral("Zorvane Quendra 2"));
    application.createForm<Form1>();
    FirstFrame::of(Form1).defer([&application] {
        application.setWindowIcon(applicationIcon());
        application.createForm<Form2>();
        application.createForm<Form3>();
    });
}

int runQuendra(int &argc, char **argv)
{
#ifdef Q_OS_UNIX
    // Caught before anything that takes time (the desktop check may wait for a far display, the
    // application object for its platform and fonts), so that the end of the session at any
    // moment of the start ends the program as its exit button does, leaving nothing behind.
    TerminationSignals sessionEnd;
#endif
    preferX11InWaylandSession(argc, argv);
#if QT_CONFIG(xcb)
    if (!desktopIsThere(argc, argv))
        return 1;
#endif
#ifdef Q_OS_UNIX
    // Decided before the application object: a later start hands its request over without
    // loading a platform or reading the fonts, and so without waiting on fontconfig. This also
    // comes before the application object would make a missing runtime folder on its own.
    SingleInstance instance(SingleInstance::defaultFolders());
    switch (instance.claim()) {
    case SingleInstance::Claim::AnotherShown:
        return 0;
    case SingleInstance::Claim::AnotherUnanswered:
        return 1;
    case SingleInstance::Claim::Run:
        break;
    }
#endif
    TApplication application(argc, argv);
#ifdef Q_OS_UNIX
    // Both arrive through the event loop, once the forms exist.
    QObject::connect(&instance, &SingleInstance::showRequested, [] { bringToFront(Form1); });
    instance.startAnswering();
    // The end of the session closes the calendar window as its exit button does.
    QObject::connect(&sessionEnd, &TerminationSignals::received, [] { Form1->close(); });
    sessionEnd.startDelivery();
#endif
#ifdef Q_OS_WIN
    WindowsSingleInstance instance;
    if (!instance.claim())
        return 0;
    QObject::connect(&instance, &WindowsSingleInstance::showRequested, [] { bringToFront(Form1); });
#endif
    createForms(application);
    return application.run();
}
