#pragma once
// The public interface shared by the two digit controls Q_DegitEm (panel) and Q_Degit
// (preview): properties with the limits of their sets, saved properties, the lamp test, the
// digit dialog and the double-click event. A variant only paints (drawDegit) and, for the
// preview, sizes itself.
//
// The surface is a persistent image: a redraw paints into it and a repaint only shows it.

#include "DegitProperties.h"

#include <QImage>
#include <QVariant>
#include <QWidget>
#include <functional>

class PropertyBag;

class DegitControl : public QWidget {
    Q_OBJECT
public:
    // The digit-settings dialog as ShowSetDlg calls it; Call_dlg100 unless replaced.
    using SetDialogFunction = std::function<qint32(
        QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero)>;

    qint32 BaseForeColor() const { return m_p.BaseForeColor; }
    void setBaseForeColor(qint32 colour);
    qint32 DegitForeColor() const { return m_p.DegitForeColor; }
    void setDegitForeColor(qint32 colour);
    qint32 BackColor() const { return m_p.BackColor; }
    void setBackColor(qint32 colour);
    qint16 FillZero() const { return m_p.FillZero; }
    void setFillZero(qint16 value); // no redraw
    qint16 ZeroMode() const { return m_p.ZeroMode; }
    void setZeroMode(qint16 value); // no redraw
    qint16 Shift() const { return m_p.Shift; }
    void setShift(qint16 value); // redraws in the panel variant only
    qint16 Keta() const { return m_p.Keta; }
    void setKeta(qint16 value);
    qint16 DegitSize() const { return m_p.DegitSize; }
    void setDegitSize(qint16 value);
    qint16 DegitStyle() const { return m_p.DegitStyle; }
    void setDegitStyle(qint16 value);
    // Invalid = never set, a QString = text, an int/double = number; read back exactly as set.
    QVariant Value() const { return m_p.Value; }
    void setValue(const QVariant& value);
    bool UserSet() const { return m_p.UserSet; }
    void setUserSet(bool value); // no redraw
    // The control's window (owner of its dialog).
    QWidget* hwnd() { return this; }

    // Opens the digit dialog with Keta and the current ZeroMode, Shift and FillZero, stores what
    // comes back without the limits of the sets, redraws and returns the dialog's result
    // (1 = confirmed).
    qint32 ShowSetDlg();
    void setSetDialogFunction(SetDialogFunction fn) { m_setDialog = std::move(fn); }

    // Lamp test (true: every segment lit) or blank (false: only the unlit 8s). Shift, ZeroMode
    // and FillZero are remembered, zeroed and set back through their sets.
    void ResetDegit(bool AllOn);

    // Saved properties: values as stored, no limits, no redraw (and no own size).
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    degit::Variant variant() const { return m_variant; }
    // The persistent image as last drawn (device pixels).
    const QImage& surface() const { return m_surface; }
    // The whole state at once, as stored.
    const degit::Properties& properties() const { return m_p; }

signals:
    void DblClick();

protected:
    DegitControl(degit::Variant variant, QWidget* parent);
    // Paints the value into the surface (the redraw).
    virtual void drawDegit() = 0;
    // Called after Keta or DegitSize was stored (the preview sizes itself here).
    virtual void ownSizeChanged() { }

    degit::Properties m_p;
    QImage m_surface;

    // A surface of the widget's current size filled with BackColor.
    void resetSurface();
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    degit::Variant m_variant;
    SetDialogFunction m_setDialog;
};
