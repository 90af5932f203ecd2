#pragma once
// One recording as it runs: at a steady rate the program draws the board into a picture (the
// renderer it is given) and hands it to the Recorder, and the sound mixed from what the sound
// output played up to that moment goes with it, on one time line with the pictures. Runs on the
// user-interface thread off a precise timer; the encoding runs on the Recorder's thread.
//
// Picture n belongs to the moment n / fps after the start. When the user-interface thread was
// held up past a picture's moment, that picture repeats the last one drawn (counted as
// repeated), so the file's length stays the recording's.

#include "audio/RecordingAudioTap.h"
#include "recording/Recorder.h"
#include "recording/RecordingFormat.h"
#include "recording/SoundMixer.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

class RecordingSession : public QObject {
    Q_OBJECT
public:
    // Draws the board into a picture of the given size.
    using PictureRenderer = std::function<QImage(QSize picture)>;

    RecordingSession(RecordingAudioTap& tap, PictureRenderer renderer, QObject* parent = nullptr);
    ~RecordingSession() override;

    // Starts recording the board (of its current size boardSize). On failure returns false and
    // says why in *error (Japanese).
    bool start(const recording::RecordingSettings& settings, QSize boardSize, QString* error);
    // Ends the recording, the sound padded to the end of the last picture. Safe when not recording.
    RecordingSummary stop();

    bool isRecording() const { return m_recorder.isRunning(); }
    const recording::RecordingSettings& settings() const { return m_settings; }
    QSize pictureSize() const { return m_pictureSize; }
    qint64 elapsedMs() const;
    qint64 bytesWritten() const { return m_recorder.bytesWritten(); }
    qint64 picturesRepeated() const { return m_repeated; }
    qint64 picturesDropped() const { return m_recorder.picturesDropped(); }
    qint64 picturesTaken() const { return m_next; }

    // What the timer runs: draws every picture whose moment has come on the tap's clock and the
    // sound up to now. Tests call it themselves with setTimerRunning(false).
    void tick();
    void setTimerRunning(bool running) { m_timerRunning = running; }
    // The encoding queue's length in pictures (Recorder::kDefaultQueuePictures); a test whose
    // time runs faster than the encoder makes it long enough for the whole recording.
    void setQueuePictures(std::size_t pictures) { m_recorder.setQueuePictures(pictures); }
    // What makes the file writer (Recorder::setWriterFactory).
    void setWriterFactory(recording::WriterFactory factory)
    {
        m_recorder.setWriterFactory(std::move(factory));
    }
    // Where recordings under way are noted (RecordingJournal).
    void setJournal(const QString& path) { m_recorder.setJournal(path); }

signals:
    void started();
    // The recording ended: from stop(), or by itself after a failed write (summary.error).
    void stopped(const RecordingSummary& summary);

private:
    // Every picture whose moment has come, and the sound up to now.
    void capture();
    void pushSoundUntil(qint64 frame);

    RecordingAudioTap& m_tap;
    PictureRenderer m_renderer;
    SoundMixer m_mixer;
    Recorder m_recorder;
    QTimer m_timer;
    bool m_timerRunning = true;
    recording::RecordingSettings m_settings;
    QSize m_pictureSize;
    qint64 m_originUs = 0;
    qint64 m_next = 0; // the next picture's number
    qint64 m_repeated = 0;
    qint64 m_soundUntil = 0; // sound frames handed over so far
    QImage m_last;
};
