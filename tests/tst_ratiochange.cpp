// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBGRAButton.h"
#include "TBGRAPanel.h"

#include <QTest>
#include <private/qhighdpiscaling_p.h>

namespace {

// The widget as drawn for a screen of its own device pixel ratio.
QImage rendered(QWidget &widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

// A window moved to a screen of another device pixel ratio draws its widgets anew for it.
class TestRatioChange : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void buttonDrawnAgainForANewRatio();
    void panelDrawnAgainForANewRatio();
};

void TestRatioChange::cleanup()
{
    QHighDpiScaling::setGlobalFactor(1);
}

void TestRatioChange::buttonDrawnAgainForANewRatio()
{
    auto setUp = [](TBGRAButton &button) {
        button.setCaption(QStringLiteral("ОК"));
        button.setGlyph(QStringLiteral(":/resources/exit.svg"));
        button.resize(60, 25);
    };
    TBGRAButton button;
    setUp(button);
    const QImage atOne = rendered(button);
    QHighDpiScaling::setGlobalFactor(2);
    QCOMPARE(button.devicePixelRatioF(), 2.0);
    TBGRAButton fresh;
    setUp(fresh);
    const QImage atTwo = rendered(fresh);
    QCOMPARE(atTwo.size(), atOne.size() * 2);
    QCOMPARE(rendered(button), atTwo);
}

void TestRatioChange::panelDrawnAgainForANewRatio()
{
    auto setUp = [](TBGRAPanel &panel) {
        panel.setGradientStartColor(Qt::red);
        panel.setGradientEndColor(Qt::green);
        panel.resize(40, 20);
    };
    TBGRAPanel panel;
    setUp(panel);
    const QImage atOne = rendered(panel);
    QHighDpiScaling::setGlobalFactor(2);
    QCOMPARE(panel.devicePixelRatioF(), 2.0);
    TBGRAPanel fresh;
    setUp(fresh);
    const QImage atTwo = rendered(fresh);
    QCOMPARE(atTwo.size(), atOne.size() * 2);
    QCOMPARE(rendered(panel), atTwo);
}

QTEST_MAIN(TestRatioChange)
#include "tst_ratiochange.moc"
