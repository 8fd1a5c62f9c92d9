// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstFrame.h"
#include "Unit1.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

QJsonObject screen(const char *name, const QRect &geometry)
{
    return {{"name", name},
            {"x", geometry.x()},
            {"y", geometry.y()},
            {"width", geometry.width()},
            {"height", geometry.height()}};
}

// Gives the offscreen platform these screens, the first one primary, as a desktop does when
// monitors are plugged in or out or change their mode. Same name, same screen.
bool setScreens(const QJsonArray &screens)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    const auto setConfiguration = reinterpret_cast<SetConfiguration>(
        native ? native->nativeResourceForIntegration("setConfiguration") : nullptr);
    if (!setConfiguration)
        return false;
    setConfiguration({{"screens", screens}}, native);
    // The platform makes only a newly added first screen primary; a desktop tells of a swap too.
    const QString first = screens.first().toObject().value("name").toString();
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == first && screen != QGuiApplication::primaryScreen())
            QWindowSystemInterface::handlePrimaryScreenChanged(screen->handle());
    return true;
}

} // namespace

// The calendar window while the screens change under it. On the offscreen platform a screen's
// available area is the whole screen.
class TestScreenChanges : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void followsTheScreens_data();
    void followsTheScreens();
    void followsAScreenAddedLater();
    void followsTheWorkArea();
    void screenChangeAtAnyMomentOfTheStart_data();
    void screenChangeAtAnyMomentOfTheStart();
};

void TestScreenChanges::cleanup()
{
    delete Form1;
    Form1 = nullptr;
}

void TestScreenChanges::followsTheScreens_data()
{
    const QJsonObject fullHd = screen("a", {0, 0, 1920, 1080});
    const QJsonObject laptop = screen("a", {0, 0, 1366, 768});
    QTest::addColumn<QJsonArray>("before");
    QTest::addColumn<QPoint>("placeBefore");
    QTest::addColumn<QJsonArray>("after");
    QTest::addColumn<QPoint>("placeAfter");

    QTest::newRow("the screen changes to 1366x768")
        << QJsonArray{fullHd} << QPoint(1486, 832) << QJsonArray{laptop} << QPoint(932, 520);
    QTest::newRow("the screen changes back to 1920x1080")
        << QJsonArray{laptop} << QPoint(932, 520) << QJsonArray{fullHd} << QPoint(1486, 832);
    QTest::newRow("a 1280x720 screen replaces it")
        << QJsonArray{fullHd} << QPoint(1486, 832) << QJsonArray{screen("b", {0, 0, 1280, 720})}
        << QPoint(846, 472);
    QTest::newRow("a second screen that holds the place is added")
        << QJsonArray{laptop} << QPoint(932, 520)
        << QJsonArray{laptop, screen("b", {1366, 0, 1920, 1080})} << QPoint(1486, 832);
    QTest::newRow("the second screen that held the place is removed")
        << QJsonArray{laptop, screen("b", {1366, 0, 1920, 1080})} << QPoint(1486, 832)
        << QJsonArray{laptop} << QPoint(932, 520);
    QTest::newRow("the primary screen that held the place is removed")
        << QJsonArray{fullHd, screen("b", {1920, 0, 1366, 768})} << QPoint(1486, 832)
        << QJsonArray{screen("b", {1920, 0, 1366, 768})} << QPoint(2852, 520);
    // Neither screen holds the place, so the window goes to the primary one, and follows it when
    // the other one becomes primary with no screen changing.
    const QJsonObject hd = screen("c", {1366, 0, 1280, 720});
    QTest::newRow("the other screen becomes primary")
        << QJsonArray{laptop, hd} << QPoint(932, 520) << QJsonArray{hd, laptop}
        << QPoint(2212, 472);
}

void TestScreenChanges::followsTheScreens()
{
    QFETCH(QJsonArray, before);
    QFETCH(QPoint, placeBefore);
    QFETCH(QJsonArray, after);
    QFETCH(QPoint, placeAfter);

    QVERIFY2(setScreens(before), "the offscreen platform takes a screen configuration");
    Form1 = new TForm1;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->pos(), placeBefore);

    QVERIFY(setScreens(after));
    QTRY_COMPARE(Form1->pos(), placeAfter);
    QCOMPARE(Form1->size(), QSize(194, 188));
}

// A monitor plugged in after the start that then changes its mode.
void TestScreenChanges::followsAScreenAddedLater()
{
    const QJsonObject laptop = screen("a", {0, 0, 1366, 768});
    QVERIFY(setScreens({laptop}));
    Form1 = new TForm1;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->pos(), QPoint(932, 520));
    QVERIFY(setScreens({laptop, screen("b", {1366, 0, 1920, 1080})}));
    QTRY_COMPARE(Form1->pos(), QPoint(1486, 832));
    // Smaller, it no longer holds the place, so the window goes back to the primary screen.
    QVERIFY(setScreens({laptop, screen("b", {1366, 0, 1280, 720})}));
    QTRY_COMPARE(Form1->pos(), QPoint(932, 520));
}

// A panel that comes along the bottom changes the screen's available area alone.
void TestScreenChanges::followsTheWorkArea()
{
    QVERIFY(setScreens({screen("a", {0, 0, 1920, 1080})}));
    Form1 = new TForm1;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->pos(), QPoint(1486, 832));
    QScreen *primary = QGuiApplication::primaryScreen();
    QWindowSystemInterface::handleScreenGeometryChange(primary, primary->geometry(),
                                                       QRect(0, 0, 1920, 980));
    // Up by as much as the panel is higher than the 60 pixels left below the window.
    QTRY_COMPARE(Form1->pos(), QPoint(1486, 732));
}

void TestScreenChanges::screenChangeAtAnyMomentOfTheStart_data()
{
    // How far the start has come when the screens change.
    QTest::addColumn<int>("moment");
    QTest::newRow("the window made, not yet shown") << 0;
    QTest::newRow("shown, before any event") << 1;
    QTest::newRow("exposed") << 2;
    QTest::newRow("its first frame's steps run") << 3;
}

void TestScreenChanges::screenChangeAtAnyMomentOfTheStart()
{
    QFETCH(int, moment);
    const QJsonArray fullHd{screen("a", {0, 0, 1920, 1080})};
    const struct {
        QJsonArray screens;
        QPoint place;
    } changes[] = {{{screen("a", {0, 0, 1366, 768})}, {932, 520}},
                   {{screen("b", {0, 0, 1280, 720})}, {846, 472}},
                   {{screen("a", {0, 0, 1024, 768})}, {590, 520}},
                   {fullHd, {1486, 832}}};
    for (const auto &change : changes) {
        QVERIFY(setScreens(fullHd));
        QCoreApplication::processEvents();
        Form1 = new TForm1;
        if (moment >= 1)
            Form1->show();
        if (moment >= 2)
            QVERIFY(QTest::qWaitForWindowExposed(Form1));
        if (moment >= 3)
            QTRY_VERIFY(FirstFrame::of(Form1).hasRun());
        QVERIFY(setScreens(change.screens));
        QCoreApplication::processEvents();
        QCOMPARE(Form1->pos(), change.place);
        if (moment >= 1)
            QCOMPARE(Form1->windowHandle()->framePosition(), change.place);
        delete Form1;
        Form1 = nullptr;
    }
}

QTEST_MAIN(TestScreenChanges)
#include "tst_screenchanges.moc"
