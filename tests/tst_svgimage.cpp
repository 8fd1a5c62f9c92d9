// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// Checks renderSvg against QtSvg: the expected picture is painted at run time from the SVG in the
// source tree, and the image returned for the resource of the same name must match it in size,
// format, pixel ratio and pixels. A fractional ratio is checked for size and ratio alone, and a
// name without a resource must give a null image.
class TestSvgImage : public QObject
{
    Q_OBJECT

private slots:
    void sameAsRenderedAtRunTime_data();
    void sameAsRenderedAtRunTime();
    void otherRatiosAreScaled();
    void aMissingImageIsNull_data();
    void aMissingImageIsNull();
};

void TestSvgImage::sameAsRenderedAtRunTime_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ratio");
    for (const char *name : {"quendra", "hide", "exit", "tray"})
        for (int ratio : {1, 2})
            QTest::addRow("%s at %d×", name, ratio) << QString::fromLatin1(name) << ratio;
}

// The pixels built into the program are those that QtSvg draws from the source image.
void TestSvgImage::sameAsRenderedAtRunTime()
{
    QFETCH(QString, name);
    QFETCH(int, ratio);
    QSvgRenderer renderer(QStringLiteral(QUENDRA_SOURCE_DIR "/resources/") + name + ".svg");
    QVERIFY(renderer.isValid());
    QImage expected(renderer.defaultSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so pixels the drawing leaves untouched would differ
    // at random without this.
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    renderer.render(&painter);
    painter.end();

    const QImage image = renderSvg(":/resources/" + name + ".svg", ratio);
    QCOMPARE(image.devicePixelRatio(), qreal(ratio));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(image.size(), expected.size());
    // Set once painting is over, so that the renderer filled the picture in plain device pixels.
    expected.setDevicePixelRatio(ratio);
    QVERIFY(image == expected);
}

void TestSvgImage::otherRatiosAreScaled()
{
    const QImage image = renderSvg(QStringLiteral(":/resources/hide.svg"), 1.5);
    // The drawing is 18 units square: 18 × 1.5 = 27 device pixels, and 27 / 1.5 gives the 18 back
    // below.
    QCOMPARE(image.size(), QSize(27, 27));
    QCOMPARE(image.devicePixelRatio(), 1.5);
    QCOMPARE(image.deviceIndependentSize(), QSizeF(18, 18));
}

void TestSvgImage::aMissingImageIsNull_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1×") << 1.0;
    QTest::newRow("2×") << 2.0;
    QTest::newRow("1.5×") << 1.5;
}

// No image built into the program under that name: nothing is read.
void TestSvgImage::aMissingImageIsNull()
{
    QFETCH(qreal, ratio);
    QVERIFY(renderSvg(QStringLiteral(":/resources/missing.svg"), ratio).isNull());
}

QTEST_MAIN(TestSvgImage)
#include "tst_svgimage.moc"
