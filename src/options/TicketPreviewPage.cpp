/*
 * Builds the page at fixed positions and keeps it in step with two sources, the option store and
 * the plug-in selection. Option values pass through the binder: syncFromStore shows them when the
 * store changes, and an edit reported by the binder re-runs the rule that shows or hides the two
 * frames. The plug-in's notes and properties come straight from the selection, on its changed
 * signal. The file and date pickers are run by the page's own slots, which leave the controls as
 * they were when nothing is picked.
 */
#include "options/TicketPreviewPage.h"

#include "platform/AccessibleValue.h"

#include "options/OptionPickers.h"
#include "options/PageControls.h"
#include "options/SchemaBinder.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "settings/OptionStore.h"
#include "ticket/TicketPluginSelection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
}

// The parent owns the label, and geometry is relative to that parent. The label is returned so
// that a caller can go on to name it, as the date frame does.
QLabel* makeLabel(const QString& text, QWidget* parent, const QRect& geometry, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setGeometry(geometry);
    label->setWordWrap(wrap);
    return label;
}

} // namespace

// The binder gets nullptr for the pickers because the buttons that open one are connected to this
// page's own slots.
TicketPreviewPage::TicketPreviewPage(
    OptionStore& store, TicketPluginSelection& plugin, OptionPickers& pickers, QWidget* parent)
    : QGroupBox(QStringLiteral("整理券プレビュー"), parent)
    , m_store(store)
    , m_plugin(plugin)
    , m_pickers(pickers)
    , m_binder(new SchemaBinder(store, nullptr, this))
{
    setObjectName(QStringLiteral("Frame1(5)"));
    setAccessibleName(title());
    setAccessibleDescription(
        QStringLiteral("整理券の見本を表示する機能と、その整理券プラグイン・日付を決めるページ"));
    setFixedSize(optionpage::kPageWidth, optionpage::kPageHeight);

    m_previewEnabled = new QCheckBox(QStringLiteral("整理券プレビュー機能を使用する"), this);
    m_previewEnabled->setObjectName(QStringLiteral("chkUseSeiriPrev"));
    m_previewEnabled->setAccessibleName(m_previewEnabled->text());
    m_previewEnabled->setAccessibleDescription(QStringLiteral("集中操作盤に整理券の見本を表示するかどうか"));
    m_previewEnabled->setGeometry(8, 18, 517, 20);

    SchemaBinder::keepTwoStates(m_previewEnabled);
    buildPluginFrame();
    buildDateFrame();

    // bindControls is passed no controls, so it comes after both frames are built; the connections
    // below also need their buttons to exist.
    m_binder->bindControls();
    connect(m_binder, &SchemaBinder::edited, this, &TicketPreviewPage::applyEnablingRule);
    connect(m_choosePlugin, &QPushButton::clicked, this, &TicketPreviewPage::choosePlugin);
    connect(m_clearPlugin, &QPushButton::clicked, this, &TicketPreviewPage::clearPlugin);
    connect(m_chooseDate, &QPushButton::clicked, this, &TicketPreviewPage::chooseFixedDate);
    connect(&m_store, &OptionStore::changed, this, &TicketPreviewPage::syncFromStore);
    connect(&m_plugin, &TicketPluginSelection::changed, this, &TicketPreviewPage::showSelectedPlugin);

    // A plug-in chosen before this page existed sent its changed signal with nobody here to hear
    // it, so the page catches up once by hand.
    if (m_plugin.hasPlugin()) showSelectedPlugin();
    // Also gives the frames their first visible or hidden state, since syncFromStore ends with the
    // enabling rule.
    syncFromStore();
}

void TicketPreviewPage::buildPluginFrame()
{
    // Plug-in frame: path, choose and clear, properties beside notes.
    m_pluginFrame = new QGroupBox(QStringLiteral("整理券プラグイン設定"), this);
    m_pluginFrame->setObjectName(QStringLiteral("Frame10"));
    m_pluginFrame->setAccessibleName(m_pluginFrame->title());
    m_pluginFrame->setAccessibleDescription(QStringLiteral("整理券の見本を描く整理券プラグインのファイル"));
    m_pluginFrame->setGeometry(4, 40, 525, 176);
    makeLabel(
        QStringLiteral("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："),
        m_pluginFrame, QRect(8, 18, 509, 16));
    m_pluginPath = new QLineEdit(m_pluginFrame);
    m_pluginPath->setObjectName(QStringLiteral("txtSeiriPlgDir"));
    m_pluginPath->setAccessibleName(QStringLiteral("整理券プラグイン"));
    m_pluginPath->setAccessibleDescription(
        QStringLiteral("整理券プラグイン(*.4RI)のパス。整理券プレビューを使用しない場合は空にします"));
    m_pluginPath->setGeometry(8, 36, 453, 22);
    m_choosePlugin = new QPushButton(QStringLiteral("..."), m_pluginFrame);
    m_choosePlugin->setObjectName(QStringLiteral("Command1"));
    m_choosePlugin->setAccessibleName(QStringLiteral("整理券プラグインを選ぶ"));
    m_choosePlugin->setAccessibleDescription(QStringLiteral("プラグインのファイルを選ぶ画面を開きます"));
    m_choosePlugin->setGeometry(465, 36, 26, 22);
    // A small cross as a plain character, so no symbol font is needed.
    m_clearPlugin = new QPushButton(QStringLiteral("×"), m_pluginFrame);
    m_clearPlugin->setObjectName(QStringLiteral("Command11"));
    m_clearPlugin->setAccessibleName(QStringLiteral("整理券プラグインを外す"));
    m_clearPlugin->setAccessibleDescription(
        QStringLiteral("プラグインの欄とそのプロパティ・特記事項を空にします"));
    m_clearPlugin->setGeometry(494, 36, 22, 22);
    makeLabel(QStringLiteral("上記プラグインのプロパティ："), m_pluginFrame, QRect(8, 62, 250, 16));
    makeLabel(QStringLiteral("上記プラグインの特記事項："), m_pluginFrame, QRect(266, 62, 250, 16));
    m_pluginProperties = new QListWidget(m_pluginFrame);
    m_pluginProperties->setObjectName(QStringLiteral("List1"));
    m_pluginProperties->setAccessibleName(QStringLiteral("上記プラグインのプロパティ"));
    m_pluginProperties->setAccessibleDescription(QStringLiteral("プラグインが印字できるものと、その範囲"));
    m_pluginProperties->setGeometry(8, 80, 252, 88);
    m_pluginNotes = new QPlainTextEdit(m_pluginFrame);
    m_pluginNotes->setObjectName(QStringLiteral("txtPlginComment"));
    m_pluginNotes->setAccessibleName(QStringLiteral("上記プラグインの特記事項"));
    m_pluginNotes->setAccessibleDescription(QStringLiteral("プラグインの作者が書いた注意書き"));
    m_pluginNotes->setGeometry(266, 80, 251, 88);
    m_pluginNotes->setReadOnly(true);
    m_pluginNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        // palette() gives a const reference, so the colour is changed in a copy and set back. Base
        // is the role a text edit paints behind its text; the grey marks the field as not
        // editable.
        QPalette palette = m_pluginNotes->palette();
        palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        m_pluginNotes->setPalette(palette);
    }
}

void TicketPreviewPage::buildDateFrame()
{
    // Date frame.
    m_dateFrame = new QGroupBox(
        QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"), this);
    m_dateFrame->setObjectName(QStringLiteral("Frame7"));
    m_dateFrame->setAccessibleName(m_dateFrame->title());
    m_dateFrame->setAccessibleDescription(QStringLiteral("整理券に印字する日付の決め方"));
    m_dateFrame->setGeometry(4, 218, 525, 112);
    const QString captions[3]
        = {QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"),
            QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"),
            QStringLiteral("右記の日付に固定")};
    const QString descriptions[3] = {QStringLiteral("整理券を印字するたびに今日の日付を使います"),
        QStringLiteral("系統を設定したときの日付を、次に系統を設定するまで使います"),
        QStringLiteral("右に表示した日付をいつも使います")};
    // The id of each button equals its array index and the digit in its object name, 0 to 2, so
    // the order of the captions fixes which mode a button stands for.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_dateModeButtons[i] = new QRadioButton(captions[i], m_dateFrame);
        m_dateModeButtons[i]->setObjectName(QStringLiteral("Option4(%1)").arg(i));
        m_dateModeButtons[i]->setAccessibleName(captions[i]);
        m_dateModeButtons[i]->setAccessibleDescription(descriptions[i]);
        group->addButton(m_dateModeButtons[i], i);
    }
    m_dateModeButtons[0]->setGeometry(8, 18, 509, 18);
    m_dateModeButtons[1]->setGeometry(8, 38, 509, 18);
    // The wrapped note belongs to the second button and is indented under it. It covers y 56 to
    // 84, so the third button and the date label start at 86.
    makeLabel(QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理"
                             "券の日付変更を行いません。"),
        m_dateFrame, QRect(26, 56, 491, 28), true)
        ->setObjectName(QStringLiteral("Label11"));
    m_dateModeButtons[2]->setGeometry(8, 86, 150, 20);
    m_fixedDate = new QLabel(m_dateFrame);
    m_fixedDate->setObjectName(QStringLiteral("Label10"));
    m_fixedDate->setAccessibleName(QStringLiteral("固定する日付"));
    m_fixedDate->setAccessibleDescription(QStringLiteral("「右記の日付に固定」のときに整理券に印字する日付"));
    // Set while the label is being made: the first value marks the label and drops any
    // accessibility interface Qt already made for it, so the next one is chosen afresh.
    accessiblevalue::set(m_fixedDate, QString());
    m_fixedDate->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_fixedDate->setAlignment(Qt::AlignCenter);
    m_fixedDate->setGeometry(162, 86, 110, 20);
    m_chooseDate = new QPushButton(QStringLiteral("日付選択..."), m_dateFrame);
    m_chooseDate->setObjectName(QStringLiteral("Command7"));
    m_chooseDate->setAccessibleName(m_chooseDate->text());
    m_chooseDate->setAccessibleDescription(QStringLiteral("固定する日付を選ぶ画面を開きます"));
    m_chooseDate->setGeometry(280, 84, 90, 24);
}

// Month and day are padded with zeros to two digits, the year is not padded: 2024, 3, 7 gives
// "2024/03/07".
QString TicketPreviewPage::dateCaption(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString TicketPreviewPage::todayCaption(const IClock& clock)
{
    // The clock is read once, so year, month and day belong to the same date even around midnight.
    const QDate today = clock.now().date();
    return dateCaption(today.year(), today.month(), today.day());
}

// The print flags count as yes only when they are exactly 1, while the company count is yes from 1
// upwards. The result has six lines, or ten when the plug-in prints barcodes.
QStringList TicketPreviewPage::propertyLines(const ticket::PluginInfo& info)
{
    QStringList lines;
    lines << QStringLiteral("日付の印字 ") + yesNo(info.printsDate == 1)
          << QStringLiteral("時刻の印字 ") + yesNo(info.printsTime == 1)
          << QStringLiteral("系統番号の印字 ") + yesNo(info.printsRoute == 1)
          << QStringLiteral("停名の印字 ") + yesNo(info.printsStopName == 1)
          << QStringLiteral("バーコード印字 ") + yesNo(info.printsBarcode == 1);
    // These four lines appear only for a plug-in that prints barcodes. A routeMax of 500 reads "1
    // ～ 500"; a scheme other than 1 is shown as route number plus direction flag.
    if (info.printsBarcode == 1) {
        lines << QStringLiteral("バーコード本数 ---> ") + QString::number(info.barcodeCount)
              << QStringLiteral("バーコード系統方式 ")
                + (info.barcodeRouteScheme == 1 ? QStringLiteral("---> 連番式")
                                                : QStringLiteral("---> 系統番号＋往復フラグ"))
              << QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(info.routeMax)
              << QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.stopMin)
                + QStringLiteral(" ～ ") + QString::number(info.stopMax);
    }
    lines << QStringLiteral("社名切り替え:") + yesNo(info.switchableCompanies >= 1);
    return lines;
}

void TicketPreviewPage::showSelectedPlugin()
{
    m_pluginNotes->setPlainText(m_plugin.notes());
    // addItems appends, so without this the lines of the plug-in shown before would stay above the
    // new ones.
    m_pluginProperties->clear();
    m_pluginProperties->addItems(propertyLines(m_plugin.info()));
}

void TicketPreviewPage::syncFromStore()
{
    m_binder->show();
    // Must follow show(), because the rule reads the check box that show() has just brought up to
    // date.
    applyEnablingRule();
}

// Works from the check box and not from the store. The controls inside follow their frame, and
// their contents are left alone, so they are still there when the preview is switched on again.
void TicketPreviewPage::applyEnablingRule()
{
    const bool on = m_previewEnabled->isChecked();
    for (QGroupBox* frame : {m_pluginFrame, m_dateFrame}) {
        frame->setVisible(on);
        frame->setEnabled(on);
    }
}

void TicketPreviewPage::choosePlugin()
{
    // A filter in the Windows dialog form: caption, NUL, pattern, NUL, with one more NUL to end
    // the list.
    const QString filter = QStringLiteral("整理券プラグイン(*.4RI)") + QChar(0) + QStringLiteral("*.4RI")
        + QChar(0) + QChar(0);
    const QString path
        = m_pickers.chooseFile(this, filter, QStringLiteral("プラグインの選択"), m_pluginPath->text());
    if (path.isEmpty()) return;
    // The path box changes only after the selection has accepted the file, so a rejected file
    // leaves the former path standing. Notes and properties are not filled here but by
    // showSelectedPlugin.
    if (m_plugin.choose(path)) {
        m_pluginPath->setText(path);
        return;
    }
    m_pickers.showError(this, QStringLiteral("プラグインロードエラー"),
        QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
}

// Works on the three widgets alone; the notes and properties fill again the next time
// showSelectedPlugin runs.
void TicketPreviewPage::clearPlugin()
{
    m_pluginPath->clear();
    m_pluginNotes->clear();
    m_pluginProperties->clear();
}

void TicketPreviewPage::chooseFixedDate()
{
    DateRecord date {};
    // A result of 0 ends the slot before the zeroed record could be shown as a date.
    if (m_pickers.chooseDate(this, date) == 0) return;
    // Goes through the binder because a QLabel sends no signal when its text changes. The date
    // mode is not switched here.
    m_binder->setText(m_fixedDate, dateCaption(date.year, date.month, date.day));
}
