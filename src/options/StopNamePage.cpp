/*
 * Lays out two framed grids, one for the stop name and one for the prefix before it, and leaves
 * the exchange of values to a SchemaBinder. The constructor makes the controls under object names,
 * places them in the grids and then has the binder bind them, so a new control has to be made
 * before that step. When the store reports a change, syncFromStore has the binder show the values
 * again; the page keeps no copy of them.
 */
#include "options/StopNamePage.h"

#include "options/PageControls.h"
#include "options/SchemaBinder.h"
#include "settings/OptionStore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace optionpage;

namespace {

// A row of a settings grid: the caption, right-aligned, and its control.
void addRow(QGridLayout* grid, int r, const QString& caption, QWidget* control)
{
    auto* l = label(caption);
    // The buddy ties the caption to its control, so assistive technology can read it as the
    // control's label.
    l->setBuddy(control);
    grid->addWidget(l, r, 0, Qt::AlignRight);
    grid->addWidget(control, r, 1, Qt::AlignLeft);
}

} // namespace

StopNamePage::StopNamePage(OptionStore& store, OptionPickers& pickers, QWidget* parent)
    : QGroupBox(QStringLiteral("停名の設定"), parent)
    , m_store(store)
    , m_binder(new SchemaBinder(store, &pickers, this))
{
    named(this, indexed("Frame1", 3), title(), QStringLiteral("停留所名の表示の色と書体を決めるページ"));
    auto* v = column(this);
    const QString bold = QStringLiteral("太字（表示の不具合はサポート対象外）");

    auto* name = frame(QStringLiteral("停名部分の設定"), QStringLiteral("停留所名の色と書体"));
    auto* nv = column(name, 10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    m_backColour = colourButton(QStringLiteral("Command9(0)"), QStringLiteral("停留所名の背景色"));
    m_nameColour = colourButton(QStringLiteral("Command9(1)"), QStringLiteral("停留所名の文字色"));
    // Made here beside the other two colour buttons, whose index it continues, but placed in the
    // prefix grid further down.
    m_prefixColour = colourButton(QStringLiteral("Command9(2)"), QStringLiteral("「次は」の文字色"));
    m_font = dropDownList(QStringLiteral("Combo3"), {}, 260, QStringLiteral("停留所名の書体"),
        QStringLiteral("停留所名をゴシック体と明朝体のどちらで表示するか"));
    m_bold = named(new QCheckBox(bold), QStringLiteral("Check4"), QStringLiteral("停留所名を太字にする"),
        QStringLiteral("停留所名を太字で表示するかどうか（表示の不具合はサポート対象外）"));
    addRow(grid, 0, QStringLiteral("背景色："), m_backColour);
    addRow(grid, 1, QStringLiteral("文字色："), m_nameColour);
    addRow(grid, 2, QStringLiteral("フォントオプション："), m_font);
    // The check box carries its own caption, so it goes straight into the control column without
    // addRow.
    grid->addWidget(m_bold, 3, 1);
    // The empty third column takes the spare width, which keeps captions and controls together at
    // the left.
    grid->setColumnStretch(2, 1);
    // The check box was made without a parent; joining the frame's layout gives it one, and with
    // it an owner.
    nv->addLayout(grid);
    v->addWidget(name);

    auto* prefix = frame(QStringLiteral("「次は」の表示設定(データの最初は「次は」は表示されません)"),
        QStringLiteral("停留所名の前に出す「次は」の表示"));
    auto* tv = column(prefix, 10);
    auto* prefixGrid = new QGridLayout;
    prefixGrid->setHorizontalSpacing(6);
    prefixGrid->setVerticalSpacing(4);
    m_prefixMode = dropDownList(QStringLiteral("Combo6"), {}, 260, QStringLiteral("「次は」表示オプション"),
        QStringLiteral("「次は」を表示するかどうかと、その大きさ"));
    m_prefixFont = dropDownList(QStringLiteral("Combo5"), {}, 260, QStringLiteral("「次は」の書体"),
        QStringLiteral("「次は」をゴシック体と明朝体のどちらで表示するか"));
    m_prefixBold
        = named(new QCheckBox(bold), QStringLiteral("Check5"), QStringLiteral("「次は」を太字にする"),
            QStringLiteral("「次は」を太字で表示するかどうか（表示の不具合はサポート対象外）"));
    addRow(prefixGrid, 0, QStringLiteral("「次は」表示オプション："), m_prefixMode);
    addRow(prefixGrid, 1, QStringLiteral("「次は」の文字色："), m_prefixColour);
    addRow(prefixGrid, 2, QStringLiteral("フォントオプション："), m_prefixFont);
    prefixGrid->addWidget(m_prefixBold, 3, 1);
    prefixGrid->setColumnStretch(2, 1);
    tv->addLayout(prefixGrid);
    v->addWidget(prefix);
    v->addStretch(1);

    m_binder->bindControls();
    connect(&m_store, &OptionStore::changed, this, &StopNamePage::syncFromStore);
}

void StopNamePage::syncFromStore()
{
    m_binder->show();
}
