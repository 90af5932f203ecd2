#pragma once
// The built-in voice: libespeak-ng's Japanese voice ("ja"), synthesised on a thread of its own
// into PCM that plays through the program's sound output on a channel of its own (kAlias). It
// needs no speech service, and without a sound server the output plays silently for the sound's
// time, so nothing here can wait on one. espeak-ng reads kana, not kanji. The Latin-script runs
// of a text (the English the reading stage leaves) are said by the English voice ("en", with
// the Japanese voice's variant), synthesised into the same sound, one run after the other.
//
// libespeak-ng keeps one synthesiser per process: make one EspeakEngine at a time.

#include "audio/AudioOutput.h"
#include "speech/SpeechEngine.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <deque>
#include <memory>

class QThread;
class EspeakWorker;

class EspeakEngine final : public QObject, public ISpeechEngine {
    Q_OBJECT
public:
    // The channel of the sound output the voice plays on.
    static constexpr auto kAlias = u"VOICE";
    // The engine's name in the voice dialog and the voice settings file.
    static constexpr auto kName = u"内蔵 (espeak-ng)";
    // The voice when none is chosen.
    static constexpr auto kDefaultVoice = "ja";
    // Texts up to this many characters are synthesised whole (about 15 ms for 14 s of speech),
    // so an announcement plays without a seam; a longer one is split after its first clause,
    // which is synthesised and played first while the rest is made.
    static constexpr qsizetype kWholeTextChars = 120;
    // The voice that says the English runs, with the variant of the Japanese one ("en+f3").
    static constexpr auto kEnglishVoice = "en";
    // The longest silence between two runs said by different voices: the pause of a comma
    // (espeak-ng's, at the normal rate). Each synthesis ends with a sentence's pause, which
    // is cut to this where another run follows.
    static constexpr int kRunPauseMs = 150;

    // A run of the text and the voice that says it.
    struct VoiceRun {
        bool english = false;
        QString text;
        bool operator==(const VoiceRun&) const = default;
    };
    // What was said of the last speech, run by run, as synthesised.
    struct SpokenRun {
        QString voice; // the voice's name, "ja" or "en" (with a variant)
        QString text;
        qsizetype offset = 0; // of its first sample in the sound of its piece
        qsizetype samples = 0; // as synthesised, before the pause after it was cut
        int piece = 0;
        QString phonemes; // espeak-ng's phoneme mnemonics (as `espeak-ng -x`), when traced
    };

    explicit EspeakEngine(IAudioOutput& audio, SpeechSettings settings = {}, QObject* parent = nullptr);
    ~EspeakEngine() override;
    EspeakEngine(const EspeakEngine&) = delete;
    EspeakEngine& operator=(const EspeakEngine&) = delete;

    void create(std::function<void(bool ok)> ready) override;
    void speak(const QString& text) override;
    void stop() override;
    qint32 status() const override;
    // espeak-ng's Japanese voice reads kana; kanji it names one by one in English.
    bool readsKanji() const override { return false; }
    void release() override;

    QStringList engineNames() const override;
    QStringList voiceNames() const override { return m_voices; }
    SpeechSettings settings() const override { return m_settings; }
    // Takes effect from the next speak(). The engine keeps no store: its owner saves them.
    void setSettings(const SpeechSettings& settings) override;

    // The pieces text is synthesised in, in order (see kWholeTextChars).
    static QStringList pieces(const QString& text);
    // text in runs for the two voices: each run of Latin letters with the digits, spaces and
    // ASCII marks among them ("No. 3") for the English voice, the rest (builtinvoice::speakableText) for the
    // Japanese one. Runs with nothing to say are left out.
    static QList<VoiceRun> voiceRuns(const QString& text);
    // The runs as they are synthesised and played, in order (see kWholeTextChars): all of them
    // in one piece, or a long text's first clause first and the rest after.
    static QList<QList<VoiceRun>> runPieces(const QList<VoiceRun>& runs);
    // The name of the voice that says English beside the Japanese voice japanese.
    static QString englishVoice(const QString& japanese);

    // What the last speak() has said so far, run by run.
    const QList<SpokenRun>& lastSpoken() const { return m_lastSpoken; }
    // Whether lastSpoken() carries the phonemes of each run (a temporary file per run; off).
    void setPhonemeTrace(bool on) { m_tracePhonemes = on; }

    // Microseconds from the last speak() to its first sound handed to the output; -1 when the
    // last speak() has not sounded (yet).
    qint64 lastSoundDelayUs() const { return m_lastSoundDelayUs; }
    // Milliseconds from create() to the engine being ready; -1 before.
    qint64 startMs() const { return m_startMs; }

private:
    friend class EspeakWorker; // hands back what it made
    void workerUp(bool ok, const QStringList& voices, const QString& voice);
    // True for no voice (the default) and for a name espeakvoice::isUsable takes; false, with a
    // warning on standard error, for any other.
    static bool usableVoice(const QString& voice);
    void pieceMade(quint64 generation, const Pcm& pcm, bool last, const QList<SpokenRun>& said);
    void feed();
    void silence();

    IAudioOutput& m_audio;
    QString m_alias;
    SpeechSettings m_settings;
    QStringList m_voices;
    bool m_up = false;
    bool m_released = false;
    std::function<void(bool)> m_ready;
    QThread* m_thread = nullptr;
    QPointer<EspeakWorker> m_worker;
    // The speech now wanted; the worker abandons a synthesis whose number is older.
    std::shared_ptr<std::atomic<quint64>> m_generation;
    // Pieces made for the current speech and not yet played; the last one has come when
    // m_lastMade is set.
    std::deque<Pcm> m_queue;
    bool m_speaking = false;
    bool m_playing = false;
    bool m_lastMade = false;
    QTimer m_feedTimer;
    QElapsedTimer m_sinceSpeak;
    QElapsedTimer m_sinceCreate;
    qint64 m_lastSoundDelayUs = -1;
    qint64 m_startMs = -1;
    QList<SpokenRun> m_lastSpoken;
    bool m_tracePhonemes = false;
};
