// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

// A top-level window whose frame, stacking and place come from its window description.
// Closing it hides it and says so; what else a close means is the program's business.
class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Left READ x WRITE setLeft)
    Q_PROPERTY(int Top READ y WRITE setTop)
    Q_PROPERTY(TBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(TBorderIcons BorderIcons READ borderIcons WRITE setBorderIcons)
    Q_PROPERTY(TFormStyle FormStyle READ formStyle WRITE setFormStyle)
    Q_PROPERTY(TShowInTaskBar ShowInTaskBar READ showInTaskBar WRITE setShowInTaskBar)

public:
    enum TBorderStyle { bsNone, bsDialog };
    Q_ENUM(TBorderStyle)
    enum TBorderIcon { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4 };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)
    enum TFormStyle { fsNormal, fsSystemStayOnTop };
    Q_ENUM(TFormStyle)
    enum TShowInTaskBar { stDefault, stNever };
    Q_ENUM(TShowInTaskBar)

    explicit TForm(QWidget *parent = nullptr);

    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }
    TBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    TBorderIcons borderIcons() const { return m_borderIcons; }
    void setBorderIcons(TBorderIcons icons);
    TFormStyle formStyle() const { return m_formStyle; }
    void setFormStyle(TFormStyle style);
    TShowInTaskBar showInTaskBar() const { return m_showInTaskBar; }
    void setShowInTaskBar(TShowInTaskBar show);

    void setVisible(bool visible) override;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void applyWindowFlags();
    void returnToPlace();

    TBorderStyle m_borderStyle = bsNone;
    TBorderIcons m_borderIcons = {biSystemMenu, biMinimize, biMaximize};
    TFormStyle m_formStyle = fsNormal;
    TShowInTaskBar m_showInTaskBar = stDefault;
    // Where the program last put the window.
    QPoint m_place;
    // A frameless form that a window manager moved goes back to its place once the move has
    // settled, a few times at most while the window manager keeps it elsewhere.
    QTimer m_settle;
    int m_returns = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TForm::TBorderIcons)
