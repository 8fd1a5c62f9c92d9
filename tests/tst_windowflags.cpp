// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm.h"

#include <QTest>

Q_DECLARE_METATYPE(Qt::WindowFlags)

// A window description sets a window's properties in its own order: whichever comes last, the
// window's flags follow all of them.
class TestWindowFlags : public QObject
{
    Q_OBJECT

private slots:
    void eachPropertyTakesEffectWhenSetLast_data();
    void eachPropertyTakesEffectWhenSetLast();
};

void TestWindowFlags::eachPropertyTakesEffectWhenSetLast_data()
{
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<Qt::WindowFlags>("flags");
    const Qt::WindowFlags dialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QTest::newRow("none: frameless")
        << QByteArrayList() << QVariantList() << (Qt::Window | Qt::FramelessWindowHint);
    QTest::newRow("BorderStyle") << QByteArrayList{"BorderStyle"}
                                 << QVariantList{QVariant::fromValue(TForm::bsDialog)}
                                 << (dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QTest::newRow("BorderIcons after BorderStyle")
        << QByteArrayList{"BorderStyle", "BorderIcons"}
        << QVariantList{QVariant::fromValue(TForm::bsDialog),
                        QVariant::fromValue(TForm::TBorderIcons())}
        << dialog;
    QTest::newRow("FormStyle") << QByteArrayList{"FormStyle"}
                               << QVariantList{QVariant::fromValue(TForm::fsSystemStayOnTop)}
                               << (Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QTest::newRow("ShowInTaskBar")
        << QByteArrayList{"ShowInTaskBar"} << QVariantList{QVariant::fromValue(TForm::stNever)}
        << (Qt::Tool | Qt::FramelessWindowHint);
}

void TestWindowFlags::eachPropertyTakesEffectWhenSetLast()
{
    QFETCH(QByteArrayList, names);
    QFETCH(QVariantList, values);
    QFETCH(Qt::WindowFlags, flags);
    TForm form;
    for (qsizetype i = 0; i < names.size(); ++i)
        QVERIFY(form.setProperty(names[i].constData(), values[i]));
    QCOMPARE(form.windowFlags(), flags);
}

QTEST_MAIN(TestWindowFlags)
#include "tst_windowflags.moc"
