// SPDX-License-Identifier: GPL-3.0-or-later
#include "SizedFace.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include <functional>
#include <optional>

namespace {

qreal screenDpi()
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
}

// A negative size counts pixels, a positive one points.
QFont fontAt(const QString &family, qreal size)
{
    QFont font(family);
    if (size < 0)
        font.setPixelSize(int(-size));
    else
        font.setPointSizeF(size);
    return font;
}

QImage drawn(Qt::LayoutDirection direction, const std::function<void(QPainter &)> &draw)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setPen(Qt::black);
    draw(painter);
    return image;
}

// The sizes the calendar takes from a 9-point font: week numbers at 0.85 of it at 84, 96, 120
// and 144 dpi, day names on half points, and fonts sized in pixels; and, where the rounding of a
// size to whole pixels shows, 10.45, 10.5 and 10.55 pixels at 96 dpi.
void addRows()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<QString>("text");
    const QStringList texts = {
        QStringLiteral("53"),
        QStringLiteral("Mo Di Mi"),
        QStringLiteral("lun. mer."),
        QStringLiteral("Пн Вт Ср"),
        QStringLiteral("Δευ Τρί"),
        // Drawn with fallback fonts: the faces lack Japanese, and Arabic is right to left.
        QStringLiteral("月 火 水"),
        QStringLiteral("الاثنين"),
    };
    for (const char *family : {"DejaVu Sans", "Noto Sans"})
        for (qreal size :
             {6.6937, 7.65, 9.5625, 11.475, 7.0, 8.5, 7.8375, 7.875, 7.9125, -10.0, -17.0})
            for (const QString &text : texts)
                QTest::addRow("%s, %g, %s", family, size, qPrintable(text))
                    << QString::fromLatin1(family) << size << text;
}

// Texts whose glyphs widen no box: none, accents alone (no advance), or spaces (no ink).
void addRowsWithoutInk()
{
    const std::pair<const char *, QString> texts[] = {
        {"no text", QString()},
        {"an accent alone", QStringLiteral("\u0301")},
        {"two accents alone", QStringLiteral("\u0301\u0308")},
        {"a space", QStringLiteral(" ")},
    };
    for (const char *family : {"DejaVu Sans", "Noto Sans"})
        for (const auto &[name, text] : texts)
            QTest::addRow("%s, 9, %s", family, name) << QString::fromLatin1(family) << 9.0 << text;
}

bool installed(const QString &family)
{
    return QFontInfo(QFont(family)).family() == family;
}

// The row's font, none where its family is not installed.
std::optional<QFont> rowFont()
{
    QFETCH(QString, family);
    QFETCH(qreal, size);
    return installed(family) ? std::optional(fontAt(family, size)) : std::nullopt;
}

// The face of the row's font at 9 points, the size of the days, resized to the row's size.
SizedFace resizedFace(const QFont &font)
{
    return SizedFace(fontAt(font.family(), 9), screenDpi()).resized(font);
}

} // namespace

class TestSizedFace : public QObject
{
    Q_OBJECT

private slots:
    void measuresAsTheFontAtItsSize_data()
    {
        addRows();
        addRowsWithoutInk();
        // The least size a font sized in pixels can have.
        for (const char *family : {"DejaVu Sans", "Noto Sans"})
            QTest::addRow("%s, -1, 53", family) << QString::fromLatin1(family) << -1.0 << "53";
    }
    void measuresAsTheFontAtItsSize();
    void drawsAsTheFontAtItsSize_data() { addRows(); }
    void drawsAsTheFontAtItsSize();
    void rawFontLayoutIsInTheRawFont_data();
    void rawFontLayoutIsInTheRawFont();
};

void TestSizedFace::measuresAsTheFontAtItsSize()
{
    QFETCH(QString, text);
    const std::optional<QFont> font = rowFont();
    if (!font)
        QSKIP("not installed: the row's font");
    const SizedFace face = resizedFace(*font);
    const QFontMetricsF metrics(*font);
    const QFontMetrics whole(*font);

    QCOMPARE(face.font(), *font);
    QCOMPARE(face.horizontalAdvance(text), metrics.horizontalAdvance(text));
    QCOMPARE(face.boundingRect(text), metrics.boundingRect(text));
    QCOMPARE(face.tightBoundingRect(text), metrics.tightBoundingRect(text));
    QCOMPARE(roundedAsFontMetrics(face.horizontalAdvance(text)), whole.horizontalAdvance(text));
    QCOMPARE(roundedAsFontMetrics(face.boundingRect(text)), whole.boundingRect(text));
    QCOMPARE(roundedAsFontMetrics(face.tightBoundingRect(text)), whole.tightBoundingRect(text));
}

void TestSizedFace::drawsAsTheFontAtItsSize()
{
    QFETCH(QString, text);
    const std::optional<QFont> font = rowFont();
    if (!font)
        QSKIP("not installed: the row's font");
    const SizedFace face = resizedFace(*font);
    const QRect roomy(3, 2, 110, 30);
    // Smaller than the text: what overflows is cut.
    const QRect tight(40, 12, 14, 7);
    const QPointF baseline(5.3, 21.55);

    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto compare = [&](const char *what, const std::function<void(QPainter &)> &inFont,
                           const std::function<void(QPainter &)> &inFace) {
            const QImage expected = drawn(direction, [&](QPainter &painter) {
                painter.setFont(*font);
                inFont(painter);
            });
            const QImage blank = drawn(direction, [](QPainter &) {});
            QVERIFY2(expected != blank, what);
            QVERIFY2(drawn(direction, inFace) == expected,
                     qPrintable(QStringLiteral("%1, direction %2").arg(what).arg(direction)));
        };
        compare(
            "centred", [&](QPainter &painter) { painter.drawText(roomy, Qt::AlignCenter, text); },
            [&](QPainter &painter) { face.drawCentred(painter, roomy, text); });
        compare(
            "centred and cut",
            [&](QPainter &painter) { painter.drawText(tight, Qt::AlignCenter, text); },
            [&](QPainter &painter) { face.drawCentred(painter, tight, text); });
        compare(
            "on the baseline", [&](QPainter &painter) { painter.drawText(baseline, text); },
            [&](QPainter &painter) { face.drawOnBaseline(painter, baseline, text); });
        // The cut ends with the text: what the painter draws next is whole.
        compare(
            "cut, then on the baseline",
            [&](QPainter &painter) {
                painter.drawText(tight, Qt::AlignCenter, text);
                painter.drawText(baseline, text);
            },
            [&](QPainter &painter) {
                face.drawCentred(painter, tight, text);
                face.drawOnBaseline(painter, baseline, text);
            });
    }
}

void TestSizedFace::rawFontLayoutIsInTheRawFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    for (const char *family : {"DejaVu Sans", "Noto Sans"})
        for (int pixelSize : {9, 10, 13, 17})
            QTest::addRow("%s, %d px", family, pixelSize)
                << QString::fromLatin1(family) << pixelSize;
}

// What the face takes from Qt beyond its documentation: a text layout given a raw font lays its
// glyphs out in that font at its size, with the metrics of the QFont of that size.
void TestSizedFace::rawFontLayoutIsInTheRawFont()
{
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    if (!installed(family))
        QSKIP("not installed: the row's font");
    QRawFont raw = QRawFont::fromFont(fontAt(family, 9));
    raw.setPixelSize(pixelSize);
    const QString text = QStringLiteral("Mo 53 Пн");
    QTextLayout layout(text);
    layout.setRawFont(raw);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();

    const QList<QGlyphRun> runs = line.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        QCOMPARE(run.rawFont().familyName(), family);
        QCOMPARE(run.rawFont().pixelSize(), qreal(pixelSize));
    }
    const QFontMetricsF metrics(fontAt(family, -pixelSize));
    QCOMPARE(line.horizontalAdvance(), metrics.horizontalAdvance(text));
    QCOMPARE(line.ascent(), metrics.ascent());
    QCOMPARE(line.descent(), metrics.descent());
}

QTEST_MAIN(TestSizedFace)
#include "tst_sizedface.moc"
