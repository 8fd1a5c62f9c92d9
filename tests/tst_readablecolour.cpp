// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadableColour.h"

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// How far `colour` has gone from `from` towards `to`, from 0 to 1, in the channel with the most
// way.
qreal shareOfTheWay(const QColor &from, const QColor &to, const QColor &colour)
{
    int most = 0;
    qreal share = 0;
    for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
        const int way = (to.*channel)() - (from.*channel)();
        if (std::abs(way) > most) {
            most = std::abs(way);
            share = qreal((colour.*channel)() - (from.*channel)()) / way;
        }
    }
    return share;
}

// The least share of the way from `from` to `to`, in fine steps of whole 8-bit colours, at which
// the ratio is reached; none where even `to` falls short.
std::optional<qreal> leastShareReaching(const QColor &from, const QColor &to,
                                        const QColor &background, qreal ratio)
{
    constexpr int Steps = 4096;
    for (int step = 0; step <= Steps; ++step) {
        const qreal share = qreal(step) / Steps;
        auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
        const QColor moved(channel(from.red(), to.red()), channel(from.green(), to.green()),
                           channel(from.blue(), to.blue()));
        if (contrastRatio(moved, background) >= ratio)
            return share;
    }
    return std::nullopt;
}

} // namespace

class TestReadableColour : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatioOfKnownPairs_data();
    void contrastRatioOfKnownPairs();
    void movesAsLittleAsReachesTheRatio_data();
    void movesAsLittleAsReachesTheRatio();
};

void TestReadableColour::contrastRatioOfKnownPairs_data()
{
    // The ratios that WCAG contrast checkers give for these pairs, to two places.
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same grey") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("lime on white") << QColor(Qt::green) << QColor(Qt::white) << 1.37;
}

void TestReadableColour::contrastRatioOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(qreal, ratio);
    QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(contrastRatio(a, b))));
}

void TestReadableColour::movesAsLittleAsReachesTheRatio_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("readable already") << QColor(Qt::black) << QColor(Qt::white) << 4.5;
    QTest::newRow("grey a hair short on white")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.5;
    QTest::newRow("exactly at the ratio")
        << QColor(Qt::red) << QColor(Qt::white) << contrastRatio(Qt::red, Qt::white);
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.5;
    QTest::newRow("red on a dark base") << QColor(Qt::red) << QColor(0x2d, 0x2d, 0x2d) << 4.5;
    QTest::newRow("out of reach") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 21.0;
}

void TestReadableColour::movesAsLittleAsReachesTheRatio()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(qreal, ratio);
    const QColor white(Qt::white), black(Qt::black);
    const QColor far =
        contrastRatio(background, white) > contrastRatio(background, black) ? white : black;

    const QColor readable = readableOn(colour, background, ratio);
    const std::optional<qreal> least = leastShareReaching(colour, far, background, ratio);
    if (!least) {
        QCOMPARE(readable, far);
        return;
    }
    // A colour that reads already is kept as it is.
    if (*least == 0)
        QCOMPARE(readable, colour);
    QVERIFY2(contrastRatio(readable, background) >= ratio,
             qPrintable(readable.name() + QStringLiteral(" falls short")));
    // Only lightened or darkened: each channel on its way to the far end.
    for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
        const int from = (colour.*channel)(), to = (far.*channel)();
        QVERIFY((readable.*channel)() >= std::min(from, to) &&
                (readable.*channel)() <= std::max(from, to));
    }
    // Moved in small steps: never more than 2 % of the way past the least move that would do.
    const qreal moved = shareOfTheWay(colour, far, readable);
    QVERIFY2(moved <= *least + 0.02,
             qPrintable(QStringLiteral("%1 moved %2 of the way where %3 reaches the ratio")
                            .arg(readable.name())
                            .arg(moved)
                            .arg(*least)));
}

QTEST_APPLESS_MAIN(TestReadableColour)
#include "tst_readablecolour.moc"
