/*
 * Ties the board's menu entries, the settings dialog, the recording mark and the automatic ride to
 * one recording session. The record entry leads to askAndStart, which runs the dialog, starts the
 * ride if wanted and then calls startRecording. An ending comes back through the session's stopped
 * signal, and whenStopped puts mark and menu back. Whether a recording runs is asked of the
 * session each time, so showState has to be called after the session has changed.
 */
#include "recording/RecordingControls.h"

#include "recording/BoardPicture.h"
#include "recording/RecordingDialog.h"
#include "recording/RecordingJournal.h"
#include "recording/RecordingMark.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

RecordingControls::RecordingControls(
    QWidget& board, RecordingAudioTap& tap, RecordingSession::PictureRenderer renderer, QObject* parent)
    : QObject(parent)
    , m_board(board)
    , m_mark(new RecordingMark(&board))
    , m_session(
          tap, renderer ? std::move(renderer) : RecordingSession::PictureRenderer([this](QSize picture) {
              // m_mark is set before m_session because it is declared first, and it is read here
              // when a picture is drawn.
              return boardpicture::render(m_board, picture, m_mark);
          }))
{
    // m_screenDialogs is read when the dialog opens, so a later setScreenDialogs still counts. A
    // cancelled dialog leaves the caller's settings untouched.
    m_dialog = [this](recording::RecordingSettings& settings) {
        RecordingDialog dialog(m_board.size(), settings, *m_screenDialogs, &m_board);
        dialog.setRideOffered(rideOffered());
        if (dialog.exec() != QDialog::Accepted) return false;
        settings = dialog.settings();
        return true;
    };
    // stopRecording does not touch the menu itself; the reset hangs on this connection, so endings
    // nobody asked for here take the same path.
    connect(&m_session, &RecordingSession::stopped, this, &RecordingControls::whenStopped);

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_record = new QAction(QStringLiteral("録画..."), this);
    m_record->setObjectName(QStringLiteral("recordAction"));
    m_status = new QAction(this);
    m_status->setObjectName(QStringLiteral("recordingStatus"));
    m_status->setEnabled(false);
    m_stop = new QAction(QStringLiteral("録画停止"), this);
    m_stop->setObjectName(QStringLiteral("stopRecordingAction"));
    board.addActions({separator, m_record, m_status, m_stop});
    // The dialog opens once the menu has closed.
    connect(m_record, &QAction::triggered, this, &RecordingControls::askAndStart, Qt::QueuedConnection);
    connect(m_stop, &QAction::triggered, this, [this] { stopRecording(); });
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(500);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { m_status->setText(statusText()); });
    showState();
}

// The text is set at once as well as by the timer, else the entry would show old figures for the
// first half second.
void RecordingControls::showState()
{
    const bool on = isRecording();
    m_record->setVisible(!on);
    m_status->setVisible(on);
    m_stop->setVisible(on);
    m_status->setText(statusText());
    if (on)
        m_statusTimer->start();
    else
        m_statusTimer->stop();
}

// The session is stopped while the members still exist: its stopped signal leads to whenStopped,
// which uses the mark, the actions and the dialogs.
RecordingControls::~RecordingControls()
{
    // Quitting ends the file properly.
    m_session.stop();
}

QString RecordingControls::statusText() const
{
    // Minutes are not carried into hours: 3725 seconds give 62:05.
    const qint64 seconds = m_session.elapsedMs() / 1000;
    const double megabytes = double(m_session.bytesWritten()) / (1024.0 * 1024.0);
    QString text = QStringLiteral("録画中 %1:%2 ・ %3 MB")
                       .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                       .arg(megabytes, 0, 'f', 1);
    if (m_session.picturesDropped() > 0)
        text += QStringLiteral(" ・ 落としたコマ %1").arg(m_session.picturesDropped());
    return text;
}

bool RecordingControls::startRecording(const recording::RecordingSettings& settings, QString* error)
{
    // On failure nothing here has changed yet, so the menu, the mark and the remembered settings
    // stay as they were.
    if (!m_session.start(settings, m_board.size(), error)) return false;
    // A recording started directly does not belong to a ride; askAndStart sets the flag again
    // after this returns.
    m_withRide = false;
    m_last = settings;
    m_mark->place();
    m_mark->show();
    showState();
    return true;
}

RecordingSummary RecordingControls::stopRecording()
{
    return m_session.stop();
}

void RecordingControls::setJournal(const QString& path)
{
    m_journalPath = path;
    m_session.setJournal(path);
}

void RecordingControls::recoverLeftovers()
{
    if (m_journalPath.isEmpty()) return;
    const QString text = RecordingJournal::describe(RecordingJournal(m_journalPath).recoverLeftovers());
    if (text.isEmpty()) return;
    // The timer is bound to this object, so the box is not shown if the object is gone by then.
    QTimer::singleShot(0, this, [this, text] { warn(text); });
}

void RecordingControls::setRide(std::function<QString()> start, std::function<void()> stop)
{
    m_rideStart = std::move(start);
    m_rideStop = std::move(stop);
}

void RecordingControls::rideEnded()
{
    // A recording started by hand during a ride goes on. The flag may be left over from an earlier
    // recording, hence the second test.
    if (m_withRide && isRecording()) stopRecording();
}

void RecordingControls::askAndStart()
{
    if (isRecording()) return;
    recording::RecordingSettings settings = m_last;
    // The last choices come back, but not the file: with an empty path the dialog suggests a new
    // name.
    settings.path.clear();
    if (!m_dialog(settings)) return;
    const bool withRide = settings.withRide && m_rideStart;
    if (withRide) {
        // The ride first: a ride that cannot start (no route, at the last stop) records nothing.
        const QString why = m_rideStart();
        if (!why.isEmpty()) {
            warn(why);
            return;
        }
    }
    QString error;
    if (!startRecording(settings, &error)) {
        // The ride is already running here, so it is ended again when the recording cannot start.
        if (withRide && m_rideStop) m_rideStop();
        warn(error);
        return;
    }
    m_withRide = withRide;
}

void RecordingControls::whenStopped(const RecordingSummary& summary)
{
    // An error takes precedence over dropped pictures, and a recording with neither ends without a
    // box. Listeners get recordingStopped after the box call has returned.
    m_mark->hide();
    showState();
    if (!summary.error.isEmpty())
        warn(QStringLiteral("録画を終えました: %1\nここまでの動画は %2 にあります。")
                 .arg(summary.error, summary.path));
    else if (summary.picturesDropped > 0)
        warn(
            QStringLiteral("録画を終えました: %1\n符号化が追いつかず %2 コマを落としました (%3 コマを記録)。")
                .arg(summary.path)
                .arg(summary.picturesDropped)
                .arg(summary.picturesWritten));
    emit recordingStopped(summary);
}

void RecordingControls::warn(const QString& text)
{
    m_dialogs->message(&m_board, IDialogs::Icon::Warning, QStringLiteral("録画"), text);
}
