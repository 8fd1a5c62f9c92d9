// SPDX-License-Identifier: GPL-3.0-or-later
// A program that ends at once, for what loading its libraries costs: built with the C++ runtime
// alone, with QtCore, and with the libraries the program links. The first two are the least a
// later start would pay were the GUI libraries loaded by a first start only.
#if defined(WITH_QT_CORE)
#include <QtGlobal>
#elif defined(WITH_QT_WIDGETS)
#include <QApplication>
#endif

int main()
{
#if defined(WITH_QT_CORE)
    return qVersion() ? 0 : 1;
#elif defined(WITH_QT_WIDGETS)
    return QApplication::instance() ? 1 : 0;
#else
    return 0;
#endif
}
