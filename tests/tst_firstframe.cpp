#include "FirstFrame.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTest>

namespace {

// A window that its one opaque child covers whole, as the calendar window's month view and header
// do: the window itself gets no paint event.
class CoveredWindow : public QWidget {
public:
    struct Child : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent *) override {
            painting = true;
            QPainter(this).fillRect(rect(), Qt::darkGreen);
            painting = false;
            ++paints;
        }
        void keyPressEvent(QKeyEvent *) override {
            (stepsRan ? keysAfterSteps : keysBeforeSteps) += 1;
        }
        bool painting = false;
        int paints = 0;
        bool stepsRan = false;
        int keysBeforeSteps = 0;
        int keysAfterSteps = 0;
    };

    CoveredWindow() {
        resize(60, 40);
        child = new Child(this);
        child->setAttribute(Qt::WA_OpaquePaintEvent);
        child->setGeometry(rect());
        child->setFocusPolicy(Qt::StrongFocus);
    }
    void paintEvent(QPaintEvent *) override { ++paints; }

    Child *child;
    int paints = 0;
};

} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void stepsRunOnceInOrderAfterTheFirstFrame();
    void inputWaitsForTheSteps();
    void aStepAddedLaterRunsAtOnce();
};

void TestFirstFrame::stepsRunOnceInOrderAfterTheFirstFrame() {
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
    QCoreApplication::processEvents();
    QVERIFY(order.isEmpty());

    window.show();
    QTRY_COMPARE(order, QList<int>({1, 2}));
    QCOMPARE(window.paints, 0);
    QCOMPARE(paintsSeenByStep, 1);
    QVERIFY(!ranInsidePaint);

    window.child->update();
    QTRY_COMPARE(window.child->paints, 2);
    QCoreApplication::processEvents();
    QCOMPARE(order, QList<int>({1, 2}));
}

void TestFirstFrame::inputWaitsForTheSteps() {
    CoveredWindow window;
    FirstFrame::of(&window).defer([&] { window.child->stepsRan = true; });
    window.show();
    window.child->setFocus();
    // Posted before the window has been painted: it is delivered first.
    QCoreApplication::postEvent(window.child, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a"));
    QTRY_COMPARE(window.child->keysAfterSteps, 1);
    QCOMPARE(window.child->keysBeforeSteps, 0);
}

void TestFirstFrame::aStepAddedLaterRunsAtOnce() {
    CoveredWindow window;
    window.show();
    QTRY_VERIFY(FirstFrame::of(&window).hasRun());
    bool ran = false;
    FirstFrame::of(&window).defer([&] { ran = true; });
    QVERIFY(ran);
}

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
