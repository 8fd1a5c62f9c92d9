// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonPainter.h"
#include "ButtonStateMachine.h"
#include "ExpectedGradient.h"
#include "PaintCount.h"
#include "SvgImage.h"
#include "TBGRAButton.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using ButtonStyle::State;

Q_DECLARE_METATYPE(State)

namespace {

// The button as its parent would show it: transparent where the body does not reach.
QImage rendered(TBGRAButton &button)
{
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

QRect opaqueBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect differenceBounds(const QImage &a, const QImage &b)
{
    QRect bounds;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The black letters of a caption placed with its top left corner at `at`, as they would be drawn
// there in `font`, in the device pixels of `ratio`.
QImage letters(QSize size, qreal ratio, const QFont &font, const QString &caption, QPoint at)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(at.x(), at.y() + QFontMetrics(font).ascent()), caption);
    return image;
}

// The coverage (0 to 1) of `image` after `passes` box blurs of `radius` pixels, worked out in
// doubles as one convolution with the kernel the passes add up to, nothing rounded on the way.
QList<double> blurredCoverage(const QImage &image, int radius, int passes)
{
    QList<double> kernel{1.0};
    for (int pass = 0; pass < passes; ++pass) {
        QList<double> wider(kernel.size() + 2 * radius, 0.0);
        for (int i = 0; i < kernel.size(); ++i)
            for (int k = 0; k <= 2 * radius; ++k)
                wider[i + k] += kernel[i] / (2 * radius + 1);
        kernel = wider;
    }
    const int reach = passes * radius;
    const int w = image.width(), h = image.height();
    QList<double> coverage(w * h), across(w * h, 0.0), result(w * h, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            coverage[y * w + x] = qAlpha(image.pixel(x, y)) / 255.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = -reach; k <= reach; ++k)
                if (x + k >= 0 && x + k < w)
                    across[y * w + x] += kernel[k + reach] * coverage[y * w + x + k];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = -reach; k <= reach; ++k)
                if (y + k >= 0 && y + k < h)
                    result[y * w + x] += kernel[k + reach] * across[(y + k) * w + x];
    return result;
}

void sendEnter(QWidget &w)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&w, &enter);
}

void sendLeave(QWidget &w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &leave);
}

// A button in a shown window of its own, at the same place each time.
struct ButtonInWindow {
    QWidget window;
    TBGRAButton *button = new TBGRAButton(&window);

    bool exposed()
    {
        window.resize(100, 60);
        button->setGeometry(10, 10, 25, 25);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class TestGradientButton : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void stateMachine_data();
    void stateMachine();
    void bodyRowsAreTheTwoBands();
    void borderColourPerState_data();
    void borderColourPerState();
    void outsideTheBodyIsTransparent();
    void glyphMovesOnePixelWhilePressed();
    void captionHasShadowBelowRight();
    void captionIsInTheFontColour();
    void captionOverItsBlurredShadow_data();
    void captionOverItsBlurredShadow();
    void settingsAndSizeRebuildTheImage();
    void aChangeAfterPaintingShows_data();
    void aChangeAfterPaintingShows();
    void aChangeOfBodyRepaints_data();
    void aChangeOfBodyRepaints();
    void realMouseDrivesTheStates();
    void clickNeedsPressAndReleaseOnTheButton_data();
    void clickNeedsPressAndReleaseOnTheButton();
    void neverTakesFocus();
    void shownAgainPaintsOnce();
};

void TestGradientButton::placement_data()
{
    QTest::addColumn<QSize>("button");
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QSize>("caption");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QPoint>("glyphAt");
    QTest::addColumn<QPoint>("captionAt");
    QTest::newRow("header glyph") << QSize(25, 25) << QSize(18, 18) << QSize() << 0 << false
                                  << QPoint(3, 3) << QPoint(21, 12);
    QTest::newRow("header glyph pressed")
        << QSize(25, 25) << QSize(18, 18) << QSize() << 0 << true << QPoint(4, 4) << QPoint(22, 13);
    // 115 / 2 = 57.5 rounds to 58, 21 / 2 = 10.5 to 10, 15 / 2 = 7.5 to 8.
    QTest::newRow("caption only") << QSize(115, 24) << QSize() << QSize(21, 15) << 5 << false
                                  << QPoint(0, 0) << QPoint(48, 4);
    // Block 16 + 5 + 30 = 51, half 25.5 rounds to 26.
    QTest::newRow("glyph and caption") << QSize(100, 30) << QSize(16, 16) << QSize(30, 13) << 5
                                       << false << QPoint(24, 7) << QPoint(45, 9);
}

void TestGradientButton::placement()
{
    QFETCH(QSize, button);
    QFETCH(QSize, glyph);
    QFETCH(QSize, caption);
    QFETCH(int, margin);
    QFETCH(bool, pressed);
    QFETCH(QPoint, glyphAt);
    QFETCH(QPoint, captionAt);
    const ButtonPlacement placement = placeButtonContent(button, glyph, caption, margin, pressed);
    if (!glyph.isEmpty())
        QCOMPARE(placement.glyph, glyphAt);
    QCOMPARE(placement.caption, captionAt);
}

void TestGradientButton::stateMachine_data()
{
    // Steps: e enter, l leave, p left press, r left release, h hidden; the states after each
    // step, and the number of clicks in all.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("states");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click") << "eprl"
                           << "HCHN" << 1;
    QTest::newRow("leave while held, release outside") << "eplr"
                                                       << "HCNN" << 0;
    QTest::newRow("leave and return while held") << "eplerl"
                                                 << "HCNHHN" << 1;
    // A move that stays on the button tells it again that the pointer is inside.
    QTest::newRow("moves on it while held") << "epeerl"
                                            << "HCCCHN" << 1;
    QTest::newRow("hover only") << "elel"
                                << "HNHN" << 0;
    QTest::newRow("release without press") << "erl"
                                           << "HHN" << 0;
    QTest::newRow("two clicks") << "eprprl"
                                << "HCHCHN" << 2;
    // As when the press went to close a menu and only the release reaches the button.
    QTest::newRow("a click, then a release without press") << "eprrl"
                                                           << "HCHHN" << 1;
    // The press ends with the hide; shown again under the pointer, the button lights up.
    QTest::newRow("hidden while held, back and released") << "epher"
                                                          << "HCNHH" << 0;
}

void TestGradientButton::stateMachine()
{
    QFETCH(QString, steps);
    QFETCH(QString, states);
    QFETCH(int, clicks);
    ButtonStateMachine machine;
    int clicked = 0;
    QString seen;
    for (QChar step : steps) {
        switch (step.toLatin1()) {
        case 'e':
            machine.setPointerInside(true);
            break;
        case 'l':
            machine.setPointerInside(false);
            break;
        case 'p':
            machine.leftPressed();
            break;
        case 'r':
            clicked += machine.leftReleased();
            break;
        case 'h':
            machine.hidden();
            break;
        }
        seen += "NHC"[static_cast<int>(machine.state())];
    }
    QCOMPARE(seen, states);
    QCOMPARE(clicked, clicks);
}

void TestGradientButton::bodyRowsAreTheTwoBands()
{
    TBGRAButton button;
    button.resize(25, 25);
    const QImage image = rendered(button);
    // Body 24 rows: the upper band holds rows 0-7, the lower rows 7-23; sample left of the glyph.
    const QRgb light = 0xFFD2E6EF;
    const QRgb blue = 0xFF1175C8;
    auto at = [&](int row) { return image.pixel(1, row) | 0xFF000000; };
    QCOMPARE(at(1), ExpectedGradient::mix(light, blue, 1.0L / 7));
    QCOMPARE(at(7), blue);
    QCOMPARE(at(15), ExpectedGradient::mix(blue, light, 8.0L / 16));
    QCOMPARE(at(22), ExpectedGradient::mix(blue, light, 15.0L / 16));
}

void TestGradientButton::borderColourPerState_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QRgb>("border");
    QTest::newRow("normal") << "" << QRgb(0xFF3B71AB);
    QTest::newRow("hover") << "e" << QRgb(0xFF97B6D7);
    QTest::newRow("clicked") << "ep" << QRgb(0xFF3B71AB);
}

void TestGradientButton::borderColourPerState()
{
    QFETCH(QString, steps);
    QFETCH(QRgb, border);
    TBGRAButton button;
    button.resize(25, 25);
    if (steps.contains('e'))
        sendEnter(button);
    if (steps.contains('p'))
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(12, 12));
    const QImage image = rendered(button);
    QCOMPARE(image.pixel(12, 0), border);
    QCOMPARE(image.pixel(0, 12), border);
    QCOMPARE(image.pixel(23, 12), border);
    QCOMPARE(image.pixel(12, 23), border);
}

void TestGradientButton::outsideTheBodyIsTransparent()
{
    TBGRAButton button;
    button.resize(25, 25);
    const QImage image = rendered(button);
    QCOMPARE(qAlpha(image.pixel(24, 12)), 0);
    QCOMPARE(qAlpha(image.pixel(12, 24)), 0);
    // Rounded corners let part of the parent through, an antialiased part of the corner pixel.
    QVERIFY(qAlpha(image.pixel(0, 0)) < 255);
    QVERIFY(qAlpha(image.pixel(0, 0)) > 0);
}

void TestGradientButton::glyphMovesOnePixelWhilePressed()
{
    const QString glyph = QStringLiteral(":/resources/hide.svg");
    const QRect ink = opaqueBounds(renderSvg(glyph, 1));
    QVERIFY(!ink.isEmpty());

    TBGRAButton bare;
    bare.resize(25, 25);
    TBGRAButton button;
    button.resize(25, 25);
    button.setGlyph(glyph);
    button.setGlyphMargin(0);
    QCOMPARE(differenceBounds(rendered(bare), rendered(button)), ink.translated(3, 3));

    QTest::mousePress(&bare, Qt::LeftButton, {}, QPoint(12, 12));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(differenceBounds(rendered(bare), rendered(button)), ink.translated(4, 4));
}

void TestGradientButton::captionHasShadowBelowRight()
{
    TBGRAButton plain;
    plain.resize(115, 24);
    TBGRAButton button;
    button.resize(115, 24);
    button.setCaption(QStringLiteral("ОК"));
    const QImage image = rendered(button);
    const QRect changed = differenceBounds(rendered(plain), image);
    const QFontMetrics metrics(button.font());
    const int width = metrics.horizontalAdvance(QStringLiteral("ОК"));
    // Centred, halves to the even neighbour (the default rounding mode of lrint).
    const QPoint caption(std::lrint(115 / 2.0) - std::lrint(width / 2.0),
                         std::lrint(24 / 2.0) - std::lrint(metrics.height() / 2.0));
    // The caption starts where it is placed; its shadow reaches further right than the text.
    QVERIFY2(changed.left() <= caption.x() + 1, qPrintable(QString::number(changed.left())));
    QVERIFY(changed.right() > caption.x() + width + 2);
    // Somewhere below-right of the text the shadow darkens the body.
    const QPoint probe = caption + QPoint(width / 2 + 5, metrics.height() / 2 + 5);
    QVERIFY(qGray(image.pixel(probe)) < qGray(rendered(plain).pixel(probe)));
}

// Where the letters cover a pixel whole, it takes their colour, over the body and the shadow alike.
void TestGradientButton::captionIsInTheFontColour()
{
    TBGRAButton button;
    button.resize(115, 40);
    QFont large = button.font();
    large.setPixelSize(24);
    button.setFont(large);
    button.setCaption(QStringLiteral("ОК"));
    const QImage image = rendered(button);
    int inFontColour = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inFontColour += image.pixel(x, y) == ButtonStyle::FontColor;
    QVERIFY2(inFontColour >= 20, qPrintable(QString::number(inFontColour)));
}

void TestGradientButton::captionOverItsBlurredShadow_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<State>("state");
    QTest::newRow("ratio 1") << 1.0 << State::Normal;
    QTest::newRow("ratio 2") << 2.0 << State::Normal;
    QTest::newRow("ratio 1, held down") << 1.0 << State::Clicked;
    QTest::newRow("ratio 2, hover") << 2.0 << State::Hover;
}

// Away from the letters the button shows its body under the shadow: the letters in black, 5
// pixels below right of them, blurred by three box passes of 2 pixels' radius (close to a
// Gaussian of radius 5). Where the letters cover a pixel whole it is in the font colour.
void TestGradientButton::captionOverItsBlurredShadow()
{
    QFETCH(qreal, ratio);
    QFETCH(State, state);
    ButtonContent content;
    // Tall enough for the whole shadow to show.
    content.size = QSize(90, 60);
    content.devicePixelRatio = ratio;
    content.font.setPixelSize(20);
    const QImage plain = paintButton(content, state);
    content.caption = QStringLiteral("ОК");
    const QImage button = paintButton(content, state);

    const QFontMetrics metrics(content.font);
    // Centred, halves to the even neighbour (the default rounding mode of lrint); moved by a pixel
    // while held.
    QPoint caption(std::lrint(90 / 2.0) -
                       std::lrint(metrics.horizontalAdvance(content.caption) / 2.0),
                   std::lrint(60 / 2.0) - std::lrint(metrics.height() / 2.0));
    if (state == State::Clicked)
        caption += QPoint(1, 1);
    const QImage ink = letters(content.size, ratio, content.font, content.caption, caption);
    const QList<double> shadow = blurredCoverage(
        letters(content.size, ratio, content.font, content.caption, caption + QPoint(5, 5)),
        qRound(2 * ratio), 3);

    int worst = 0, shaded = 0, inFontColour = 0;
    QPoint worstAt;
    for (int y = 0; y < button.height(); ++y) {
        for (int x = 0; x < button.width(); ++x) {
            const QRgb got = button.pixel(x, y);
            const int letter = qAlpha(ink.pixel(x, y));
            if (letter == 255) {
                QCOMPARE(got, ButtonStyle::FontColor);
                ++inFontColour;
            }
            if (letter > 0)
                continue;
            // Black at `a` over the body, premultiplied.
            const double a = shadow[y * button.width() + x];
            const QRgb under = plain.pixel(x, y);
            const int expected[4] = {qRound(qRed(under) * (1 - a)), qRound(qGreen(under) * (1 - a)),
                                     qRound(qBlue(under) * (1 - a)),
                                     qRound(255 * a + qAlpha(under) * (1 - a))};
            const int seen[4] = {qRed(got), qGreen(got), qBlue(got), qAlpha(got)};
            for (int c = 0; c < 4; ++c)
                if (std::abs(seen[c] - expected[c]) > worst) {
                    worst = std::abs(seen[c] - expected[c]);
                    worstAt = QPoint(x, y);
                }
            shaded += a > 0.25;
        }
    }
    // The blur keeps whole steps of 1/255: each of its six passes, three across and three down,
    // loses less than one to rounding down.
    QVERIFY2(worst <= 6, qPrintable(QStringLiteral("%1 steps off at (%2, %3)")
                                        .arg(worst)
                                        .arg(worstAt.x())
                                        .arg(worstAt.y())));
    QVERIFY2(shaded >= 50, qPrintable(QString::number(shaded)));
    QVERIFY2(inFontColour >= 20, qPrintable(QString::number(inFontColour)));
}

void TestGradientButton::settingsAndSizeRebuildTheImage()
{
    TBGRAButton button;
    button.resize(25, 25);
    const QImage before = rendered(button);
    button.setGlyph(QStringLiteral(":/resources/exit.svg"));
    QVERIFY(rendered(button) != before);

    const QImage withGlyph = rendered(button);
    button.setGlyphMargin(0);
    QVERIFY(rendered(button) != withGlyph);

    button.resize(40, 25);
    const QImage wider = rendered(button);
    QCOMPARE(wider.pixel(38, 12), QRgb(0xFF3B71AB));
    QCOMPARE(qAlpha(wider.pixel(39, 12)), 0);

    // The caption is drawn anew in a new font.
    button.setCaption(QStringLiteral("ОК"));
    QFont larger = button.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    TBGRAButton fresh;
    fresh.resize(40, 25);
    fresh.setGlyph(QStringLiteral(":/resources/exit.svg"));
    fresh.setGlyphMargin(0);
    fresh.setCaption(QStringLiteral("ОК"));
    fresh.setFont(larger);
    const QImage inLargerFont = rendered(fresh);
    QVERIFY(rendered(button) != inLargerFont);
    button.setFont(larger);
    QCOMPARE(rendered(button), inLargerFont);
}

void TestGradientButton::aChangeAfterPaintingShows_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QSize>("size");
    const QString exit = QStringLiteral(":/resources/exit.svg");
    const QString ok = QStringLiteral("ОК");
    QTest::newRow("caption") << QStringLiteral("Так") << exit << 5 << 12 << QSize(60, 25);
    QTest::newRow("glyph") << ok << QStringLiteral(":/resources/hide.svg") << 5 << 12
                           << QSize(60, 25);
    QTest::newRow("glyph margin") << ok << exit << 0 << 12 << QSize(60, 25);
    QTest::newRow("font") << ok << exit << 5 << 16 << QSize(60, 25);
    QTest::newRow("size") << ok << exit << 5 << 12 << QSize(70, 30);
}

// Whatever changes after the button is first drawn shows at once, as on a button that had it
// from the start.
void TestGradientButton::aChangeAfterPaintingShows()
{
    QFETCH(QString, caption);
    QFETCH(QString, glyph);
    QFETCH(int, margin);
    QFETCH(int, pixelSize);
    QFETCH(QSize, size);
    auto fontOf = [](int pixels) {
        QFont font;
        font.setPixelSize(pixels);
        return font;
    };
    QWidget window;
    window.resize(100, 60);
    auto *shown = new TBGRAButton(&window);
    shown->setCaption(QStringLiteral("ОК"));
    shown->setGlyph(QStringLiteral(":/resources/exit.svg"));
    shown->setFont(fontOf(12));
    shown->setGeometry(10, 10, 60, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pointer stays off the button, which shows its normal body.
    QTest::mouseMove(&window, QPoint(5, 50));
    QCOMPARE(shown->state(), State::Normal);
    const QImage before = rendered(*shown);
    PaintCount paints(shown);
    // Only what the row changes, so that nothing else makes the button draw itself anew.
    if (caption != shown->caption())
        shown->setCaption(caption);
    if (glyph != shown->glyph())
        shown->setGlyph(glyph);
    if (margin != shown->glyphMargin())
        shown->setGlyphMargin(margin);
    if (pixelSize != 12)
        shown->setFont(fontOf(pixelSize));
    shown->resize(size);
    QTRY_VERIFY(paints.count > 0);

    TBGRAButton fresh;
    fresh.setCaption(caption);
    fresh.setGlyph(glyph);
    fresh.setGlyphMargin(margin);
    fresh.setFont(fontOf(pixelSize));
    fresh.resize(size);
    const QImage after = rendered(fresh);
    QCOMPARE_NE(after, before);
    QCOMPARE(rendered(*shown), after);
}

void TestGradientButton::aChangeOfBodyRepaints_data()
{
    // Steps: e enter, l leave, p left press, r left release; the states after each step.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("states");
    QTest::newRow("enter, leave") << "el"
                                  << "HN";
    QTest::newRow("click") << "epr"
                           << "HCH";
    QTest::newRow("enter twice, leave twice") << "eell"
                                              << "HHNN";
}

// A shown button paints itself anew whenever its body changes.
void TestGradientButton::aChangeOfBodyRepaints()
{
    QFETCH(QString, steps);
    QFETCH(QString, states);
    ButtonInWindow placed;
    QVERIFY(placed.exposed());
    QWidget &window = placed.window;
    TBGRAButton *button = placed.button;
    // The real pointer stays off the button, so that only the steps move it.
    QTest::mouseMove(&window, QPoint(80, 50));
    PaintCount paints(button);
    int changes = 0;
    QChar shown = 'N';
    for (int i = 0; i < steps.size(); ++i) {
        switch (steps[i].toLatin1()) {
        case 'e':
            sendEnter(*button);
            break;
        case 'l':
            sendLeave(*button);
            break;
        case 'p':
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(12, 12));
            break;
        case 'r':
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(12, 12));
            break;
        }
        QCOMPARE(QChar("NHC"[static_cast<int>(button->state())]), states[i]);
        if (states[i] != shown) {
            shown = states[i];
            ++changes;
        }
        QTRY_COMPARE(paints.count, changes);
    }
}

void TestGradientButton::realMouseDrivesTheStates()
{
    ButtonInWindow placed;
    QVERIFY(placed.exposed());
    QWidget &window = placed.window;
    TBGRAButton *button = placed.button;
    QSignalSpy clicks(button, &TBGRAButton::clicked);

    QTest::mouseMove(&window, QPoint(20, 20));
    QTRY_COMPARE(button->state(), State::Hover);
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mousePress(button, Qt::MiddleButton, {}, QPoint(10, 10));
    QCOMPARE(button->state(), State::Hover);
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::MiddleButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 0);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button->state(), State::Hover);

    // Pressed here, dragged off and released outside: no click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(button->state(), State::Clicked);
    QTest::mouseMove(button, QPoint(60, 30));
    QCOMPARE(button->state(), State::Normal);
    QTest::mouseMove(button, QPoint(12, 12));
    QCOMPARE(button->state(), State::Hover);
    QTest::mouseMove(button, QPoint(60, 30));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 30));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button->state(), State::Normal);
}

void TestGradientButton::clickNeedsPressAndReleaseOnTheButton_data()
{
    // The button is 25 × 25; the moves happen with the left button held.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");
    QTest::newRow("released where pressed")
        << QPoint(10, 10) << QList<QPoint>{} << QPoint(10, 10) << 1;
    QTest::newRow("released elsewhere on it")
        << QPoint(10, 10) << QList<QPoint>{} << QPoint(22, 2) << 1;
    QTest::newRow("released outside, no move between")
        << QPoint(10, 10) << QList<QPoint>{} << QPoint(60, 30) << 0;
    QTest::newRow("released one pixel past the right edge, no move between")
        << QPoint(10, 10) << QList<QPoint>{} << QPoint(25, 10) << 0;
    QTest::newRow("dragged off, released outside")
        << QPoint(10, 10) << QList<QPoint>{QPoint(60, 30)} << QPoint(60, 30) << 0;
    QTest::newRow("dragged off and back, released on it")
        << QPoint(10, 10) << QList<QPoint>{QPoint(60, 30), QPoint(12, 12)} << QPoint(12, 12) << 1;
    QTest::newRow("dragged off and back, released outside without a move")
        << QPoint(10, 10) << QList<QPoint>{QPoint(60, 30), QPoint(12, 12)} << QPoint(-1, 12) << 0;
}

void TestGradientButton::clickNeedsPressAndReleaseOnTheButton()
{
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, release);
    QFETCH(int, clicks);
    TBGRAButton button;
    button.resize(25, 25);
    QSignalSpy clicked(&button, &TBGRAButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, press);
    for (const QPoint &to : moves)
        QTest::mouseMove(&button, to);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, release);
    QCOMPARE(clicked.count(), clicks);
    // Released on it shows hover, released off it the normal body.
    QCOMPARE(button.state(), clicks ? State::Hover : State::Normal);
}

void TestGradientButton::neverTakesFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    auto *button = new TBGRAButton;
    auto *last = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(button);
    layout->addWidget(last);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), last);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), last);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

// Hidden by its own click, so under the pointer; the platform's leave comes late, once the window
// is shown again. The button comes back unlit, in one paint.
void TestGradientButton::shownAgainPaintsOnce()
{
    ButtonInWindow placed;
    QVERIFY(placed.exposed());
    QWidget &window = placed.window;
    TBGRAButton *button = placed.button;
    // The real pointer stays off the button, so that only the late leave is in play.
    QTest::mouseMove(&window, QPoint(80, 50));
    sendEnter(*button);
    QCOMPARE(button->state(), State::Hover);
    window.hide();

    PaintCount paints(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(paints.count, 1);
    sendLeave(*button);
    QTest::qWait(50);
    QCOMPARE(paints.count, 1);
    QCOMPARE(button->state(), State::Normal);
}

QTEST_MAIN(TestGradientButton)
#include "tst_gradientbutton.moc"
