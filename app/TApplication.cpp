#include "TApplication.h"

#include "ErrorReport.h"

#include <QMessageBox>
#include <QWidget>

#include <exception>
#include <memory>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("quendra"));
    setApplicationVersion(QStringLiteral(QUENDRA_VERSION));
    // Only the main form ends the program; the other forms hide when closed.
    setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    for (auto owned = m_forms.rbegin(); owned != m_forms.rend(); ++owned) {
        delete owned->form;
        owned->forget();
    }
}

void TApplication::adopt(QWidget *form, std::function<void()> forget)
{
    m_forms.push_back({form, std::move(forget)});
}

std::vector<QWidget *> TApplication::forms() const
{
    std::vector<QWidget *> all;
    for (const auto &owned : m_forms)
        all.push_back(owned.form);
    return all;
}

void TApplication::run()
{
    if (QWidget *main = mainForm())
        main->show();
    exec();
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
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        handleException(QString::fromUtf8(error.what()));
    } catch (...) {
        handleException(QStringLiteral("Unknown error"));
    }
    return false;
}

void TApplication::handleException(const QString &message)
{
    const std::unique_ptr<QMessageBox> box(ErrorReport::createBox(m_title, message));
    if (box->exec() == QMessageBox::Ok)
        return;
    m_killed = true;
    exit(0);
}
