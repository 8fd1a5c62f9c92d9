#include "Unit1.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// The tray picture drawn straight from its SVG at PIXELS × PIXELS device pixels.
QImage drawnAt(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/resources/tray.svg")).render(&painter);
    return image;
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
    void leftClickMakesTheWindowActive_data();
    void leftClickMakesTheWindowActive();
};

void TestTrayIcon::init()
{
    Form1 = new TForm1;
}

void TestTrayIcon::cleanup()
{
    delete Form1;
    Form1 = nullptr;
}

void TestTrayIcon::sharpAtEverySize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("24 at scale 1") << 24 << 1.0;
    QTest::newRow("22 at scale 1") << 22 << 1.0;
    QTest::newRow("16 at scale 1") << 16 << 1.0;
    QTest::newRow("22 at scale 1.5") << 22 << 1.5;
    QTest::newRow("24 at scale 1.5") << 24 << 1.5;
    QTest::newRow("22 at scale 2") << 22 << 2.0;
    QTest::newRow("13 at scale 2 (trayer's slot)") << 13 << 2.0;
    QTest::newRow("24 at scale 2") << 24 << 2.0;
    QTest::newRow("32 at scale 2") << 32 << 2.0;
}

void TestTrayIcon::sharpAtEverySize()
{
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    const QPixmap pixmap = Form1->TrayIcon1->icon().pixmap(QSize(size, size), ratio);
    const int pixels = qRound(size * ratio);
    const QString difference = firstDifference(
        pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawnAt(pixels));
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
