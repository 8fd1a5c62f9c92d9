// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm.h"

#include <QGuiApplication>
#include <QTest>

#if QT_CONFIG(xcb)
#include "XProperty.h"
#endif

Q_DECLARE_METATYPE(Qt::WindowFlags)

namespace {

#if QT_CONFIG(xcb)
xcb_connection_t *qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window's property `name`, read on the application's own connection.
XReply<xcb_get_property_reply_t> windowProperty(QWidget *window, const QByteArray &name)
{
    return windowProperty(qtConnection(), xcb_window_t(window->winId()), name);
}

// The names of the states that the window lists for a window manager, in the order listed.
QStringList netWmStates(QWidget *window)
{
    const XReply<xcb_get_property_reply_t> property = windowProperty(window, "_NET_WM_STATE");
    if (!property)
        return {QStringLiteral("no property")};
    if (property->type != XCB_ATOM_NONE && property->type != XCB_ATOM_ATOM)
        return {QStringLiteral("type %1").arg(property->type)};
    xcb_connection_t *x11 = qtConnection();
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(property.get()));
    QStringList names;
    for (int i = 0; i < xcb_get_property_value_length(property.get()) / 4; ++i) {
        const XReply<xcb_get_atom_name_reply_t> named(
            xcb_get_atom_name_reply(x11, xcb_get_atom_name(x11, atoms[i]), nullptr), &free);
        names << (named ? QString::fromLatin1(xcb_get_atom_name_name(named.get()),
                                              xcb_get_atom_name_name_length(named.get()))
                        : QStringLiteral("atom %1").arg(atoms[i]));
    }
    return names;
}

// The 32-bit values of the window's property `name`, whatever its type; "format N" first where
// the server holds them in N-bit units instead.
QStringList property32(QWidget *window, const QByteArray &name)
{
    const XReply<xcb_get_property_reply_t> property = windowProperty(window, name);
    if (!property || property->type == XCB_ATOM_NONE)
        return {QStringLiteral("no property")};
    if (property->format != 32)
        return {QStringLiteral("format %1").arg(property->format)};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
    QStringList listed;
    for (int i = 0; i < xcb_get_property_value_length(property.get()) / 4; ++i)
        listed << QString::number(values[i]);
    return listed;
}
#endif

} // namespace

// A window description sets a window's properties in its own order: whichever comes last, the
// window's flags follow all of them.
class TestWindowFlags : public QObject
{
    Q_OBJECT

private slots:
    void eachPropertyTakesEffectWhenSetLast_data();
    void eachPropertyTakesEffectWhenSetLast();
    void outOfTheTaskBarIsToldAndNothingMore();
    void framelessOffersOnlyClosing();
};

void TestWindowFlags::eachPropertyTakesEffectWhenSetLast_data()
{
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<Qt::WindowFlags>("flags");
    const Qt::WindowFlags dialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QTest::newRow("none: frameless")
        << QByteArrayList() << QVariantList() << (Qt::Window | Qt::FramelessWindowHint);
    QTest::newRow("BorderStyle") << QByteArrayList{"BorderStyle"}
                                 << QVariantList{QVariant::fromValue(TForm::bsDialog)}
                                 << (dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QTest::newRow("BorderIcons after BorderStyle")
        << QByteArrayList{"BorderStyle", "BorderIcons"}
        << QVariantList{QVariant::fromValue(TForm::bsDialog),
                        QVariant::fromValue(TForm::TBorderIcons())}
        << dialog;
    QTest::newRow("FormStyle") << QByteArrayList{"FormStyle"}
                               << QVariantList{QVariant::fromValue(TForm::fsSystemStayOnTop)}
                               << (Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QTest::newRow("ShowInTaskBar")
        << QByteArrayList{"ShowInTaskBar"} << QVariantList{QVariant::fromValue(TForm::stNever)}
        << (Qt::Tool | Qt::FramelessWindowHint);
}

void TestWindowFlags::eachPropertyTakesEffectWhenSetLast()
{
    QFETCH(QByteArrayList, names);
    QFETCH(QVariantList, values);
    QFETCH(Qt::WindowFlags, flags);
    TForm form;
    for (qsizetype i = 0; i < names.size(); ++i)
        QVERIFY(form.setProperty(names[i].constData(), values[i]));
    QCOMPARE(form.windowFlags(), flags);
}

// Kept out of the task bar and the pager, which a window manager learns from the window's state
// list; nothing else goes into that list with them.
void TestWindowFlags::outOfTheTaskBarIsToldAndNothingMore()
{
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("reads the window's state on an X server: tst_windowflags_x11 runs it on one");
    TForm form;
    form.setShowInTaskBar(TForm::stNever);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(netWmStates(&form),
             (QStringList{"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}));
#else
    QSKIP("X11 only");
#endif
}

// A frameless form asks the window manager, through the Motif hints that window managers still
// read, for no frame and no function but closing: no move, no resize.
void TestWindowFlags::framelessOffersOnlyClosing()
{
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("reads the window's hints on an X server: tst_windowflags_x11 runs it on one");
    TForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // flags: functions (1) and decorations (2) given; functions: close (32) alone; decorations:
    // none; input mode and status: none.
    QCOMPARE(property32(&form, "_MOTIF_WM_HINTS"), (QStringList{"3", "32", "0", "0", "0"}));
#else
    QSKIP("X11 only");
#endif
}

QTEST_MAIN(TestWindowFlags)
#include "tst_windowflags.moc"
