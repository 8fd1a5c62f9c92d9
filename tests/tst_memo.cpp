// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMemo.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class TestMemo : public QObject
{
    Q_OBJECT

private slots:
    void typedKeys_data();
    void typedKeys();
    void tabMovesTheFocusOn();
};

void TestMemo::typedKeys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters go at the end") << "Memo1"
                                           << "ab"
                                           << "Memo1ab";
    QTest::newRow("backspace takes the last back") << "Memo1"
                                                   << "\b\b"
                                                   << "Mem";
    QTest::newRow("backspace on empty") << ""
                                        << "\b"
                                        << "";
    QTest::newRow("enter starts a line") << "a"
                                         << "\rb"
                                         << "a\nb";
    QTest::newRow("non-Latin letters") << ""
                                       << "ОК"
                                       << "ОК";
}

void TestMemo::typedKeys()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    TMemo memo;
    memo.setPlainText(start);
    for (QChar c : typed) {
        if (c == '\b')
            QTest::keyClick(&memo, Qt::Key_Backspace);
        else if (c == '\r')
            QTest::keyClick(&memo, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString(c), {});
    }
    QCOMPARE(memo.toPlainText(), text);
}

void TestMemo::tabMovesTheFocusOn()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *memo = new TMemo;
    auto *next = new QLineEdit;
    layout->addWidget(memo);
    layout->addWidget(next);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(memo->toPlainText(), QString());
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
