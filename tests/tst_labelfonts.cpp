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
};

void TestLabelFonts::cellHeightGivesTheSizeASearchFinds_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("height");
    // The credits' face, the window font's and one more, over the heights where the roundings of
    // ascent and descent change their sum.
    for (const QString &family : {QStringLiteral("DejaVu Sans Condensed"), QFont().family(),
                                  QStringLiteral("DejaVu Serif")})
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

QTEST_MAIN(TestLabelFonts)
#include "tst_labelfonts.moc"
