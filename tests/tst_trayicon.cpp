// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelGridIconEngine.h"
#include "Unit1.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTest>

#include <algorithm>
#include <vector>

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

// The mean over all pixels of the largest difference of a channel, for pictures that are alike
// only as a whole, as a drawing scaled down is to the same drawing rendered at that size.
double meanDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size() || actual.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            sum += std::max({qAbs(qRed(a) - qRed(e)), qAbs(qGreen(a) - qGreen(e)),
                             qAbs(qBlue(a) - qBlue(e)), qAbs(qAlpha(a) - qAlpha(e))});
        }
    return sum / (actual.width() * actual.height());
}

QString resource(const char *drawing)
{
    return QStringLiteral(":/resources/%1.svg").arg(QLatin1String(drawing));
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
    void drawingsInAnyOrder_data();
    void drawingsInAnyOrder();
    void boxSmallerThanEveryDrawing_data();
    void boxSmallerThanEveryDrawing();
    void noDrawingsPaintNothing();
    void cutOffEdgeStaysOutOfTheSurroundings();
    void paintLeavesThePainterAsItWas();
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
    QTest::newRow("28 at scale 2: tray-20 tripled would be larger, but is not made")
        << 28 << 2.0 << "tray" << 48 << 4;
    QTest::newRow("29 at scale 2: tray-32 doubled is 2 too wide") << 29 << 2.0 << "tray" << 48 << 5;
    QTest::newRow("30 at scale 2") << 30 << 2.0 << "tray-32" << 64 << -2;
    QTest::newRow("32 at scale 2: tray-32 doubled, not yet the picture")
        << 32 << 2.0 << "tray-32" << 64 << 0;
    QTest::newRow("36 at scale 2: the picture at 3 times its grid")
        << 36 << 2.0 << "tray" << 72 << 0;
    QTest::newRow("33 at scale 2: the picture at 3 times its grid, a unit cut off each edge")
        << 33 << 2.0 << "tray" << 72 << -3;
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

void TestTrayIcon::drawingsInAnyOrder_data()
{
    // A box at scale 1, the drawings in the order given, and the one expected in the box,
    // unscaled at its corner.
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("largestFirst");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("corner");
    QTest::newRow("24, smallest first") << 24 << false << "tray" << 24 << 0;
    QTest::newRow("24, largest first") << 24 << true << "tray" << 24 << 0;
    QTest::newRow("20, largest first: the smaller one") << 20 << true << "tray-16" << 16 << 2;
    QTest::newRow("32: the smaller one doubled, none being made for 32")
        << 32 << false << "tray-16" << 32 << 0;
}

void TestTrayIcon::drawingsInAnyOrder()
{
    QFETCH(int, side);
    QFETCH(bool, largestFirst);
    QFETCH(QString, drawing);
    QFETCH(int, pixels);
    QFETCH(int, corner);
    std::vector<PixelGridIconEngine::Drawing> drawings = {{resource("tray-16"), 16, 0},
                                                          {resource("tray"), 24, 1}};
    if (largestFirst)
        std::reverse(drawings.begin(), drawings.end());
    const QIcon icon(new PixelGridIconEngine(resource("tray"), 24, drawings));
    const QString difference =
        firstDifference(paintedInSlot(icon, side, 1.0), drawnAt(drawing, side, pixels, corner));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTrayIcon::boxSmallerThanEveryDrawing_data()
{
    QTest::addColumn<int>("side");
    QTest::addRow("12") << 12;
    QTest::addRow("1") << 1;
}

// The smallest drawing, scaled down to the box: much as that drawing rendered at the box's size,
// down to a box of one pixel.
void TestTrayIcon::boxSmallerThanEveryDrawing()
{
    QFETCH(int, side);
    const QImage painted = paintedInSlot(Form1->TrayIcon1->icon(), side, 1.0);
    const QImage drawn = drawnAt(QStringLiteral("tray-16"), side, side, 0);
    QImage nothing(drawn.size(), drawn.format());
    nothing.fill(Qt::transparent);
    // Far nearer the drawing than an empty box is; not the same, as scaling blurs a little.
    const double difference = meanDifference(painted, drawn);
    const double fromNothing = meanDifference(nothing, drawn);
    QVERIFY2(difference < fromNothing / 4,
             qPrintable(QStringLiteral("%1, an empty box %2").arg(difference).arg(fromNothing)));
}

void TestTrayIcon::noDrawingsPaintNothing()
{
    const QIcon icon(new PixelGridIconEngine(resource("tray"), 24, {}));
    const QString ink = inkOutside(paintedInSlot(icon, 24, 1.0), QRect());
    QVERIFY2(ink.isEmpty(), qPrintable(ink));
}

// A drawing whose edge holds ink, said to be margin that may be cut off: in a smaller box the cut
// edge is not painted onto what lies around the box.
void TestTrayIcon::cutOffEdgeStaysOutOfTheSurroundings()
{
    const QIcon icon(
        new PixelGridIconEngine(resource("tray-16"), 16, {{resource("tray-16"), 16, 2}}));
    const int margin = 4;
    const QImage surface = paintedInSlot(icon, 12, 1.0, margin);
    const QRect inSlot(margin, margin, 12, 12);
    const QString outside = inkOutside(surface, inSlot);
    QVERIFY2(outside.isEmpty(), qPrintable(outside));
    const QString difference =
        firstDifference(surface.copy(inSlot), drawnAt(QStringLiteral("tray-16"), 12, 16, -2));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A tray paints more after the icon, with the painter as it handed it over.
void TestTrayIcon::paintLeavesThePainterAsItWas()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Form1->TrayIcon1->icon().paint(&painter, QRect(12, 12, 24, 24));
    painter.fillRect(image.rect(), Qt::blue);
    painter.end();
    QCOMPARE(image.pixel(0, 0), QColor(Qt::blue).rgb());
    QCOMPARE(image.pixel(47, 47), QColor(Qt::blue).rgb());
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
