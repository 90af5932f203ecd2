#pragma once
// The console's frame of the sign's scroll (Frame6): the speed and pause sliders with the value
// each runs with, and the late-night switch. A focused slider takes the arrow keys itself.

#include <QGroupBox>
#include <array>

class QCheckBox;
class QLabel;
class QScrollBar;

class ScrollFrame final : public QGroupBox {
    Q_OBJECT
public:
    explicit ScrollFrame(QWidget* parent = nullptr);

    // A slider's value: 2000 (left end) .. 1 (right end) for the speed (slider 0), 3000 .. 0 for
    // the pause (slider 1). Setting holds the value to that range.
    int value(int slider) const;
    void setValue(int slider, int value);
    // The value a slider's label shows, which the sign runs with.
    int shownValue(int slider) const;
    // The label takes the slider's value.
    void showValue(int slider);
    // Every slider back to the value its label shows, without a signal.
    void showShownValues();

    QScrollBar* slider(int slider) const { return m_sliders.at(slider); }
    QCheckBox* lateNightSwitch() const { return m_lateNight; }

signals:
    // The operator moved a slider (not emitted by setValue while the slider's signals are blocked).
    void sliderMoved(int slider);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QScrollBar*, 2> m_sliders {};
    std::array<QLabel*, 2> m_valueLabels {};
    QCheckBox* m_lateNight = nullptr;
};
