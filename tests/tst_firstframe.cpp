// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSharedPointer>
#include <QTest>
#include <QWheelEvent>

namespace {

// A window that its one opaque child covers whole, as the calendar window's month view and header
// do: the window itself gets no paint event.
class CoveredWindow : public QWidget
{
public:
    struct Child : QWidget {
        using QWidget::QWidget;
        // Keeps `painting` true only while the child draws, so a step that runs from inside the
        // paint can be told from one that runs after it. `paints` goes up once the drawing is
        // done.
        void paintEvent(QPaintEvent *) override
        {
            painting = true;
            QPainter(this).fillRect(rect(), Qt::darkGreen);
            painting = false;
            ++paints;
        }
        // Notes, at the first delivery of the watched type and before QWidget handles it, whether
        // the steps had run. Later deliveries leave the note alone, since it is no longer
        // negative.
        bool event(QEvent *event) override
        {
            if (event->type() == watchedType && stepsRanAtDelivery < 0)
                stepsRanAtDelivery = stepsRan;
            return QWidget::event(event);
        }
        bool painting = false;
        int paints = 0;
        bool stepsRan = false;
        QEvent::Type watchedType = QEvent::None;
        // -1 until the watched event arrives, then 0 if it came before the steps or 1 if after
        // them.
        int stepsRanAtDelivery = -1;
    };

    CoveredWindow()
    {
        resize(60, 40);
        child = new Child(this);
        // Promises Qt that the child fills its whole area, so the window behind it need not be
        // painted.
        child->setAttribute(Qt::WA_OpaquePaintEvent);
        child->setGeometry(rect());
        child->setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt drops moves made with no button held, and the "pointer move" row
        // would never reach event().
        child->setMouseTracking(true);
    }
    void paintEvent(QPaintEvent *) override { ++paints; }

    Child *child;
    int paints = 0;
};

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void stepsRunOnceInOrderAfterTheFirstFrame();
    void inputWaitsForTheSteps_data();
    void inputWaitsForTheSteps();
    void aStepAddedLaterRunsAtOnce();
};

void TestFirstFrame::stepsRunOnceInOrderAfterTheFirstFrame()
{
    CoveredWindow window;
    QList<int> order;
    int paintsSeenByStep = -1;
    bool ranInsidePaint = false;
    FirstFrame::of(&window).defer([&] {
        order << 1;
        paintsSeenByStep = window.child->paints;
        ranInsidePaint = window.child->painting;
    });
    FirstFrame::of(&window).defer([&] { order << 2; });
    // The window is still hidden here, so running the event loop must not set the steps off.
    QCoreApplication::processEvents();
    QVERIFY(order.isEmpty());

    window.show();
    QTRY_COMPARE(order, QList<int>({1, 2}));
    // The steps ran although the window itself was never painted, so the child's paint has to
    // count as the first frame.
    QCOMPARE(window.paints, 0);
    QCOMPARE(paintsSeenByStep, 1);
    QVERIFY(!ranInsidePaint);

    // A second frame must not run the steps again; the extra pass through the event loop below
    // gives a queued repeat the chance to show up.
    window.child->update();
    QTRY_COMPARE(window.child->paints, 2);
    QCoreApplication::processEvents();
    QCOMPARE(order, QList<int>({1, 2}));
}

void TestFirstFrame::inputWaitsForTheSteps_data()
{
    const QPointF at(5, 5);
    // Events are held by shared pointer because test data is copied, while a QEvent can't be
    // copied publicly and would lose its subclass.
    QTest::addColumn<QSharedPointer<QEvent>>("input");
    QTest::addColumn<bool>("waits");
    QTest::newRow("key press") << QSharedPointer<QEvent>(
                                      new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a"))
                               << true;
    QTest::newRow("button press") << QSharedPointer<QEvent>(
                                         new QMouseEvent(QEvent::MouseButtonPress, at, at,
                                                         Qt::LeftButton, Qt::LeftButton, {}))
                                  << true;
    QTest::newRow("wheel") << QSharedPointer<QEvent>(new QWheelEvent(at, at, {}, QPoint(0, 120),
                                                                     Qt::NoButton, {},
                                                                     Qt::NoScrollPhase, false))
                           << true;
    // A move only changes how things look; the frame does not wait for the steps.
    QTest::newRow("pointer move") << QSharedPointer<QEvent>(new QMouseEvent(
                                         QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, {}))
                                  << false;
}

void TestFirstFrame::inputWaitsForTheSteps()
{
    QFETCH(QSharedPointer<QEvent>, input);
    QFETCH(bool, waits);
    CoveredWindow window;
    FirstFrame::of(&window).defer([&] { window.child->stepsRan = true; });
    window.child->watchedType = input->type();
    window.show();
    // Posted before the window has been painted: it is delivered first.
    QCoreApplication::postEvent(window.child, input->clone());
    QTRY_VERIFY(window.child->stepsRan);
    // A waiting input must give 1 and a move 0; an input that has not arrived by now leaves -1 and
    // fails either way.
    QCOMPARE(window.child->stepsRanAtDelivery, int(waits));
}

void TestFirstFrame::aStepAddedLaterRunsAtOnce()
{
    CoveredWindow window;
    window.show();
    QTRY_VERIFY(FirstFrame::of(&window).hasRun());
    bool ran = false;
    // No event loop runs between this call and the check, so the step has to run inside defer()
    // itself.
    FirstFrame::of(&window).defer([&] { ran = true; });
    QVERIFY(ran);
}

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
