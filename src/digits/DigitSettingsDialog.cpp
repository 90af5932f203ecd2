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

} // namespace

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
    auto* digitCountLabel = new QLabel(QStringLiteral("桁数: %1").arg(digitCount), this);
    digitCountLabel->setAccessibleName(digitCountLabel->text());
    digitCountLabel->setAccessibleDescription(QStringLiteral("この数字の部品の桁数"));
    layout->addWidget(digitCountLabel);

    auto* modeBox = new QGroupBox(QStringLiteral("ゼロ表示"), this);
    modeBox->setAccessibleName(modeBox->title());
    modeBox->setAccessibleDescription(QStringLiteral("0、-1 と空欄をどう表示するか"));
    auto* modeLayout = new QVBoxLayout(modeBox);
    m_zeroModes = new QButtonGroup(this);
    const QString modeTexts[4] = {
        QStringLiteral("0: 0 と空欄は何も表示しない"),
        QStringLiteral("1: 0 と空欄は 0 を表示する"),
        QStringLiteral("2: -1 は 0 を表示し、0 は何も表示しない"),
        QStringLiteral("3: -1、0 と空欄は 0 を表示する"),
    };
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(modeTexts[i], modeBox);
        button->setAccessibleName(modeTexts[i]);
        button->setAccessibleDescription(QStringLiteral("ゼロ表示をこの決まりにします"));
        m_zeroModes->addButton(button, i);
        modeLayout->addWidget(button);
        if (i == zeroMode) button->setChecked(true);
    }
    layout->addWidget(modeBox);

    auto* form = new QFormLayout;
    m_shift = new QSpinBox(this);
    m_shift->setRange(0, std::max(0, digitCount - 1));
    m_shift->setValue(shift);
    m_shift->setAccessibleName(QStringLiteral("桁ずらし"));
    m_shift->setAccessibleDescription(QStringLiteral("数字を右から何桁左へずらして表示するか"));
    form->addRow(QStringLiteral("桁ずらし"), m_shift);
    m_fillZero = new QSpinBox(this);
    m_fillZero->setRange(0, std::max<int>(0, digitCount));
    m_fillZero->setValue(fillZero);
    m_fillZero->setAccessibleName(QStringLiteral("ゼロ埋め"));
    m_fillZero->setAccessibleDescription(QStringLiteral("数字が何桁になるまで頭に 0 を付け足すか"));
    form->addRow(QStringLiteral("ゼロ埋め"), m_fillZero);
    layout->addLayout(form);

    auto* previewBox = new QGroupBox(QStringLiteral("プレビュー"), this);
    previewBox->setAccessibleName(previewBox->title());
    previewBox->setAccessibleDescription(QStringLiteral("選んだ設定で 0、-1 と運賃の見本がどう表示されるか"));
    auto* previewLayout = new QHBoxLayout(previewBox);
    for (int i = 0; i < kPreviewCount; ++i) {
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(QString::number(kPreviewValues[i]), previewBox);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
        m_previews[i] = new PreviewDigit(previewBox);
        m_previews[i]->setUserSet(false);
        m_previews[i]->setAccessibleName(QStringLiteral("%1 のプレビュー").arg(kPreviewValues[i]));
        m_previews[i]->setAccessibleDescription(QStringLiteral("上の値がこの設定で表示される見本"));
        m_previews[i]->setDigitCount(digitCount);
        m_previews[i]->setDigitSize(1);
        column->addWidget(m_previews[i], 0, Qt::AlignCenter);
        previewLayout->addLayout(column);
    }
    layout->addWidget(previewBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    for (auto* b : buttons->buttons())
        b->setAccessibleName(b->text());
    buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription(QStringLiteral("この設定で閉じます"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleDescription(QStringLiteral("変えずに閉じます"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_zeroModes, &QButtonGroup::idClicked, this, [this] { updatePreview(); });
    connect(m_shift, &QSpinBox::valueChanged, this, [this] { updatePreview(); });
    connect(m_fillZero, &QSpinBox::valueChanged, this, [this] { updatePreview(); });
    updatePreview();
}

qint16 DigitSettingsDialog::zeroMode() const
{
    const int id = m_zeroModes->checkedId();
    return id >= 0 ? qint16(id) : m_initialZeroMode;
}

qint16 DigitSettingsDialog::shift() const
{
    return qint16(m_shift->value());
}

qint16 DigitSettingsDialog::fillZero() const
{
    return qint16(m_fillZero->value());
}

void DigitSettingsDialog::setZeroModeChoice(int mode)
{
    if (auto* b = m_zeroModes->button(mode)) {
        b->setChecked(true);
        updatePreview();
    }
}

void DigitSettingsDialog::setShiftChoice(int shift)
{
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
    if (dialog.exec() != QDialog::Accepted) return 0;
    zeroMode = dialog.zeroMode();
    shift = dialog.shift();
    fillZero = dialog.fillZero();
    return 1;
}
