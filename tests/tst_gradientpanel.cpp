// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPainter.h"

#include <QTest>

class TestGradientPanel : public QObject
{
    Q_OBJECT

private slots:
    void translucentGradientShowsNothingOfAFormerImage_data();
    void translucentGradientShowsNothingOfAFormerImage();
};

void TestGradientPanel::translucentGradientShowsNothingOfAFormerImage_data()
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

QTEST_MAIN(TestGradientPanel)
#include "tst_gradientpanel.moc"
