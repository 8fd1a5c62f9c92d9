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

// The widget drawn at ratio 1, then drawn again after the ratio became 2, against a widget set
// up the same way only at 2.
template <class Widget, class SetUp> void drawnAgainForANewRatio(SetUp setUp)
{
    Widget widget;
    setUp(widget);
    const QImage atOne = rendered(widget);
    QHighDpiScaling::setGlobalFactor(2);
    QCOMPARE(widget.devicePixelRatioF(), 2.0);
    Widget fresh;
    setUp(fresh);
    const QImage atTwo = rendered(fresh);
    QCOMPARE(atTwo.size(), atOne.size() * 2);
    QCOMPARE(rendered(widget), atTwo);
}

void TestRatioChange::buttonDrawnAgainForANewRatio()
{
    drawnAgainForANewRatio<TBGRAButton>([](TBGRAButton &button) {
        button.setCaption(QStringLiteral("ОК"));
        button.setGlyph(QStringLiteral(":/resources/exit.svg"));
        button.resize(60, 25);
    });
}

void TestRatioChange::panelDrawnAgainForANewRatio()
{
    drawnAgainForANewRatio<TBGRAPanel>([](TBGRAPanel &panel) {
        panel.setGradientStartColor(Qt::red);
        panel.setGradientEndColor(Qt::green);
        panel.resize(40, 20);
    });
}

QTEST_MAIN(TestRatioChange)
#include "tst_ratiochange.moc"
