// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include "BringToFront.h"
#include "ErrorReport.h"
#include "HandlerBoundary.h"

#include <QLocale>
#include <QMessageBox>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("quendra"));
    setApplicationVersion(QStringLiteral(QUENDRA_VERSION));
    // Only the main form ends the program; the other forms hide when closed.
    setQuitOnLastWindowClosed(false);
    // Qt turns right to left only through a translation's say, and the program has none.
    setLayoutDirection(QLocale().textDirection());
    installErrorReport([this](const QString &message) { handleException(message); });
#ifdef Q_OS_UNIX
    // A file that would grow past the size limit (or a quota) fails its write, which the error
    // report shows; the signal's own default would end the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

TApplication::~TApplication()
{
    while (!m_forms.empty()) {
        m_forms.back().form.reset();
        m_forms.back().clearInstance();
        m_forms.pop_back();
    }
    installErrorReport({});
}

void TApplication::adopt(TForm *form, void (*clearInstance)())
{
    m_forms.push_back({std::unique_ptr<TForm>(form), clearInstance});
    if (m_forms.size() == 1)
        connect(form, &TForm::closed, this, &TApplication::terminate);
}

std::vector<QWidget *> TApplication::forms() const
{
    std::vector<QWidget *> all;
    for (const auto &owned : m_forms)
        all.push_back(owned.form.get());
    return all;
}

int TApplication::run()
{
    // Shown as the user's own start of a program shows its first window: in front and active.
    // A window kept out of task bars is not activated by every window manager on its own.
    if (QWidget *main = mainForm())
        bringToFront(main);
    return exec();
}

void TApplication::terminate()
{
    quit();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Once the user chose to end the program, no handler runs again.
    if (m_killed)
        return false;
    // Handlers stop their errors themselves; this catches only what escapes an event override.
    bool delivered = false;
    runHandler([&] { delivered = QApplication::notify(receiver, event); });
    return delivered;
}

void TApplication::handleException(const QString &message)
{
    const std::unique_ptr<QMessageBox> box(ErrorReport::createBox(m_title, message));
    if (box->exec() == QMessageBox::Ok)
        return;
    m_killed = true;
    exit(0);
}
