#pragma once
// The panel digit control: the fare windows DisplayBoardWindow.fareDigit(0..12) and the clock digits
// DisplayBoardWindow.clockDigit(0..1). Its two layers are drawn at a 24 px cell in bold and stretched over
// the whole control, so any size shows the digits filling it; it redraws on every resize.
//
// A redraw is put off until the digit is painted or its surface read, and then draws what it
// was asked for (the properties as they were at the last redraw asked for): the settings of a
// start or of the options dialog, which set colours, face and value one by one, draw each window
// once, and a hidden window not at all.

#include "digits/DigitPainter.h"
#include "digits/SegmentDigit.h"

class FareDigit : public SegmentDigit {
    Q_OBJECT
public:
    explicit FareDigit(QWidget* parent = nullptr);

protected:
    void drawDigits() override;
    void drawPending() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the last redraw asked for, drawn by drawPending while m_stale.
    digits::PanelPaint m_pending;
    bool m_stale = false;
    // The unlit 8s as last drawn, kept while size, face and colours stay: a new value then
    // draws only its lit text.
    QImage m_unlitLayer;
    digits::PanelLayerKey m_unlitKey;
};
