#pragma once
// The panel digit control: the fare windows DisplayBoardWindow.fareDigit(0..12) and the clock digits
// DisplayBoardWindow.clockDigit(0..1). Its two layers are drawn at a 24 px cell in bold and stretched over
// the whole control, so any size shows the digits filling it; it redraws on every resize.

#include "digits/DigitPainter.h"
#include "digits/SegmentDigit.h"

class FareDigit : public SegmentDigit {
    Q_OBJECT
public:
    explicit FareDigit(QWidget* parent = nullptr);

protected:
    void drawDigits() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The unlit 8s as last drawn, kept while size, face and colours stay: a new value then
    // draws only its lit text.
    QImage m_unlitLayer;
    digits::PanelLayerKey m_unlitKey;
};
