/*
 * Builds two frames, one with the three digit colours beside a preview digit, the other with a row
 * for each of the four information digits. The store is the single source: the preview colours and
 * the enabled states are worked out from it, not from the controls. Both are refreshed on two
 * paths, after an edit reported by the binder and after a change of the store as a whole, where
 * the binder first shows the stored values again. The controls must all exist before either path
 * runs, because the refresh uses them without null checks.
 */
#include "options/DigitsPage.h"

#include "digits/DigitDesign.h"
#include "digits/PreviewDigit.h"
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

DigitsPage::DigitsPage(OptionStore& store, OptionPickers& pickers, QWidget* parent)
    : QGroupBox(QStringLiteral("デジタル部品と情報用数字"), parent)
    , m_store(store)
    , m_binder(new SchemaBinder(store, &pickers, this))
{
    named(this, indexed("Frame1", 2), title(),
        QStringLiteral("デジタル部品の色と情報用数字の表示を決めるページ"));
    auto* v = column(this);

    v->addWidget(buildColourFrame());
    v->addWidget(buildInfoDigitsFrame());
    v->addStretch(1);

    m_binder->bindControls();
    // An edit on this page needs only the two derived parts refreshed. Both read the store, so the
    // edited value must already be there when this signal arrives.
    connect(m_binder, &SchemaBinder::edited, this, [this] {
        showPreviewColours();
        applyEnablingRules();
    });
    m_previewDigit->setDigitSize(0);
    connect(&m_store, &OptionStore::changed, this, &DigitsPage::syncFromStore);
}

QGroupBox* DigitsPage::buildColourFrame()
{
    auto* parts
        = frame(QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"),
            QStringLiteral("運賃と時計の数字の色"));
    auto* ph = new QHBoxLayout(parts);
    ph->setContentsMargins(8, 4, 8, 6);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    static const char16_t* const captions[3] = {u"背景色：", u"未発光時の文字色：", u"発光時の文字色："};
    static const char16_t* const colourNames[3]
        = {u"デジタル部品の背景色", u"デジタル部品の未発光時の文字色", u"デジタル部品の発光時の文字色"};
    // Row i holds the background, unlit and lit colour in turn, the order of kBackColour,
    // kUnlitColour and kLitColour.
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromUtf16(captions[i]);
        m_digitColourButtons[i] = colourButton(indexed("Command8", i), QString::fromUtf16(colourNames[i]));
        auto* l = label(caption);
        // The button is made before its label because the label needs it as its buddy.
        l->setBuddy(m_digitColourButtons[i]);
        grid->addWidget(l, i, 0, Qt::AlignRight);
        grid->addWidget(m_digitColourButtons[i], i, 1);
    }
    ph->addLayout(grid);
    ph->addSpacing(40);
    auto* preview = new QVBoxLayout;
    preview->addWidget(label(QStringLiteral("プレビュー")));
    m_previewDigit = named(new PreviewDigit, QStringLiteral("Q_Degit1"), QStringLiteral("色のプレビュー"),
        QStringLiteral("選んだ色で数字がどう見えるかの見本"));
    m_previewDigit->setProperties(digits::previewDigitDesign());
    preview->addWidget(m_previewDigit, 0, Qt::AlignLeft);
    preview->addStretch(1);
    ph->addLayout(preview);
    ph->addStretch(1);
    return parts;
}

QGroupBox* DigitsPage::buildInfoDigitsFrame()
{
    auto* info = frame(QStringLiteral("情報用数字の設定"),
        QStringLiteral("運賃の窓に、運賃の代わりに停留所の順番などの数字を表示する設定"));
    auto* iv = column(info, 8);
    // Each list stands in the gap of its check box's caption; the check boxes show the caption
    // up to the first gap, their accessible names the whole caption.
    static const char16_t* const checkCaptions[4] = {
        u"停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。",
        u"整理券番号を、  　　　　　　コマ目に表示する。",
        u"系統番号を、  　　　　　　コマ目に表示する。",
        u"データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。",
    };
    static const char16_t* const shown[4]
        = {u"停留所の順番（区間・個数）を、", u"整理券番号を、", u"系統番号を、", u"データの"};
    static const char16_t* const what[4] = {u"停留所の順番", u"整理券番号", u"系統番号", u"データの列の値"};
    // Index i means the same digit in the captions, the check boxes and the window lists, and it
    // is the value of kStopOrder to kDataColumn. A change of order has to be made in all of them
    // together.
    for (int i = 0; i < 4; ++i) {
        const QString shownWhat = QString::fromUtf16(what[i]);
        m_shownChecks[i] = named(new QCheckBox(QString::fromUtf16(shown[i])), indexed("Check3", i),
            QString::fromUtf16(checkCaptions[i]),
            QStringLiteral("%1を運賃の窓に表示するかどうか").arg(shownWhat));
        m_slotLists[i]
            = dropDownList(indexed("Combo4", i), {}, 48, QStringLiteral("%1を表示するコマ").arg(shownWhat),
                QStringLiteral("%1を表示する運賃の窓の番号").arg(shownWhat));
        // A window list covers windows 1 to 12, so its pop-up can show them all without scrolling;
        // the column list below has the same limit but runs to 150.
        m_slotLists[i]->setMaxVisibleItems(12);
    }
    const QString fromZero = QStringLiteral("0から数える");
    // This check box and the column list take index 4 in their name series, after the 0 to 3 used
    // in the loop above.
    m_countFromZero = named(new QCheckBox(fromZero), indexed("Check3", 4), fromZero,
        QStringLiteral("停留所の順番を 1 でなく 0 から数えるかどうか"));
    m_dataColumn = dropDownList(indexed("Combo4", 4), {}, 58, QStringLiteral("値を表示するデータの列"),
        QStringLiteral("運賃データのどの列の値を表示するか"));
    m_dataColumn->setMaxVisibleItems(12);
    // The rows are laid out in a second loop because two of them also hold the count-from-zero box
    // and the column list, which are made after the first loop. Row 3 reads: check box "データの",
    // column list, "列目の値を、", window list, "コマ目に表示する。", which together give the whole caption. Row
    // 0 ends with the count-from-zero box.
    for (int i = 0; i < 4; ++i) {
        auto* r = row();
        r->addWidget(m_shownChecks[i]);
        if (i == kDataColumn) {
            r->addWidget(m_dataColumn);
            r->addWidget(label(QStringLiteral("列目の値を、")));
        }
        r->addWidget(m_slotLists[i]);
        r->addWidget(label(QStringLiteral("コマ目に表示する。")));
        if (i == kStopOrder) {
            r->addSpacing(12);
            r->addWidget(m_countFromZero);
        }
        r->addStretch(1);
        iv->addLayout(r);
    }
    iv->addWidget(label(
        QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
                       "また、これら情報用数字は運賃の表示よりも優先されます。"),
        true));
    return info;
}

void DigitsPage::syncFromStore()
{
    m_binder->show();
    showPreviewColours();
    applyEnablingRules();
}

void DigitsPage::showPreviewColours()
{
    m_previewDigit->setBackColour(m_store.digitColours.back);
    m_previewDigit->setUnlitColour(m_store.digitColours.unlit);
    m_previewDigit->setLitColour(m_store.digitColours.lit);
}

// Each digit's own shown flag decides for its dependent controls alone. With the stop order shown
// and the other three off, only its window list and the count-from-zero box are enabled. The four
// check boxes are never disabled here, so a digit can be turned on again.
void DigitsPage::applyEnablingRules()
{
    const auto& info = m_store.infoDigits;
    m_slotLists[kStopOrder]->setEnabled(OptionValues::isChecked(info.stopOrder.shown));
    m_countFromZero->setEnabled(OptionValues::isChecked(info.stopOrder.shown));
    m_slotLists[kTicketNumber]->setEnabled(OptionValues::isChecked(info.ticketNumber.shown));
    m_slotLists[kRoute]->setEnabled(OptionValues::isChecked(info.route.shown));
    m_slotLists[kDataColumn]->setEnabled(OptionValues::isChecked(info.column.shown));
    m_dataColumn->setEnabled(OptionValues::isChecked(info.column.shown));
}
