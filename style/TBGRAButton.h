// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ButtonStateMachine.h"

#include <QImage>
#include <QWidget>

#include <array>

// A push button in the gradient look, worked with the mouse only. Each state's image is built
// once and then only copied, until a setting, the size or the device pixel ratio changes.
// A plain QWidget, not a QAbstractButton: the button never takes the keyboard focus and has no
// key that clicks it, no shortcut and no auto-repeat, all of which QAbstractButton brings and
// would have to be switched off one by one; its press and release rules are its own
// (ButtonStateMachine).
class TBGRAButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    // Resource path of an SVG image, drawn at the image's own size.
    Q_PROPERTY(QString Glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int GlyphMargin READ glyphMargin WRITE setGlyphMargin)

public:
    explicit TBGRAButton(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString glyph() const { return m_glyph; }
    void setGlyph(const QString &path);
    int glyphMargin() const { return m_glyphMargin; }
    void setGlyphMargin(int margin);

    ButtonStyle::State state() const { return m_states.state(); }

    // What a completed mouse click does; assistive technology's press action comes here too.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void dropImages();
    // Runs a change of the pointer or press and repaints only for a change of body: a window
    // shown again paints each button once.
    template <class Change> void changeState(Change &&change);
    const QImage &stateImage(ButtonStyle::State state);

    ButtonStateMachine m_states;
    QString m_caption;
    QString m_glyph;
    int m_glyphMargin = ButtonStyle::DefaultGlyphMargin;
    QImage m_glyphImage;
    qreal m_imagesRatio = 0;
    std::array<QImage, ButtonStyle::StateCount> m_images;
};
