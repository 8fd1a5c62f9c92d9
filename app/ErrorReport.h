// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMessageBox;

// The report of an error that escaped an event handler: the user may go on or end the program.
namespace ErrorReport {

// The report's text, with carriage returns between its parts.
QString text(const QString &message);

// A box ready to show: the title, an error icon, OK (the default) and Cancel.
QMessageBox *createBox(const QString &title, const QString &message);

} // namespace ErrorReport
