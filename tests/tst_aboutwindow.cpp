// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"
#include "TLabel.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {

// Checks the window held in the global Form2: its fixed geometry and flags, its three labels, how
// the credits are drawn, and which clicks and keys hide it. init() makes a fresh TForm2 before
// each test and cleanup() deletes it, while the calendar window Form1 is made once, through the
// application object, and stays for the whole run. Tests that send input call showForm2() first,
// because the events go to the native window handle. Labels are found by object name under Form2,
// so the lookup works only between init() and cleanup().
TLabel *label(const char *name)
{
    return Form2->findChild<TLabel *>(name);
}

// Whether the label shows any pixel of exactly this colour.
bool shows(QWidget *widget, QRgb colour)
{
    // grab() has the widget paint itself into an image, so another window lying over it on the
    // screen does not matter.
    const QImage image = widget->grab().toImage();
    // The mask drops the alpha byte: an opaque blue pixel reads 0xFF0000FF and must equal
    // 0x0000FF. A blend at the edge of a letter does not count, so one fully covered pixel is
    // needed.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

// Written without alpha; shows() masks alpha away and QColor(QRgb) takes the colour as opaque, so
// both uses agree.
constexpr QRgb blue = 0x0000FF;

// What the window system reports when the pointer comes onto a window; later moves within it
// reach its children as enter and leave.
void pointerEnters(QWindow *window, QPoint at)
{
    // For a top-level window the local and the scene position are the same, hence `at` twice.
    QEnterEvent enter(at, at, window->mapToGlobal(at));
    QCoreApplication::sendEvent(window, &enter);
}

} // namespace

class TestAboutWindow : public QObject
{
    Q_OBJECT

public:
    explicit TestAboutWindow(TApplication &application) : app(application) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowSettings();
    void labels_data();
    void labels();
    void creditText();
    void creditDrawnCentredLineByLine();
    void clicks_data();
    void clicks();
    void keys_data();
    void keys();
    void lclTurnsBlueForGood();
    void closingNeverEndsTheProgram();

private:
    // Not among the slots, so that Qt Test does not run it as a test of its own.
    void showForm2();
    // Made in main() before the test object and destroyed after it, so the reference holds
    // throughout.
    TApplication &app;
};

void TestAboutWindow::initTestCase()
{
    // A run without a face proves nothing unless the face is really gone.
    const QString missing = qEnvironmentVariable("QUENDRA_MISSING_FACE");
    // QFontInfo reports the family really matched: an installed face comes back under its own name
    // and fails here, an absent one comes back as its substitute. With the variable unset or empty
    // there is nothing to check.
    if (!missing.isEmpty())
        QCOMPARE_NE(QFontInfo(QFont(missing)).family(), missing);
    // The calendar window is the main window, as at start-up.
    app.createForm<Form1>();
}

void TestAboutWindow::init()
{
    Form2 = new TForm2;
}

void TestAboutWindow::cleanup()
{
    delete Form2;
    // The global outlives the window, so it must not go on pointing at freed memory until the next
    // init().
    Form2 = nullptr;
}

void TestAboutWindow::showForm2()
{
    Form2->show();
    // windowHandle() is null until the native window exists, so input may be sent only after this
    // wait.
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
}

void TestAboutWindow::windowSettings()
{
    // The window is not shown in this test: the values below are those the form has right after
    // construction.
    QVERIFY(Form2->isHidden());
    QCOMPARE(Form2->pos(), QPoint(1253, 793));
    QCOMPARE(Form2->size(), QSize(225, 184));
    // Minimum and maximum equal to the size leave a window manager no room to resize it.
    QCOMPARE(Form2->minimumSize(), QSize(225, 184));
    QCOMPARE(Form2->maximumSize(), QSize(225, 184));
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Form2"));
    // Out of the task bar, as the calendar window is.
    QCOMPARE(Form2->windowType(), Qt::Tool);
    QCOMPARE(Form2->showInTaskBar(), TForm::stNever);
    QVERIFY(Form2->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!Form2->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestAboutWindow::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    // An invalid QSize() marks a label that sizes itself to its text; a valid one marks the label
    // of fixed size, whose text creditText() checks instead.
    QTest::addColumn<QSize>("fixedSize");
    QTest::addColumn<QString>("text");
    QTest::newRow("credits") << "Label1" << QPoint(16, 8) << QSize(192, 128) << QString();
    QTest::newRow("LCL") << "Label2" << QPoint(96, 136) << QSize() << "LCL";
    QTest::newRow("BGRA") << "Label3" << QPoint(96, 152) << QSize() << "BGRA";
}

void TestAboutWindow::labels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(QSize, fixedSize);
    QFETCH(QString, text);
    TLabel *shown = label(qPrintable(name));
    QVERIFY(shown);
    QCOMPARE(shown->parentWidget(), Form2);
    QCOMPARE(shown->pos(), place);
    if (fixedSize.isValid()) {
        QCOMPARE(shown->size(), fixedSize);
        QCOMPARE(shown->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        // The cell height becomes the font's size when the label is first drawn.
        shown->grab();
        // height() is ascent plus descent, the same 14 pixels that creditDrawnCentredLineByLine()
        // takes as the height of a line.
        QCOMPARE(QFontMetrics(shown->font()).height(), 14);
    } else {
        // Sized to its text, in the window's font.
        QCOMPARE(shown->text(), text);
        QCOMPARE(shown->font(), Form2->font());
        const QFontMetrics metrics(Form2->font());
        QCOMPARE(shown->height(), metrics.height());
        QVERIFY(shown->width() >= metrics.horizontalAdvance(text));
        // Three pixels of slack above the advance: a text 20 wide may have a label 20 to 23 wide.
        QVERIFY(shown->width() <= metrics.horizontalAdvance(text) + 3);
    }
}

void TestAboutWindow::creditText()
{
    const QStringList lines = label("Label1")->text().split('\n');
    QCOMPARE(lines.size(), 9);
    // The first line is only required not to be blank; mid(1) below compares the other eight
    // exactly, the trailing space of the last one included.
    QVERIFY(!lines[0].trimmed().isEmpty());
    QCOMPARE(lines.mid(1),
             QStringList({"", "2010-2011", "", "Нова версія Quendra",
                          "побудована за допомогою BGRA", "компонентів.", "", "Ліцензія : "}));
}

void TestAboutWindow::creditDrawnCentredLineByLine()
{
    TLabel *credits = label("Label1");
    const QImage image = credits->grab().toImage();
    // Nine lines of 14 pixels fill rows 0 to 125 of the label's 128, so the bottom left pixel lies
    // below all the text and gives the plain background.
    const QRgb background = image.pixel(0, image.height() - 1);
    const QStringList lines = credits->text().split('\n');
    for (int line = 0; line < lines.size(); ++line) {
        // Line n takes the rows of the n-th cell of 14 pixels.
        QRect ink;
        // `ink` starts as a null rectangle, which a union ignores, and grows to the bounds of all
        // pixels that differ from the background. For line = 1 these are rows 14 to 27.
        for (int y = 14 * line; y < 14 * (line + 1); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
        const QString what = QStringLiteral("line %1: ink %2,%3 to %4,%5")
                                 .arg(line + 1)
                                 .arg(ink.left())
                                 .arg(ink.top())
                                 .arg(ink.right())
                                 .arg(ink.bottom());
        // Works both ways: a line with text must leave ink, and a blank one must have none, not
        // even from a neighbour reaching into its rows.
        QVERIFY2(ink.isEmpty() == lines[line].trimmed().isEmpty(), qPrintable(what));
        if (ink.isEmpty())
            continue;
        // One clear column at each side shows that the line is not cut off.
        QVERIFY2(ink.left() > 0 && ink.right() < image.width() - 1, qPrintable(what));
        // The left margin less the right one. With a width of 192, ink from 42 to 153 gives 42 +
        // 153 + 1 - 192 = 4, which still passes: a shift of two pixels.
        QVERIFY2(qAbs(ink.left() + ink.right() + 1 - image.width()) <= 4, qPrintable(what));
    }
}

void TestAboutWindow::clicks_data()
{
    // Pressed at one place and released at another, or at the same place when none is given.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("releasedAt");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("closes");
    // (4, 176) lies left of all three labels, so the window itself gets the click.
    QTest::newRow("background") << QPoint(4, 176) << QPoint() << Qt::LeftButton << true;
    QTest::newRow("background, right button")
        << QPoint(4, 176) << QPoint() << Qt::RightButton << false;
    QTest::newRow("credits") << QPoint(112, 40) << QPoint() << Qt::LeftButton << true;
    // The press belongs to the credits, so a release over the background must not count as a click
    // on either.
    QTest::newRow("pressed on the credits, released off them")
        << QPoint(112, 40) << QPoint(4, 176) << Qt::LeftButton << false;
    QTest::newRow("LCL") << QPoint(104, 142) << QPoint() << Qt::LeftButton << false;
    QTest::newRow("BGRA") << QPoint(108, 158) << QPoint() << Qt::LeftButton << false;
}

void TestAboutWindow::clicks()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, releasedAt);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, closes);
    showForm2();
    QTest::mousePress(Form2->windowHandle(), button, {}, at);
    // A null point is (0, 0), so that corner cannot be given as a place of release.
    QTest::mouseRelease(Form2->windowHandle(), button, {}, releasedAt.isNull() ? at : releasedAt);
    QCOMPARE(Form2->isHidden(), closes);
    // Shown again, it is as it was.
    Form2->show();
    // Closing only hides the window: the same object keeps its position and its labels.
    QCOMPARE(Form2->pos(), QPoint(1253, 793));
    QVERIFY(label("Label1"));
}

void TestAboutWindow::keys_data()
{
    QTest::addColumn<Qt::Key>("key");
    // keys() uses this twice, for whether the window hides and for whether the key event comes
    // back accepted.
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << Qt::Key_Escape << true;
    QTest::newRow("Return") << Qt::Key_Return << true;
    QTest::newRow("Enter on the keypad") << Qt::Key_Enter << true;
    QTest::newRow("Space") << Qt::Key_Space << false;
    QTest::newRow("a letter") << Qt::Key_A << false;
    QTest::newRow("Tab") << Qt::Key_Tab << false;
}

void TestAboutWindow::keys()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, closes);
    showForm2();
    Form2->activateWindow();
    // Keys sent to the native window go on to the focus widget, which needs the window to be
    // active.
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    // Sent to the window as the window system sends it, to whatever holds the focus there.
    QTest::keyClick(Form2->windowHandle(), key);
    QCOMPARE(Form2->isHidden(), closes);
    // A key it has no use for goes back unaccepted, so that whatever handles keys after the
    // window still gets it.
    showForm2();
    // A key event starts out accepted, so it comes back unaccepted only if the form ignores it.
    QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(Form2, &again);
    QCOMPARE(again.isAccepted(), closes);
    QCOMPARE(Form2->isHidden(), closes);
}

void TestAboutWindow::lclTurnsBlueForGood()
{
    showForm2();
    TLabel *lcl = label("Label2");
    TLabel *bgra = label("Label3");
    QVERIFY(!shows(lcl, blue));
    pointerEnters(Form2->windowHandle(), QPoint(4, 176));
    // The pointer crosses BGRA before it reaches LCL, so the last check shows that BGRA does not
    // react to the pointer as LCL does.
    QTest::mouseMove(Form2->windowHandle(), QPoint(108, 158));
    QTest::mouseMove(Form2->windowHandle(), QPoint(104, 142));
    QVERIFY(shows(lcl, blue));
    QTest::mouseMove(Form2->windowHandle(), QPoint(4, 176));
    // Neither the pointer's leaving nor a hide and show may bring the old colour back.
    Form2->hide();
    showForm2();
    QVERIFY(shows(lcl, blue));
    QCOMPARE(lcl->palette().color(QPalette::WindowText), QColor(blue));
    QVERIFY(!shows(bgra, blue));
}

void TestAboutWindow::closingNeverEndsTheProgram()
{
    bool ranAfterTheClick = false;
    QTimer::singleShot(0, [] {
        Form2->show();
        QTest::mouseClick(Form2->windowHandle(), Qt::LeftButton, {}, QPoint(4, 176));
    });
    // Fires after the click. Had hiding the About window ended the loop, this would not run and
    // the flag would stay false; the exit button's handler then ends run().
    QTimer::singleShot(50, [&] {
        ranAfterTheClick = true;
        Form1->BGRAButton1Click();
    });
    app.run();
    QVERIFY(ranAfterTheClick);
    QVERIFY(Form2->isHidden());
}

// Written out in place of QTEST_MAIN because the tests need a TApplication, for createForm() and
// run().
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestAboutWindow test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_aboutwindow.moc"
