#include "TicketPreviewPage.h"

#include "Clock.h"
#include "OptionStore.h"
#include "Pickers.h"
#include "TicketConsole.h"
#include "TicketOperations.h"
#include "TicketWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The page is 8000 x 5000 twips; at 15 twips a pixel that is 533 x 333 pixels.
constexpr int kPageWidth = 533;
constexpr int kPageHeight = 333;

using TicketDateMode = OptionStore::TicketDateMode;
// The date mode each of the three date buttons selects, in the buttons' order.
constexpr TicketDateMode kDateModeOfButton[3] = {TicketDateMode::SystemDateAtEachPrint,
    TicketDateMode::SystemDateAtRouteSetting, TicketDateMode::FixedDate};

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
}

QLabel* makeLabel(const QString& text, QWidget* parent, const QRect& geometry, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setGeometry(geometry);
    label->setWordWrap(wrap);
    return label;
}

} // namespace

TicketPreviewPage::TicketPreviewPage(
    OptionStore& store, ITicketConsole& console, ticket::PluginCache& plugins, QWidget* parent)
    : QGroupBox(QStringLiteral("整理券プレビュー"), parent)
    , m_store(store)
    , m_console(console)
    , m_plugins(plugins)
{
    setObjectName(QStringLiteral("Frame1(5)"));
    setAccessibleName(title());
    setFixedSize(kPageWidth, kPageHeight);

    m_filePicker = [](QWidget* owner, const QString& filter, const QString& title) {
        return chooseFile(owner, filter, QString(), title);
    };
    m_datePicker = [](QWidget* owner, DateRecord& date) { return pickDate(owner, date); };
    m_errorReporter = [](QWidget* owner, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
        box.exec();
    };

    m_chkUseSeiriPrev = new QCheckBox(QStringLiteral("整理券プレビュー機能を使用する"), this);
    m_chkUseSeiriPrev->setObjectName(QStringLiteral("chkUseSeiriPrev"));
    m_chkUseSeiriPrev->setAccessibleName(m_chkUseSeiriPrev->text());
    m_chkUseSeiriPrev->setGeometry(8, 18, 517, 20);

    // Plug-in frame: path, choose and clear, properties beside notes.
    m_frame10 = new QGroupBox(QStringLiteral("整理券プラグイン設定"), this);
    m_frame10->setObjectName(QStringLiteral("Frame10"));
    m_frame10->setAccessibleName(m_frame10->title());
    m_frame10->setGeometry(4, 40, 525, 176);
    makeLabel(
        QStringLiteral("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："),
        m_frame10, QRect(8, 18, 509, 16));
    m_txtSeiriPlgDir = new QLineEdit(m_frame10);
    m_txtSeiriPlgDir->setObjectName(QStringLiteral("txtSeiriPlgDir"));
    m_txtSeiriPlgDir->setAccessibleName(QStringLiteral("txtSeiriPlgDir"));
    m_txtSeiriPlgDir->setGeometry(8, 36, 453, 22);
    m_command1 = new QPushButton(QStringLiteral("..."), m_frame10);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setAccessibleName(QStringLiteral("..."));
    m_command1->setGeometry(465, 36, 26, 22);
    // A small cross; the original drew it with a symbol font that our platforms do not have.
    m_command11 = new QPushButton(QStringLiteral("×"), m_frame10);
    m_command11->setObjectName(QStringLiteral("Command11"));
    m_command11->setAccessibleName(QStringLiteral("Command11"));
    m_command11->setGeometry(494, 36, 22, 22);
    makeLabel(QStringLiteral("上記プラグインのプロパティ："), m_frame10, QRect(8, 62, 250, 16));
    makeLabel(QStringLiteral("上記プラグインの特記事項："), m_frame10, QRect(266, 62, 250, 16));
    m_list1 = new QListWidget(m_frame10);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setAccessibleName(QStringLiteral("List1"));
    m_list1->setGeometry(8, 80, 252, 88);
    m_txtPlginComment = new QPlainTextEdit(m_frame10);
    m_txtPlginComment->setObjectName(QStringLiteral("txtPlginComment"));
    m_txtPlginComment->setAccessibleName(QStringLiteral("txtPlginComment"));
    m_txtPlginComment->setGeometry(266, 80, 251, 88);
    m_txtPlginComment->setReadOnly(true);
    m_txtPlginComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QPalette palette = m_txtPlginComment->palette();
        palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        m_txtPlginComment->setPalette(palette);
    }

    // Date frame.
    m_frame7 = new QGroupBox(
        QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"), this);
    m_frame7->setObjectName(QStringLiteral("Frame7"));
    m_frame7->setAccessibleName(m_frame7->title());
    m_frame7->setGeometry(4, 218, 525, 112);
    const QString captions[3]
        = {QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"),
            QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"),
            QStringLiteral("右記の日付に固定")};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_option4[i] = new QRadioButton(captions[i], m_frame7);
        m_option4[i]->setObjectName(QStringLiteral("Option4(%1)").arg(i));
        m_option4[i]->setAccessibleName(captions[i]);
        group->addButton(m_option4[i], i);
    }
    m_option4[0]->setGeometry(8, 18, 509, 18);
    m_option4[1]->setGeometry(8, 38, 509, 18);
    makeLabel(QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理"
                             "券の日付変更を行いません。"),
        m_frame7, QRect(26, 56, 491, 28), true)
        ->setObjectName(QStringLiteral("Label11"));
    m_option4[2]->setGeometry(8, 86, 150, 20);
    m_label10 = new QLabel(m_frame7);
    m_label10->setObjectName(QStringLiteral("Label10"));
    m_label10->setAccessibleName(QStringLiteral("Label10"));
    m_label10->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label10->setAlignment(Qt::AlignCenter);
    m_label10->setGeometry(162, 86, 110, 20);
    m_command7 = new QPushButton(QStringLiteral("日付選択..."), m_frame7);
    m_command7->setObjectName(QStringLiteral("Command7"));
    m_command7->setAccessibleName(m_command7->text());
    m_command7->setGeometry(280, 84, 90, 24);

    connect(m_chkUseSeiriPrev, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_syncing) m_store.ticketPreview.enabled = checked ? 1 : 0;
        applyEnablingRule();
    });
    connect(m_txtSeiriPlgDir, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_syncing) m_store.ticketPreview.pluginPath = text;
    });
    for (int i = 0; i < 3; ++i) {
        connect(m_option4[i], &QRadioButton::toggled, this, [this] {
            if (m_syncing) return;
            TicketDateMode mode = TicketDateMode::NoneSelected;
            for (int j = 0; j < 3; ++j) {
                if (m_option4[j]->isChecked()) mode = kDateModeOfButton[j];
            }
            m_store.ticketPreview.dateMode = mode;
        });
    }
    connect(m_command1, &QPushButton::clicked, this, &TicketPreviewPage::chooseClicked);
    connect(m_command11, &QPushButton::clicked, this, &TicketPreviewPage::clearClicked);
    connect(m_command7, &QPushButton::clicked, this, &TicketPreviewPage::dateClicked);
    connect(&m_store, &OptionStore::changed, this, &TicketPreviewPage::syncFromStore);

    syncFromStore();
}

QString TicketPreviewPage::dateCaption(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString TicketPreviewPage::todayCaption(const IClock& clock)
{
    const QDate today = clock.now().date();
    return dateCaption(today.year(), today.month(), today.day());
}

QStringList TicketPreviewPage::propertyLines(const ticket::PluginInfo& info)
{
    QStringList lines;
    lines << QStringLiteral("日付の印字 ") + yesNo(info.printsDate == 1)
          << QStringLiteral("時刻の印字 ") + yesNo(info.printsTime == 1)
          << QStringLiteral("系統番号の印字 ") + yesNo(info.printsRoute == 1)
          << QStringLiteral("停名の印字 ") + yesNo(info.printsStopName == 1)
          << QStringLiteral("バーコード印字 ") + yesNo(info.printsBarcode == 1);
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

qint32 TicketPreviewPage::SetPlgin(const QString& path)
{
    if (path.isEmpty()) return 0;
    ticket::PluginInfo info {};
    if (ticket::readPluginInfo(m_plugins, path, info) == 0) return 0;
    ticket::fillPluginComment(m_plugins, path, m_txtPlginComment);
    m_list1->clear();
    m_list1->addItems(propertyLines(info));
    m_console.setPreviewSize(info.width, info.height);
    if (info.switchableCompanies >= 1) ticket::fillCompanyList(m_plugins, path, m_console.companyList());
    return 1;
}

void TicketPreviewPage::syncFromStore()
{
    m_syncing = true;
    const auto& ticket = m_store.ticketPreview;
    m_chkUseSeiriPrev->setChecked(ticket.enabled != 0);
    m_txtSeiriPlgDir->setText(ticket.pluginPath);
    // A store with no button of the group selected shows none selected.
    auto* group = m_option4[0]->group();
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        m_option4[i]->setChecked(ticket.dateMode == kDateModeOfButton[i]);
    group->setExclusive(true);
    m_label10->setText(ticket.fixedDate);
    m_syncing = false;
    applyEnablingRule();
}

void TicketPreviewPage::applyEnablingRule()
{
    const bool on = m_chkUseSeiriPrev->isChecked();
    for (QGroupBox* frame : {m_frame10, m_frame7}) {
        frame->setVisible(on);
        frame->setEnabled(on);
    }
}

void TicketPreviewPage::chooseClicked()
{
    const QString filter = QStringLiteral("整理券プラグイン(*.4RI)") + QChar(0) + QStringLiteral("*.4RI")
        + QChar(0) + QChar(0);
    const QString path = m_filePicker(this, filter, QStringLiteral("プラグインの選択"));
    if (path.isEmpty()) return;
    if (QComboBox* list = m_console.companyList()) list->clear();
    if (SetPlgin(path) != 0) {
        m_txtSeiriPlgDir->setText(path);
        return;
    }
    m_errorReporter(this, QStringLiteral("プラグインロードエラー"),
        QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
}

void TicketPreviewPage::clearClicked()
{
    m_txtSeiriPlgDir->clear();
    m_txtPlginComment->clear();
    m_list1->clear();
}

void TicketPreviewPage::dateClicked()
{
    DateRecord date {};
    if (m_datePicker(this, date) == 0) return;
    m_label10->setText(dateCaption(date.year, date.month, date.day));
    m_store.ticketPreview.fixedDate = m_label10->text();
}
