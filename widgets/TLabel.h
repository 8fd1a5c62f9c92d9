// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label as the window descriptions give it: its font height in their terms, sized to its text
// when asked, and it keeps the clicks on it for itself rather than passing them to its window.
class TLabel : public QLabel
{
    Q_OBJECT
    // Positive: the character cell height in pixels, internal leading included, given to the font
    // when the label is first drawn or sized to its text. Negative: the character height without
    // it.
    Q_PROPERTY(int FontHeight READ fontHeight WRITE setFontHeight)
    // On: the label takes the size of its text in its font, whatever size the description gave.
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget *parent = nullptr);

    int fontHeight() const { return m_fontHeight; }
    void setFontHeight(int height);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

signals:
    // The left button was pressed and released over the label.
    void clicked();
    void mouseEnter();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyFontHeight();

    int m_fontHeight = 0;
    bool m_fontHeightPending = false;
    bool m_autoSize = false;
};
