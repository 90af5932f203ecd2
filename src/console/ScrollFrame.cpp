#include "console/ScrollFrame.h"

#include "console/ConsoleLayout.h"
#include "platform/AccessibleValue.h"
#include "widgets/AccessibleInterfaces.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// The sliders' values at their left and right ends: the speed runs from 2000 down to 1, the pause
// from 3000 down to 0.
constexpr int kSliderLeft[2] = {2000, 3000};
constexpr int kSliderRight[2] = {1, 0};
constexpr int kPageStep[2] = {100, 150};
const char* const kCaptions[2] = {"ｽｸﾛｰﾙ速度", "ｽｸﾛｰﾙ間隔"};

// The slider action of a key on a focused slider: Ctrl with an arrow moves by a page (Page Up /
// Page Down are the stepping keys); a scroll bar's own keys run the other way.
QAbstractSlider::SliderAction actionOfKey(const QKeyEvent& key)
{
    const bool page = key.modifiers().testFlag(Qt::ControlModifier);
    switch (key.key()) {
    case Qt::Key_Left:
        return page ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Right:
        return page ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return QAbstractSlider::SliderNoAction;
    }
}

} // namespace

ScrollFrame::ScrollFrame(QWidget* parent)
    : QGroupBox(parent)
{
    consolelayout::place(this, QStringLiteral("Frame6"));
    setAccessibleDescription(QStringLiteral("停留所名の流れる速さと間隔、深夜料金"));
    for (int i = 0; i < 2; ++i) {
        consolelayout::place(new QLabel(this), QString::fromUtf8(kCaptions[i]));
        auto* slider = consolelayout::place(
            new QScrollBar(Qt::Horizontal, this), QStringLiteral("HScroll1(%1)").arg(i));
        m_sliders[i] = slider;
        // The bar itself runs 0 .. span left to right; the slider's value is its left value
        // minus that position (see value), so arrows and thumb move the natural way.
        slider->setRange(0, kSliderLeft[i] - kSliderRight[i]);
        slider->setSingleStep(1);
        slider->setPageStep(kPageStep[i]);
        slider->setTracking(false); // the value is taken when the operator lets go
        // Reachable by Tab and worked by the arrow keys (see eventFilter).
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->installEventFilter(this);
        accessiblevalue::markReversed(slider, kSliderLeft[i]);
        slider->setValue(slider->maximum());
        m_valueLabels[i] = consolelayout::place(new QLabel(this), QStringLiteral("Label1(%1)").arg(i));
        m_valueLabels[i]->setAccessibleDescription(QStringLiteral("左のスライダーの今の値"));
        accessiblevalue::set(m_valueLabels[i], m_valueLabels[i]->text());
        connect(slider, &QScrollBar::valueChanged, this, [this, i] { emit sliderMoved(i); });
    }
    m_lateNight = consolelayout::place(new QCheckBox(this), QStringLiteral("Check2"));
}

int ScrollFrame::value(int slider) const
{
    return kSliderLeft[slider] - m_sliders.at(slider)->value();
}

void ScrollFrame::setValue(int slider, int value)
{
    const int v = std::clamp(value, kSliderRight[slider], kSliderLeft[slider]);
    m_sliders.at(slider)->setValue(kSliderLeft[slider] - v);
}

int ScrollFrame::shownValue(int slider) const
{
    return m_valueLabels.at(slider)->text().toInt();
}

void ScrollFrame::showValue(int slider)
{
    QLabel* label = m_valueLabels.at(slider);
    label->setText(QString::number(value(slider)));
    accessiblevalue::set(label, label->text());
}

void ScrollFrame::showShownValues()
{
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker block(m_sliders[i]);
        setValue(i, shownValue(i));
    }
}

bool ScrollFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A focused slider takes the arrow keys itself (elsewhere they are the announcement keys) and
    // moves its thumb the way the key points.
    const auto slider = std::find(m_sliders.begin(), m_sliders.end(), watched);
    if (slider != m_sliders.end()
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const QAbstractSlider::SliderAction action = actionOfKey(*static_cast<QKeyEvent*>(event));
        if (action != QAbstractSlider::SliderNoAction) {
            if (event->type() == QEvent::KeyPress) (*slider)->triggerAction(action);
            event->accept();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
