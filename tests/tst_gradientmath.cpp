// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpectedGradient.h"
#include "GradientMath.h"

#include <QTest>

using namespace GradientMath;

namespace {

// The first of 0 ... last where the two functions differ, or -1.
template <class Got, class Expected> int firstDifference(int last, Got got, Expected expected)
{
    // The range includes last, so 255 covers all 256 channel values. A difference at 0 returns 0,
    // which is why "no difference" has to be -1 and callers test for a negative result.
    for (int v = 0; v <= last; ++v)
        if (got(v) != expected(v))
            return v;
    return -1;
}

} // namespace

// Checks GradientMath in two ways: against numbers written out in tables, and against the separate
// ExpectedGradient functions. Qt Test runs each slot that has a matching _data function once for
// each row of that table.
class TestGradientMath : public QObject
{
    Q_OBJECT

private slots:
    void expandCompress_data();
    void expandCompress();
    void expandMatchesTheDefinitionForEveryChannel();
    void compressMatchesTheDefinitionForEveryValue();
    void mixMatchesIndependentFormula_data();
    void mixMatchesIndependentFormula();
    void mixIsBrighterThanPlainMixInTheMiddle();
    void bandRowRunsFromStartToEnd_data();
    void bandRowRunsFromStartToEnd();
    void roundHalfEvenRatio_data();
    void roundHalfEvenRatio();
    void bodyBands_data();
    void bodyBands();
};

void TestGradientMath::expandCompress_data()
{
    // Column types must match the types named in QFETCH and the values streamed into each row. A
    // mismatch stops the test at run time, not at compile time.
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("expanded");
    QTest::newRow("black") << 0 << 0;
    QTest::newRow("white") << 255 << 65535;
    // 65535 * (128 / 255) ^ 1.7 = 20 305.4...
    QTest::newRow("middle") << 128 << 20305;
    // 65535 * (1 / 255) ^ 1.7 is about 5.3, which rounds down to 5. Even the darkest step above
    // black stays apart from 0 and can be turned back.
    QTest::newRow("one") << 1 << 5;
    // 43 361.67: the fraction rounds up.
    QTest::newRow("200 rounds up") << 200 << 43362;
}

void TestGradientMath::expandCompress()
{
    QFETCH(int, channel);
    QFETCH(int, expanded);
    QCOMPARE(int(expand(channel)), expanded);
    // The way back must give the very channel it began with, so rounding in expand may not push a
    // value into a neighbouring channel's range.
    QCOMPARE(int(compress(expand(channel))), channel);
}

void TestGradientMath::expandMatchesTheDefinitionForEveryChannel()
{
    // One scan replaces 256 separate comparisons, and a failure names the lowest channel that is
    // wrong.
    const int channel = firstDifference(
        255, [](int v) { return int(expand(v)); }, ExpectedGradient::expand);
    QVERIFY2(channel < 0, qPrintable(QStringLiteral("differs first at channel %1").arg(channel)));
}

void TestGradientMath::compressMatchesTheDefinitionForEveryValue()
{
    // expand yields at most 256 different values, so the round trip above leaves most of the
    // 16-bit range untried. Mixed colours fall between those values, hence the scan over all
    // 65536.
    const int value = firstDifference(
        65535, [](int v) { return int(compress(v)); }, ExpectedGradient::compress);
    QVERIFY2(value < 0, qPrintable(QStringLiteral("differs first at value %1").arg(value)));
}

void TestGradientMath::mixMatchesIndependentFormula_data()
{
    QTest::addColumn<QRgb>("start");
    QTest::addColumn<QRgb>("end");
    QTest::addColumn<double>("t");
    QTest::newRow("start end") << QRgb(0xFFD2E6EF) << QRgb(0xFF1175C8) << 0.0;
    QTest::newRow("end end") << QRgb(0xFFD2E6EF) << QRgb(0xFF1175C8) << 1.0;
    QTest::newRow("button middle") << QRgb(0xFFD2E6EF) << QRgb(0xFF1175C8) << 0.5;
    // Written 1.0 / 3 because 1 / 3 would be an integer division giving 0, and an int does not fit
    // the double column.
    QTest::newRow("header third") << QRgb(0xFFFF0000) << QRgb(0xFFC0DCC0) << 1.0 / 3;
    QTest::newRow("black white quarter") << QRgb(0xFF000000) << QRgb(0xFFFFFFFF) << 0.25;
}

void TestGradientMath::mixMatchesIndependentFormula()
{
    QFETCH(QRgb, start);
    QFETCH(QRgb, end);
    QFETCH(double, t);
    // The comparison is exact, alpha included: a result one step off in a single channel fails.
    QCOMPARE(mix(start, end, t), ExpectedGradient::mix(start, end, t));
}

// Half of the expanded range corresponds to 0.5 ^ (1 / 1.7), about 0.665 of the channel range. 255
// times that is 169.6, which rounds to 170, or 0xAA.
void TestGradientMath::mixIsBrighterThanPlainMixInTheMiddle()
{
    // Black to white: the gamma-corrected middle is 170, a plain mix would give 127 or 128.
    QCOMPARE(mix(0xFF000000, 0xFFFFFFFF, 0.5), QRgb(0xFFAAAAAA));
}

void TestGradientMath::bandRowRunsFromStartToEnd_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("t");
    // With one row there are no steps between rows, and row / (rows - 1) would be 0 / 0. The start
    // colour is the rule for this case.
    QTest::newRow("a single row shows the start") << 0 << 1 << 0.0;
    QTest::newRow("first of two") << 0 << 2 << 0.0;
    QTest::newRow("last of two shows the end") << 1 << 2 << 1.0;
    QTest::newRow("middle of three") << 1 << 3 << 0.5;
    // Eight rows have seven steps between them, so row 2 lies at 2 / 7, and row 7 reaches exactly
    // 1.
    QTest::newRow("third of eight") << 2 << 8 << 2.0 / 7;
    QTest::newRow("last of eight") << 7 << 8 << 1.0;
}

void TestGradientMath::bandRowRunsFromStartToEnd()
{
    QFETCH(int, row);
    QFETCH(int, rows);
    QFETCH(double, t);
    const Gradient header = {0xFFFF0000, 0xFFC0DCC0};
    QCOMPARE(bandRow(header, row, rows), ExpectedGradient::mix(header.start, header.end, t));
}

void TestGradientMath::roundHalfEvenRatio_data()
{
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("rounded");
    QTest::newRow("25/2 down to even") << 25 << 2 << 12;
    QTest::newRow("27/2 up to even") << 27 << 2 << 14;
    QTest::newRow("18/2 exact") << 18 << 2 << 9;
    QTest::newRow("35% of 10 is 3.5") << 350 << 100 << 4;
    QTest::newRow("35% of 30 is 10.5") << 1050 << 100 << 10;
    QTest::newRow("35% of 24 is 8.4") << 840 << 100 << 8;
    QTest::newRow("35% of 23 is 8.05") << 805 << 100 << 8;
    QTest::newRow("35% of 26 is 9.1") << 910 << 100 << 9;
    // Negative halves go to the even neighbour too: -2.5 becomes -2 and -3.5 becomes -4. C++
    // division cuts toward zero and gives -3 for -7 / 2, so it can't serve as the answer by
    // itself.
    QTest::newRow("-5/2") << -5 << 2 << -2;
    QTest::newRow("-7/2") << -7 << 2 << -4;
}

void TestGradientMath::roundHalfEvenRatio()
{
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, rounded);
    QCOMPARE(roundHalfEven(numerator, denominator), rounded);
}

void TestGradientMath::bodyBands_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("upperRows");
    QTest::addColumn<int>("lowerTop");
    // 35% of 24 is 8.4, so the upper band has 8 rows, 0 to 7. The lower band starts on row 7, the
    // last of these.
    QTest::newRow("header button body, 24 rows") << 24 << 8 << 7;
    QTest::newRow("OK button body, 23 rows") << 23 << 8 << 7;
    QTest::newRow("half goes to even, 10 rows") << 10 << 4 << 3;
    QTest::newRow("half goes to even, 30 rows") << 30 << 10 << 9;
    // 0.7 rows round to one, and the lower band starts on the top row.
    QTest::newRow("two rows") << 2 << 1 << 0;
}

void TestGradientMath::bodyBands()
{
    QFETCH(int, height);
    QFETCH(int, upperRows);
    QFETCH(int, lowerTop);
    // The namespace is spelled out because the slot of the same name hides the function inside
    // this class, in spite of the using directive.
    const BodyBands bands = GradientMath::bodyBands(height, 35);
    QCOMPARE(bands.upper.top, 0);
    QCOMPARE(bands.upper.rows, upperRows);
    QCOMPARE(bands.lower.top, lowerTop);
    // One row of overlap, and the lower band reaches the bottom edge.
    QCOMPARE(bands.upper.top + bands.upper.rows - 1, bands.lower.top);
    QCOMPARE(bands.lower.top + bands.lower.rows, height);
}

// The code works on plain colour numbers, so a QCoreApplication is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestGradientMath)
#include "tst_gradientmath.moc"
