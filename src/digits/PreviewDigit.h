#pragma once
// The preview digit control OptionsDialog.Q_Degit1: draws at the point size of its digitSize and
// sizes itself in twips from digitCount and digitSize. Its spacing and bold are chosen once, from the
// system version, when it is created.

#include "digits/SegmentDigit.h"

class PreviewDigit : public SegmentDigit {
    Q_OBJECT
public:
    explicit PreviewDigit(QWidget* parent = nullptr);

    // The creation choice (1 px extra spacing and no bold on the old consumer systems, else
    // 0 px and bold).
    const digits::PreviewTextStyle& textStyle() const { return m_textStyle; }

protected:
    void drawDigits() override;
    void ownSizeChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawText(const QVariant& value);
    digits::PreviewTextStyle m_textStyle;
};
