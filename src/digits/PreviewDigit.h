#pragma once
// The preview digit control OptionsDialog.Q_Degit1: draws at the point size of its digitSize and
// sizes itself in twips from digitCount and digitSize, in a bold face with no extra spacing.

#include "digits/SegmentDigit.h"

class PreviewDigit : public SegmentDigit {
    Q_OBJECT
public:
    explicit PreviewDigit(QWidget* parent = nullptr);

protected:
    void drawDigits() override;
    void ownSizeChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawText(const QVariant& value);
};
