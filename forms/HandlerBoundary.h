// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The forms' handlers run inside Qt's event delivery, which is built without exception support:
// an error that escapes a handler must stop at the handler. Every handler is connected through
// handler(), which hands the error's message to the report that the program installed.

// Installs the report of errors that escape handlers; an empty function takes it away again.
void installErrorReport(std::function<void(const QString &message)> report);

// Reports the error being handled; called only from a catch block.
void reportCaughtError();

// Runs `body` and reports whatever escapes it. A template, so that delivering an event costs no
// allocation for the body.
template <class Body> void runHandler(Body &&body)
{
    try {
        body();
    } catch (...) {
        reportCaughtError();
    }
}

// A form's handler, ready for connect().
template <class Form, class... Args> auto handler(Form *form, void (Form::*method)(Args...))
{
    return [form, method](Args... args) { runHandler([&] { (form->*method)(args...); }); };
}

// A handler written in place, taking the signal's arguments `Args`.
template <class... Args, class Body> auto handler(Body body)
{
    return [body](Args... args) { runHandler([&] { body(args...); }); };
}
