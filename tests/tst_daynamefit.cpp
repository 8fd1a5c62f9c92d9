// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNameFit.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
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

// Whether the text, centred by its advance in `room` pixels, keeps its advance and its measured
// ink inside them.
bool measuredInside(const SizedFace &face, const QString &text, int room)
{
    const qreal advance = face.horizontalAdvance(text);
    const qreal start = (room - advance) / 2;
    const QRectF ink = face.boundingRect(text);
    return advance <= room && start + ink.left() >= 0 && start + ink.right() <= room;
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
    void nothingToFitTakesTheLargestSize_data();
    void nothingToFitTakesTheLargestSize();
    void aNameAsWideAsTheRoomFits_data();
    void aNameAsWideAsTheRoomFits();
    void aFontSizedInPixelsIsTakenAsItIs_data();
    void aFontSizedInPixelsIsTakenAsItIs();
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
    // And no room is given away: half a point more would reach past an edge.
    if (fitted->font().pointSizeF() < 12) {
        font.setPointSizeF(fitted->font().pointSizeF() + 0.5);
        QVERIFY(!measuredInside(face.resized(font), text, room));
    }
}

void TestDayNameFit::narrowestFitIsAtTheSmallestSize_data()
{
    QTest::addColumn<qreal>("largest");
    QTest::addColumn<qreal>("smallest");
    QTest::addColumn<qreal>("step");
    QTest::newRow("9 pt down to 7 by halves") << 9.0 << 7.0 << 0.5;
    QTest::newRow("10 pt down to 6 by whole points") << 10.0 << 6.0 << 1.0;
    QTest::newRow("8 pt down to 7: a single step") << 8.0 << 7.0 << 1.0;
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

void TestDayNameFit::nothingToFitTakesTheLargestSize_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("no names") << QStringList();
    QTest::newRow("an empty name") << QStringList{QString()};
}

// What takes no room fits even a column of none, at the font's own size.
void TestDayNameFit::nothingToFitTakesTheLargestSize()
{
    QFETCH(QStringList, names);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    const std::optional<SizedFace> fitted =
        largestFittingFace(SizedFace(font, 96), names, 0, 7, 0.5);
    QVERIFY(fitted);
    QCOMPARE(fitted->font().pointSizeF(), 9.0);
}

void TestDayNameFit::aNameAsWideAsTheRoomFits_data()
{
    QTest::addColumn<QString>("name");
    // Names whose advances come to whole pixels at 12 pt and 96 dpi in DejaVu Sans, their ink
    // within them.
    QTest::newRow("aH0") << "aH0";
    QTest::newRow("afm") << "afm";
}

// Filling the room to its last pixel is fitting it.
void TestDayNameFit::aNameAsWideAsTheRoomFits()
{
    QFETCH(QString, name);
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        QSKIP("not installed: the font DejaVu Sans");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    const SizedFace face(font, 96);
    const qreal advance = face.horizontalAdvance(name);
    QCOMPARE(advance, std::round(advance));
    const QRectF ink = face.boundingRect(name);
    QVERIFY(ink.left() >= 0 && ink.right() <= advance);
    const std::optional<SizedFace> fitted = largestFittingFace(face, {name}, int(advance), 5, 0.5);
    QVERIFY(fitted);
    QCOMPARE(fitted->font().pointSizeF(), 12.0);
}

void TestDayNameFit::aFontSizedInPixelsIsTakenAsItIs_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("fits");
    QTest::newRow("roomy") << 60 << true;
    QTest::newRow("too narrow") << 10 << false;
}

// Its size has no steps to go down by: it fits as it is or not at all, and no point size is made
// up for it.
void TestDayNameFit::aFontSizedInPixelsIsTakenAsItIs()
{
    QFETCH(int, room);
    QFETCH(bool, fits);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    const std::optional<SizedFace> fitted =
        largestFittingFace(SizedFace(font, 96), {QStringLiteral("Wed")}, room, 5, 0.5);
    QCOMPARE(bool(fitted), fits);
    if (fitted)
        QCOMPARE(fitted->font(), font);
}

QTEST_MAIN(TestDayNameFit)
#include "tst_daynamefit.moc"
