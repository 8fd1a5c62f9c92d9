// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReportDriver.h"
#include "FailingCalls.h"
#include "FileSizeLimit.h"
#include "FolderContents.h"
#include "ScreenSizeFolder.h"
#include "TApplication.h"
#include "TBGRAButton.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TSpinEdit.h"
#include "Unit3.h"

#include <QFontInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the whole text the report box should show for a message given without its full stop. The
// lines are parted by carriage returns alone, which is why comparisons with seen.text need this
// exact form.
QString report(const QString &message)
{
    return message +
           ".\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
}

// Writes a whole file for a test's set-up; the folder must exist already. A failed check here
// marks the test as failed but returns from this helper alone, so the caller's next lines still
// run. The file is closed, and its bytes are on their way to disk, when the function ends.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Drives the dialog through real key presses and clicks and judges it by the files it leaves and
// the report it shows. Every test function, and every row of a data-driven one, gets a new Form3,
// a missing folder and an empty record of reports from init(), so no test depends on what another
// one wrote.
class TestScreenSizeDialog : public QObject
{
    Q_OBJECT

public:
    explicit TestScreenSizeDialog(const QString &dataHome) : dataHome(dataHome) {}

private slots:
    void init();
    void cleanup();
    void windowSettings();
    void componentPlaces_data();
    void componentPlaces();
    void fieldsAndButton();
    void signBetweenTheFields();
    void filesLiveInThePerUserDataFolder();
    void okWritesTheFiles_data();
    void okWritesTheFiles();
    void secondOkReplacesAllThree();
    void closeBoxWritesNothing();
    void tabOrderLeavesOutTheButton();
    void enterDoesNotPressOk_data();
    void enterDoesNotPressOk();
    void fileThatCannotBeCreated_data();
    void fileThatCannotBeCreated();
    void folderThatCannotBeCreated();
    void writeFailingPartWayKeepsTheOldFile();
    void failingStepIsReported_data();
    void failingStepIsReported();
    void failedSavesStopAtTheirHandler();

private:
    template <class T> T *child(const char *name) { return Form3->findChild<T *>(name); }
    void showWithValues(const QString &width, const QString &height);
    void clickOk();

    // The folder that main() put into XDG_DATA_HOME; the dialog's own folder lies directly inside
    // it.
    const QString dataHome;
    // Ends with a slash, so file names are appended as they are and chopped(1) gives the path of
    // the folder itself.
    QString folder;
    // Filled in by the answerer while a report is open. A count of 0 after a click means that no
    // error was shown.
    SeenReport seen;
    // A QPointer turns null if the timer is destroyed elsewhere, so deleting it in cleanup() is
    // valid in either case.
    QPointer<QTimer> answerer;
};

// Asking for the folder's path also creates the folder, so it is removed again here and the tests
// start without it. The record is emptied before the answerer that writes to it is started.
void TestScreenSizeDialog::init()
{
    folder = screenSizeFolder();
    QVERIFY(QDir(folder).removeRecursively());
    seen = {};
    answerer = answerReports(seen, QMessageBox::Ok);
    Form3 = new TForm3;
}

// QtTest calls this after a failed test too, so it undoes whatever a test may have left behind
// when a check made it return early.
void TestScreenSizeDialog::cleanup()
{
    // Must come first: a call still set to fail could get in the way of removing the files below.
    failCalls(nullptr);
    delete answerer;
    delete Form3;
    Form3 = nullptr;
    // Removes the plain file that folderThatCannotBeCreated() puts in the folder's place. Where a
    // real folder stands there, this call fails without effect and the next line does the work.
    QFile::remove(folder.chopped(1));
    QDir(folder).removeRecursively();
}

// Shows the dialog and types the values into the fields, replacing what they show.
void TestScreenSizeDialog::showWithValues(const QString &width, const QString &height)
{
    Form3->show();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    // The selection makes the first key replace the 0 a new field shows; without it the digits
    // would be added to the old value. This also lets a test call the function twice, as
    // secondOkReplacesAllThree() does.
    for (auto [name, typed] : {std::pair("SpinEdit1", width), std::pair("SpinEdit2", height)}) {
        auto *field = child<TSpinEdit>(name);
        field->selectAll();
        QTest::keyClicks(field, typed);
    }
}

// Clicks the middle of the button, which is 115 by 24 pixels. The click is handled before this
// returns, including a report that opens and is answered on the way, so the caller can check the
// files and seen at once.
void TestScreenSizeDialog::clickOk()
{
    QTest::mouseClick(child<TBGRAButton>("BGRAButton1"), Qt::LeftButton, {}, QPoint(57, 12));
}

// Checks the window before it is ever shown. Equal minimum and maximum sizes keep the user from
// resizing it.
void TestScreenSizeDialog::windowSettings()
{
    QVERIFY(Form3->isHidden());
    QCOMPARE(Form3->pos(), QPoint(482, 248));
    QCOMPARE(Form3->size(), QSize(402, 97));
    QCOMPARE(Form3->minimumSize(), QSize(402, 97));
    QCOMPARE(Form3->maximumSize(), QSize(402, 97));
    QCOMPARE(Form3->windowTitle(), QStringLiteral("Вкажіть ваше розрішення"));
    QCOMPARE(Form3->windowType(), Qt::Dialog);
    const Qt::WindowFlags flags = Form3->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
}

// The window is 97 pixels high, so the memos, which start at y 184 and 201, lie below its lower
// edge and out of sight. They still take part in the tab order and receive the saved text.
void TestScreenSizeDialog::componentPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("width field") << "SpinEdit1" << QRect(72, 24, 98, 23);
    QTest::newRow("height field") << "SpinEdit2" << QRect(232, 24, 98, 23);
    QTest::newRow("OK button") << "BGRAButton1" << QRect(144, 64, 115, 24);
    QTest::newRow("memo 1") << "Memo1" << QRect(38, 201, 111, 14);
    QTest::newRow("memo 2") << "Memo2" << QRect(224, 201, 150, 10);
    QTest::newRow("memo 3") << "Memo3" << QRect(172, 184, 28, 45);
}

void TestScreenSizeDialog::componentPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *widget = Form3->findChild<QWidget *>(name);
    QVERIFY(widget);
    // Geometry is relative to the parent, so the numbers mean places in the window only if the
    // window is the direct parent.
    QCOMPARE(widget->parentWidget(), Form3);
    QCOMPARE(widget->geometry(), geometry);
}

// The maximum differs between the fields, and it is what cuts a typed 5000 down to 1920 in
// okWritesTheFiles().
void TestScreenSizeDialog::fieldsAndButton()
{
    for (auto [name, maximum] : {std::pair("SpinEdit1", 1920), std::pair("SpinEdit2", 1080)}) {
        auto *field = child<TSpinEdit>(name);
        QCOMPARE(field->minimum(), 0);
        QCOMPARE(field->maximum(), maximum);
        QCOMPARE(field->singleStep(), 1);
        QCOMPARE(field->value(), 0);
    }
    auto *ok = child<TBGRAButton>("BGRAButton1");
    // The Cyrillic letters О and К.
    QCOMPARE(ok->caption(), QString::fromUtf8("\xD0\x9E\xD0\x9A"));
    QVERIFY(ok->glyph().isEmpty());
}

void TestScreenSizeDialog::signBetweenTheFields()
{
    auto *sign = child<TLabel>("Label1");
    QCOMPARE(sign->parentWidget(), Form3);
    QCOMPARE(sign->text(), QStringLiteral("X"));
    QCOMPARE(sign->pos(), QPoint(192, 16));
    // The window's own face, the one a missing face falls back to, so that no search for a
    // stand-in is needed.
    QCOMPARE(sign->font().family(), Form3->font().family());
    // The line above compares the family asked for; QFontInfo gives the family actually used after
    // font matching. Both have to agree.
    QCOMPARE(QFontInfo(sign->font()).family(), QFontInfo(Form3->font()).family());
    QCOMPARE(sign->font().pixelSize(), 27);
    // Sized to its text, whichever face stands in.
    const QFontMetrics metrics(sign->font());
    QVERIFY(sign->height() >= metrics.height());
    QVERIFY(sign->height() <= metrics.height() + 2);
    QVERIFY(sign->width() >= metrics.horizontalAdvance('X'));
    QVERIFY(sign->width() <= metrics.horizontalAdvance('X') + 3);
}

// init() has already asked for the path and removed the folder, so the first check finds nothing
// there. The second call must then return the same path and create the folder again.
void TestScreenSizeDialog::filesLiveInThePerUserDataFolder()
{
    const QString expected = dataHome + '/' + QCoreApplication::applicationName() + '/';
    QCOMPARE(folder, expected);
    QVERIFY(!QFileInfo::exists(expected));
    QCOMPARE(screenSizeFolder(), expected);
    QVERIFY(QFileInfo(expected).isDir());
}

// An empty width stands for fields nobody typed into. The other rows show that the files get the
// number the field holds, not the typed text: 5000 is limited to 1920, -5 to 0, and +7 loses its
// sign. The bytes have no line end.
void TestScreenSizeDialog::okWritesTheFiles_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QByteArray>("widthFile");
    QTest::addColumn<QByteArray>("heightFile");
    QTest::newRow("fields untouched") << ""
                                      << "" << QByteArray("0") << QByteArray("0");
    QTest::newRow("1920 and 1080") << "1920"
                                   << "1080" << QByteArray("1920") << QByteArray("1080");
    QTest::newRow("5000 reads as 1920") << "5000"
                                        << "768" << QByteArray("1920") << QByteArray("768");
    QTest::newRow("1081 reads as 1080") << "1024"
                                        << "1081" << QByteArray("1024") << QByteArray("1080");
    QTest::newRow("-5 reads as 0") << "-5"
                                   << "+7" << QByteArray("0") << QByteArray("7");
}

void TestScreenSizeDialog::okWritesTheFiles()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QByteArray, widthFile);
    QFETCH(QByteArray, heightFile);
    // Typing is left out altogether, so the values saved are the ones the fields start with.
    if (width.isEmpty()) {
        Form3->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
    } else {
        showWithValues(width, height);
    }
    clickOk();
    QCOMPARE(seen.count, 0);
    // The whole folder is compared, so a temporary file left beside the three would fail the test
    // as well.
    QCOMPARE(folderContents(folder),
             Contents({{"qndsh.dat", widthFile}, {"qndv.dat", heightFile}, {"qndf3.dat", "123"}}));
    // The memos hold the same text as the files: width, height and the fixed 123 of the third
    // file.
    QCOMPARE(child<TMemo>("Memo1")->toPlainText().toUtf8(), widthFile);
    QCOMPARE(child<TMemo>("Memo2")->toPlainText().toUtf8(), heightFile);
    QCOMPARE(child<TMemo>("Memo3")->toPlainText(), QStringLiteral("123"));
    // Saving does not close the dialog.
    QVERIFY(Form3->isVisible());
}

// The text put in between is 20 bytes long and the new values 3, so a save that overwrote the
// start without dropping the rest would leave a tail and fail the comparison.
void TestScreenSizeDialog::secondOkReplacesAllThree()
{
    showWithValues("1920", "1080");
    clickOk();
    for (const char *name : {"qndsh.dat", "qndv.dat", "qndf3.dat"})
        put(folder + name, "altered in between\r\n");
    showWithValues("800", "600");
    clickOk();
    QCOMPARE(seen.count, 0);
    QCOMPARE(folderContents(folder),
             Contents({{"qndsh.dat", "800"}, {"qndv.dat", "600"}, {"qndf3.dat", "123"}}));
}

// Closing hides the window without destroying it: Form3 is shown again afterwards, and the typed
// values are still in the fields although they were never saved.
void TestScreenSizeDialog::closeBoxWritesNothing()
{
    showWithValues("1280", "1024");
    QVERIFY(Form3->close());
    QVERIFY(Form3->isHidden());
    QCOMPARE(folderContents(folder), Contents());
    Form3->show();
    QCOMPARE(child<TSpinEdit>("SpinEdit1")->value(), 1280);
    QCOMPARE(child<TSpinEdit>("SpinEdit2")->value(), 1024);
}

// Five Tab presses from the first field must pass the other four stops and return to the start.
// The memos have to let Tab move the focus; one that took it as text would keep the focus and its
// name would appear twice in a row.
void TestScreenSizeDialog::tabOrderLeavesOutTheButton()
{
    Form3->show();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QStringList visited = {QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             QStringList({"SpinEdit1", "SpinEdit2", "Memo1", "Memo2", "Memo3", "SpinEdit1"}));
    // Clicking the button leaves the focus where it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    clickOk();
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("SpinEdit2"));
}

void TestScreenSizeDialog::enterDoesNotPressOk_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return in the width field") << "SpinEdit1" << Qt::Key_Return;
    QTest::newRow("Enter in the width field") << "SpinEdit1" << Qt::Key_Enter;
    QTest::newRow("Return in the height field") << "SpinEdit2" << Qt::Key_Return;
}

// The values are typed first, so a save set off by the key would show up as files in the folder.
// The window must stay open as well, since a dialog that accepts the key could close without
// saving.
void TestScreenSizeDialog::enterDoesNotPressOk()
{
    QFETCH(QString, field);
    QFETCH(Qt::Key, key);
    showWithValues("640", "480");
    auto *spin = Form3->findChild<TSpinEdit *>(field);
    // The key helpers send keys to a widget without giving it the focus, so it is set here as a
    // user's click or Tab would do.
    spin->setFocus();
    QTest::keyClick(spin, key);
    QCOMPARE(folderContents(folder), Contents());
    QVERIFY(Form3->isVisible());
}

// The rows follow the order of saving: width, height, marker. The first failure ends the save, so
// files before the blocked one hold new values and those after it do not exist. The text (folder)
// is how folderContents() lists a folder.
void TestScreenSizeDialog::fileThatCannotBeCreated_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<Contents>("after");
    QTest::newRow("width file") << "qndsh.dat" << Contents({{"qndsh.dat", "(folder)"}});
    QTest::newRow("height file") << "qndv.dat"
                                 << Contents({{"qndsh.dat", "640"}, {"qndv.dat", "(folder)"}});
    QTest::newRow("marker file") << "qndf3.dat"
                                 << Contents({{"qndsh.dat", "640"},
                                              {"qndv.dat", "1080"},
                                              {"qndf3.dat", "(folder)"}});
}

void TestScreenSizeDialog::fileThatCannotBeCreated()
{
    QFETCH(QString, blocked);
    QFETCH(Contents, after);
    // A folder standing where the file should go.
    QVERIFY(QDir().mkpath(folder + blocked));
    showWithValues("640", "1080");
    clickOk();
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text,
             report(QStringLiteral("Unable to create file \"%1\"").arg(folder + blocked)));
    QCOMPARE(folderContents(folder), after);
    QVERIFY(Form3->isVisible());
    // The typed values survive the error, so the user can press OK again without typing them anew.
    QCOMPARE(child<TSpinEdit>("SpinEdit1")->value(), 640);
    QCOMPARE(child<TSpinEdit>("SpinEdit2")->value(), 1080);
}

// A plain file takes the very path of the folder, so the folder cannot be made. The report names
// the width file, the first one to be saved, and the file in the way must stay untouched.
void TestScreenSizeDialog::folderThatCannotBeCreated()
{
    const QString blocker = folder.chopped(1);
    put(blocker, "in the way");
    showWithValues("640", "1080");
    clickOk();
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text,
             report(QStringLiteral("Unable to create file \"%1qndsh.dat\"").arg(folder)));
    QCOMPARE(folderContents(dataHome), Contents({{QFileInfo(blocker).fileName(), "in the way"}}));
    QVERIFY(Form3->isVisible());
}

void TestScreenSizeDialog::writeFailingPartWayKeepsTheOldFile()
{
    QVERIFY(QDir().mkpath(folder));
    put(folder + "qndv.dat", "768");
    showWithValues("640", "1080");
    // Room for the three bytes of the width, not for the four of the height.
    const QByteArray shown = inChildWithFileSizeLimit(3, [this] {
        clickOk();
        return QByteArray::number(seen.count) + ' ' + seen.text.toUtf8();
    });
    QCOMPARE(QString::fromUtf8(shown), "1 " + report("Stream write error"));
    // The width is new, the height keeps its old 768 instead of a cut-off 108, and the marker was
    // never reached.
    QCOMPARE(folderContents(folder), Contents({{"qndsh.dat", "640"}, {"qndv.dat", "768"}}));
}

// Names the system call to fail and what the width file holds afterwards. Failures up to the
// rename leave the old file as it was; once the rename is done the new 640 is in place, though an
// error is still reported. A %1 in a message stands for the folder.
void TestScreenSizeDialog::failingStepIsReported_data()
{
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("widthFileAfter");
    QTest::newRow("sync of the new file")
        << QByteArray("fdatasync") << "Stream write error" << QByteArray("old qndsh");
    QTest::newRow("rename over the old file")
        << QByteArray("rename") << "Unable to create file \"%1qndsh.dat\""
        << QByteArray("old qndsh");
    // The new file has its place by then, but might not keep it through a power cut.
    QTest::newRow("sync of the folder")
        << QByteArray("fsync") << "Stream write error" << QByteArray("640");
    QTest::newRow("opening the folder to sync it")
        << QByteArray("open") << "Stream write error" << QByteArray("640");
}

void TestScreenSizeDialog::failingStepIsReported()
{
    QFETCH(QByteArray, failing);
    QFETCH(QString, message);
    QFETCH(QByteArray, widthFileAfter);
    QVERIFY(QDir().mkpath(folder));
    // Cutting the last 4 characters drops ".dat", so qndsh.dat starts out holding "old qndsh".
    for (const char *name : {"qndsh.dat", "qndv.dat", "qndf3.dat"})
        put(folder + name, "old " + QByteArray(name).chopped(4));
    showWithValues("640", "1080");
    // The failure is switched on for the click alone. Set earlier it could hit the set-up, and
    // left on it could disturb reading the folder.
    failCalls(failing.constData());
    clickOk();
    failCalls(nullptr);
    QCOMPARE(seen.count, 1);
    // Calling arg() on a text without a place marker makes Qt print a warning, so it is called
    // just for messages that have one.
    QCOMPARE(seen.text, report(message.contains("%1") ? message.arg(folder) : message));
    // In every row the height and marker files stay old: even an error that comes after the new
    // width file is in place ends the save.
    QCOMPARE(folderContents(folder), Contents({{"qndsh.dat", widthFileAfter},
                                               {"qndv.dat", "old qndv"},
                                               {"qndf3.dat", "old qndf3"}}));
}

// Each error stops at the handler: the button's other receivers still hear the click, and no
// event of Qt's is left half delivered (the sanitizer build finds any memory so lost).
void TestScreenSizeDialog::failedSavesStopAtTheirHandler()
{
    const int saves = 100;
    // A folder named like the width file makes every click fail at the first step.
    QVERIFY(QDir().mkpath(folder + "qndsh.dat"));
    Form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    // The answerer from init() was started without a number of reports; this one is told to expect
    // all 100.
    delete answerer;
    answerer = answerReports(seen, QMessageBox::Ok, saves);
    int clicksHeard = 0;
    // Connected after the form was built, so it counts a click even though the save for that click
    // has failed. The connection ends when cleanup() deletes the button.
    connect(child<TBGRAButton>("BGRAButton1"), &TBGRAButton::clicked, [&] { ++clicksHeard; });
    for (int i = 0; i < saves; ++i)
        clickOk();
    QCOMPARE(seen.count, saves);
    QCOMPARE(clicksHeard, saves);
    QCOMPARE(seen.text,
             report(QStringLiteral("Unable to create file \"%1qndsh.dat\"").arg(folder)));
}

int main(int argc, char *argv[])
{
    // Never the user's own data folder.
    QTemporaryDir dataHome;
    // Has to be set before the application exists and before the first path is looked up. The
    // temporary folder is declared first, so it is destroyed last, after the test object and the
    // application.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    TApplication application(argc, argv);
    TestScreenSizeDialog test(dataHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screensizedialog.moc"
