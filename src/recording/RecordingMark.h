#pragma once
// The small red mark in the board's top right corner while a recording runs. It is for the
// people at the board, not for the video: the board's picture is drawn with it switched off.
// Clicks go through it to the board.

#include <QWidget>

class RecordingMark final : public QWidget {
    Q_OBJECT
public:
    explicit RecordingMark(QWidget* board);

    // Off while the board is drawn into a recording's picture.
    void setDrawn(bool drawn) { m_drawn = drawn; }
    // Back into the board's top right corner (after the board changed size).
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_drawn = true;
};
