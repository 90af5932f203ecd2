#pragma once
// The preview digit control frmOption.Q_Degit1: draws at the point size of its DegitSize and
// sizes itself in twips from Keta and DegitSize. Its spacing and bold are chosen once, from the
// system version, when it is created.

#include "DegitControl.h"

class Q_Degit : public DegitControl {
    Q_OBJECT
public:
    explicit Q_Degit(QWidget* parent = nullptr);

    // The creation choice (1 px extra spacing and no bold on the old consumer systems, else
    // 0 px and bold).
    const degit::PreviewTextStyle& textStyle() const { return m_textStyle; }

protected:
    void drawDegit() override;
    void ownSizeChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawText(const QVariant& value);
    degit::PreviewTextStyle m_textStyle;
};
