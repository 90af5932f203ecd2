/*
 * Shows a route's stops and announcement lines in two tables and turns the buttons, shortcuts and
 * dialogs around them into steps of one RouteDocument. An ask method gets the numbers or the path
 * from the user and hands them to the method that does the work, which calls the document's edit()
 * or the file functions. The document's signals lead back to showState(), which redraws title,
 * undo state and status line. Opening, starting a new route and closing first pass
 * confirmDiscard(). What the window needs from outside comes through setPorts(), and it works
 * without those ports too.
 */
#include "editor/RouteEditorWindow.h"

#include "editor/AnnouncementTableModel.h"
#include "editor/RouteDocument.h"
#include "editor/RouteEdits.h"
#include "editor/RouteFiles.h"
#include "editor/StopTableModel.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "settings/OptionStore.h"
#include "widgets/WindowKeys.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("路線エディタ");

// Makes a button without a parent; the layout or cell it is put into takes ownership. The object
// name is fixed, while the caption doubles as the accessible name.
QPushButton* button(const QString& caption, const char* name, const QString& tip)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    b->setToolTip(tip);
    return b;
}

// Read from the store at each call, never kept, so a folder changed in the options counts from the
// next open, save or status line on.
routefiles::Folders foldersOf(const OptionStore& store)
{
    return {store.folders.fares, store.folders.announcements};
}

// A table the keyboard leaves as any other control: Tab and Shift+Tab go to the next control
// (setTabKeyNavigation(false)), and so do Ctrl+Tab and Ctrl+Shift+Tab, which a table would
// otherwise swallow. The arrow keys move between the cells.
class EditorTable : public QTableView {
public:
    EditorTable() { setTabKeyNavigation(false); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
            && event->modifiers().testFlag(Qt::ControlModifier)) {
            // Shift+Tab usually arrives as Key_Backtab, but some systems send Key_Tab with the
            // Shift modifier, so either one means backwards.
            const bool back
                = event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
            focusNextPrevChild(!back);
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

// The stop names' editor tells the model each keystroke, so the sign check beside the name
// follows what is being typed, not only what has been committed.
class StopNameDelegate : public QStyledItemDelegate {
public:
    StopNameDelegate(StopTableModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

    // Connects only editors that are line edits in the name column; other cells get the standard
    // editor untouched. The view fills the editor after this returns, so the committed name also
    // passes through setDraftName() when editing starts.
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line == nullptr || index.column() != StopTableModel::NameColumn) return editor;
        const int row = index.row();
        StopTableModel* model = m_model;
        // The model is the context object, so the connection ends with the model should it go
        // before the editor. The row is captured as a number, fixed for the life of this editor.
        connect(line, &QLineEdit::textChanged, model,
            [model, row](const QString& text) { model->setDraftName(row, text); });
        // The editor is destroyed after a commit and after a cancel alike, so the draft is dropped
        // in both cases and the check goes back to the stored name.
        connect(line, &QObject::destroyed, model, [model] { model->clearDraftName(); });
        return editor;
    }

private:
    StopTableModel* m_model;
};

} // namespace

// The order matters: the models need the document, buildTables() needs the models, and setPorts()
// and showState() use the actions, tables and label made before them. Both document signals are
// connected because markSaved() emits only modifiedChanged, and without it the title would keep
// its modified mark after saving.
RouteEditorWindow::RouteEditorWindow(OptionStore& store, IDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_document(new RouteDocument(this))
{
    setObjectName(QStringLiteral("RouteEditor"));
    // Closing only hides the window; the object and its document live on and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    windowkeys::install();
    m_stopModel = new StopTableModel(*m_document, this);
    m_lineModel = new AnnouncementTableModel(*m_document, this);
    buildActions();
    buildTables();
    m_placeLabel = new QLabel;
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    statusBar()->addWidget(m_placeLabel, 1);
    connect(m_document, &RouteDocument::changed, this, &RouteEditorWindow::showState);
    connect(m_document, &RouteDocument::modifiedChanged, this, &RouteEditorWindow::showState);
    setPorts({});
    resize(1260, 680);
    showState();
}

RouteEditorWindow::~RouteEditorWindow() = default;

// Can be called again at any time: the stored ports are replaced first, and the buttons look at
// m_ports when clicked, so nothing has to be reconnected. A port left empty hides its part of the
// window (the reading column, the run action) or disables it (the listen buttons).
void RouteEditorWindow::setPorts(RouteEditorPorts ports)
{
    m_ports = std::move(ports);
    m_lineModel->setReading(m_ports.reading);
    m_lineTable->setColumnHidden(AnnouncementTableModel::ReadingColumn, !m_ports.reading);
    m_runAction->setVisible(bool(m_ports.run));
    refreshListenButtons();
}

void RouteEditorWindow::buildActions()
{
    QToolBar* bar = addToolBar(QStringLiteral("ファイル"));
    bar->setObjectName(QStringLiteral("fileToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes an action that belongs to the window, with its shortcut and its toolbar button. An
    // empty key, given as {}, means no shortcut. The button exists only once the action has been
    // added to the bar, so its focus policy is set last.
    const auto add = [&](const QString& text, const char* name, const QKeySequence& key, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        bar->addAction(a);
        // The toolbar's buttons are in the Tab chain like every other button.
        if (QWidget* b = bar->widgetForAction(a)) b->setFocusPolicy(Qt::TabFocus);
        return a;
    };
    add(QStringLiteral("新規…"), "newAction", QKeySequence::New, [this] { askRoute(true); });
    add(QStringLiteral("開く…"), "openAction", QKeySequence::Open, [this] { askRoute(false); });
    m_saveAction = add(QStringLiteral("保存"), "saveAction", QKeySequence::Save, [this] { save(); });
    bar->addSeparator();
    add(QStringLiteral("CSV読み込み…"), "importCsvAction", {}, [this] { askImport(); });
    add(QStringLiteral("CSV書き出し…"), "exportCsvAction", {}, [this] { askExport(); });
    bar->addSeparator();
    m_undoAction
        = add(QStringLiteral("元に戻す"), "undoAction", QKeySequence::Undo, [this] { m_document->undo(); });
    m_redoAction
        = add(QStringLiteral("やり直し"), "redoAction", QKeySequence::Redo, [this] { m_document->redo(); });
    // Ctrl+Y redoes on every system, beside the system's own key (Ctrl+Shift+Z on most).
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::ControlModifier | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::ControlModifier | Qt::Key_Y));
    // Replaces the single key that add() set with the whole list. Ctrl+Y was appended only if the
    // system did not list it already, since the same key twice would serve no purpose.
    m_redoAction->setShortcuts(redoKeys);
    bar->addSeparator();
    m_runAction = add(QStringLiteral("この系統で走る"), "runAction", {}, [this] { runRoute(); });
    m_runAction->setToolTip(QStringLiteral("保存して、この系統を操作盤で設定しリセットします"));
    // The button Qt adds when the bar is too narrow for all its buttons.
    if (auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(QStringLiteral("ほかのボタン"));
        more->setAccessibleDescription(QStringLiteral("入りきらないボタンを一覧で出します"));
    }
}

// Builds both tables with their column widths and puts each in a group box above its buttons. The
// views and boxes are made without parents; the layouts and the splitter adopt them, and
// setCentralWidget() gives the whole tree to the window.
void RouteEditorWindow::buildTables()
{
    const auto table = [](const char* name, QAbstractItemModel* model) {
        auto* view = new EditorTable;
        view->setObjectName(QLatin1String(name));
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        return view;
    };
    m_stopTable = table("stopTable", m_stopModel);
    m_stopTable->setAccessibleName(QStringLiteral("停留所"));
    m_stopTable->setAccessibleDescription(
        QStringLiteral("停留所ごとに、名前、整理券番号と、そこから各区間までの運賃を入力する表"));
    // A view does not take ownership of a column delegate, so the table is passed as its parent to
    // have it deleted along with the table.
    m_stopTable->setItemDelegateForColumn(
        StopTableModel::NameColumn, new StopNameDelegate(m_stopModel, m_stopTable));
    m_lineTable = table("announcementTable", m_lineModel);
    m_lineTable->setAccessibleName(QStringLiteral("放送"));
    m_lineTable->setAccessibleDescription(
        QStringLiteral("停留所ごとに読み上げる放送の文と、その読みを入力する表"));

    const int em = fontMetrics().horizontalAdvance(u'0');
    // The name and check columns as wide as their longest text (names grow as they are typed),
    // the numbers as wide as five digits and a sign.
    const auto fitTexts = [this, em] {
        const QFontMetrics metrics = m_stopTable->fontMetrics();
        const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
        for (int c : {int(StopTableModel::NameColumn), int(StopTableModel::CheckColumn)}) {
            // Twelve digits wide is the minimum, which also holds for a table without stops.
            // Beyond that the longest shown text decides, with a margin for the cell's frame.
            int width = 12 * em;
            for (int r = 0; r < m_stopModel->rowCount(); ++r)
                width = std::max(
                    width, metrics.horizontalAdvance(m_stopModel->index(r, c).data().toString()) + margin);
            m_stopTable->setColumnWidth(c, width);
        }
    };
    // The number columns get fixed widths: with digits 8 pixels wide, the ticket column is 7 * 8 +
    // 8 = 64 and each fare column 6 * 8 = 48. The column count is read anew at each run, as a
    // reset may bring other columns.
    const auto fitStopColumns = [this, em, fitTexts] {
        fitTexts();
        m_stopTable->setColumnWidth(StopTableModel::TicketColumn, 7 * em + 8);
        for (int c = StopTableModel::FirstFareColumn; c < m_stopModel->columnCount(); ++c)
            m_stopTable->setColumnWidth(c, 6 * em);
    };
    fitStopColumns();
    connect(m_stopModel, &QAbstractItemModel::modelReset, this, fitStopColumns);
    // Changed cells can only alter the text widths, so the number columns are left alone here,
    // along with any width the user has dragged them to.
    connect(m_stopModel, &QAbstractItemModel::dataChanged, this, fitTexts);

    // The texts and their readings share the width the flags and the buttons leave.
    m_lineTable->horizontalHeader()->setSectionResizeMode(
        AnnouncementTableModel::TextColumn, QHeaderView::Stretch);
    m_lineTable->horizontalHeader()->setSectionResizeMode(
        AnnouncementTableModel::ReadingColumn, QHeaderView::Stretch);
    m_lineTable->setColumnWidth(AnnouncementTableModel::StepColumn, 5 * em + 8);
    m_lineTable->setColumnWidth(AnnouncementTableModel::ChimeColumn, 8 * em);
    // The listen buttons sit in their cells whole.
    const QSize listenSize = QPushButton(QStringLiteral("試聴")).sizeHint();
    m_lineTable->setColumnWidth(
        AnnouncementTableModel::ListenColumn, std::max(listenSize.width() + 4, 8 * em));
    // Row heights are fixed and do not grow with a widget in a cell, so the default height must
    // already hold a listen button. The text height set by table() stays when it is the larger
    // one.
    m_lineTable->verticalHeader()->setDefaultSectionSize(
        std::max(m_lineTable->verticalHeader()->defaultSectionSize(), listenSize.height() + 2));
    // Must come after table() has set the model: the view connects to modelReset there and drops
    // its cell widgets on a reset. Slots run in the order of connection, so the new buttons are
    // made after the old ones are gone.
    connect(m_lineModel, &QAbstractItemModel::modelReset, this, &RouteEditorWindow::refreshListenButtons);

    const auto group = [](const QString& title, const char* name, QTableView* view, QWidget* buttons) {
        auto* box = new QGroupBox(title);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(title);
        box->setAccessibleDescription(QStringLiteral("「%1」の表と、その行を足し引きするボタン").arg(title));
        auto* v = new QVBoxLayout(box);
        v->addWidget(view, 1);
        v->addWidget(buttons);
        return box;
    };
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("editorSplitter"));
    split->addWidget(group(QStringLiteral("停留所と運賃"), "stopGroup", m_stopTable, stopButtons()));
    split->addWidget(group(QStringLiteral("放送"), "announcementGroup", m_lineTable, lineButtons()));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);
}

QWidget* RouteEditorWindow::stopButtons()
{
    auto* w = new QWidget;
    auto* grid = new QVBoxLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QHBoxLayout;
    auto* fares = new QHBoxLayout;
    // The slots are lambdas that read the current row when clicked, so the buttons need no update
    // when another cell becomes current.
    const auto onRow = [this](QBoxLayout* layout, QPushButton* b, auto slot) {
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    onRow(rows,
        button(
            QStringLiteral("挿入"), "insertStopButton", QStringLiteral("選んだ停留所の前に停留所を入れます")),
        [this] { insertStop(std::max(currentStopRow(), 0)); });
    onRow(rows, button(QStringLiteral("追加"), "appendStopButton", QStringLiteral("最後に停留所を足します")),
        [this] { insertStop(int(m_document->data().stops.size())); });
    onRow(rows,
        button(QStringLiteral("削除"), "removeStopButton", QStringLiteral("選んだ停留所を運賃ごと消します")),
        [this] { removeStop(currentStopRow()); });
    onRow(rows,
        button(QStringLiteral("上へ"), "stopUpButton", QStringLiteral("選んだ停留所を運賃ごと一つ上へ")),
        [this] { moveStop(currentStopRow(), currentStopRow() - 1); });
    onRow(rows,
        button(QStringLiteral("下へ"), "stopDownButton", QStringLiteral("選んだ停留所を運賃ごと一つ下へ")),
        [this] { moveStop(currentStopRow(), currentStopRow() + 1); });
    rows->addStretch(1);
    onRow(fares,
        button(QStringLiteral("均一運賃…"), "flatFareButton", QStringLiteral("どこから乗っても同じ運賃")),
        [this] { askFlatFare(); });
    onRow(fares,
        button(QStringLiteral("区間制運賃…"), "zoneFareButton",
            QStringLiteral("初乗り運賃に整理券の区間ごとの加算")),
        [this] { askZoneFares(); });
    onRow(fares,
        button(QStringLiteral("整理券を順に"), "numberTicketsButton",
            QStringLiteral("整理券番号を 1, 2, 3… と振ります")),
        [this] { numberTickets(); });
    onRow(fares,
        button(QStringLiteral("行を下へコピー"), "copyDownButton",
            QStringLiteral("選んだ停留所の運賃を次の停留所へ写します")),
        [this] { copyRowDown(currentStopRow()); });
    onRow(fares,
        button(QStringLiteral("列を埋める…"), "fillColumnButton",
            QStringLiteral("選んだ列を同じ運賃で埋めます")),
        [this] { askFill(); });
    fares->addStretch(1);
    grid->addLayout(rows);
    grid->addLayout(fares);
    return w;
}

QWidget* RouteEditorWindow::lineButtons()
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // Works as its namesake in stopButtons(), but with a single row of buttons, so the layout is
    // captured instead of passed.
    const auto onRow = [this, row](QPushButton* b, auto slot) {
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    onRow(button(QStringLiteral("挿入"), "insertLineButton", QStringLiteral("選んだ行の前に放送を入れます")),
        [this] { insertLine(std::max(currentLineRow(), 0)); });
    onRow(button(QStringLiteral("追加"), "appendLineButton", QStringLiteral("最後に放送を足します")),
        [this] { insertLine(int(m_document->data().lines.size())); });
    onRow(button(QStringLiteral("削除"), "removeLineButton", QStringLiteral("選んだ放送を消します")),
        [this] { removeLine(currentLineRow()); });
    onRow(button(QStringLiteral("上へ"), "lineUpButton", QStringLiteral("選んだ放送を一つ上へ")),
        [this] { moveLine(currentLineRow(), currentLineRow() - 1); });
    onRow(button(QStringLiteral("下へ"), "lineDownButton", QStringLiteral("選んだ放送を一つ下へ")),
        [this] { moveLine(currentLineRow(), currentLineRow() + 1); });
    onRow(button(QStringLiteral("停留所から作る"), "linesFromStopsButton",
              QStringLiteral("停留所ごとに「次は、…です。」の放送を作ります（今の放送は置き換わります）")),
        [this] { makeLinesFromStops(); });
    row->addStretch(1);
    return w;
}

// Gives each row of the announcement table its listen button. Called after a model reset and after
// setPorts(); rows that still have a button only get its enabled state brought up to date, so
// calling it twice makes no second set.
void RouteEditorWindow::refreshListenButtons()
{
    for (int r = 0; r < m_lineModel->rowCount(); ++r) {
        const QModelIndex at = m_lineModel->index(r, AnnouncementTableModel::ListenColumn);
        if (auto* shown = qobject_cast<QPushButton*>(m_lineTable->indexWidget(at))) {
            shown->setEnabled(bool(m_ports.listen));
            continue;
        }
        auto* b = button(QStringLiteral("試聴"), "listenButton", QStringLiteral("この放送を読み上げます"));
        // The row goes into the name to tell the buttons apart. The first row gives
        // "listenButton(0)" as object name but "試聴 1" as the name read out, which counts from one.
        b->setObjectName(QStringLiteral("listenButton(%1)").arg(r));
        b->setAccessibleName(QStringLiteral("試聴 %1").arg(r + 1));
        b->setEnabled(bool(m_ports.listen));
        // Captures the row, not its text, so a click speaks what the document holds at that
        // moment. The row is compared with the number of lines first, since at() must not be
        // called past the end.
        connect(b, &QPushButton::clicked, this, [this, r] {
            if (m_ports.listen && r < m_document->data().lines.size())
                m_ports.listen(m_document->data().lines.at(r).speechText);
        });
        m_lineTable->setIndexWidget(at, b);
    }
}

// Brings everything outside the tables' cells in line with the document and the options. It runs
// on both document signals and when the window is shown, and may run twice for one edit, so it
// only sets values and never changes the document.
void RouteEditorWindow::showState()
{
    // Qt shows "[*]" as an asterisk while the window is marked modified and as nothing otherwise,
    // so setWindowModified() on the next line needs it in the title.
    setWindowTitle(QStringLiteral("%1 - 系統 %2[*]").arg(kCaption).arg(m_document->routeNumber()));
    setWindowModified(m_document->isModified());
    m_undoAction->setEnabled(m_document->canUndo());
    m_redoAction->setEnabled(m_document->canRedo());
    m_undoAction->setToolTip(QStringLiteral("元に戻す: %1").arg(m_document->undoLabel()));
    m_redoAction->setToolTip(QStringLiteral("やり直し: %1").arg(m_document->redoLabel()));
    const routefiles::Paths paths = routefiles::pathsOf(foldersOf(m_store), m_document->routeNumber());
    m_placeLabel->setText(
        QStringLiteral("%1 ／ %2　停留所 %3・放送 %4 行")
            .arg(QDir::toNativeSeparators(paths.fares), QDir::toNativeSeparators(paths.announcements))
            .arg(m_document->data().stops.size())
            .arg(m_document->data().lines.size()));
    // The prefix mode belongs to the options, not to the route, and is therefore handed to the
    // model again with each refresh.
    m_stopModel->setPrefixMode(static_cast<qint16>(m_store.stopName.prefixMode));
}

// The range is tested before the question about unsaved changes, so a number that cannot be opened
// asks nothing. The document is replaced only after the files have been read, so a failed open
// leaves the present route and its history in place.
bool RouteEditorWindow::openRoute(int routeNumber)
{
    if (routeNumber < 0 || routeNumber > kMaxRouteNumber || !confirmDiscard()) return false;
    routefiles::Opened opened = routefiles::open(foldersOf(m_store), routeNumber);
    if (!opened.ok) {
        warn(opened.message);
        return false;
    }
    m_document->reset(routeNumber, std::move(opened.data));
    return true;
}

bool RouteEditorWindow::newRoute(int routeNumber)
{
    if (routeNumber < 0 || routeNumber > kMaxRouteNumber || !confirmDiscard()) return false;
    // Nothing is read or written here. The empty data counts as saved, so the window shows no
    // modified mark until the first edit.
    m_document->reset(routeNumber, {});
    return true;
}

// The result tells confirmDiscard() and runRoute() whether they may go on. markSaved() is called
// only after success, so after a failure the route still counts as modified. The history stays,
// and undo works past a save.
bool RouteEditorWindow::save()
{
    const routefiles::Saved saved
        = routefiles::save(foldersOf(m_store), m_document->routeNumber(), m_document->data());
    if (!saved.ok) {
        warn(saved.message);
        return false;
    }
    m_document->markSaved();
    statusBar()->showMessage(QStringLiteral("保存しました"), 4000);
    return true;
}

// The change reports true without looking, because edit() itself compares the result with the data
// before it. Applying the same fare a second time therefore adds no undo step.
void RouteEditorWindow::applyFlatFare(qint16 fare)
{
    m_document->edit(QStringLiteral("均一運賃"), [fare](RouteData& d) {
        routeedits::setFlatFare(d.stops, fare);
        return true;
    });
}

void RouteEditorWindow::applyZoneFares(qint16 base, qint16 step)
{
    m_document->edit(QStringLiteral("区間制運賃"), [base, step](RouteData& d) {
        routeedits::setZoneFares(d.stops, base, step);
        return true;
    });
}

void RouteEditorWindow::numberTickets()
{
    m_document->edit(QStringLiteral("整理券番号"), [](RouteData& d) {
        routeedits::numberTicketsInOrder(d.stops);
        return true;
    });
}

// Here routeedits says whether the row could be copied; on false edit() drops its working copy and
// the document stays as it was.
void RouteEditorWindow::copyRowDown(int row)
{
    m_document->edit(QStringLiteral("行を下へコピー"),
        [row](RouteData& d) { return routeedits::copyFaresDown(d.stops, row); });
}

void RouteEditorWindow::fillFarePosition(int position, qint16 value, int first, int last)
{
    m_document->edit(QStringLiteral("列を埋める"),
        [=](RouteData& d) { return routeedits::fillFarePosition(d.stops, position, value, first, last); });
}

void RouteEditorWindow::insertStop(int row)
{
    // The limit is tested before edit() so that the user is told why nothing happens. At exactly
    // kMaxStops stops the next one is already refused.
    if (int(m_document->data().stops.size()) >= routeedits::kMaxStops) {
        warn(QStringLiteral("停留所は %1 までです。").arg(routeedits::kMaxStops));
        return;
    }
    if (m_document->edit(QStringLiteral("停留所の挿入"),
            [row](RouteData& d) { return routeedits::insertStop(d.stops, row); }))
        m_stopTable->setCurrentIndex(m_stopModel->index(row, StopTableModel::NameColumn));
}

void RouteEditorWindow::removeStop(int row)
{
    m_document->edit(
        QStringLiteral("停留所の削除"), [row](RouteData& d) { return routeedits::removeStop(d.stops, row); });
}

void RouteEditorWindow::moveStop(int from, int to)
{
    // The column is noted before the edit, which may take the current cell away, so the moved stop
    // stays current in the same column and can be moved again at once. Without a current cell, -1
    // becomes column 0.
    const int column = std::max(m_stopTable->currentIndex().column(), 0);
    if (m_document->edit(QStringLiteral("停留所の移動"),
            [=](RouteData& d) { return routeedits::moveStop(d.stops, from, to); }))
        m_stopTable->setCurrentIndex(m_stopModel->index(to, column));
}

void RouteEditorWindow::insertLine(int row)
{
    if (m_document->edit(QStringLiteral("放送の挿入"),
            [row](RouteData& d) { return routeedits::insertLine(d.lines, row); }))
        m_lineTable->setCurrentIndex(m_lineModel->index(row, AnnouncementTableModel::TextColumn));
}

void RouteEditorWindow::removeLine(int row)
{
    m_document->edit(
        QStringLiteral("放送の削除"), [row](RouteData& d) { return routeedits::removeLine(d.lines, row); });
}

void RouteEditorWindow::moveLine(int from, int to)
{
    // Unlike moveStop(), this always makes the text column current, whichever column was current
    // before.
    if (m_document->edit(QStringLiteral("放送の移動"),
            [=](RouteData& d) { return routeedits::moveLine(d.lines, from, to); }))
        m_lineTable->setCurrentIndex(m_lineModel->index(to, AnnouncementTableModel::TextColumn));
}

void RouteEditorWindow::makeLinesFromStops()
{
    // The change function gets only the stops and lines, so the route number is taken along as a
    // copy. All present lines are replaced, and one undo brings them back.
    const int route = m_document->routeNumber();
    m_document->edit(QStringLiteral("放送を停留所から作る"), [route](RouteData& d) {
        d.lines = routeedits::linesForStops(d.stops, route);
        return true;
    });
}

// Replaces only the stops, as one undoable step; the announcement lines and the route number stay.
// A file that cannot be read is reported and changes nothing. The result is true even when the
// file equals the present stops and no step is made.
bool RouteEditorWindow::importCsv(const QString& path)
{
    QString message;
    std::optional<std::vector<FareRow>> stops = routefiles::importCsv(path, &message);
    if (!stops) {
        warn(message);
        return false;
    }
    m_document->edit(QStringLiteral("CSV読み込み"), [&stops](RouteData& d) {
        // Moving out of the captured value is fine because edit() calls the change once and before
        // it returns.
        d.stops = std::move(*stops);
        return true;
    });
    return true;
}

// Writes the stops as they are now, unsaved edits included. This does not count as saving, so the
// modified mark stays and closing still asks.
bool RouteEditorWindow::exportCsv(const QString& path)
{
    QString message;
    if (!routefiles::exportCsv(path, m_document->data().stops, &message)) {
        warn(message);
        return false;
    }
    return true;
}

void RouteEditorWindow::runRoute()
{
    if (!m_ports.run) return;
    // run is passed only the number, not the data, so pending edits are written to the files
    // first. If that fails, the run is called off; save() has already shown the reason.
    if (m_document->isModified() && !save()) return;
    m_ports.run(m_document->routeNumber());
}

// Ignoring the event keeps the window open, after a cancel as well as after a failed save. closed
// is emitted only when the window really closes.
void RouteEditorWindow::closeEvent(QCloseEvent* event)
{
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void RouteEditorWindow::showEvent(QShowEvent* event)
{
    // Folders and prefix mode may have changed in the options while the window was hidden, and no
    // document signal tells of that.
    showState();
    QMainWindow::showEvent(event);
}

// Returns whether the caller may replace the data or close. A failed save counts as no, so the
// edits are not lost. Discard only answers yes and leaves the data alone; replacing it is the
// caller's part.
bool RouteEditorWindow::confirmDiscard()
{
    if (!m_document->isModified()) return true;
    const IDialogs::SaveAnswer answer = m_dialogs.askSave(this, kCaption,
        QStringLiteral("系統 %1 の変更はまだ保存されていません。保存しますか？")
            .arg(m_document->routeNumber()));
    switch (answer) {
    case IDialogs::SaveAnswer::Save:
        return save();
    case IDialogs::SaveAnswer::Discard:
        return true;
    case IDialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

void RouteEditorWindow::warn(const QString& message)
{
    m_dialogs.message(this, IDialogs::Icon::Warning, kCaption, message);
}

// Gives -1 when the table has no current cell; the callers either raise that to 0 or pass it on.
int RouteEditorWindow::currentStopRow() const
{
    return m_stopTable->currentIndex().isValid() ? m_stopTable->currentIndex().row() : -1;
}

int RouteEditorWindow::currentLineRow() const
{
    return m_lineTable->currentIndex().isValid() ? m_lineTable->currentIndex().row() : -1;
}

// Offers the present route number to start from. A cancelled question gives no value and ends
// here, before any question about unsaved changes.
void RouteEditorWindow::askRoute(bool fresh)
{
    const std::optional<int> route = m_dialogs.askNumber(this, kCaption,
        fresh ? QStringLiteral("新しく作る系統の番号：") : QStringLiteral("開く系統の番号："),
        m_document->routeNumber(), 0, kMaxRouteNumber, 1);
    if (!route) return;
    if (fresh)
        newRoute(*route);
    else
        openRoute(*route);
}

void RouteEditorWindow::askFlatFare()
{
    const std::optional<int> fare
        = m_dialogs.askNumber(this, kCaption, QStringLiteral("均一運賃（円）："), 200, -1, 32767, 10);
    // The upper bound of 32767 is the largest qint16, so the cast cannot change the number.
    if (fare) applyFlatFare(qint16(*fare));
}

// Both answers are needed before anything is applied, so cancelling the second question leaves the
// fares as they were and the two numbers make a single undo step. The addition may be negative,
// the base may not.
void RouteEditorWindow::askZoneFares()
{
    const std::optional<int> base
        = m_dialogs.askNumber(this, kCaption, QStringLiteral("初乗り運賃（円）："), 160, 0, 32767, 10);
    if (!base) return;
    const std::optional<int> step = m_dialogs.askNumber(
        this, kCaption, QStringLiteral("整理券の区間ごとの加算（円）："), 20, -32768, 32767, 10);
    if (step) applyZoneFares(qint16(*base), qint16(*step));
}

// Fills the fare column of the current cell. The current cell alone gives the column, while the
// selection gives only the rows, whatever columns it covers. A position of 0 means a column that
// holds no fares.
void RouteEditorWindow::askFill()
{
    const QModelIndex current = m_stopTable->currentIndex();
    const int position = StopTableModel::farePosition(current.column());
    if (!current.isValid() || position == 0) {
        warn(QStringLiteral("埋める運賃の列（整理券番号の列）を選んでください。"));
        return;
    }
    // The present value of the cell is offered as a start; a cell without a number gives 0.
    const std::optional<int> value = m_dialogs.askNumber(this, kCaption,
        QStringLiteral("整理券 %1 の列に入れる運賃（円）：").arg(position), current.data().toInt(), -32768,
        32767, 10);
    if (!value) return;
    // The selected stops, or all of them.
    int first = 0;
    int last = m_stopModel->rowCount() - 1;
    const QModelIndexList selected = m_stopTable->selectionModel()->selectedIndexes();
    // One selected cell is just the current one and means all stops. With more, the smallest and
    // largest row are sought from opposite ends: of five stops with rows 1 and 3 selected, first
    // goes from 4 to 1 and last from 0 to 3, so row 2 is filled too.
    if (selected.size() > 1) {
        first = last;
        last = 0;
        for (const QModelIndex& i : selected) {
            first = std::min(first, i.row());
            last = std::max(last, i.row());
        }
    }
    fillFarePosition(position, qint16(*value), first, last);
}

QString RouteEditorWindow::csvBesideFares() const
{
    // Without this test an empty folder would make QDir point at the program's working directory.
    if (m_store.folders.fares.isEmpty()) return {};
    return QDir(m_store.folders.fares).filePath(QStringLiteral("%1.csv").arg(m_document->routeNumber()));
}

void RouteEditorWindow::askImport()
{
    // At the route's own CSV in the fare-data folder when there is one, else in that folder.
    const QString start = pickerStart(csvBesideFares(), m_store.folders.fares);
    // The filter is a list of caption and pattern pairs, each string ended by a zero character and
    // the list by one more. An empty path means that no file was chosen.
    const QString path = m_dialogs.chooseFile(this,
        QStringLiteral("運賃 CSV (*.csv)") + QChar(0) + QStringLiteral("*.csv") + QChar(0)
            + QStringLiteral("すべてのファイル (*)") + QChar(0) + QStringLiteral("*") + QChar(0) + QChar(0),
        start, QStringLiteral("運賃 CSV を読み込む"));
    if (!path.isEmpty()) importCsv(path);
}

// Suggests the route number as file name, such as 12.csv for route 12, inside the starting folder,
// or the bare name when there is no such folder.
void RouteEditorWindow::askExport()
{
    const QString name = QStringLiteral("%1.csv").arg(m_document->routeNumber());
    const QString folder = pickerStart(QString(), m_store.folders.fares);
    const QString path = m_dialogs.chooseSaveFile(this,
        QStringLiteral("運賃 CSV (*.csv)") + QChar(0) + QStringLiteral("*.csv") + QChar(0) + QChar(0),
        folder.isEmpty() ? name : QDir(folder).filePath(name), QStringLiteral("運賃 CSV に書き出す"));
    if (!path.isEmpty()) exportCsv(path);
}
