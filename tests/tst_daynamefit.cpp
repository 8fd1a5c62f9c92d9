// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNameFit.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

constexpr int Pad = 16;

// Whether the text's ink, drawn centred by its advance in `room` pixels, lies inside them.
bool inkInside(const SizedFace &face, const QString &text, int room)
{
    const QFontMetricsF metrics(face.font());
    QImage image(room + 2 * Pad, int(metrics.height()) + 2 * Pad, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    face.drawOnBaseline(
        painter, QPointF(Pad + (room - face.horizontalAdvance(text)) / 2, Pad + metrics.ascent()),
        text);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255) && (x < Pad || x >= Pad + room))
                return false;
    return true;
}

} // namespace

class TestDayNameFit : public QObject
{
    Q_OBJECT

private slots:
    void inkThatOverhangsItsAdvanceStaysInside_data();
    void inkThatOverhangsItsAdvanceStaysInside();
    void narrowestFitIsAtTheSmallestSize_data();
    void narrowestFitIsAtTheSmallestSize();
};

void TestDayNameFit::inkThatOverhangsItsAdvanceStaysInside_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    // Slanted letters whose ink reaches past the start (j) or the end (f) of their advances.
    for (const char *family : {"DejaVu Sans", "Noto Sans"})
        for (const char *text : {"jjj", "fff", "jf", "fj"})
            for (int room : {14, 18, 22, 26})
                QTest::addRow("%s, %s, %d px", family, text, room) << family << text << room;
}

void TestDayNameFit::inkThatOverhangsItsAdvanceStaysInside()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(int, room);
    if (!QFontDatabase::families().contains(family))
        QSKIP(qPrintable(QStringLiteral("not installed: the font ") + family));
    QFont font(family);
    font.setItalic(true);
    font.setPointSizeF(12);
    const SizedFace face(font, 96);
    const std::optional<SizedFace> fitted = largestFittingFace(face, {text}, room, 5, 0.5);
    QVERIFY(fitted);
    QVERIFY2(inkInside(*fitted, text, room),
             qPrintable(QStringLiteral("at %1 pt").arg(fitted->font().pointSizeF())));
}

void TestDayNameFit::narrowestFitIsAtTheSmallestSize_data()
{
    QTest::addColumn<qreal>("largest");
    QTest::addColumn<qreal>("smallest");
    QTest::addColumn<qreal>("step");
    QTest::newRow("9 pt down to 7 by halves") << 9.0 << 7.0 << 0.5;
    QTest::newRow("10 pt down to 6 by whole points") << 10.0 << 6.0 << 1.0;
}

// The floor is a size the names may take, not only a bound: the least room that any size fits
// is the room of the smallest size.
void TestDayNameFit::narrowestFitIsAtTheSmallestSize()
{
    QFETCH(qreal, largest);
    QFETCH(qreal, smallest);
    QFETCH(qreal, step);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(largest);
    const SizedFace face(font, 96);
    const QString name = QStringLiteral("Wed");
    auto advanceAt = [&](qreal size) {
        font.setPointSizeF(size);
        return face.resized(font).horizontalAdvance(name);
    };
    // Sizes that hinting rounds to one width cannot tell which of them was taken.
    QVERIFY(advanceAt(smallest) < advanceAt(smallest + step));
    for (int room = 1; room <= int(std::ceil(face.horizontalAdvance(name))) + 4; ++room) {
        if (const std::optional<SizedFace> fitted =
                largestFittingFace(face, {name}, room, smallest, step)) {
            QCOMPARE(fitted->font().pointSizeF(), smallest);
            return;
        }
    }
    QFAIL("nothing fits even the room of the largest size");
}

QTEST_MAIN(TestDayNameFit)
#include "tst_daynamefit.moc"
