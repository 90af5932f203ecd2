#pragma once
// The panel digit control: the fare windows Form1.Degit(0..12) and the clock digits
// Form1.TimeDegit(0..1). Its two layers are drawn at a 24 px cell in bold and stretched over
// the whole control, so any size shows the digits filling it; it redraws on every resize.

#include "DegitControl.h"

class Q_DegitEm : public DegitControl {
    Q_OBJECT
public:
    explicit Q_DegitEm(QWidget* parent = nullptr);

protected:
    void drawDegit() override;
    void resizeEvent(QResizeEvent* event) override;
};
