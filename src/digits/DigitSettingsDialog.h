#pragma once
// The digit-settings dialog opened by a digit control's showSettingsDialog: shows
// the number of digits and edits the zero mode, the shift and the leading zeros, with a live
// preview digit.

#include <QDialog>

class QButtonGroup;
class QLabel;
class QSpinBox;
class PreviewDigit;

class DigitSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // digitCount: the control's number of digits. The initial values may lie outside the ranges the
    // dialog offers (a zeroMode outside 0..3 selects no rule button).
    DigitSettingsDialog(QWidget* owner, qint16 digitCount, qint16 zeroMode, qint16 shift, qint16 fillZero);

    // The values as edited. A zero mode outside 0..3 that the operator did not change comes back
    // as it came in.
    qint16 zeroMode() const;
    qint16 shift() const;
    qint16 fillZero() const;

    void setZeroModeChoice(int mode);
    void setShiftChoice(int shift);
    void setFillZeroChoice(int fillZero);

    // The live preview digits, showing 0, -1 and a sample fare with the current choices.
    PreviewDigit* preview(int index) const { return m_previews[index]; }
    static constexpr int kPreviewCount = 3;

private:
    void updatePreview();

    qint16 m_digitCount;
    qint16 m_initialZeroMode;
    QButtonGroup* m_zeroModes;
    QSpinBox* m_shift;
    QSpinBox* m_fillZero;
    PreviewDigit* m_previews[kPreviewCount];
};

// Shows the dialog modally over owner for a control of digitCount digits. When confirmed,
// zeroMode, shift and fillZero come back as edited and the result is 1; when cancelled they
// are unchanged and the result is 0.
qint32 showDigitSettingsDialog(
    QWidget* owner, qint16 digitCount, qint16& zeroMode, qint16& shift, qint16& fillZero);
