// SPDX-License-Identifier: GPL-3.0-or-later
#include "HandlerBoundary.h"

#include <exception>

namespace {

// A static inside the function is built at the first call, so the report can be installed from any
// point of start-up.
std::function<void(const QString &)> &installedReport()
{
    static std::function<void(const QString &)> report;
    return report;
}

void report(const QString &message)
{
    if (!installedReport())
        // Nobody to offer the choice of going on.
        qFatal("%s", qPrintable(message));
    installedReport()(message);
}

} // namespace

void installErrorReport(std::function<void(const QString &message)> report)
{
    installedReport() = std::move(report);
}

void reportCaughtError()
{
    try {
        // Throws the current exception again to sort it by type; with none being handled, this
        // would end in std::terminate.
        throw;
    } catch (const std::exception &error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
}
