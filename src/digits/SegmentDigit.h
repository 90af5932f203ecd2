#pragma once
// The public interface shared by the two digit controls FareDigit (panel) and PreviewDigit
// (preview): properties with the limits of their sets, the lamp test, the
// digit dialog and the double-click event. A variant only paints (drawDigits) and, for the
// preview, sizes itself.
//
// The surface is a persistent image: a redraw paints into it and a repaint only shows it.

#include "digits/DigitProperties.h"

#include <QImage>
#include <QVariant>
#include <QWidget>
#include <functional>

class SegmentDigit : public QWidget {
    Q_OBJECT
public:
    // The digit-settings dialog as showSettingsDialog calls it; showDigitSettingsDialog unless replaced.
    using SetDialogFunction = std::function<qint32(
        QWidget* owner, qint16 digitCount, qint16& zeroMode, qint16& shift, qint16& fillZero)>;

    qint32 unlitColour() const { return m_p.unlitColour; }
    void setUnlitColour(qint32 colour);
    qint32 litColour() const { return m_p.litColour; }
    void setLitColour(qint32 colour);
    qint32 backColour() const { return m_p.backColour; }
    void setBackColour(qint32 colour);
    qint16 fillZero() const { return m_p.fillZero; }
    void setFillZero(qint16 value); // no redraw
    qint16 zeroMode() const { return m_p.zeroMode; }
    void setZeroMode(qint16 value); // no redraw
    qint16 shift() const { return m_p.shift; }
    void setShift(qint16 value); // redraws in the panel variant only
    qint16 digitCount() const { return m_p.digitCount; }
    void setDigitCount(qint16 value);
    qint16 digitSize() const { return m_p.digitSize; }
    void setDigitSize(qint16 value);
    qint16 digitStyle() const { return m_p.digitStyle; }
    void setDigitStyle(qint16 value);
    // Invalid = never set, a QString = text, an int/double = number; read back exactly as set.
    QVariant value() const { return m_p.value; }
    void setValue(const QVariant& value);
    bool userSet() const { return m_p.userSet; }
    void setUserSet(bool value); // no redraw
    // The control's window (owner of its dialog).
    QWidget* dialogOwner() { return this; }

    // Opens the digit dialog with digitCount and the current zeroMode, shift and fillZero, stores what
    // comes back without the limits of the sets, redraws and returns the dialog's result
    // (1 = confirmed).
    qint32 showSettingsDialog();
    void setSetDialogFunction(SetDialogFunction fn) { m_setDialog = std::move(fn); }

    // Lamp test (true: every segment lit) or blank (false: only the unlit 8s). shift, zeroMode
    // and fillZero are remembered, zeroed and set back through their sets.
    void resetDigits(bool allOn);

    // The whole state at once (a form's design values): taken as they are, no limits, no redraw
    // (and no own size).
    void setProperties(const digits::Properties& properties);

    digits::Variant variant() const { return m_variant; }
    // The persistent image as last drawn (device pixels), a redraw asked for drawn first.
    const QImage& surface() const;
    // The whole state at once, as stored.
    const digits::Properties& properties() const { return m_p; }

signals:
    void doubleClicked();

protected:
    SegmentDigit(digits::Variant variant, QWidget* parent);
    // Paints the value into the surface (the redraw), or asks for it (drawPending).
    virtual void drawDigits() = 0;
    // A variant that puts its redraw off until the surface is shown or read draws it here.
    virtual void drawPending() { }
    // Called after digitCount or digitSize was stored (the preview sizes itself here).
    virtual void ownSizeChanged() { }

    digits::Properties m_p;
    QImage m_surface;

    // A surface of the widget's current size filled with backColour (or back).
    void resetSurface();
    void resetSurface(const QColor& back);
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    digits::Variant m_variant;
    SetDialogFunction m_setDialog;
};
