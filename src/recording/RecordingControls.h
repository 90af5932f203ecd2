#pragma once
// Recording as the operator sees it: "録画…" in the board's menu opens the dialog and starts a
// recording of the board with the program's own sound; while it runs the board shows the
// recording mark and the menu shows the time recorded and the file's size, and "録画停止" ends
// it. The entries are actions added to the board window (QWidget::addAction), which lists them
// in its right-click menu. A failure to start, or a recording that had to end early (a full disk), is said in
// a message box; the file then holds what was written and plays.

#include "platform/SystemDialogs.h"
#include "recording/RecordingFormat.h"
#include "recording/RecordingSession.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QTimer;
class QWidget;
class RecordingAudioTap;
class RecordingMark;

class RecordingControls final : public QObject {
    Q_OBJECT
public:
    // Runs the dialog from the settings shown; returns the chosen settings, or false.
    using SettingsDialog = std::function<bool(recording::RecordingSettings& settings)>;

    // renderer draws the board into a picture (default: boardpicture::render of the widget).
    RecordingControls(QWidget& board, RecordingAudioTap& tap, RecordingSession::PictureRenderer renderer = {},
        QObject* parent = nullptr);
    ~RecordingControls() override;

    // The entries on the board: "録画…" while not recording; while recording the time and size
    // (not selectable, kept up to date) and "録画停止".
    QAction* recordAction() const { return m_record; }
    QAction* statusAction() const { return m_status; }
    QAction* stopAction() const { return m_stop; }

    // Starts a recording; false and *error (Japanese) when it cannot start.
    bool startRecording(const recording::RecordingSettings& settings, QString* error);
    // Ends the recording (nothing when none runs).
    RecordingSummary stopRecording();
    bool isRecording() const { return m_session.isRecording(); }
    RecordingSession& session() { return m_session; }
    RecordingMark* mark() const { return m_mark; }
    // "録画中 00:12 ・ 3.4 MB", with " ・ 落としたコマ 3" once pictures were dropped.
    QString statusText() const;

    // The journal of recordings under way (RecordingJournal, beside the settings file).
    void setJournal(const QString& path);
    // A recording the program did not live to finish gets its own name now, before any new
    // recording starts; the message box says so once the event loop turns (by then a scripted
    // run has put its own message box in place).
    void recoverLeftovers();

    // --- replacements for tests --------------------------------------------------------------
    // The boxes (warnings over the board; default: the system's). Not owned.
    void setDialogs(IDialogs& dialogs) { m_dialogs = &dialogs; }
    // The recording dialog's save picker and warning (default: the system's): on the screen
    // even in a scripted run, as only the operator opens that dialog. Not owned.
    void setScreenDialogs(IDialogs& dialogs) { m_screenDialogs = &dialogs; }
    void setSettingsDialog(SettingsDialog dialog) { m_dialog = std::move(dialog); }

    // The automatic ride, for a recording of a whole route in one go: start returns why the ride
    // cannot start (empty: it runs), stop ends it. Without them the dialog does not offer it.
    void setRide(std::function<QString()> start, std::function<void()> stop);
    bool rideOffered() const { return bool(m_rideStart); }
    // The ride has shown its last stop: a recording that went with it ends.
    void rideEnded();

signals:
    // A recording ended (stopped, quit, or a failed write), with its figures.
    void recordingStopped(const RecordingSummary& summary);

private:
    // A warning box over the board titled "録画".
    void warn(const QString& text);
    void askAndStart();
    void whenStopped(const RecordingSummary& summary);
    void showState();

    QWidget& m_board;
    RecordingMark* m_mark = nullptr;
    RecordingSession m_session;
    recording::RecordingSettings m_last;
    SystemDialogs m_systemDialogs;
    IDialogs* m_dialogs = &m_systemDialogs;
    IDialogs* m_screenDialogs = &m_systemDialogs;
    SettingsDialog m_dialog;
    QAction* m_record = nullptr;
    QAction* m_status = nullptr;
    QAction* m_stop = nullptr;
    QTimer* m_statusTimer = nullptr;
    std::function<QString()> m_rideStart;
    std::function<void()> m_rideStop;
    bool m_withRide = false;
    QString m_journalPath;
};
