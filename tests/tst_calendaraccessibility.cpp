// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayClock.h"
#include "TCalendar.h"
#include "TMemo.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

namespace {

// What a screen reader is told of focus moves: the name and state of each newly focused object.
struct Heard {
    // Copied out when the event arrives, so the record stays valid after the interface or its
    // window has gone.
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    bool focused = false;
};
// Global because Qt's update handler is a plain function, which cannot carry a test object along;
// init() empties it for each test.
QList<Heard> heard;
// The calendar's own changes of name and description, as they were told.
QList<QAccessible::Event> changes;

// Installed by initTestCase(), it sorts what Qt reports into two lists: name and description
// changes into `changes`, focus moves into `heard`. Other events are dropped.
void listen(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged ||
        event->type() == QAccessible::DescriptionChanged) {
        changes.append(event->type());
        return;
    }
    if (event->type() != QAccessible::Focus)
        return;
    // For an event about a child this is the child's own interface, so a focused day is recorded
    // as a cell and not as the calendar.
    QAccessibleInterface *iface = event->accessibleInterface();
    QVERIFY(iface);
    heard.append({iface->text(QAccessible::Name), iface->role(), bool(iface->state().focused)});
}

// A window as the calendar window is: an unseen text box that has the keyboard at start, and the
// calendar, which takes it only when asked.
struct Window {
    // Declared first, because the two children below take it as their parent; it deletes them when
    // the window goes.
    QWidget top;
    TMemo *memo = new TMemo(&top);
    TCalendar *calendar = new TCalendar(&top);

    Window()
    {
        auto *column = new QVBoxLayout(&top);
        column->addWidget(memo);
        column->addWidget(calendar);
        top.resize(194, 200);
        calendar->setDisplaySettings(TCalendar::dsShowHeadings | TCalendar::dsShowDayNames |
                                     TCalendar::dsShowWeekNumbers | TCalendar::dsStartMonday);
        // A clock standing at 12 January 2011, 10:00, so that "today" does not depend on the day
        // the test runs.
        calendar->setDayClock(
            new DayClock(nullptr, [] { return QDateTime(QDate(2011, 1, 12), QTime(10, 0)); }));
        // A Saturday. With weeks starting on Monday the grid then begins on 27 December 2010, and
        // the cell at row r, column c is 7r + c days later.
        calendar->setDateTime(QDate(2011, 1, 1));
        memo->setFocus();
    }
};

// Goes through childAt() with a point on the screen, as a reader following the pointer would, so
// it also tests that places lead to the right cells.
QAccessibleInterface *cellAt(TCalendar *calendar, int row, int column)
{
    const QPoint at = calendar->mapToGlobal(calendar->cellRect(row, column).center());
    return QAccessible::queryAccessibleInterface(calendar)->childAt(at.x(), at.y());
}

// Newer locale data (Qt 6.8) writes a narrow no-break space before the Ukrainian "р.", older a
// space; both are read alike.
QString withPlainSpaces(QString text)
{
    // replace() changes the string in place, which is why it is taken by value.
    return text.replace(QChar(0x202F), QLatin1Char(' '));
}

} // namespace

class TestCalendarAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void daysAreCellsNamedByTheirDates_data();
    void daysAreCellsNamedByTheirDates();
    void everyChildCountedIsThereAndKnowsItsParent();
    void partsSayWhetherTheyAreSeen_data();
    void partsSayWhetherTheyAreSeen();
    void everyChangeOfNameOrDescriptionIsTold_data();
    void everyChangeOfNameOrDescriptionIsTold();
    void everyMoveFocusesTheNewDay_data();
    void everyMoveFocusesTheNewDay();
    void nothingIsSaidWhileTheTextBoxHasTheKeyboard();
    void accessibleActionsGiveTheKeyboard_data();
    void accessibleActionsGiveTheKeyboard();
    void descriptionHasNoDoubledStop();
    void arrowsPageOnlyWhenPressed_data();
    void arrowsPageOnlyWhenPressed();

private:
    std::unique_ptr<Window> window;
};

void TestCalendarAccessibility::initTestCase()
{
    // As when a screen reader is running: Qt sends nothing to the handler until the platform's
    // accessibility is on.
    QAccessible::installUpdateHandler(listen);
    // Switching the platform's accessibility on needs Qt's private and platform headers; there is
    // no public call for it.
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void TestCalendarAccessibility::init()
{
    // A new window for each test and each data row, so neither the selection nor the month on show
    // carries over.
    window = std::make_unique<Window>();
    window->top.show();
    // A widget can hold the keyboard only in an active window, and the next check relies on that.
    QVERIFY(QTest::qWaitForWindowActive(&window->top));
    QCOMPARE(QApplication::focusWidget(), window->memo);
    // Emptied last, since showing the window and giving the text box the keyboard may already have
    // been reported.
    heard.clear();
    changes.clear();
}

void TestCalendarAccessibility::cleanup()
{
    window.reset();
}

void TestCalendarAccessibility::daysAreCellsNamedByTheirDates_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("today");
    QTest::newRow("English, the selected day")
        << "en_GB" << 0 << 5 << "Saturday, 1 January 2011" << true << false;
    // Row 0, column 0 is the first day of the grid, which belongs to the month before and still
    // has a full name.
    QTest::newRow("English, a day of the month before")
        << "en_GB" << 0 << 0 << "Monday, 27 December 2010" << false << false;
    QTest::newRow("Ukrainian, the selected day")
        << "uk_UA" << 0 << 5 << "субота, 1 січня 2011 р." << true << false;
    // 7 * 5 + 6 = 41 days after 27 December 2010 is 6 February 2011, the last cell of the grid.
    QTest::newRow("Ukrainian, a day of the month after")
        << "uk_UA" << 5 << 6 << "неділя, 6 лютого 2011 р." << false << false;
    // 7 * 2 + 2 = 16 days after 27 December 2010 is 12 January 2011, where the fixed clock stands.
    QTest::newRow("Ukrainian, today")
        << "uk_UA" << 2 << 2 << "середа, 12 січня 2011 р." << false << true;
}

void TestCalendarAccessibility::daysAreCellsNamedByTheirDates()
{
    QFETCH(QString, localeName);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(bool, selected);
    QFETCH(bool, today);
    // Set on the calendar itself, so the expected names do not depend on the locale of the
    // machine.
    window->calendar->setLocale(QLocale(localeName));
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(window->calendar);
    QCOMPARE(view->role(), QAccessible::Table);
    QAccessibleInterface *cell = cellAt(window->calendar, row, column);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->parent(), view);
    // There and back: the index the table gives for the cell must lead to that same cell.
    QCOMPARE(view->child(view->indexOfChild(cell)), cell);
    QCOMPARE(withPlainSpaces(cell->text(QAccessible::Name)), name);
    QCOMPARE(cell->state().selected, selected);
    QVERIFY(cell->state().focusable);
    QVERIFY(cell->state().selectable);
    // The text box has the keyboard, so no day has the focus, the selected one neither.
    QVERIFY(!cell->state().focused);
    // Only today's cell says that it is today.
    QCOMPARE(cell->text(QAccessible::Description).isEmpty(), !today);
}

void TestCalendarAccessibility::everyChildCountedIsThereAndKnowsItsParent()
{
    // A screen reader walks the tree by counts and indexes, so each count must hold.
    QList<QAccessibleInterface *> toVisit{QAccessible::queryAccessibleInterface(window->calendar)};
    int nodes = 0;
    // Breadth first: each node's children join the end of the list, so the whole tree is walked
    // without recursion.
    while (!toVisit.isEmpty()) {
        QAccessibleInterface *node = toVisit.takeFirst();
        ++nodes;
        // Nothing is a child of itself: a reader that got an index here would walk in a circle.
        QCOMPARE(node->indexOfChild(node), -1);
        // Nor is there a child before the first or after the last.
        QVERIFY(!node->child(-1));
        // Indexes run from 0 to childCount() - 1, so this one is just past the end.
        QVERIFY(!node->child(node->childCount()));
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY2(child, qPrintable(node->text(QAccessible::Name)));
            QCOMPARE(child->parent(), node);
            // Fails also if one child is listed twice, as its index could match only one of the
            // two places.
            QCOMPARE(node->indexOfChild(child), i);
            toVisit << child;
        }
    }
    // The calendar, its two arrows and the 42 days.
    QCOMPARE(nodes, 1 + 2 + TCalendar::Rows * TCalendar::Columns);
}

void TestCalendarAccessibility::partsSayWhetherTheyAreSeen_data()
{
    QTest::addColumn<bool>("calendarShown");
    QTest::addColumn<bool>("headings");
    QTest::addColumn<bool>("arrowsSeen");
    QTest::addColumn<bool>("daysSeen");
    QTest::newRow("everything shown") << true << true << true << true;
    // The arrows belong to the heading and go with it, while the days stay.
    QTest::newRow("without the heading") << true << false << false << true;
    QTest::newRow("the calendar hidden") << false << true << false << false;
}

// A screen reader leaves out what is not on the screen.
void TestCalendarAccessibility::partsSayWhetherTheyAreSeen()
{
    QFETCH(bool, calendarShown);
    QFETCH(bool, headings);
    QFETCH(bool, arrowsSeen);
    QFETCH(bool, daysSeen);
    if (!headings)
        window->calendar->setDisplaySettings(window->calendar->displaySettings() &
                                             ~TCalendar::dsShowHeadings);
    window->calendar->setVisible(calendarShown);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(window->calendar);
    int arrows = 0;
    for (int i = 0; i < view->childCount(); ++i) {
        QAccessibleInterface *part = view->child(i);
        // The role tells the parts apart: a part that is not an arrow is a day.
        const bool isArrow = part->role() == QAccessible::Button;
        arrows += isArrow;
        QCOMPARE(!part->state().invisible, isArrow ? arrowsSeen : daysSeen);
    }
    // Parts that are not seen are still counted: they are marked invisible and not taken out of
    // the tree.
    QCOMPARE(arrows, 2);
}

// The name goes with the month on show, the description with the selected day and today. Each row
// has one change and the exact events it must bring, in order.
void TestCalendarAccessibility::everyChangeOfNameOrDescriptionIsTold_data()
{
    using Events = QList<QAccessible::Event>;
    QTest::addColumn<std::function<void(TCalendar *)>>("change");
    QTest::addColumn<Events>("told");
    // January stays on show, so only the description, which gives the selected day, changes.
    QTest::newRow("a date of the month on show")
        << std::function([](TCalendar *c) { c->setDateTime(QDate(2011, 1, 20)); })
        << Events{QAccessible::DescriptionChanged};
    // The month on show moves along with the selection, so both change, the name first.
    QTest::newRow("a date of another month")
        << std::function([](TCalendar *c) { c->setDateTime(QDate(2011, 3, 20)); })
        << Events{QAccessible::NameChanged, QAccessible::DescriptionChanged};
    // Paging leaves the selection where it was, so the description stays the same.
    QTest::newRow("another month on show")
        << std::function([](TCalendar *c) { c->showMonth(QDate(2011, 3, 1)); })
        << Events{QAccessible::NameChanged};
    QTest::newRow("the day changes") << std::function([](TCalendar *c) {
        // An empty time counts as midnight. The new clock says 13 January, and its signal is sent
        // by hand so that the test need not wait for a day to pass; both steps together must bring
        // a single event.
        c->setDayClock(new DayClock(nullptr, [] { return QDateTime(QDate(2011, 1, 13), {}); }));
        emit c->findChild<DayClock *>()->dayChanged(QDate(2011, 1, 13));
    }) << Events{QAccessible::DescriptionChanged};
}

void TestCalendarAccessibility::everyChangeOfNameOrDescriptionIsTold()
{
    QFETCH(std::function<void(TCalendar *)>, change);
    QFETCH(QList<QAccessible::Event>, told);
    change(window->calendar);
    // Compared at once, so the events must be sent during the change itself. init() emptied the
    // list, so nothing earlier is in it.
    QCOMPARE(changes, told);
}

void TestCalendarAccessibility::everyMoveFocusesTheNewDay_data()
{
    // A small command: "key" and a key name, "click" and a row and column, or "wheel" and one or
    // more angles.
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("said");
    // The calendar starts on Saturday, 1 January 2011.
    QTest::newRow("Page Down") << "key PageDown"
                               << "Tuesday, 1 February 2011";
    // Paging keeps the day of the month: 1 January becomes 1 December.
    QTest::newRow("Page Up") << "key PageUp"
                             << "Wednesday, 1 December 2010";
    QTest::newRow("Right") << "key Right"
                           << "Sunday, 2 January 2011";
    QTest::newRow("Left into the month before") << "key Left"
                                                << "Friday, 31 December 2010";
    QTest::newRow("Down") << "key Down"
                          << "Saturday, 8 January 2011";
    // Row 2, column 2 is 16 days after 27 December 2010.
    QTest::newRow("click on a day") << "click 2 2"
                                    << "Wednesday, 12 January 2011";
    // The selection stays behind; the reader is put on the first day of the month on show.
    QTest::newRow("wheel down a month") << "wheel -120"
                                        << "Tuesday, 1 February 2011";
    // Down a month and up again: the selected day is on show once more, so the focus returns to it
    // and not merely to the first of the month by rule.
    QTest::newRow("wheel back to the selection") << "wheel -120 120"
                                                 << "Saturday, 1 January 2011";
}

void TestCalendarAccessibility::everyMoveFocusesTheNewDay()
{
    QFETCH(QString, move);
    QFETCH(QString, said);
    TCalendar *calendar = window->calendar;
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Needed before the move: days are reported as focused only while the calendar has the
    // keyboard.
    calendar->takeKeyboard();
    QCOMPARE(QApplication::focusWidget(), calendar);
    const QStringList words = move.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("key")) {
        // Any key name not listed here is sent as Down.
        QTest::keyClick(calendar, words[1] == QLatin1String("PageDown") ? Qt::Key_PageDown
                                  : words[1] == QLatin1String("PageUp") ? Qt::Key_PageUp
                                  : words[1] == QLatin1String("Right")  ? Qt::Key_Right
                                  : words[1] == QLatin1String("Left")   ? Qt::Key_Left
                                                                        : Qt::Key_Down);
    } else if (words[0] == QLatin1String("click")) {
        QTest::mouseClick(calendar, Qt::LeftButton, {},
                          calendar->cellRect(words[1].toInt(), words[2].toInt()).center());
    } else {
        // Each angle is an event of its own: "wheel -120 120" turns one notch down, then one up.
        for (const QString &angle : words.mid(1)) {
            const QPointF at = calendar->cellRect(2, 2).center();
            // Only the angle is given and the pixel distance left empty, as from a plain mouse
            // wheel; 120 is one notch.
            QWheelEvent event(at, calendar->mapToGlobal(at), {}, {0, angle.toInt()}, Qt::NoButton,
                              {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(calendar, &event);
        }
    }
    // Waits for the report, which may come after the event was handled. Only the last one is
    // compared, as taking the keyboard may have been reported before it.
    QTRY_VERIFY2(!heard.isEmpty() && heard.last().name == said,
                 qPrintable(heard.isEmpty() ? QStringLiteral("nothing") : heard.last().name));
    QCOMPARE(heard.last().role, QAccessible::Cell);
    QVERIFY(heard.last().focused);
    // Asking the calendar for its focus must give the same day that was announced.
    QAccessibleInterface *focus = QAccessible::queryAccessibleInterface(calendar)->focusChild();
    QVERIFY(focus);
    QCOMPARE(focus->text(QAccessible::Name), said);
    // Only that day says that it has the focus.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(calendar);
    // Gathers every child that claims the focus; comparing the whole list catches a day left
    // behind as focused.
    QStringList focused;
    for (int i = 0; i < view->childCount(); ++i)
        if (view->child(i)->state().focused)
            focused << view->child(i)->text(QAccessible::Name);
    QCOMPARE(focused, QStringList{said});
}

void TestCalendarAccessibility::nothingIsSaidWhileTheTextBoxHasTheKeyboard()
{
    // Paging by the arrows or the wheel, without a click on a day, leaves the keyboard where it is.
    window->calendar->showNextMonth();
    QCOMPARE(QApplication::focusWidget(), window->memo);
    // Lets the event loop run, so that a report sent late would still be caught.
    QTest::qWait(20);
    // Other roles may be heard, such as the text box's own focus; only a day would be wrong.
    // as_const keeps the loop from detaching the shared list.
    for (const Heard &said : std::as_const(heard))
        QVERIFY2(said.role != QAccessible::Cell, qPrintable(said.name));
    QVERIFY(!QAccessible::queryAccessibleInterface(window->calendar)->focusChild());
}

void TestCalendarAccessibility::accessibleActionsGiveTheKeyboard_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    QTest::newRow("set focus") << QAccessibleActionInterface::setFocusAction();
}

void TestCalendarAccessibility::accessibleActionsGiveTheKeyboard()
{
    QFETCH(QString, action);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(window->calendar);
    QAccessibleActionInterface *actions = view->actionInterface();
    QVERIFY(actions);
    // Each action must be offered in the list as well as work when asked for.
    QVERIFY(actions->actionNames().contains(action));
    actions->doAction(action);
    QCOMPARE(QApplication::focusWidget(), window->calendar);
    // Getting the keyboard must not move the selection.
    QCOMPARE(window->calendar->dateTime(), QDate(2011, 1, 1));
    // Keys now page the month, as after a click.
    QTest::keyClick(window->top.windowHandle(), Qt::Key_PageDown);
    QCOMPARE(window->calendar->dateTime(), QDate(2011, 2, 1));
    // An empty text box shows that the key did not go there as well.
    QVERIFY(window->memo->toPlainText().isEmpty());
}

void TestCalendarAccessibility::descriptionHasNoDoubledStop()
{
    // The Ukrainian long date already ends in the stop of "р.", so the sentence around it must not
    // add another: "2011 р. Сьогодні", not "2011 р.. Сьогодні".
    window->calendar->setLocale(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    const QString description =
        QAccessible::queryAccessibleInterface(window->calendar)->text(QAccessible::Description);
    QCOMPARE(withPlainSpaces(description),
             QStringLiteral("Вибрано: субота, 1 січня 2011 р. Сьогодні: середа, 12 січня 2011 р."));
}

void TestCalendarAccessibility::arrowsPageOnlyWhenPressed_data()
{
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("action");
    // The month on show is given by its first day, so 1 January 2011 means that nothing was paged.
    QTest::addColumn<QDate>("shown");
    QTest::newRow("next, pressed")
        << true << QAccessibleActionInterface::pressAction() << QDate(2011, 2, 1);
    QTest::newRow("previous, pressed")
        << false << QAccessibleActionInterface::pressAction() << QDate(2010, 12, 1);
    // Actions the arrow does not offer are sent all the same, as a reader is free to ask for them.
    QTest::newRow("next, asked to take the focus")
        << true << QAccessibleActionInterface::setFocusAction() << QDate(2011, 1, 1);
    QTest::newRow("previous, asked to toggle")
        << false << QAccessibleActionInterface::toggleAction() << QDate(2011, 1, 1);
}

// An arrow has one action: whatever else a screen reader asks of it leaves the month as it is.
void TestCalendarAccessibility::arrowsPageOnlyWhenPressed()
{
    QFETCH(bool, next);
    QFETCH(QString, action);
    QFETCH(QDate, shown);
    TCalendar *calendar = window->calendar;
    const QRect arrow = next ? calendar->nextMonthRect() : calendar->previousMonthRect();
    // childAt() takes screen coordinates, so the centre of the arrow is mapped from the calendar's
    // own.
    const QPoint at = calendar->mapToGlobal(arrow.center());
    QAccessibleInterface *part =
        QAccessible::queryAccessibleInterface(calendar)->childAt(at.x(), at.y());
    QVERIFY(part);
    QVERIFY(part->actionInterface());
    part->actionInterface()->doAction(action);
    QCOMPARE(calendar->shownMonth(), shown);
    // Holds for every row: an arrow moves the month on show and leaves the selected day alone.
    QCOMPARE(calendar->dateTime(), QDate(2011, 1, 1));
}

QTEST_MAIN(TestCalendarAccessibility)
#include "tst_calendaraccessibility.moc"
