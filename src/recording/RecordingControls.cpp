#include "RecordingControls.h"

#include "BoardPicture.h"
#include "RecordingDialog.h"
#include "RecordingMark.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

RecordingControls::RecordingControls(QWidget& board, RecordingAudioTap& tap, QObject* parent)
    : QObject(parent)
    , m_board(board)
    , m_mark(new RecordingMark(&board))
    , m_session(tap, [this](QSize picture) { return boardpicture::render(m_board, picture, m_mark); })
{
    m_messageBox
        = [this](const QString& title, const QString& text) { QMessageBox::warning(&m_board, title, text); };
    m_dialog = [this](recording::RecordingSettings& settings) {
        RecordingDialog dialog(m_board.size(), settings, &m_board);
        if (dialog.exec() != QDialog::Accepted) return false;
        settings = dialog.settings();
        return true;
    };
    connect(&m_session, &RecordingSession::stopped, this, &RecordingControls::whenStopped);
}

RecordingControls::~RecordingControls()
{
    // Quitting ends the file properly.
    m_session.stop();
}

QString RecordingControls::statusText() const
{
    const qint64 seconds = m_session.elapsedMs() / 1000;
    const double megabytes = double(m_session.bytesWritten()) / (1024.0 * 1024.0);
    return QStringLiteral("録画中 %1:%2 ・ %3 MB")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(megabytes, 0, 'f', 1);
}

void RecordingControls::addActions(QMenu& menu)
{
    if (!isRecording()) {
        QAction* record = menu.addAction(QStringLiteral("録画..."));
        record->setObjectName(QStringLiteral("recordAction"));
        connect(record, &QAction::triggered, this, &RecordingControls::askAndStart, Qt::QueuedConnection);
        return;
    }
    QAction* status = menu.addAction(statusText());
    status->setObjectName(QStringLiteral("recordingStatus"));
    status->setEnabled(false);
    auto* refresh = new QTimer(&menu);
    connect(refresh, &QTimer::timeout, status, [this, status] { status->setText(statusText()); });
    refresh->start(500);
    QAction* stop = menu.addAction(QStringLiteral("録画停止"));
    stop->setObjectName(QStringLiteral("stopRecordingAction"));
    connect(stop, &QAction::triggered, this, [this] { stopRecording(); });
}

void RecordingControls::showMenu(const QPoint& globalPos)
{
    QMenu menu(&m_board);
    menu.setObjectName(QStringLiteral("boardMenu"));
    addActions(menu);
    menu.exec(globalPos);
}

bool RecordingControls::startRecording(const recording::RecordingSettings& settings, QString* error)
{
    if (!m_session.start(settings, m_board.size(), error)) return false;
    m_last = settings;
    m_mark->place();
    m_mark->show();
    return true;
}

RecordingSummary RecordingControls::stopRecording()
{
    return m_session.stop();
}

void RecordingControls::askAndStart()
{
    if (isRecording()) return;
    recording::RecordingSettings settings = m_last;
    settings.path.clear();
    if (!m_dialog(settings)) return;
    QString error;
    if (!startRecording(settings, &error)) m_messageBox(QStringLiteral("録画"), error);
}

void RecordingControls::whenStopped(const RecordingSummary& summary)
{
    m_mark->hide();
    if (!summary.error.isEmpty())
        m_messageBox(QStringLiteral("録画"),
            QStringLiteral("録画を終えました: %1\nここまでの動画は %2 にあります。")
                .arg(summary.error, summary.path));
    emit recordingStopped(summary);
}
