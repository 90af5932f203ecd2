#include "recording/RecordingSession.h"

#include <algorithm>

RecordingSession::RecordingSession(RecordingAudioTap& tap, PictureRenderer renderer, QObject* parent)
    : QObject(parent)
    , m_tap(tap)
    , m_renderer(std::move(renderer))
    , m_mixer(recording::kAudioSampleRate)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RecordingSession::tick);
}

RecordingSession::~RecordingSession()
{
    if (m_tap.listener() == &m_mixer) m_tap.setListener(nullptr);
}

bool RecordingSession::start(const recording::RecordingSettings& settings, QSize boardSize, QString* error)
{
    if (isRecording()) {
        if (error) *error = QStringLiteral("既に録画しています");
        return false;
    }
    if (settings.fps != 30 && settings.fps != 60) {
        if (error) *error = QStringLiteral("毎秒のコマ数は 30 か 60 です");
        return false;
    }
    m_settings = settings;
    m_pictureSize = recording::pictureSize(settings.size, boardSize);
    if (!m_recorder.start(settings.path, settings.container, m_pictureSize, settings.fps, error))
        return false;
    m_originUs = m_tap.nowUs();
    m_mixer.begin(m_originUs);
    m_tap.setListener(&m_mixer);
    m_next = 0;
    m_repeated = 0;
    m_soundUntil = 0;
    m_last = QImage();
    capture();
    // Twice a picture's time: a picture is drawn at most half a period late.
    if (m_timerRunning) m_timer.start(std::max(1, 500 / settings.fps));
    emit started();
    return true;
}

qint64 RecordingSession::elapsedMs() const
{
    return isRecording() ? (m_tap.nowUs() - m_originUs) / 1000 : 0;
}

void RecordingSession::pushSoundUntil(qint64 frame)
{
    if (frame <= m_soundUntil) return;
    // In pieces of at most a second, so a long wait does not make one huge block.
    while (m_soundUntil < frame) {
        const int n = int(std::min<qint64>(frame - m_soundUntil, recording::kAudioSampleRate));
        m_recorder.pushSound(m_mixer.mix(m_soundUntil, n));
        m_soundUntil += n;
    }
}

void RecordingSession::tick()
{
    if (!isRecording()) return;
    if (m_recorder.failed()) {
        stop();
        return;
    }
    capture();
}

void RecordingSession::capture()
{
    const qint64 now = m_tap.nowUs() - m_originUs;
    const int fps = m_settings.fps;
    const qint64 due = now * fps / 1000000; // the last picture whose moment has come
    if (due >= m_next) {
        // Pictures whose moment passed while the thread was busy show what was drawn before.
        for (; m_next < due && !m_last.isNull(); ++m_next, ++m_repeated)
            m_recorder.pushPicture(m_last, m_next);
        m_last = m_renderer(m_pictureSize);
        if (m_last.size() != m_pictureSize) m_last = m_last.scaled(m_pictureSize);
        m_recorder.pushPicture(m_last, m_next);
        m_next = due + 1;
    }
    pushSoundUntil(m_mixer.sampleAt(m_tap.nowUs()));
}

RecordingSummary RecordingSession::stop()
{
    if (!isRecording()) return {};
    m_timer.stop();
    if (!m_recorder.failed()) capture();
    if (m_tap.listener() == &m_mixer) m_tap.setListener(nullptr);
    // The sound to the end of the last picture, so both tracks are as long.
    pushSoundUntil(m_next * recording::kAudioSampleRate / m_settings.fps);
    RecordingSummary summary = m_recorder.stop();
    m_last = QImage();
    emit stopped(summary);
    return summary;
}
