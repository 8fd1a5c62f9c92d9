#pragma once

#include <QApplication>

#include <functional>
#include <vector>

class QWidget;

// The application object: owns the forms, treats the first one created as the main form, and
// reports whatever error escapes an event handler.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // Creates a form, stores it in `form` and keeps it until the application object goes.
    template <class Form> void createForm(Form *&form)
    {
        form = new Form;
        adopt(form, [&form] { form = nullptr; });
    }
    QWidget *mainForm() const { return m_forms.empty() ? nullptr : m_forms.front().form; }
    std::vector<QWidget *> forms() const;

    // Shows the main form and runs the event loop until the application terminates.
    void run();
    void terminate();

    bool notify(QObject *receiver, QEvent *event) override;

private:
    struct OwnedForm {
        QWidget *form;
        std::function<void()> forget;
    };
    void adopt(QWidget *form, std::function<void()> forget);
    void handleException(const QString &message);

    QString m_title;
    std::vector<OwnedForm> m_forms;
    bool m_killed = false;
};
