#pragma once
// The stop button's lamp 「とまります」 on the board's frame: dark while unlit (so one sees where it
// is), bright red with white letters when a passenger has pressed the button. A left click on
// it is a press of the button (clicked()). It paints itself through paintLamp, which the
// board's frames for the recording use too.

#include <QWidget>

class StopLamp final : public QWidget {
    Q_OBJECT
public:
    explicit StopLamp(QWidget* parent = nullptr);

    bool isLit() const { return m_lit; }
    void setLit(bool lit);

    // The lamp in rect, its letters at the size of rect.
    static void paintLamp(QPainter& painter, const QRectF& rect, bool lit);
    // The colour of the frame's strip around the lamp.
    static QColor stripColour();
    static QColor litColour();
    static QColor unlitColour();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_lit = false;
};
