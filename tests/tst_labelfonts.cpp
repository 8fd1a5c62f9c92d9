// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLabel.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QFontMetrics>
#include <QTest>

namespace {

// The way the label font was sized before: try each pixel size downward from the height and
// keep the first whose cell fits.
int searchedPixelSize(QFont font, int height)
{
    for (int pixels = height; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= height)
            return pixels;
    }
    return 1;
}

} // namespace

class TestLabelFonts : public QObject
{
    Q_OBJECT

private slots:
    void cellHeightGivesTheSizeASearchFinds_data();
    void cellHeightGivesTheSizeASearchFinds();
    void aboutWindowLooksAsWithTheSearch();
    void xSignLooksAsWithTheMissingFace();
    void autoSizeFollowsALaterFont_data();
    void autoSizeFollowsALaterFont();
    void heightGivenBeforeAutoSizeIsInTheFirstSize_data();
    void heightGivenBeforeAutoSizeIsInTheFirstSize();
    void aCellHeightWaitsForTheFirstPaint_data();
    void aCellHeightWaitsForTheFirstPaint();
    void aFontGivenAfterTheHeightWasTakenStays();
};

void TestLabelFonts::cellHeightGivesTheSizeASearchFinds_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("height");
    // The credits' face, the window font's and one more, over the heights where the roundings of
    // ascent and descent change their sum; and a face whose scale at 10 px lies so near a whole
    // step that only the engine's own rounding of it gives the size.
    for (const QString &family :
         {QStringLiteral("DejaVu Sans Condensed"), QFont().family(), QStringLiteral("DejaVu Serif"),
          QStringLiteral("Noto Traditional Nushu")})
        for (int height = 2; height <= 80; ++height)
            QTest::addRow("%s %d", qPrintable(family), height) << family << height;
}

void TestLabelFonts::cellHeightGivesTheSizeASearchFinds()
{
    QFETCH(QString, family);
    QFETCH(int, height);
    TLabel label;
    QFont font(family);
    label.setFont(font);
    label.setFontHeight(height);
    // The size is taken when the label is first drawn.
    label.grab();
    QCOMPARE(label.font().pixelSize(), searchedPixelSize(font, height));
}

void TestLabelFonts::aboutWindowLooksAsWithTheSearch()
{
    TForm2 form;
    const QImage shown = form.grab().toImage();
    auto *credits = form.findChild<TLabel *>(QStringLiteral("Label1"));
    QVERIFY(credits);
    QFont searched = credits->font();
    searched.setPixelSize(searchedPixelSize(searched, credits->fontHeight()));
    credits->setFont(searched);
    QCOMPARE(shown, form.grab().toImage());
}

// The dialog asks for the face that fontconfig puts in place of the one it does not have.
void TestLabelFonts::xSignLooksAsWithTheMissingFace()
{
    TForm3 form;
    auto *sign = form.findChild<TLabel *>(QStringLiteral("Label1"));
    QVERIFY(sign);
    const QImage shown = form.grab().toImage();
    const QRect place = sign->geometry();
    sign->setFont(QFont(QStringLiteral("@Arial Unicode MS")));
    sign->setFontHeight(-27);
    QCOMPARE(sign->geometry(), place);
    QCOMPARE(shown, form.grab().toImage());
}

void TestLabelFonts::autoSizeFollowsALaterFont_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("fontHeight");
    QTest::newRow("larger font") << 30 << 0;
    QTest::newRow("smaller font") << 6 << 0;
    QTest::newRow("character height given after AutoSize") << 0 << -27;
    QTest::newRow("cell height given after AutoSize") << 0 << 40;
}

// Sized to its text once, the label takes the size of its text again in each font it gets later,
// as the desktop's font settings change it.
void TestLabelFonts::autoSizeFollowsALaterFont()
{
    QFETCH(int, pixelSize);
    QFETCH(int, fontHeight);
    TLabel label;
    label.setText(QStringLiteral("BGRA"));
    label.setAutoSize(true);
    const QSize first = label.size();
    if (pixelSize > 0) {
        QFont font = label.font();
        font.setPixelSize(pixelSize);
        label.setFont(font);
    } else {
        label.setFontHeight(fontHeight);
    }
    QLabel sameText(label.text());
    sameText.setFont(label.font());
    QCOMPARE_NE(sameText.sizeHint(), first);
    QCOMPARE(label.size(), sameText.sizeHint());
}

void TestLabelFonts::heightGivenBeforeAutoSizeIsInTheFirstSize_data()
{
    QTest::addColumn<int>("fontHeight");
    QTest::newRow("cell height") << 40;
    QTest::newRow("small cell height") << 20;
    QTest::newRow("character height") << -27;
}

// A window description gives the height first and AutoSize after it, and the window places its
// controls by the label's size before the label is ever drawn.
void TestLabelFonts::heightGivenBeforeAutoSizeIsInTheFirstSize()
{
    QFETCH(int, fontHeight);
    TLabel label;
    label.setText(QStringLiteral("BGRA"));
    QFont expected = label.font();
    expected.setPixelSize(fontHeight < 0 ? -fontHeight : searchedPixelSize(expected, fontHeight));
    label.setFontHeight(fontHeight);
    label.setAutoSize(true);
    QCOMPARE(label.font().pixelSize(), expected.pixelSize());
    QLabel sameText(label.text());
    sameText.setFont(expected);
    QCOMPARE_NE(sameText.sizeHint(), QLabel(label.text()).sizeHint());
    QCOMPARE(label.size(), sameText.sizeHint());
}

void TestLabelFonts::aCellHeightWaitsForTheFirstPaint_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("1 px, the least") << 1;
    QTest::newRow("40 px") << 40;
}

// Working a cell height out loads the face, which a label that is never drawn need not do.
void TestLabelFonts::aCellHeightWaitsForTheFirstPaint()
{
    QFETCH(int, height);
    TLabel label;
    label.setText(QStringLiteral("BGRA"));
    const QFont font = label.font();
    label.setFontHeight(height);
    QCOMPARE(label.font(), font);
    label.grab();
    QCOMPARE(label.font().pixelSize(), searchedPixelSize(font, height));
}

// The height is taken once: a font the label is given afterwards is drawn as it is.
void TestLabelFonts::aFontGivenAfterTheHeightWasTakenStays()
{
    TLabel label;
    label.setText(QStringLiteral("BGRA"));
    label.setFontHeight(40);
    label.grab();
    QFont later = label.font();
    later.setPixelSize(13);
    label.setFont(later);
    label.grab();
    QCOMPARE(label.font().pixelSize(), 13);
}

QTEST_MAIN(TestLabelFonts)
#include "tst_labelfonts.moc"
