#include "sound/Announcer.h"

#include "settings/OptionStore.h"
#include "sound/PlaybackOption.h"
#include "sound/RecordedVoice.h"
#include "sound/SpeechAdvice.h"
#include "speech/SpeechEngine.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

Announcer::Announcer(const OptionStore& options, ISoundPlayer& sound, ISpeechEngine& engine,
    IAnnouncementFrame& frame, ReadingStage reading)
    : m_options(options)
    , m_sound(sound)
    , m_engine(engine)
    , m_frame(frame)
    , m_reading(std::move(reading))
{
}

Announcer::~Announcer()
{
    *m_alive = false;
}

void Announcer::startSpeech()
{
    m_ttsReady = false;
    m_frame.setAnnouncementFrameCaption(QString::fromUtf16(kCaptionNotReady));
    m_frame.setAnnouncementFrameEnabled(false);
    m_speechTip = speechadvice::starting();
    showToolTip();
    // The engine comes up in the background; until then the frame says speech is unavailable.
    std::weak_ptr<bool> alive = m_alive;
    m_engine.create([this, alive](bool ok) {
        if (const auto a = alive.lock(); a && *a) engineCreated(ok);
    });
}

void Announcer::engineCreated(bool ok)
{
    if (m_released) return;
    if (!ok) {
        // The frame goes on reading "音合使用不可"; its tool tip says why.
        m_speechTip = speechadvice::unavailable(m_engine.failure());
        showToolTip();
        return;
    }
    m_ttsReady = true;
    m_speechTip.clear();
    showToolTip();
    m_frame.setAnnouncementFrameCaption(QString::fromUtf16(kCaptionReady));
    // As if the engine had been there from the start: a failed last load keeps the frame
    // disabled, and a successful one has enabled the buttons.
    m_frame.setAnnouncementFrameEnabled(m_lastLoad != LastLoad::Failed);
    if (m_anyLoadOk) m_frame.setAnnouncementButtonsEnabled(true);
}

void Announcer::loadAnnouncements(const QString& folder, const QString& routeName)
{
    const QString path = announcementFilePath(folder, routeName + QStringLiteral("tp.csv"));
    AnnouncementLoad load = readAnnouncementFile(path);
    if (load.outcome != AnnouncementLoad::Outcome::NotOpened) {
        m_filePath = path;
        m_reading.setDictionaryFolder(folder);
        m_count = load.count;
        m_rows = std::move(load.rows);
        m_pos = load.pos;
    }
    if (load.outcome != AnnouncementLoad::Outcome::Ok) {
        m_lastLoad = LastLoad::Failed;
        m_frame.setAnnouncementFrameEnabled(false);
        m_loadTip = load.outcome == AnnouncementLoad::Outcome::NotOpened
            ? speechadvice::announcementFileNotOpened(routeName, path)
            : speechadvice::announcementFileDamaged(routeName, path, load.pos);
        showToolTip();
        return;
    }
    m_lastLoad = LastLoad::Ok;
    m_loadTip.clear();
    showToolTip();
    m_anyLoadOk = true;
    warmUpReading();
    if (m_ttsReady) {
        m_frame.setAnnouncementFrameEnabled(true);
        m_frame.setAnnouncementButtonsEnabled(true);
    }
    m_pos = 0;
}

// Announcements the engine will be given as kana (every text, kana ones too, is read) load
// MeCab on a worker now, so the first of them does not wait for it on this thread.
void Announcer::warmUpReading()
{
    if (m_engine.readsKanji()) return;
    const bool anyText = std::any_of(
        m_rows.cbegin(), m_rows.cend(), [](const AnnouncementRow& row) { return !row.speechText.isEmpty(); });
    if (anyText) QThreadPool::globalInstance()->start([stage = m_reading] { stage.warmUp(); });
}

QString Announcer::flagSound(qint16 flag) const
{
    // Flags 1 to 3 select entries 0 to 2, so flag 2 plays byFlag[1]; other values give an empty
    // name, which the callers take as no sound.
    if (flag >= 1 && flag <= 3) return m_options.sounds.preAnnouncement.byFlag[std::size_t(flag - 1)];
    return {};
}

void Announcer::announceNext()
{
    ++m_pos;
    if (m_pos > m_count) {
        m_pos = m_count;
        return;
    }
    const auto& pre = m_options.sounds.preAnnouncement;
    const QString sound
        = pre.choice == OptionValues::SoundChoice::Fixed ? pre.fixed : flagSound(chimeFlag(m_pos));
    if (!sound.isEmpty()) m_sound.play(sound, SoundChannel::Announcement, playbackOf(pre.playback));
    speakRow(m_pos);
}

void Announcer::announceBack()
{
    --m_pos;
    if (m_pos < 1) {
        m_pos = 1;
        return;
    }
    const QString sound = flagSound(chimeFlag(m_pos));
    if (!sound.isEmpty())
        m_sound.play(sound, SoundChannel::Stepping, playbackOf(m_options.sounds.preAnnouncement.playback));
    speakRow(m_pos);
}

void Announcer::speakRow(qint32 row)
{
    if (!m_ttsReady || m_released) return;
    ++m_turn;
    m_engine.stop();
    stopRecordedVoice();
    const QString recorded = recordedvoice::pathFor(m_filePath, row);
    if (!recorded.isEmpty()) {
        m_sound.play(recorded, SoundChannel::RecordedVoice, Playback::Asynchronous);
        m_recordedPlaying = true;
        return;
    }
    const QString text = speechText(row);
    // Without an event loop to hand the reading back through, it is read here.
    if (text.size() > kLongestReadAtOnce && !m_engine.readsKanji() && QCoreApplication::instance()) {
        readThenSpeak(text);
        return;
    }
    m_engine.speak(spokenText(row));
    if (m_engine.status() == ISpeechEngine::kStatusError) m_engine.stop();
}

bool Announcer::sayLine(const QString& text)
{
    if (!m_ttsReady || m_released) return false;
    ++m_turn;
    m_engine.stop();
    stopRecordedVoice();
    m_engine.speak(m_engine.readsKanji() ? text : reported(m_reading.read(text)));
    if (m_engine.status() == ISpeechEngine::kStatusError) m_engine.stop();
    return true;
}

// A long text's reading keeps the console's thread free: the worker reads it with its own copy
// of the stage (which shares MeCab and the dictionary) and hands the kana back to this thread.
// The application waits for the global pool's workers before it goes.
void Announcer::readThenSpeak(const QString& text)
{
    const quint64 turn = m_turn;
    std::weak_ptr<bool> alive = m_alive;
    QThreadPool::globalInstance()->start([this, alive, turn, text, stage = m_reading] {
        ReadingStage::Result r = stage.read(text);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, turn, r = std::move(r)] {
                const auto a = alive.lock();
                if (!a || !*a || turn != m_turn || !m_ttsReady || m_released) return;
                m_engine.speak(reported(r));
                if (m_engine.status() == ISpeechEngine::kStatusError) m_engine.stop();
            },
            Qt::QueuedConnection);
    });
}

QString Announcer::spokenText(qint32 row)
{
    QString text = speechText(row);
    // Kana texts too: the voice says a particle は as written, "ha", unless it is read.
    if (m_engine.readsKanji()) return text;
    return reported(m_reading.read(text));
}

QString Announcer::reported(const ReadingStage::Result& r)
{
    // Said once: the frame keeps it, and each announcement still says what could be read.
    if (!r.complete && !m_unreadableReported) {
        m_unreadableReported = true;
        m_readingTip = r.problems.join(u'\n');
        showToolTip();
    }
    return r.kana;
}

void Announcer::setSoundDeviceMissing(bool missing, const QString& why)
{
    m_soundTip = !missing ? QString()
        : why.isEmpty()   ? speechadvice::noSoundDevice()
                          : speechadvice::noSoundDevice() + QLatin1Char('\n') + why;
    showToolTip();
}

// The frame's tool tip says each thing that keeps the operator from hearing an announcement:
// the route's file, speech, the reading, the sound output. It is set only when it changes.
void Announcer::showToolTip()
{
    QStringList parts;
    for (const QString* part : {&m_loadTip, &m_speechTip, &m_readingTip, &m_soundTip})
        if (!part->isEmpty()) parts << *part;
    const QString tip = parts.join(QStringLiteral("\n\n"));
    if (tip == m_shownTip) return;
    m_shownTip = tip;
    m_frame.setFrameToolTip(tip);
}

void Announcer::stopRecordedVoice()
{
    if (!m_recordedPlaying) return;
    m_recordedPlaying = false;
    m_sound.stop(SoundChannel::RecordedVoice);
}

void Announcer::stopAnnouncement()
{
    if (!m_ttsReady || m_released) return;
    ++m_turn;
    m_engine.stop();
    stopRecordedVoice();
}

void Announcer::adjustVoice(QWidget* owner)
{
    if (m_ttsReady && !m_released && m_voiceDialog)
        m_voiceDialog(owner, m_engine, QString::fromUtf16(kVoiceDialogTitle));
}

void Announcer::release()
{
    if (m_released) return;
    m_released = true;
    ++m_turn;
    m_engine.release();
}

qint16 Announcer::stepFlag(qint32 row) const
{
    // Rows count from 1, so row 3 is m_rows[2]. Row 0, the position after a successful load, and
    // rows past the end give 0.
    return (row >= 1 && row <= m_count && row <= m_rows.size()) ? m_rows[row - 1].stepFlag : qint16(0);
}

qint16 Announcer::chimeFlag(qint32 row) const
{
    return (row >= 1 && row <= m_count && row <= m_rows.size()) ? m_rows[row - 1].chimeFlag : qint16(0);
}

QString Announcer::speechText(qint32 row) const
{
    return (row >= 1 && row <= m_count && row <= m_rows.size()) ? m_rows[row - 1].speechText : QString();
}
