// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

// A multi-line text box for windows that keep it out of sight: it holds its text, takes the
// focus in the tab order and the keys typed into it, and costs a plain widget instead of a full
// editor with its document, scroll bars and blinking caret.
class TMemo : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText)

public:
    explicit TMemo(QWidget *parent = nullptr);

    QString toPlainText() const { return m_text; }
    void setPlainText(const QString &text);

protected:
    // Typed text goes at the end; Backspace takes the last character back.
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
