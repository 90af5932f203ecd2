/*
 * Builds two alike rows, one for the fare-data folder and one for the announcement folder, and
 * below them the buttons for the route editor and the GTFS-JP import. The controls are made first,
 * then the binder ties them to the store and each pick button to its path field. Opening a folder
 * goes straight to the shared pickers, while the two lower buttons only emit signals, so the page
 * does no editing or importing itself. Later changes of the store come back through syncFromStore.
 */
#include "options/DataFoldersPage.h"

#include "options/OptionPickers.h"
#include "options/PageControls.h"
#include "options/SchemaBinder.h"
#include "settings/OptionStore.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace optionpage;

DataFoldersPage::DataFoldersPage(OptionStore& store, OptionPickers& pickers, QWidget* parent)
    : QGroupBox(QStringLiteral("運賃データと放送用データ"), parent)
    , m_store(store)
    , m_pickers(pickers)
    , m_binder(new SchemaBinder(store, &pickers, this))
{
    named(this, indexed("Frame1", 0), title(),
        QStringLiteral("運賃データと放送用データのフォルダーを決めるページ"));
    auto* v = column(this, 10);
    static const char16_t* const labels[2]
        = {u"運賃データ(*.hy3)のあるフォルダー：", u"放送用データ(*****Tp.csv)のあるフォルダー："};
    static const char16_t* const names[2] = {u"運賃データのフォルダー", u"放送用データのフォルダー"};
    static const char16_t* const openers[2]
        = {u"上記運賃データの場所をエクスプローラで開く", u"上記放送用データの場所をエクスプローラで開く"};
    // Index 0 is the fare data and 1 the announcement data in all four arrays, matching
    // kFareFolder and kAnnouncementFolder. These are the addresses of the store's own strings, not
    // copies, so the store must outlive the page.
    const QString* const folders[2] = {&m_store.folders.fares, &m_store.folders.announcements};
    for (int i = 0; i < 2; ++i) {
        v->addSpacing(8);
        v->addWidget(label(QString::fromUtf16(labels[i])));
        auto* r = row();
        const QString name = QString::fromUtf16(names[i]);
        m_folderEdits[i] = named(new QLineEdit, indexed("Text2", i), name,
            QStringLiteral("%1のパス。入力するか、右のボタンで選びます").arg(name));
        m_folderEdits[i]->setFixedHeight(kRowHeight + 2);
        m_folderPickButtons[i] = ellipsisButton(indexed("Command3", i), name + QStringLiteral("を選ぶ"),
            QStringLiteral("フォルダーを選ぶ画面を開きます"));
        r->addWidget(m_folderEdits[i], 1);
        r->addWidget(m_folderPickButtons[i]);
        v->addLayout(r);
        const QString openCaption = QString::fromUtf16(openers[i]);
        m_folderOpenButtons[i] = named(new QPushButton(openCaption), indexed("Command10", i), openCaption,
            QStringLiteral("このフォルダーをファイルの一覧の画面で開きます"));
        auto* r2 = row();
        r2->addStretch(1);
        r2->addWidget(m_folderOpenButtons[i]);
        v->addLayout(r2);

        const QString* folder = folders[i];
        // The lambda copies the pointer, since the array it came from is gone once the constructor
        // returns. The path is read at the click, so the button opens the folder the store holds
        // then.
        connect(m_folderOpenButtons[i], &QPushButton::clicked, this,
            [this, folder] { m_pickers.openFolder(*folder); });
    }
    // The routes in the folders above: edited here, or made from an operator's GTFS-JP feed.
    v->addSpacing(16);
    {
        const QString caption = QStringLiteral("路線エディタ…");
        const QString what = QStringLiteral("上記フォルダーの運賃データと放送用データを編集します");
        m_routeEditorButton
            = named(new QPushButton(caption), QStringLiteral("routeEditorButton"), caption, what);
        m_routeEditorButton->setToolTip(what);
        const QString importCaption = QStringLiteral("GTFS-JP から取り込む...");
        m_gtfsImportButton
            = named(new QPushButton(importCaption), QStringLiteral("cmdGtfsImport"), importCaption,
                QStringLiteral("GTFS-JP の時刻表データから系統を作り、上記フォルダーに書き込みます"));
        auto* r = row();
        r->addStretch(1);
        r->addWidget(m_gtfsImportButton);
        r->addWidget(m_routeEditorButton);
        v->addLayout(r);
        connect(m_routeEditorButton, &QPushButton::clicked, this, &DataFoldersPage::routeEditorRequested);
        connect(m_gtfsImportButton, &QPushButton::clicked, this, &DataFoldersPage::gtfsImportRequested);
    }
    v->addStretch(1);

    m_binder->bindControls();
    // Pairs button i with path field i. A cancelled pickFolder returns before it touches the
    // setting or the field, so both keep the old path.
    for (int i = 0; i < 2; ++i)
        m_binder->pickWith(m_folderPickButtons[i], m_folderEdits[i], &OptionPickers::pickFolder);
    connect(&m_store, &OptionStore::changed, this, &DataFoldersPage::syncFromStore);
}

void DataFoldersPage::syncFromStore()
{
    m_binder->show();
}
