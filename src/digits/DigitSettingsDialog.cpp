/*
 * Builds the modal settings dialog and carries its result back to the caller. The helpers create
 * the labelled boxes as children of the dialog, and the constructor stacks them and then connects
 * the inputs. Each change of an input runs updatePreview, which reads the choices through the same
 * getters the caller uses, so preview and result agree. showDigitSettingsDialog wraps the whole
 * life of a dialog and copies the choices out only after OK.
 */
#include "digits/DigitSettingsDialog.h"

#include "digits/PreviewDigit.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The value each preview digit shows: zero, -1 and a sample that shows leading zeros and shift.
const int kPreviewValues[DigitSettingsDialog::kPreviewCount] = {0, -1, 5};

QLabel* makeDigitCountLabel(QWidget* dialog, qint16 digitCount)
{
    auto* label = new QLabel(QStringLiteral("桁数: %1").arg(digitCount), dialog);
    label->setAccessibleName(label->text());
    label->setAccessibleDescription(QStringLiteral("この数字の部品の桁数"));
    return label;
}

// The four zero-mode rules as radio buttons, the one of zeroMode checked; group gets them by
// their rule's number.
QGroupBox* makeZeroModeBox(QWidget* dialog, qint16 zeroMode, QButtonGroup*& group)
{
    auto* box = new QGroupBox(QStringLiteral("ゼロ表示"), dialog);
    box->setAccessibleName(box->title());
    box->setAccessibleDescription(QStringLiteral("0、-1 と空欄をどう表示するか"));
    auto* boxLayout = new QVBoxLayout(box);
    // The group belongs to the dialog and is handed out through the reference, because the
    // constructor and zeroMode() need it after this box is built.
    group = new QButtonGroup(dialog);
    const QString modeTexts[4] = {
        QStringLiteral("0: 0 と空欄は何も表示しない"),
        QStringLiteral("1: 0 と空欄は 0 を表示する"),
        QStringLiteral("2: -1 は 0 を表示し、0 は何も表示しない"),
        QStringLiteral("3: -1、0 と空欄は 0 を表示する"),
    };
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(modeTexts[i], box);
        button->setAccessibleName(modeTexts[i]);
        button->setAccessibleDescription(QStringLiteral("ゼロ表示をこの決まりにします"));
        // The button's id is the zero mode itself, so checkedId() gives the mode without a lookup
        // table.
        group->addButton(button, i);
        boxLayout->addWidget(button);
        // A zeroMode outside 0..3 matches no button and leaves the group unchecked; zeroMode()
        // relies on that to return the initial value.
        if (i == zeroMode) button->setChecked(true);
    }
    return box;
}

// A spin box of 0..max, named by its label, added to form under that label.
QSpinBox* addSpinBox(
    QWidget* dialog, QFormLayout* form, int max, int value, const QString& label, const QString& description)
{
    auto* spin = new QSpinBox(dialog);
    // The range has to be set before the value, since a spin box clamps to the range it has at
    // that moment. A shift of 7 for a 4-digit control is therefore shown, and returned on OK, as
    // 3.
    spin->setRange(0, max);
    spin->setValue(value);
    spin->setAccessibleName(label);
    spin->setAccessibleDescription(description);
    form->addRow(label, spin);
    return spin;
}

// The preview digits under their values' captions, side by side.
QGroupBox* makePreviewBox(
    QWidget* dialog, qint16 digitCount, PreviewDigit* (&previews)[DigitSettingsDialog::kPreviewCount])
{
    auto* box = new QGroupBox(QStringLiteral("プレビュー"), dialog);
    box->setAccessibleName(box->title());
    box->setAccessibleDescription(QStringLiteral("選んだ設定で 0、-1 と運賃の見本がどう表示されるか"));
    auto* boxLayout = new QHBoxLayout(box);
    for (int i = 0; i < DigitSettingsDialog::kPreviewCount; ++i) {
        // The column is created without a parent; addLayout below gives it to boxLayout, which
        // then owns it.
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(QString::number(kPreviewValues[i]), box);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
        previews[i] = new PreviewDigit(box);
        previews[i]->setUserSet(false);
        previews[i]->setAccessibleName(QStringLiteral("%1 のプレビュー").arg(kPreviewValues[i]));
        previews[i]->setAccessibleDescription(QStringLiteral("上の値がこの設定で表示される見本"));
        // The count goes in before updatePreview first sets shift and leading zeros, because those
        // are limited by the count in force when they are set.
        previews[i]->setDigitCount(digitCount);
        previews[i]->setDigitSize(1);
        column->addWidget(previews[i], 0, Qt::AlignCenter);
        boxLayout->addLayout(column);
    }
    return box;
}

// OK and キャンセル, accepting and rejecting the dialog.
QDialogButtonBox* makeButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // This runs after the texts are replaced, so the accessible names match the captions shown.
    for (auto* b : buttons->buttons())
        b->setAccessibleName(b->text());
    buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription(QStringLiteral("この設定で閉じます"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleDescription(QStringLiteral("変えずに閉じます"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// The member pointers are filled in the body, so nothing may call updatePreview or the getters
// until every box has been built.
DigitSettingsDialog::DigitSettingsDialog(
    QWidget* owner, qint16 digitCount, qint16 zeroMode, qint16 shift, qint16 fillZero)
    : QDialog(owner ? owner->window() : nullptr)
    , m_digitCount(digitCount)
    , m_initialZeroMode(zeroMode)
{
    setWindowTitle(QStringLiteral("数字の表示設定"));
    setModal(true);
    setAccessibleName(windowTitle());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeDigitCountLabel(this, digitCount));
    layout->addWidget(makeZeroModeBox(this, zeroMode, m_zeroModes));
    auto* form = new QFormLayout;
    // The highest shift is one less than the count, which keeps at least one digit position: 4
    // digits offer 0..3 here and 0..4 for the leading zeros below. The max with 0 keeps the range
    // valid when the count is 0 or negative.
    m_shift = addSpinBox(this, form, std::max(0, digitCount - 1), shift, QStringLiteral("桁ずらし"),
        QStringLiteral("数字を右から何桁左へずらして表示するか"));
    m_fillZero = addSpinBox(this, form, std::max<int>(0, digitCount), fillZero, QStringLiteral("ゼロ埋め"),
        QStringLiteral("数字が何桁になるまで頭に 0 を付け足すか"));
    layout->addLayout(form);
    layout->addWidget(makePreviewBox(this, digitCount, m_previews));
    layout->addWidget(makeButtons(this));

    // The inputs are connected only now, so the initial setValue calls could not reach
    // updatePreview while m_previews was still unset. idClicked reports clicks by the user, not
    // setChecked from code.
    connect(m_zeroModes, &QButtonGroup::idClicked, this, [this] { updatePreview(); });
    connect(m_shift, &QSpinBox::valueChanged, this, [this] { updatePreview(); });
    connect(m_fillZero, &QSpinBox::valueChanged, this, [this] { updatePreview(); });
    // No signal has fired for the initial values, so the first preview needs this direct call.
    updatePreview();
}

qint16 DigitSettingsDialog::zeroMode() const
{
    const int id = m_zeroModes->checkedId();
    // checkedId() is -1 when no rule is checked, which happens only if the mode came in outside
    // 0..3 and none was chosen since.
    return id >= 0 ? qint16(id) : m_initialZeroMode;
}

qint16 DigitSettingsDialog::shift() const
{
    // The spin box range comes from a qint16 count, so the narrowing loses nothing.
    return qint16(m_shift->value());
}

qint16 DigitSettingsDialog::fillZero() const
{
    return qint16(m_fillZero->value());
}

void DigitSettingsDialog::setZeroModeChoice(int mode)
{
    // A mode without a button gives null here, and the call then changes nothing.
    if (auto* b = m_zeroModes->button(mode)) {
        b->setChecked(true);
        // setChecked does not emit idClicked, so the preview has to be refreshed by hand.
        updatePreview();
    }
}

void DigitSettingsDialog::setShiftChoice(int shift)
{
    // The spin box clamps the value to its range and emits valueChanged if it differs, which
    // refreshes the preview; no direct call is needed.
    m_shift->setValue(shift);
}

void DigitSettingsDialog::setFillZeroChoice(int fillZero)
{
    m_fillZero->setValue(fillZero);
}

void DigitSettingsDialog::updatePreview()
{
    for (int i = 0; i < kPreviewCount; ++i) {
        PreviewDigit* d = m_previews[i];
        // The preview's own sets limit by its digitCount, which is the control's (or 4 if that is
        // out of the preview's range); the values shown are those the dialog offers.
        d->setShift(shift());
        d->setZeroMode(zeroMode());
        d->setFillZero(fillZero());
        d->setValue(kPreviewValues[i]);
    }
}

qint32 showDigitSettingsDialog(
    QWidget* owner, qint16 digitCount, qint16& zeroMode, qint16& shift, qint16& fillZero)
{
    DigitSettingsDialog dialog(owner, digitCount, zeroMode, shift, fillZero);
    // The caller's references are written only past this point, so a cancelled dialog leaves all
    // three as they were.
    if (dialog.exec() != QDialog::Accepted) return 0;
    zeroMode = dialog.zeroMode();
    shift = dialog.shift();
    fillZero = dialog.fillZero();
    return 1;
}
