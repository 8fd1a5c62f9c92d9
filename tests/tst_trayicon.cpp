// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// A tray drawing straight from its SVG, `pixels` wide, with its top-left corner at `corner` of a
// transparent square `box` device pixels wide.
QImage drawnAt(const QString &drawing, int box, int pixels, int corner)
{
    QImage image(box, box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(QUENDRA_SOURCE_DIR "/resources/%1.svg").arg(drawing))
        .render(&painter, QRectF(corner, corner, pixels, pixels));
    return image;
}

// The icon as a tray paints it: into its slot, on a surface with the screen's pixel ratio, which
// reaches `margin` device-independent pixels beyond the slot on every side, as a tray's own
// surface does.
QImage paintedInSlot(const QIcon &icon, int slot, qreal ratio, int margin = 0)
{
    const int box = qRound((slot + 2 * margin) * ratio);
    QImage image(box, box, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(margin, margin, slot, slot));
    painter.end();
    image.setDevicePixelRatio(1.0);
    return image;
}

// "" when no pixel outside the square `inner` is drawn on.
QString inkOutside(const QImage &image, const QRect &inner)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!inner.contains(x, y) && qAlpha(image.pixel(x, y)) != 0)
                return QStringLiteral("pixel %1,%2 outside the slot is drawn").arg(x).arg(y);
    return {};
}

// "" when every channel of every pixel is within 2 of the other image's.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2 instead of %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (qAbs(qRed(a) - qRed(e)) > 2 || qAbs(qGreen(a) - qGreen(e)) > 2 ||
                qAbs(qBlue(a) - qBlue(e)) > 2 || qAbs(qAlpha(a) - qAlpha(e)) > 2)
                return QStringLiteral("pixel %1,%2 is %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(e, 8, 16, QLatin1Char('0'));
        }
    return {};
}

} // namespace

// The notification-area icon: sharp at the size and pixel ratio a tray asks for, and a left click
// that brings the calendar window to the front as the active window.
class TestTrayIcon : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sharpAtEverySize_data();
    void sharpAtEverySize();
    void listsEverySizeItIsSharpAt();
    void pixmapIsThePaintedPictureOnTransparency_data();
    void pixmapIsThePaintedPictureOnTransparency();
    void leftClickMakesTheWindowActive_data();
    void leftClickMakesTheWindowActive();
};

void TestTrayIcon::init()
{
    // The icon comes with the window's first frame, as at start-up.
    Form1 = new TForm1;
    Form1->show();
    QTRY_VERIFY(Form1->TrayIcon1 && Form1->TrayIcon1->isVisible());
    Form1->hide();
}

void TestTrayIcon::cleanup()
{
    delete Form1;
    Form1 = nullptr;
}

void TestTrayIcon::sharpAtEverySize_data()
{
    // The slot a tray gives, in device-independent pixels; the drawing shown in it, in device
    // pixels: the one made for that size, unscaled and centred, its margin and shadow cut off
    // where the slot is a little narrower; well beyond the drawings, the 24-pixel picture at a
    // whole multiple.
    QTest::addColumn<int>("slot");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("corner");
    QTest::newRow("16 at scale 1 (Windows at 100 %)") << 16 << 1.0 << "tray-16" << 16 << 0;
    QTest::newRow("20 at scale 1 (Windows at 125 %)") << 20 << 1.0 << "tray-20" << 20 << 0;
    QTest::newRow("22 at scale 1") << 22 << 1.0 << "tray" << 24 << -1;
    QTest::newRow("24 at scale 1 (Windows at 150 %)") << 24 << 1.0 << "tray" << 24 << 0;
    QTest::newRow("26 at scale 1") << 26 << 1.0 << "tray" << 24 << 1;
    QTest::newRow("32 at scale 1 (Windows at 200 %)") << 32 << 1.0 << "tray-32" << 32 << 0;
    QTest::newRow("16 at scale 2: drawn for 32, not doubled") << 16 << 2.0 << "tray-32" << 32 << 0;
    QTest::newRow("22 at scale 1.5") << 22 << 1.5 << "tray-32" << 32 << 1;
    QTest::newRow("24 at scale 1.5") << 24 << 1.5 << "tray-20" << 40 << -2;
    QTest::newRow("13 at scale 2 (trayer's slot)") << 13 << 2.0 << "tray" << 24 << 1;
    QTest::newRow("22 at scale 2") << 22 << 2.0 << "tray" << 48 << -2;
    QTest::newRow("24 at scale 2") << 24 << 2.0 << "tray" << 48 << 0;
    QTest::newRow("30 at scale 2") << 30 << 2.0 << "tray-32" << 64 << -2;
    QTest::newRow("36 at scale 2: the picture at 3 times its grid")
        << 36 << 2.0 << "tray" << 72 << 0;
}

void TestTrayIcon::sharpAtEverySize()
{
    QFETCH(int, slot);
    QFETCH(qreal, ratio);
    QFETCH(QString, drawing);
    QFETCH(int, pixels);
    QFETCH(int, corner);
    const int margin = 4;
    const QImage surface = paintedInSlot(Form1->TrayIcon1->icon(), slot, ratio, margin);
    const int box = qRound(slot * ratio);
    const QRect inSlot(qRound(margin * ratio), qRound(margin * ratio), box, box);
    const QString outside = inkOutside(surface, inSlot);
    QVERIFY2(outside.isEmpty(), qPrintable(outside));
    const QString difference =
        firstDifference(surface.copy(inSlot), drawnAt(drawing, box, pixels, corner));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// StatusNotifierItem hosts are sent the icon at each size it lists, up to 64 pixels, and scale the
// nearest: each drawing, once with its margin cut off and once doubled for a screen at scale 2,
// smallest first.
void TestTrayIcon::listsEverySizeItIsSharpAt()
{
    QList<QSize> sharp;
    for (int side : {16, 18, 20, 22, 24, 30, 32, 40, 48, 64})
        sharp.append(QSize(side, side));
    QCOMPARE(Form1->TrayIcon1->icon().availableSizes(), sharp);
}

void TestTrayIcon::pixmapIsThePaintedPictureOnTransparency_data()
{
    // The sizes, in device pixels, that StatusNotifierItem hosts read the icon's pixels at.
    QTest::addColumn<int>("side");
    for (int side : {16, 22, 24, 32, 48, 64, 128})
        QTest::addRow("%d", side) << side;
}

void TestTrayIcon::pixmapIsThePaintedPictureOnTransparency()
{
    QFETCH(int, side);
    const QIcon icon = Form1->TrayIcon1->icon();
    // Memory of the same size, left opaque just before, so that a pixmap handed out without
    // being cleared would show it.
    {
        QImage dirty(side, side, QImage::Format_ARGB32_Premultiplied);
        dirty.fill(Qt::red);
    }
    const QImage first = icon.pixmap(QSize(side, side), 1.0).toImage();
    const QImage second = icon.pixmap(QSize(side, side), 1.0).toImage();
    const QImage painted = paintedInSlot(icon, side, 1.0);
    QString difference = firstDifference(first.convertToFormat(painted.format()), painted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    difference = firstDifference(second.convertToFormat(painted.format()), painted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTrayIcon::leftClickMakesTheWindowActive_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("minimisedBefore");
    QTest::newRow("hidden") << false << false;
    QTest::newRow("shown, behind another window") << true << false;
    QTest::newRow("minimised") << true << true;
}

void TestTrayIcon::leftClickMakesTheWindowActive()
{
    QFETCH(bool, shownBefore);
    QFETCH(bool, minimisedBefore);
    if (shownBefore) {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }
    if (minimisedBefore)
        Form1->showMinimized();
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program's window"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    emit Form1->TrayIcon1->activated(QSystemTrayIcon::Trigger);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::activeWindow(), Form1);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form1->isMinimized());
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
