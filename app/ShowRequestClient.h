#pragma once

#include <QByteArray>

// From a later start: asks the instance listening at `socketPath` to show its window. True once
// it has answered; false when none answers within a few seconds (it may still be starting up, so
// the asking is repeated until then).
bool askToShow(const QByteArray &socketPath);
