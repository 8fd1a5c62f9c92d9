// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstFrame.h"
#include "SvgImage.h"
#include "Unit1.h"

#include <QFile>
#include <QPainter>
#include <QTest>

// The images were rendered at build time: showing the calendar, reading every image and drawing the
// tray icon at the sizes trays ask for must not bring an SVG renderer into the process.
class TestRuntimeLibraries : public QObject
{
    Q_OBJECT

private slots:
    void noSvgRendererIsLoaded();
};

void TestRuntimeLibraries::noSvgRendererIsLoaded()
{
    TForm1 window;
    window.show();
    QTRY_VERIFY(FirstFrame::of(&window).hasRun());
    for (const char *name : {"quendra", "hide", "exit", "tray"})
        for (qreal ratio : {1.0, 1.5, 2.0})
            QVERIFY(!renderSvg(QStringLiteral(":/resources/%1.svg").arg(name), ratio).isNull());
    // The tray icon as trays of scale 1 to 2 draw it into their 22 to 26 pixel slots.
    QVERIFY(window.TrayIcon1);
    for (qreal ratio : {1.0, 1.5, 2.0})
        for (int slot : {22, 24, 26}) {
            QImage slotImage(QSize(slot, slot) * ratio, QImage::Format_ARGB32_Premultiplied);
            slotImage.setDevicePixelRatio(ratio);
            slotImage.fill(Qt::transparent);
            QPainter painter(&slotImage);
            window.TrayIcon1->icon().paint(&painter, QRect(0, 0, slot, slot));
        }

    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt6Widgets"));
    QVERIFY2(!mapped.contains("libQt6Svg"), "libQt6Svg is mapped");
    QVERIFY2(!mapped.contains("qsvg"), "an SVG plugin is mapped");
}

QTEST_MAIN(TestRuntimeLibraries)
#include "tst_runtimelibraries.moc"
