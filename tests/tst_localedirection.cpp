// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"
#include "Unit1.h"

#include <QTest>

// Run once for each locale in the environment; QUENDRA_EXPECT_DIRECTION says which way it reads.
class TestLocaleDirection : public QObject
{
    Q_OBJECT

public:
    explicit TestLocaleDirection(TApplication &application) : app(application) {}

private slots:
    void windowsFollowTheLocalesDirection();

private:
    TApplication &app;
};

void TestLocaleDirection::windowsFollowTheLocalesDirection()
{
    // Any value but "rtl", and an unset variable too, means left to right. A run in a
    // right-to-left locale must therefore set the variable.
    const Qt::LayoutDirection expected =
        qEnvironmentVariable("QUENDRA_EXPECT_DIRECTION") == QLatin1String("rtl") ? Qt::RightToLeft
                                                                                 : Qt::LeftToRight;
    app.createForm<Form1>();
    QCOMPARE(Form1->layoutDirection(), expected);
    auto *calendar = Form1->findChild<QWidget *>(QStringLiteral("Calendar1"));
    QVERIFY(calendar);
    // The calendar is checked by itself because a child widget can be given a direction of its
    // own, which then no longer follows the window's.
    QCOMPARE(calendar->layoutDirection(), expected);
}

int main(int argc, char *argv[])
{
    // The application must exist before the form, which takes its layout direction from it.
    TApplication application(argc, argv);
    TestLocaleDirection test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_localedirection.moc"
