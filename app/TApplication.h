// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TForm.h"

#include <QApplication>

#include <memory>
#include <type_traits>
#include <vector>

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

    // Creates the form of the global instance `instance` (Form1, Form2, Form3) and sets it; the
    // form lives until the application object goes, which clears the instance again. Only a
    // global can be named here, so no pointer is left to dangle.
    template <auto &instance> void createForm()
    {
        using Form = std::remove_pointer_t<std::remove_reference_t<decltype(instance)>>;
        instance = new Form;
        adopt(instance, [] { instance = nullptr; });
    }
    TForm *mainForm() const { return m_forms.empty() ? nullptr : m_forms.front().form.get(); }
    std::vector<QWidget *> forms() const;

    // Shows the main form and runs the event loop until the application terminates; returns the
    // loop's exit code.
    int run();
    void terminate();

    bool notify(QObject *receiver, QEvent *event) override;

private:
    struct OwnedForm {
        std::unique_ptr<TForm> form;
        void (*clearInstance)();
    };
    void adopt(TForm *form, void (*clearInstance)());
    void handleException(const QString &message);

    QString m_title;
    std::vector<OwnedForm> m_forms;
    bool m_killed = false;
};
