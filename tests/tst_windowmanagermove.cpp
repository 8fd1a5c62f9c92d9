// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

const QPoint Place(400, 300);
const QPoint Elsewhere(340, 250);

// Moves a window as a window manager does, which the window hears as a spontaneous move.
void windowManagerMoves(QWidget *form, const QPoint &to)
{
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        form->windowHandle(), QRect(to, form->size()));
}

// A window manager that will not have the window at its place: each time the window asks for
// it, the request is counted and the window put back where the window manager wants it.
class InsistingWindowManager : public QObject
{
public:
    explicit InsistingWindowManager(QWidget *form) : m_form(form)
    {
        form->windowHandle()->installEventFilter(this);
    }
    int requests = 0;
    // Off: the window manager lets every move through.
    bool insisting = true;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!insisting || event->type() != QEvent::Move ||
            static_cast<QMoveEvent *>(event)->pos() != Place)
            return false;
        ++requests;
        QMetaObject::invokeMethod(
            this, [this] { windowManagerMoves(m_form, Elsewhere); }, Qt::QueuedConnection);
        return true;
    }

private:
    QWidget *m_form;
};

} // namespace

// A frameless window that a window manager moves goes back to its place, but does not fight a
// window manager that keeps it elsewhere.
class TestWindowManagerMove : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void movedByTheWindowManagerGoesBack_data();
    void movedByTheWindowManagerGoesBack();
    void theProgramsOwnMoveStays();
    void aWindowManagerThatInsistsGetsAFewRequestsOnly();
    void backInItsPlaceTheWindowAsksAsOftenAgain();
    void aPositionTheServerNeverHadIsPutRightAtOnce();

private:
    TForm *m_form = nullptr;
};

void TestWindowManagerMove::init()
{
    m_form = new TForm;
    m_form->setGeometry(QRect(Place, QSize(194, 188)));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QCOMPARE(m_form->pos(), Place);
}

void TestWindowManagerMove::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestWindowManagerMove::movedByTheWindowManagerGoesBack_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("goesBack");
    QTest::newRow("frameless") << int(TForm::bsNone) << true;
    QTest::newRow("a dialog's frame: the user may move it") << int(TForm::bsDialog) << false;
}

void TestWindowManagerMove::movedByTheWindowManagerGoesBack()
{
    QFETCH(int, frame);
    QFETCH(bool, goesBack);
    m_form->setBorderStyle(TForm::TBorderStyle(frame));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->move(Place);
    windowManagerMoves(m_form, Elsewhere);
    QCOMPARE(m_form->pos(), Elsewhere);
    if (goesBack)
        QTRY_COMPARE(m_form->pos(), Place);
    else
        QVERIFY(!QTest::qWaitFor([this] { return m_form->pos() != Elsewhere; }, 500));
}

void TestWindowManagerMove::theProgramsOwnMoveStays()
{
    m_form->move(Elsewhere);
    QVERIFY(!QTest::qWaitFor([this] { return m_form->pos() != Elsewhere; }, 500));
}

void TestWindowManagerMove::aWindowManagerThatInsistsGetsAFewRequestsOnly()
{
    InsistingWindowManager windowManager(m_form);
    windowManagerMoves(m_form, Elsewhere);
    QTRY_COMPARE(windowManager.requests, 3);
    QVERIFY(!QTest::qWaitFor([&windowManager] { return windowManager.requests > 3; }, 1000));
    QCOMPARE(m_form->pos(), Elsewhere);
}

// The few requests are for one stay elsewhere: once the window is back in its place, a later move
// away is undone as persistently as the first.
void TestWindowManagerMove::backInItsPlaceTheWindowAsksAsOftenAgain()
{
    InsistingWindowManager windowManager(m_form);
    windowManagerMoves(m_form, Elsewhere);
    QTRY_COMPARE(windowManager.requests, 3);
    // The window manager's answer to the last request.
    QCoreApplication::sendPostedEvents(&windowManager, QEvent::MetaCall);
    QCOMPARE(m_form->pos(), Elsewhere);
    windowManager.insisting = false;
    windowManagerMoves(m_form, Place);
    QCOMPARE(m_form->pos(), Place);
    windowManager.insisting = true;
    windowManagerMoves(m_form, Elsewhere);
    QTRY_COMPARE(windowManager.requests, 6);
}

void TestWindowManagerMove::aPositionTheServerNeverHadIsPutRightAtOnce()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("asks an X server where the window is: tst_windowmanagermove_x11 runs it on one");
    // A reparenting window manager can leave Qt believing the window elsewhere while the server
    // has it in its place. That is no move to undo later: the place is set again at once.
    windowManagerMoves(m_form, Elsewhere);
    QCOMPARE(m_form->pos(), Place);
}

QTEST_MAIN(TestWindowManagerMove)
#include "tst_windowmanagermove.moc"
