// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <chrono>

// From a later start: asks the instance listening at `socketPath` to show its window. True once
// it has answered; false when none has by the time `patience` has run out (an instance may still
// be starting up, so the asking is repeated until then; with none, it is asked once).
bool askToShow(const QByteArray &socketPath, std::chrono::milliseconds patience);
