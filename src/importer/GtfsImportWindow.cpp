/*
 * Lets the operator read a GTFS-JP feed, pick one stop pattern, see what importing it would give,
 * and write it as a route. A path goes to the loader, whose signals bring back the feed, a failure
 * or a cancel through the event loop; a loaded feed becomes summaries and then list rows in the
 * same order. Each change of selection or import option recomputes m_preview, and writeRoute
 * writes that preview, not a fresh import. The summaries point into m_feed, so feed, summaries and
 * rows are replaced together. Whether import is allowed is decided again in updateTarget after
 * each such change.
 */
#include "importer/GtfsImportWindow.h"

#include "importer/ImportNotices.h"
#include "platform/FileNames.h"
#include "platform/SystemDialogs.h"
#include "settings/OptionStore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>

namespace {

// Hands back the pointer with its own type, so a widget can be created, named and stored in its
// member in one expression.
template <class W> W* named(W* w, const QString& objectName, const QString& accessibleName)
{
    w->setObjectName(objectName);
    w->setAccessibleName(accessibleName);
    return w;
}

// Counts 1024 * 1024 bytes to the megabyte and keeps one decimal: 1572864 bytes gives "1.5".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

QString orDash(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// The picker's file types in its Windows form: description, NUL, pattern, NUL, and a final NUL.
QString archiveFilter()
{
    // The NULs are joined on as characters, so they count in the string's length and are not taken
    // for its end.
    const QChar nul(u'\0');
    return QStringLiteral("GTFS-JP フィード (*.zip)") + nul + QStringLiteral("*.zip") + nul + nul;
}

} // namespace

GtfsImportWindow::GtfsImportWindow(const OptionStore& store, IDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmGtfsImport"));
    setWindowTitle(QStringLiteral("GTFS-JP 取り込み"));
    setAccessibleName(windowTitle());
    auto* main = new QVBoxLayout(this);
    main->addWidget(feedFrame());
    addPatternList(main);
    main->addLayout(optionsAndWarnings());
    addStateAndButtons(main);
    // No button answers Return: in the feed box it reads the feed, nowhere else may it write or
    // open a picker by surprise.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Push buttons in a QDialog are auto-default unless told otherwise. The search finds them
        // because the layouts above have already made them descendants of this window, so a button
        // added after this loop would be missed.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Connects members that the four building steps above create, so it has to come after all of
    // them.
    connectControls();
    resize(820, 600);
    // Brings the warnings, the target line and the import button into their state for "no feed
    // yet"; the signals connected above fire only on later changes.
    updatePreview();
}

GtfsImportWindow::~GtfsImportWindow() = default;

// The feed: its path, the pickers, the reading's progress and its cancel.
QGroupBox* GtfsImportWindow::feedFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("フィード（.zip またはフォルダー）")),
        QStringLiteral("feedFrame"), QStringLiteral("フィード"));
    frame->setAccessibleDescription(QStringLiteral("取り込む GTFS-JP のフィードを選んで読み込みます"));
    auto* feedLayout = new QGridLayout(frame);
    m_feedEdit = named(new QLineEdit, QStringLiteral("feedPath"), QStringLiteral("フィードの場所"));
    m_feedEdit->setPlaceholderText(QStringLiteral("GTFS-JP の .zip ファイルかフォルダー"));
    m_archiveButton = named(new QPushButton(QStringLiteral("ZIP を選ぶ...")), QStringLiteral("cmdChooseZip"),
        QStringLiteral("ZIP を選ぶ..."));
    m_archiveButton->setAccessibleDescription(QStringLiteral("フィードの .zip ファイルを選んで読み込みます"));
    m_folderButton = named(new QPushButton(QStringLiteral("フォルダーを選ぶ...")),
        QStringLiteral("cmdChooseFolder"), QStringLiteral("フォルダーを選ぶ..."));
    m_folderButton->setAccessibleDescription(
        QStringLiteral("フィードを展開したフォルダーを選んで読み込みます"));
    m_readButton = named(new QPushButton(QStringLiteral("読み込む")), QStringLiteral("cmdReadFeed"),
        QStringLiteral("読み込む"));
    m_readButton->setAccessibleDescription(QStringLiteral("左の欄の場所のフィードを読み込みます"));
    feedLayout->addWidget(m_feedEdit, 0, 0);
    feedLayout->addWidget(m_archiveButton, 0, 1);
    feedLayout->addWidget(m_folderButton, 0, 2);
    feedLayout->addWidget(m_readButton, 0, 3);
    m_progress
        = named(new QProgressBar, QStringLiteral("readProgress"), QStringLiteral("読み込みの進み具合"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_cancelButton = named(
        new QPushButton(QStringLiteral("中止")), QStringLiteral("cmdCancelRead"), QStringLiteral("中止"));
    m_cancelButton->setAccessibleDescription(QStringLiteral("フィードの読み込みをやめます"));
    m_cancelButton->setEnabled(false);
    feedLayout->addWidget(m_progress, 1, 0, 1, 3);
    feedLayout->addWidget(m_cancelButton, 1, 3);
    feedLayout->setColumnStretch(0, 1);
    return frame;
}

// The patterns, one of which is picked.
void GtfsImportWindow::addPatternList(QVBoxLayout* main)
{
    auto* patternCaption = new QLabel(QStringLiteral("系統パターン（取り込むものを一つ選びます）"));
    main->addWidget(patternCaption);
    m_patternList = named(new QTreeWidget, QStringLiteral("patternList"), QStringLiteral("系統パターン"));
    patternCaption->setBuddy(m_patternList);
    // The labels are matched to columns by position, so their order must agree with the column
    // constants that fillPatterns writes to.
    m_patternList->setColumnCount(ColumnCount);
    m_patternList->setHeaderLabels({QStringLiteral("路線"), QStringLiteral("行先"), QStringLiteral("方向"),
        QStringLiteral("始点"), QStringLiteral("終点"), QStringLiteral("停留所数"), QStringLiteral("便数"),
        QStringLiteral("パターン")});
    m_patternList->setRootIsDecorated(false);
    m_patternList->setUniformRowHeights(true);
    m_patternList->setAlternatingRowColors(true);
    m_patternList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column (the pattern's id) takes what is left; fitColumns keeps them all in view.
    m_patternList->header()->setStretchLastSection(true);
    m_patternList->setMinimumHeight(160);
    main->addWidget(m_patternList, 1);
}

// The import's options and what it warns about, side by side.
QHBoxLayout* GtfsImportWindow::optionsAndWarnings()
{
    auto* lower = new QHBoxLayout;
    auto* optionsFrame = named(new QGroupBox(QStringLiteral("取り込みの設定")),
        QStringLiteral("importOptions"), QStringLiteral("取り込みの設定"));
    optionsFrame->setAccessibleDescription(QStringLiteral("書き込む系統の番号と、運賃・整理券の決め方"));
    auto* form = new QFormLayout(optionsFrame);
    m_routeNumber = named(new QLineEdit, QStringLiteral("routeNumber"), QStringLiteral("系統番号"));
    // The validator keeps out anything but digits and a sixth digit, yet an empty box still passes
    // while typing. That is why updateTarget and writeRoute test the number again.
    m_routeNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,5}")), m_routeNumber));
    m_routeNumber->setPlaceholderText(QStringLiteral("1〜5 桁"));
    m_routeNumber->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12 + 16);
    form->addRow(QStringLiteral("系統番号"), m_routeNumber);
    m_firstTicket = named(new QComboBox, QStringLiteral("firstTicket"), QStringLiteral("始発の整理券番号"));
    // importOptions reads this box by index, not by text: the first entry means ticket 1 and the
    // second ticket 0. Reordering the entries would swap the meaning without any error.
    m_firstTicket->addItems({QStringLiteral("1"), QStringLiteral("0")});
    m_firstTicket->setToolTip(QStringLiteral("faredata の --first-ticket"));
    form->addRow(QStringLiteral("始発の整理券番号"), m_firstTicket);
    m_tickets = named(new QComboBox, QStringLiteral("ticketIssue"), QStringLiteral("整理券の発行"));
    // Also read by index: the first entry is TicketIssue::Zones, the second TicketIssue::Once.
    m_tickets->addItems({QStringLiteral("運賃区域が変わる停留所ごと"), QStringLiteral("始発で一度だけ")});
    m_tickets->setToolTip(QStringLiteral("faredata の --tickets zones|once"));
    form->addRow(QStringLiteral("整理券の発行"), m_tickets);
    m_ambiguousFare
        = named(new QComboBox, QStringLiteral("ambiguousFare"), QStringLiteral("一つの区間に運賃が二つ"));
    // The first entry must stay the lower fare and the second the higher one, as both
    // importOptions and the notices in updatePreview depend on it.
    m_ambiguousFare->addItems({QStringLiteral("安い方を書く"), QStringLiteral("高い方を書く")});
    m_ambiguousFare->setToolTip(
        QStringLiteral("同じ区域を二度通る循環系統など（faredata の --ambiguous-fare low|high）"));
    form->addRow(QStringLiteral("一つの区間に運賃が二つ"), m_ambiguousFare);
    m_english = named(new QCheckBox(QStringLiteral("英語の放送を加える")),
        QStringLiteral("englishAnnouncements"), QStringLiteral("英語の放送を加える"));
    m_english->setAccessibleDescription(
        QStringLiteral("フィードに英語の停留所名があれば、各放送文の後に英語の文を加えます"));
    m_english->setToolTip(
        QStringLiteral("「次は、市役所前です。The next stop is Shiyakusho-mae.」のように、"
                       "フィードの英語名（translations.txt の en）で加えます（faredata の --english）"));
    form->addRow(m_english);
    m_strict = named(new QCheckBox(QStringLiteral("運賃のない区間があれば書き込まない")),
        QStringLiteral("strictImport"), QStringLiteral("運賃のない区間があれば書き込まない"));
    m_strict->setToolTip(QStringLiteral("faredata の --strict"));
    form->addRow(m_strict);
    lower->addWidget(optionsFrame);
    auto* warningsFrame = named(
        new QGroupBox(QStringLiteral("警告")), QStringLiteral("warningsFrame"), QStringLiteral("警告"));
    warningsFrame->setAccessibleDescription(QStringLiteral("選んだ系統パターンを取り込むときの注意"));
    auto* warningsLayout = new QVBoxLayout(warningsFrame);
    m_warnings = named(new QPlainTextEdit, QStringLiteral("importWarnings"), QStringLiteral("警告"));
    m_warnings->setAccessibleDescription(QStringLiteral("選んだ系統パターンを取り込むときの注意の一覧"));
    m_warnings->setReadOnly(true);
    m_warnings->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    warningsLayout->addWidget(m_warnings);
    // The stretch gives the warnings all the extra width, while the options keep the width they
    // ask for.
    lower->addWidget(warningsFrame, 1);
    return lower;
}

// The two lines of state are read by what they say (「書き込み先: …」, the status), as every label
// is, and told again whenever it changes; then the buttons.
void GtfsImportWindow::addStateAndButtons(QVBoxLayout* main)
{
    m_target = named(new QLabel, QStringLiteral("importTarget"), QString());
    m_target->setAccessibleDescription(QStringLiteral("取り込むと書き込まれるファイル"));
    m_target->setWordWrap(true);
    m_target->setTextInteractionFlags(Qt::TextSelectableByMouse);
    main->addWidget(m_target);
    m_status = named(new QLabel, QStringLiteral("importStatus"), QString());
    m_status->setAccessibleDescription(QStringLiteral("読み込みと書き込みの今の状態"));
    m_status->setWordWrap(true);
    main->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_importButton = named(
        new QPushButton(QStringLiteral("取り込む")), QStringLiteral("cmdImport"), QStringLiteral("取り込む"));
    m_importButton->setToolTip(QStringLiteral("運賃データと放送用データを書き込み、路線エディタで開きます"));
    m_importButton->setEnabled(false);
    m_closeButton = named(new QPushButton(QStringLiteral("閉じる")), QStringLiteral("cmdCloseImport"),
        QStringLiteral("閉じる"));
    m_closeButton->setAccessibleDescription(QStringLiteral("取り込まずにこの画面を閉じます"));
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_closeButton);
    main->addLayout(buttons);
}

// The progress's timer, and every control's signal connected.
void GtfsImportWindow::connectControls()
{
    // Polls the loader ten times a second, as it has no progress signal. setLoading starts and
    // stops it, so it ticks only during a reading.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);

    connect(m_archiveButton, &QPushButton::clicked, this, &GtfsImportWindow::chooseArchive);
    connect(m_folderButton, &QPushButton::clicked, this, &GtfsImportWindow::chooseFolder);
    connect(m_readButton, &QPushButton::clicked, this, [this] { loadFeed(m_feedEdit->text()); });
    connect(m_feedEdit, &QLineEdit::returnPressed, this, [this] { loadFeed(m_feedEdit->text()); });
    // Goes straight to the loader; the controls here change back later, when its cancelled()
    // signal reaches onCancelled.
    connect(m_cancelButton, &QPushButton::clicked, &m_loader, &FeedLoader::cancel);
    connect(m_progressTimer, &QTimer::timeout, this, &GtfsImportWindow::showProgress);
    connect(&m_loader, &FeedLoader::loaded, this, &GtfsImportWindow::onLoaded);
    connect(&m_loader, &FeedLoader::failed, this, &GtfsImportWindow::onFailed);
    connect(&m_loader, &FeedLoader::cancelled, this, &GtfsImportWindow::onCancelled);
    connect(m_patternList, &QTreeWidget::itemSelectionChanged, this, &GtfsImportWindow::updatePreview);
    // The entries were added in optionsAndWarnings, so the size hint taken here can measure them
    // all. Each of these choices alters the import itself, hence the full updatePreview.
    for (QComboBox* box : {m_firstTicket, m_tickets, m_ambiguousFare}) {
        // Wide enough for the longest choice, with room for the rounding of glyphs at small sizes.
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumWidth(box->sizeHint().width() + 2 * box->fontMetrics().averageCharWidth());
        connect(box, &QComboBox::currentIndexChanged, this, &GtfsImportWindow::updatePreview);
    }
    connect(m_strict, &QCheckBox::toggled, this, &GtfsImportWindow::updatePreview);
    connect(m_english, &QCheckBox::toggled, this, &GtfsImportWindow::updatePreview);
    // The number does not enter the preview, so typing refreshes just the target line and the
    // button and does not run the import again for each key.
    connect(m_routeNumber, &QLineEdit::textChanged, this, &GtfsImportWindow::updateTarget);
    connect(m_importButton, &QPushButton::clicked, this, &GtfsImportWindow::writeRoute);
    connect(m_closeButton, &QPushButton::clicked, this, &GtfsImportWindow::reject);
    // The target paths and the folder check come from the store's folders, so a change of settings
    // while this window is open has to show here too.
    connect(&m_store, &OptionStore::changed, this, &GtfsImportWindow::updateTarget);
}

// An empty path from the picker leaves the window as it was, with any feed already loaded;
// otherwise the choice is shown in the feed box and read at once.
void GtfsImportWindow::chooseArchive()
{
    const QString path
        = m_dialogs.chooseFile(this, archiveFilter(), pickerStart(m_feedEdit->text(), m_store.folders.fares),
            QStringLiteral("GTFS-JP フィードの .zip を選んでください"));
    if (path.isEmpty()) return;
    m_feedEdit->setText(path);
    loadFeed(path);
}

// Works as chooseArchive does, and hands loadFeed a folder instead; the loader itself tells the
// two kinds of path apart.
void GtfsImportWindow::chooseFolder()
{
    const QString path
        = m_dialogs.chooseFolder(this, QStringLiteral("GTFS-JP フィードのフォルダーを選んでください"),
            pickerStart(m_feedEdit->text(), m_store.folders.fares));
    if (path.isEmpty()) return;
    m_feedEdit->setText(path);
    loadFeed(path);
}

// Every way of reading a feed ends here: both pickers, the read button and Return in the feed box.
// Return still works while a reading runs; the loader then drops the earlier one, which sends no
// more signals.
void GtfsImportWindow::loadFeed(const QString& path)
{
    // A path of blanks alone is turned away before anything is cleared, so a feed already loaded
    // stays usable.
    if (path.trimmed().isEmpty()) {
        m_status->setText(QStringLiteral("フィードの .zip ファイルかフォルダーを選んでください"));
        return;
    }
    m_feedEdit->setText(path);
    // The summaries hold pointers into the feed, so they are cleared along with it before anything
    // can look at them. fillPatterns then empties the list and, through updatePreview, drops the
    // old preview, so the previous feed can no longer be imported.
    m_feed.reset();
    m_patterns.clear();
    fillPatterns();
    m_status->setText(QStringLiteral("%1 を読んでいます...").arg(QFileInfo(path).fileName()));
    setLoading(true);
    // Started last: the loader's answer arrives through the event loop, so it finds the window
    // already in its loading state.
    m_loader.start(path);
}

// Switches the controls between reading and idle. The closing updatePreview matters in both
// directions, as it leads to updateTarget, which asks the loader whether it is still running
// before it enables the import.
void GtfsImportWindow::setLoading(bool loading)
{
    m_cancelButton->setEnabled(loading);
    m_readButton->setEnabled(!loading);
    if (loading) {
        // A range of 0 to 0 makes QProgressBar show a busy indicator, which fits until the first
        // file's size is known.
        m_progress->setRange(0, 0);
        m_progressTimer->start();
    } else {
        m_progressTimer->stop();
        m_progress->setRange(0, 1);
        // Full when a feed is held, empty after a failure or a cancel. onLoaded therefore has to
        // store m_feed before it calls setLoading.
        m_progress->setValue(m_feed ? 1 : 0);
    }
    updatePreview();
}

void GtfsImportWindow::showProgress()
{
    const FeedLoader::Progress p = m_loader.progress();
    // Until the thread has opened its first file there is no name to show, so the text set by
    // loadFeed stays.
    if (p.file.isEmpty()) return;
    if (p.size > 0) {
        m_progress->setRange(0, 1000);
        // Progress in thousandths: 3 MB of 12 MB gives 250. The cap is needed because the thread
        // may move on to another file between the loader's reads of bytes and size, so the count
        // of one file can meet the size of the next.
        m_progress->setValue(int(std::min<qint64>(1000, p.bytes * 1000 / p.size)));
        m_status->setText(QStringLiteral("%1 を読んでいます: %2 / %3 MB")
                              .arg(p.file, megabytes(p.bytes), megabytes(p.size)));
    } else {
        // Without a known size there is no fraction to show. The range is set back to busy because
        // the file before this one may have had a size.
        m_progress->setRange(0, 0);
        m_status->setText(QStringLiteral("%1 を読んでいます: %2 MB").arg(p.file, megabytes(p.bytes)));
    }
}

void GtfsImportWindow::onLoaded(std::shared_ptr<const gtfs::Feed> feed)
{
    // Stored first, as the summaries made next point into this very feed and the shared pointer is
    // what keeps it alive. The list is still empty when setLoading refreshes the preview, so no
    // row is matched with the new summaries before fillPatterns adds them.
    m_feed = std::move(feed);
    m_patterns = summarisePatterns(*m_feed);
    setLoading(false);
    fillPatterns();
    QString text = QStringLiteral("系統パターン %1 件を読みました。取り込むものを選んでください。")
                       .arg(m_patterns.size());
    // What the reading skipped or changed (a malformed line of translations.txt, names cleaned of
    // control characters): the first, and how many more.
    if (!m_feed->warnings.isEmpty()) {
        // With three warnings this shows the first and then says that there are 2 more.
        text += QStringLiteral("\n注意: %1").arg(japaneseFeedText(m_feed->warnings.first()));
        if (m_feed->warnings.size() > 1)
            text += QStringLiteral(" (ほかに %1 件)").arg(m_feed->warnings.size() - 1);
    }
    m_status->setText(text);
}

// loadFeed has already cleared the feed and the list, so only the controls and the message are
// left to set.
void GtfsImportWindow::onFailed(const QString& message)
{
    setLoading(false);
    m_status->setText(QStringLiteral("フィードを読めません: %1").arg(message));
}

// Runs from the event loop after the loader has stopped counting itself as running. The earlier
// feed does not come back, since loadFeed let go of it when the reading began.
void GtfsImportWindow::onCancelled()
{
    setLoading(false);
    m_status->setText(QStringLiteral("読み込みを中止しました"));
}

// Row n of the list stands for m_patterns[n], and selectedPattern relies on that. Sorting the list
// or leaving out a row would make it return the wrong pattern.
void GtfsImportWindow::fillPatterns()
{
    // Clearing a list with a selected row would otherwise signal a changed selection and run
    // updatePreview halfway through; the call at the end does it once, with the rows complete.
    const QSignalBlocker block(m_patternList);
    m_patternList->clear();
    for (const PatternSummary& s : m_patterns) {
        // Giving the list as parent appends the item as a top-level row and makes the list its
        // owner.
        auto* item = new QTreeWidgetItem(m_patternList);
        item->setText(RouteColumn, s.routeName);
        item->setText(HeadsignColumn, orDash(s.headsign));
        item->setText(DirectionColumn, orDash(s.direction));
        item->setText(FirstStopColumn, s.firstStop);
        item->setText(LastStopColumn, s.lastStop);
        item->setText(StopsColumn, QString::number(s.stops));
        item->setText(TripsColumn, QString::number(s.trips));
        item->setText(IdColumn, s.id);
        for (int c : {StopsColumn, TripsColumn})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    fitColumns();
    updatePreview();
}

// Every column in view without scrolling: each as wide as its contents, and when that is wider
// than the list, the four name columns share what the others leave.
void GtfsImportWindow::fitColumns()
{
    // Sizes the columns in two passes: first to their contents, then, if the sum is too wide, by
    // cutting back the long name columns. Starting from the contents each time lets columns grow
    // again when the window gets wider.
    QHeaderView* header = m_patternList->header();
    for (int c = 0; c < ColumnCount; ++c)
        m_patternList->resizeColumnToContents(c);
    // The viewport leaves out the frame and a vertical scroll bar, so this is the width the
    // columns can really use.
    const int available = m_patternList->viewport()->width();
    int total = 0;
    for (int c = 0; c < ColumnCount; ++c)
        total += header->sectionSize(c);
    if (total <= available) return;
    const int names[] = {RouteColumn, HeadsignColumn, FirstStopColumn, LastStopColumn};
    int fixed = 0;
    for (int c = 0; c < ColumnCount; ++c)
        if (std::find(std::begin(names), std::end(names), c) == std::end(names))
            fixed += header->sectionSize(c);
    // With 780 pixels available and 300 taken by the other columns, each name column may have (780
    // - 300) / 4 = 120. The floor of 48 also covers a negative remainder in a very narrow list;
    // there it wins over fitting everything in.
    const int share = std::max(48, (available - fixed) / int(std::size(names)));
    // A column is cut to the share but not widened to it: with a share of 120, one of 200 becomes
    // 120 and one of 90 stays at 90.
    for (int c : names)
        header->resizeSection(c, std::min(header->sectionSize(c), share));
}

void GtfsImportWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // An empty list has no contents to fit; fillPatterns does the fitting once there are rows.
    if (m_patternList->topLevelItemCount() > 0) fitColumns();
}

// Finds the picked row's pattern by its position in the list, or null when nothing is picked or
// the row has no summary. The pointer leads into m_feed and is good only until the next loadFeed.
const gtfs::Pattern* GtfsImportWindow::selectedPattern() const
{
    const QList<QTreeWidgetItem*> picked = m_patternList->selectedItems();
    if (picked.isEmpty()) return nullptr;
    const int row = m_patternList->indexOfTopLevelItem(picked.first());
    return row >= 0 && std::size_t(row) < m_patterns.size() ? m_patterns[std::size_t(row)].pattern : nullptr;
}

// For each box, index 1 picks the second choice and any other index, including -1 for no
// selection, falls back to the first. The strict setting is not among these options: the importer
// is not told of it, and this window applies it to the result.
gtfs::ImportOptions GtfsImportWindow::importOptions() const
{
    gtfs::ImportOptions o;
    o.firstTicket = m_firstTicket->currentIndex() == 1 ? 0 : 1;
    o.tickets = m_tickets->currentIndex() == 1 ? gtfs::TicketIssue::Once : gtfs::TicketIssue::Zones;
    o.ambiguousFare
        = m_ambiguousFare->currentIndex() == 1 ? gtfs::AmbiguousFare::High : gtfs::AmbiguousFare::Low;
    o.english = m_english->isChecked();
    return o;
}

bool GtfsImportWindow::strict() const
{
    return m_strict->isChecked();
}

// Works the import out in memory for the current selection and options, without writing a file.
// Every way out goes through updateTarget, because the import button depends on whether m_preview
// is set.
void GtfsImportWindow::updatePreview()
{
    // Dropped before anything else, so that the early returns below cannot leave the preview of an
    // earlier pattern ready to be written.
    m_preview.reset();
    // The feed is tested first because a summary's pattern pointer means something only while its
    // feed is held.
    const gtfs::Pattern* pattern = m_feed ? selectedPattern() : nullptr;
    if (!pattern) {
        m_warnings->setPlainText(
            m_feed ? QStringLiteral("系統パターンを選ぶと、取り込みの警告がここに出ます。") : QString());
        updateTarget();
        return;
    }
    gtfs::FeedError error;
    m_preview = gtfs::importPattern(*m_feed, *pattern, importOptions(), error);
    // A pattern that cannot be imported leaves m_preview empty, which keeps the button off; the
    // reason takes the place of the warnings.
    if (!m_preview) {
        m_warnings->setPlainText(
            QStringLiteral("このパターンは取り込めません: %1").arg(japaneseFeedText(error.text())));
        updateTarget();
        return;
    }
    QStringList lines;
    // Starts at 0, so a preview without rows, or one whose tickets are all numbered 0, reports 0
    // as the highest.
    int tickets = 0;
    for (const FareRow& row : m_preview->rows)
        tickets = std::max<int>(tickets, row.ticketNumber);
    // The last two figures are the cells that have a fare and all fare cells: 45 cells with 3
    // empty read "42 / 45".
    lines.append(QStringLiteral("%1 停留所、整理券番号は %2 まで、運賃のある区間 %3 / %4")
                     .arg(m_preview->rows.size())
                     .arg(tickets)
                     .arg(m_preview->fareCells - m_preview->emptyCells)
                     .arg(m_preview->fareCells));
    if (m_preview->notices.empty())
        lines.append(QStringLiteral("警告はありません。"));
    else
        lines.append(noticeTexts(*m_preview, importOptions().ambiguousFare == gtfs::AmbiguousFare::High));
    // This line just tells the operator; the block itself is made in updateTarget and again in
    // writeRoute.
    if (strict() && m_preview->emptyCells > 0)
        lines.append(QStringLiteral("運賃のない区間があるので、このままでは書き込みません。"));
    m_warnings->setPlainText(lines.join(u'\n'));
    updateTarget();
}

// Shows a single line, the first that applies: a problem with the folders, a missing or unusable
// route number, or the two files that would be written. The button needs more than that line
// shows, so it is worked out separately below.
void GtfsImportWindow::updateTarget()
{
    const QString number = m_routeNumber->text();
    const QString problem = RouteImport::folderProblem(m_store.folders.fares, m_store.folders.announcements);
    if (!problem.isEmpty()) {
        m_target->setText(QStringLiteral("書き込み先: %1").arg(problem));
    } else if (!RouteImport::isRouteNumber(number)) {
        m_target->setText(QStringLiteral("書き込み先: 系統番号を入れてください"));
    } else {
        const ImportedRoute r
            = RouteImport::pathsFor(number, m_store.folders.fares, m_store.folders.announcements);
        m_target->setText(QStringLiteral("書き込み先: %1、%2").arg(r.farePath, r.announcementPath));
    }
    // Strict mode blocks a preview with even one empty fare cell. m_preview is tested before it is
    // read, as this also runs when no pattern is picked.
    const bool blocked = strict() && m_preview && m_preview->emptyCells > 0;
    m_importButton->setEnabled(m_preview && !blocked && !m_loader.running()
        && RouteImport::isRouteNumber(number) && problem.isEmpty());
}

// Returns true only once the route is written and announced; each other way out leaves its reason
// in the status line. The preview and the strict rule are checked here as well, so the result does
// not hang on the button's state.
bool GtfsImportWindow::writeRoute()
{
    if (!m_preview) {
        m_status->setText(QStringLiteral("取り込む系統パターンを選んでください"));
        return false;
    }
    if (strict() && m_preview->emptyCells > 0) {
        m_status->setText(QStringLiteral("運賃のない区間があるので書き込みませんでした"));
        return false;
    }
    const QString number = m_routeNumber->text();
    const QString& fares = m_store.folders.fares;
    const QString& announcements = m_store.folders.announcements;
    // The question about replacing files makes sense only when the paths can be formed. With a bad
    // number or folder it is skipped, and the write below is left to give its error.
    if (RouteImport::isRouteNumber(number) && RouteImport::folderProblem(fares, announcements).isEmpty()) {
        const ImportedRoute r = RouteImport::pathsFor(number, fares, announcements);
        QStringList there;
        // One existing file is enough to ask, and the question names just those that exist, so the
        // operator sees what would be replaced. Declining ends here, before the write.
        for (const QString& path : {r.farePath, r.announcementPath})
            if (QFileInfo::exists(path)) there.append(path);
        if (!there.isEmpty()
            && !m_dialogs.ask(this, windowTitle(),
                QStringLiteral("系統 %1 のファイルはもうあります。置き換えますか？\n%2")
                    .arg(r.number, there.join(u'\n')),
                false)) {
            m_status->setText(QStringLiteral("書き込みませんでした"));
            return false;
        }
    }
    QString error;
    const std::optional<ImportedRoute> written
        = RouteImport::write(*m_preview, number, fares, announcements, error);
    if (!written) {
        m_status->setText(error);
        return false;
    }
    // The status is set before the signal, so whoever handles routeImported finds this window
    // already up to date.
    m_status->setText(QStringLiteral("系統 %1 を書き込みました。").arg(written->number));
    emit routeImported(*written);
    return true;
}

void GtfsImportWindow::closeEvent(QCloseEvent* event)
{
    // Does nothing when no reading runs. The base class normally calls reject() for a visible
    // dialog, which cancels a second time; that call then finds nothing to stop.
    m_loader.cancel();
    QDialog::closeEvent(event);
}

// Escape and the close button come this way. The reading is told to stop before the dialog hides,
// and the loader's cancelled() signal, which follows from the event loop, sets the controls back
// to idle for the next time the window is shown.
void GtfsImportWindow::reject()
{
    m_loader.cancel();
    QDialog::reject();
}
