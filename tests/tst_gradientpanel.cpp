// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpectedGradient.h"
#include "PaintCount.h"
#include "PanelPainter.h"
#include "StyleValues.h"
#include "TBGRAPanel.h"

#include <QTest>

class TestGradientPanel : public QObject
{
    Q_OBJECT

private slots:
    void translucentGradientShowsNothingOfAFormerImage_data() { eachRatio(); }
    void translucentGradientShowsNothingOfAFormerImage();
    void bevelIsLightAboveAndLeftDarkBelowAndRight_data() { eachRatio(); }
    void bevelIsLightAboveAndLeftDarkBelowAndRight();
    void gradientRunsFromTheFirstRowToTheLast();
    void aChangeAfterPaintingShows_data();
    void aChangeAfterPaintingShows();

private:
    static void eachRatio();
};

void TestGradientPanel::eachRatio()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 2") << 2.0;
}

void TestGradientPanel::translucentGradientShowsNothingOfAFormerImage()
{
    QFETCH(qreal, ratio);
    const QSize size(20, 10);
    {
        // A block of the new image's size left full of colour, for the allocator to hand out again.
        QImage former(size * ratio, QImage::Format_ARGB32_Premultiplied);
        former.fill(Qt::green);
    }
    const QImage image = paintPanel(size, ratio, {qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)});
    // Inside the bevel only the gradient shows, and it is clear.
    const int bevel = int(ratio);
    for (int y = bevel; y < image.height() - bevel; ++y)
        for (int x = bevel; x < image.width() - bevel; ++x)
            if (image.pixel(x, y) != 0)
                QFAIL(qPrintable(
                    QStringLiteral("%1 at (%2, %3)").arg(image.pixel(x, y), 8, 16).arg(x).arg(y)));
}

// A raised edge all round: each side in its shade from corner to corner.
void TestGradientPanel::bevelIsLightAboveAndLeftDarkBelowAndRight()
{
    QFETCH(qreal, ratio);
    const QImage image = paintPanel(QSize(20, 10), ratio, {qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)});
    const QRgb light = qPremultiply(PanelStyle::BevelLight);
    const QRgb dark = qPremultiply(PanelStyle::BevelDark);
    const int w = image.width(), h = image.height(), b = int(PanelStyle::BevelWidth * ratio);
    auto shade = [&](const char *side, QRect band, QRgb expected) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1: %2 at (%3, %4)")
                                         .arg(QLatin1String(side))
                                         .arg(image.pixel(x, y), 8, 16)
                                         .arg(x)
                                         .arg(y)));
    };
    shade("top", QRect(0, 0, w - b, b), light);
    shade("left", QRect(0, 0, b, h - b), light);
    shade("bottom", QRect(0, h - b, w, b), dark);
    shade("right", QRect(w - b, 0, b, h), dark);
}

// Every row of the panel is a row of the gradient, its first and last ones under the bevel.
void TestGradientPanel::gradientRunsFromTheFirstRowToTheLast()
{
    const QRgb start = 0xFFFF0000, end = 0xFFC0DCC0;
    const QImage image = paintPanel(QSize(20, 10), 1, {start, end});
    auto row = [&](int y) { return ExpectedGradient::mix(start, end, y / 9.0L); };
    for (int y = 1; y < 9; ++y)
        QCOMPARE(image.pixel(10, y), row(y));
    // A premultiplied shade over an opaque colour, to one step of 8-bit blending.
    auto shaded = [](QRgb shade, QRgb under, QRgb got) {
        const QRgb s = qPremultiply(shade);
        const qreal keep = 1 - qAlpha(s) / 255.0;
        return std::abs(qRed(got) - (qRed(s) + qRed(under) * keep)) <= 1 &&
               std::abs(qGreen(got) - (qGreen(s) + qGreen(under) * keep)) <= 1 &&
               std::abs(qBlue(got) - (qBlue(s) + qBlue(under) * keep)) <= 1 && qAlpha(got) == 255;
    };
    QVERIFY(shaded(PanelStyle::BevelLight, row(0), image.pixel(10, 0)));
    QVERIFY(shaded(PanelStyle::BevelLight, row(5), image.pixel(0, 5)));
    QVERIFY(shaded(PanelStyle::BevelDark, row(9), image.pixel(10, 9)));
    QVERIFY(shaded(PanelStyle::BevelDark, row(5), image.pixel(19, 5)));
}

void TestGradientPanel::aChangeAfterPaintingShows_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    QTest::addColumn<QSize>("size");
    const QColor red(Qt::red);
    const QColor green(Qt::green);
    const QSize size(40, 20);
    QTest::newRow("start colour") << QColor(Qt::blue) << green << size;
    QTest::newRow("end colour") << red << QColor(Qt::blue) << size;
    QTest::newRow("size") << red << green << QSize(60, 30);
}

// Whatever changes after the panel is first drawn shows when it is drawn next, as on a panel
// that had it from the start.
void TestGradientPanel::aChangeAfterPaintingShows()
{
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    QFETCH(QSize, size);
    TBGRAPanel shown;
    shown.setGradientStartColor(Qt::red);
    shown.setGradientEndColor(Qt::green);
    shown.resize(40, 20);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    const QImage before = shown.grab().toImage();
    PaintCount paints(&shown);
    // Only what the row changes, so that nothing else makes the panel draw itself anew.
    if (start != shown.gradientStartColor())
        shown.setGradientStartColor(start);
    if (end != shown.gradientEndColor())
        shown.setGradientEndColor(end);
    shown.resize(size);
    // Shown at once, not at the next paint for another reason.
    QTRY_VERIFY(paints.count > 0);
    TBGRAPanel fresh;
    fresh.setGradientStartColor(start);
    fresh.setGradientEndColor(end);
    fresh.resize(size);
    const QImage after = fresh.grab().toImage();
    QCOMPARE_NE(after, before);
    QCOMPARE(shown.grab().toImage(), after);
    // The panel shows its image whole, from its top left corner.
    QCOMPARE(after.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             paintPanel(size, 1, {start.rgba(), end.rgba()}));
}

QTEST_MAIN(TestGradientPanel)
#include "tst_gradientpanel.moc"
