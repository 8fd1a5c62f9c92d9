// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPlacement.h"

#include <QTest>

// The calendar window's stored place on the screens people have. Trayer's panel, 28 pixels high
// along the bottom, is what the desktop tests run with.
class TestScreenPlacement : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
};

// Each row gives the available areas, the index of the primary one and the expected top-left
// corner. The window that place() passes in is 194 wide and 188 high at (1486, 832), so its right
// edge lies at 1680 and its bottom at 1020.
void TestScreenPlacement::place_data()
{
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<int>("primary");
    QTest::addColumn<QPoint>("expected");

    // 240 pixels from the right and 60 from the bottom of the primary screen's available area.
    QTest::newRow("1920x1080") << QList<QRect>{{0, 0, 1920, 1052}} << 0 << QPoint(1486, 832);
    QTest::newRow("1920x1080 without a panel")
        << QList<QRect>{{0, 0, 1920, 1080}} << 0 << QPoint(1486, 832);
    // The right edge at 1680 is beyond 1366, so the place is worked out anew: 1366 - 240 - 194 =
    // 932 and 740 - 60 - 188 = 492.
    QTest::newRow("1366x768") << QList<QRect>{{0, 0, 1366, 740}} << 0 << QPoint(932, 492);
    QTest::newRow("1280x720") << QList<QRect>{{0, 0, 1280, 692}} << 0 << QPoint(846, 444);
    QTest::newRow("1024x768") << QList<QRect>{{0, 0, 1024, 740}} << 0 << QPoint(590, 492);
    QTest::newRow("1366x768, panel at the right, none at the bottom")
        << QList<QRect>{{0, 0, 1318, 768}} << 0 << QPoint(884, 520);
    // The 60 pixels count from the area's bottom edge, not from its height: 30 + 738 - 60 - 188 =
    // 520.
    QTest::newRow("1366x768, panel at the top")
        << QList<QRect>{{0, 30, 1366, 738}} << 0 << QPoint(932, 520);
    QTest::newRow("1920x1080, a bottom panel higher than 60 pixels: up, not sideways")
        << QList<QRect>{{0, 0, 1920, 1016}} << 0 << QPoint(1486, 768);
    // 1680 still fits into 1860, so the place is kept; working it out anew would give 1426.
    QTest::newRow("1920x1080, a right panel that leaves the place free")
        << QList<QRect>{{0, 0, 1860, 1080}} << 0 << QPoint(1486, 832);
    QTest::newRow("two 1920x1080, primary right: the left one holds the place")
        << QList<QRect>{{1920, 0, 1920, 1052}, {0, 0, 1920, 1052}} << 0 << QPoint(1486, 832);
    QTest::newRow("primary 1366x768 with a 1920x1080 at its right that holds the place")
        << QList<QRect>{{0, 0, 1366, 740}, {1366, 0, 1920, 1080}} << 0 << QPoint(1486, 832);
    // The window would span 1486 to 1680 across the seam at 1600, and no single area holds it.
    QTest::newRow("two 1600x1200, primary left: the place lies across the seam")
        << QList<QRect>{{0, 0, 1600, 1172}, {1600, 0, 1600, 1200}} << 0 << QPoint(1166, 924);
    // The primary area starts at x 1280, so its offset counts too: 1280 + 1280 - 240 - 194 = 2126.
    QTest::newRow("two 1280x1024, primary listed second")
        << QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1280, 996}} << 1 << QPoint(2126, 748);
    // At scale 2 the areas are in device-independent pixels, as the window's place is.
    QTest::newRow("3840x2160 at scale 2")
        << QList<QRect>{{0, 0, 1920, 1066}} << 0 << QPoint(1486, 832);
    QTest::newRow("2560x1440 at scale 2")
        << QList<QRect>{{0, 0, 1280, 706}} << 0 << QPoint(846, 458);
    // The sum gives 100 + 160 - 434 = -174, left of the area, so its left edge wins; the same goes
    // for the top.
    QTest::newRow("an area smaller than the window: its top-left corner")
        << QList<QRect>{{100, 50, 160, 120}} << 0 << QPoint(100, 50);
    QTest::newRow("no screen") << QList<QRect>{} << -1 << QPoint(1486, 832);
}

void TestScreenPlacement::place()
{
    QFETCH(QList<QRect>, areas);
    QFETCH(int, primary);
    QFETCH(QPoint, expected);
    QCOMPARE(placeOnScreens(QRect(1486, 832, 194, 188), areas, primary), expected);
}

QTEST_APPLESS_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
