#include "speech/EspeakEngine.h"

#include "platform/PluginLoad.h"
#include "reading/BuiltInVoiceText.h"
#include "speech/EspeakVoiceName.h"
#include "speech/WorkerThread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// libespeak-ng's functions, resolved in libespeak-ng.so.1 when the built-in voice starts (so the
// library, and the sound libraries it brings, are not loaded at start-up). speak_lib.h gives
// their types only.
#define FB_ESPEAK_FUNCTIONS(F)                                                                               \
    F(espeak_Initialize)                                                                                     \
    F(espeak_SetSynthCallback)                                                                               \
    F(espeak_Synth)                                                                                          \
    F(espeak_SetParameter)                                                                                   \
    F(espeak_SetVoiceByName)                                                                                 \
    F(espeak_ListVoices)                                                                                     \
    F(espeak_SetPhonemeTrace)

struct EspeakApi {
    FB_ESPEAK_FUNCTIONS(FB_SYSTEM_FUNCTION)
    // Empty once every function is there; else why not (Japanese), and the voice does not start.
    QString error;
};

const EspeakApi& espeak()
{
    static EspeakApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        const pluginload::SystemLibrary library {QStringLiteral("espeak-ng"), QStringLiteral("1")};
        QString why;
        FB_ESPEAK_FUNCTIONS(FB_SYSTEM_RESOLVE)
        api.error = why;
    });
    return api;
}

// How long a release waits for the synthesis thread; a synthesis ends at its next buffer, so
// this is reached only by a thread that hangs.
constexpr unsigned long kReleaseWaitMs = 2000;

// espeak-ng's rate in words a minute for the dialog's -1 .. 1: half to twice the normal rate.
int espeakRate(double rate)
{
    const double wpm = espeakRATE_NORMAL * std::pow(2.0, std::clamp(rate, -1.0, 1.0));
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

// espeak-ng's base pitch 0 .. 100 (50 normal) for the dialog's -1 .. 1.
int espeakPitch(double pitch)
{
    return int(std::lround(50.0 + 40.0 * std::clamp(pitch, -1.0, 1.0)));
}

bool isClauseEnd(QChar c)
{
    switch (c.unicode()) {
    case u'、':
    case u'。':
    case u'，':
    case u'．':
    case u'！':
    case u'？':
    case u',':
    case u'.':
    case u'!':
    case u'?':
    case u'\n':
        return true;
    default:
        return false;
    }
}

// What one synthesis collects, handed to espeak-ng's callback as its user data.
struct Collect {
    std::vector<short> samples;
    quint64 generation = 0;
    const std::atomic<quint64>* wanted = nullptr;
};

int collectSamples(short* wav, int count, espeak_EVENT* events)
{
    auto* collect = events ? static_cast<Collect*>(events->user_data) : nullptr;
    if (!collect) return 0;
    if (collect->wanted->load() != collect->generation) return 1; // stopped or replaced: abort
    if (wav && count > 0) collect->samples.insert(collect->samples.end(), wav, wav + count);
    return 0;
}

// Samples of espeak-ng's output this quiet or quieter are the silence around speech.
constexpr short kQuiet = 100;

std::size_t quietAtStart(const std::vector<short>& s)
{
    const auto it = std::find_if(s.begin(), s.end(), [](short x) { return std::abs(int(x)) > kQuiet; });
    return std::size_t(it - s.begin());
}

std::size_t quietAtEnd(const std::vector<short>& s)
{
    const auto it = std::find_if(s.rbegin(), s.rend(), [](short x) { return std::abs(int(x)) > kQuiet; });
    return std::size_t(it - s.rbegin());
}

// A letter of the Latin script, full-width ones too (the text is normalised before).
bool isLatinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

// What stands among English words: spaces, digits and ASCII marks.
bool isAmongWords(QChar c)
{
    return c.isSpace() || (c.unicode() < 0x80 && !isLatinLetter(c));
}

// espeak-ng's phoneme trace written into a temporary file for one synthesis, read back after.
class PhonemeTrace {
public:
    explicit PhonemeTrace(bool on)
        : m_file(on ? std::tmpfile() : nullptr)
    {
        if (m_file) espeak().espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, m_file);
    }
    ~PhonemeTrace()
    {
        if (!m_file) return;
        espeak().espeak_SetPhonemeTrace(0, nullptr);
        std::fclose(m_file);
    }
    PhonemeTrace(const PhonemeTrace&) = delete;
    PhonemeTrace& operator=(const PhonemeTrace&) = delete;
    QString text() const
    {
        if (!m_file) return {};
        std::fflush(m_file);
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            bytes.append(buffer, qsizetype(n));
        return QString::fromUtf8(bytes);
    }

private:
    std::FILE* m_file;
};

} // namespace

// Owns libespeak-ng on the voice's thread; everything it does runs there.
class EspeakWorker : public QObject {
public:
    EspeakWorker(QPointer<EspeakEngine> engine, std::shared_ptr<std::atomic<quint64>> wanted)
        : m_engine(std::move(engine))
        , m_wanted(std::move(wanted))
    {
    }

    void init(const QString& voice)
    {
        if (!espeak().error.isEmpty()) {
            qWarning().noquote() << QStringLiteral("内蔵の声を使えません。") << espeak().error;
            reply([](EspeakEngine& e) { e.workerUp(false, {}, {}); });
            return;
        }
        m_sampleRate
            = espeak().espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 60, nullptr, espeakINITIALIZE_DONT_EXIT);
        m_initialised = m_sampleRate > 0;
        bool ok = m_initialised;
        if (ok) {
            espeak().espeak_SetSynthCallback(&collectSamples);
            ok = selectVoice(voice) || selectVoice(QString::fromLatin1(EspeakEngine::kDefaultVoice));
        }
        QStringList voices;
        if (ok) {
            voices = voiceNames();
            // Touch the voice's dictionary and tables once, so the first announcement is quick.
            Collect warmUp;
            warmUp.generation = m_wanted->load();
            warmUp.wanted = m_wanted.get();
            static const char kWarmUp[] = "あ";
            espeak().espeak_Synth(
                kWarmUp, sizeof kWarmUp, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &warmUp);
        }
        reply([ok, voices, selected = m_voice](EspeakEngine& e) { e.workerUp(ok, voices, selected); });
    }

    void synthesise(quint64 generation, const QList<QList<EspeakEngine::VoiceRun>>& pieces,
        const SpeechSettings& settings, bool trace)
    {
        if (!m_initialised || m_wanted->load() != generation) return;
        const QString japanese
            = settings.voice.isEmpty() ? QString::fromLatin1(EspeakEngine::kDefaultVoice) : settings.voice;
        const QString english = EspeakEngine::englishVoice(japanese);
        const auto gain = float(std::clamp(settings.volume, 0.0, 1.0) / 32768.0);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            std::vector<short> samples;
            QList<EspeakEngine::SpokenRun> said;
            for (const EspeakEngine::VoiceRun& run : pieces[i]) {
                if (!useVoice(run.english ? english : japanese, settings) && !useVoice(japanese, settings))
                    useVoice(QString::fromLatin1(EspeakEngine::kDefaultVoice), settings);
                Collect collect;
                collect.generation = generation;
                collect.wanted = m_wanted.get();
                const QByteArray utf8 = run.text.toUtf8();
                QString phonemes;
                {
                    const PhonemeTrace traced(trace);
                    espeak().espeak_Synth(utf8.constData(), std::size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                        espeakCHARS_UTF8, nullptr, &collect);
                    phonemes = traced.text();
                }
                if (m_wanted->load() != generation) return;
                join(samples, collect.samples);
                said << EspeakEngine::SpokenRun {m_voice, run.text,
                    qsizetype(samples.size() - collect.samples.size()), qsizetype(collect.samples.size()),
                    int(i), phonemes.trimmed()};
            }
            Pcm pcm;
            pcm.sampleRate = m_sampleRate;
            pcm.channels = 1;
            pcm.samples.resize(samples.size());
            std::transform(samples.begin(), samples.end(), pcm.samples.begin(),
                [gain](short s) { return float(s) * gain; });
            const bool last = i + 1 == pieces.size();
            reply([generation, pcm = std::move(pcm), last, said](
                      EspeakEngine& e) { e.pieceMade(generation, pcm, last, said); });
        }
    }

    // libespeak-ng is left initialised: espeak_Terminate waits for good on the library's own
    // threads when it synthesised in synchronous mode (1.51), and it initialises again cleanly.
    void shutdown()
    {
        m_initialised = false;
        QThread::currentThread()->quit();
    }

private:
    // Puts next after what was said before, the silence between them cut to a comma's pause.
    void join(std::vector<short>& said, const std::vector<short>& next) const
    {
        if (!said.empty()) {
            const std::size_t pause = std::size_t(m_sampleRate) * EspeakEngine::kRunPauseMs / 1000;
            const std::size_t lead = std::min(quietAtStart(next), pause);
            const std::size_t trail = quietAtEnd(said);
            if (trail + lead > pause) said.resize(said.size() - std::min(trail, trail + lead - pause));
        }
        said.insert(said.end(), next.begin(), next.end());
    }

    // Makes voice the one speaking, at the settings' rate and pitch (a voice change resets them).
    bool useVoice(const QString& voice, const SpeechSettings& settings)
    {
        if (voice != m_voice && !selectVoice(voice)) return false;
        espeak().espeak_SetParameter(espeakRATE, espeakRate(settings.rate), 0);
        espeak().espeak_SetParameter(espeakPITCH, espeakPitch(settings.pitch), 0);
        return true;
    }

    // Runs act on the engine's thread, if the engine is still there then.
    template <class Act> void reply(Act act)
    {
        QMetaObject::invokeMethod(
            qApp,
            [engine = m_engine, act = std::move(act)]() mutable {
                if (engine) act(*engine);
            },
            Qt::QueuedConnection);
    }

    // Only a name of espeak-ng's own form reaches the library, which copies it into fixed
    // buffers (EspeakVoiceName.h).
    bool selectVoice(const QString& voice)
    {
        if (!espeakvoice::isUsable(voice)) return false;
        if (espeak().espeak_SetVoiceByName(voice.toLatin1().constData()) != EE_OK) return false;
        m_voice = voice;
        return true;
    }

    // "ja", then "ja" with each of espeak-ng's voice variants ("ja+f3").
    static QStringList voiceNames()
    {
        QStringList names {QString::fromLatin1(EspeakEngine::kDefaultVoice)};
        espeak_VOICE wanted {};
        wanted.languages = "variant";
        const espeak_VOICE** variants = espeak().espeak_ListVoices(&wanted);
        for (; variants && *variants; ++variants) {
            const QString id = QString::fromUtf8((*variants)->identifier);
            const qsizetype slash = id.lastIndexOf(u'/');
            names << QString::fromLatin1(EspeakEngine::kDefaultVoice) + u'+' + id.mid(slash + 1);
        }
        return names;
    }

    QPointer<EspeakEngine> m_engine;
    std::shared_ptr<std::atomic<quint64>> m_wanted;
    int m_sampleRate = 0;
    bool m_initialised = false;
    QString m_voice;
};

EspeakEngine::EspeakEngine(IAudioOutput& audio, SpeechSettings settings, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
    , m_alias(QString::fromUtf16(kAlias))
    , m_settings(std::move(settings))
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    m_settings.engine = QString::fromUtf16(kName);
    if (!usableVoice(m_settings.voice)) m_settings.voice.clear();
    m_feedTimer.setInterval(5);
    connect(&m_feedTimer, &QTimer::timeout, this, &EspeakEngine::feed);
}

EspeakEngine::~EspeakEngine()
{
    release();
}

bool EspeakEngine::usableVoice(const QString& voice)
{
    if (voice.isEmpty() || espeakvoice::isUsable(voice)) return true;
    qWarning().noquote()
        << QStringLiteral("内蔵の声「%1」は使えない名前のため、使いません。").arg(espeakvoice::shown(voice));
    return false;
}

QStringList EspeakEngine::engineNames() const
{
    return {QString::fromUtf16(kName)};
}

QList<EspeakEngine::VoiceRun> EspeakEngine::voiceRuns(const QString& text)
{
    const QString n = text.normalized(QString::NormalizationForm_KC);
    QList<VoiceRun> runs;
    const auto add = [&runs](bool english, const QString& said) {
        if (said.isEmpty()) return;
        if (!runs.isEmpty() && runs.back().english == english)
            runs.back().text += u' ' + said;
        else
            runs << VoiceRun {english, said};
    };
    qsizetype at = 0;
    qsizetype i = 0;
    while (i < n.size()) {
        if (!isLatinLetter(n[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        for (qsizetype j = i; j < n.size() && (isLatinLetter(n[j]) || isAmongWords(n[j])); ++j)
            if (!n[j].isSpace()) end = j + 1;
        add(false, builtinvoice::speakableText(n.mid(at, i - at)));
        add(true, n.mid(i, end - i).simplified());
        at = i = end;
    }
    add(false, builtinvoice::speakableText(n.mid(at)));
    return runs;
}

QList<QList<EspeakEngine::VoiceRun>> EspeakEngine::runPieces(const QList<VoiceRun>& runs)
{
    if (runs.isEmpty()) return {};
    qsizetype chars = 0;
    for (const VoiceRun& r : runs)
        chars += r.text.size();
    if (chars <= kWholeTextChars) return {runs};
    // The first clause of the first run first.
    const QStringList first = pieces(runs.front().text);
    QList<VoiceRun> rest = runs.mid(1);
    if (first.size() > 1) rest.prepend(VoiceRun {runs.front().english, first[1]});
    if (rest.isEmpty()) return {runs};
    return {{VoiceRun {runs.front().english, first[0]}}, rest};
}

QString EspeakEngine::englishVoice(const QString& japanese)
{
    const qsizetype plus = japanese.indexOf(u'+');
    const QString voice = QString::fromLatin1(kEnglishVoice) + (plus < 0 ? QString() : japanese.mid(plus));
    return espeakvoice::isUsable(voice) ? voice : QString::fromLatin1(kEnglishVoice);
}

QStringList EspeakEngine::pieces(const QString& text)
{
    const QString whole = text.trimmed();
    if (whole.isEmpty()) return {};
    if (whole.size() <= kWholeTextChars) return {whole};
    qsizetype end = 0;
    while (end < whole.size() && !isClauseEnd(whole[end]))
        ++end;
    while (end < whole.size() && isClauseEnd(whole[end]))
        ++end;
    const QString rest = whole.mid(end).trimmed();
    if (rest.isEmpty()) return {whole};
    return {whole.left(end).trimmed(), rest};
}

void EspeakEngine::create(std::function<void(bool ok)> ready)
{
    if (m_released || m_thread) {
        if (ready) ready(false);
        return;
    }
    m_ready = std::move(ready);
    m_sinceCreate.start();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("voice"));
    auto* worker = new EspeakWorker(this, m_generation);
    worker->moveToThread(m_thread);
    m_worker = worker;
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    const QString voice = m_settings.voice;
    connect(m_thread, &QThread::started, worker, [worker, voice] { worker->init(voice); });
    m_thread->start();
}

void EspeakEngine::workerUp(bool ok, const QStringList& voices, const QString& voice)
{
    if (m_released) return;
    m_up = ok;
    m_voices = voices;
    m_startMs = m_sinceCreate.elapsed();
    // A voice the library does not have gives way to the default one: the settings say which
    // voice speaks.
    if (ok) m_settings.voice = voice;
    if (auto ready = std::exchange(m_ready, nullptr)) ready(ok);
}

void EspeakEngine::speak(const QString& text)
{
    if (!m_up || m_released || !m_worker) return;
    silence();
    m_lastSpoken.clear();
    const QList<QList<VoiceRun>> parts = runPieces(voiceRuns(text));
    if (parts.isEmpty()) return;
    const quint64 generation = ++*m_generation;
    m_speaking = true;
    m_lastSoundDelayUs = -1;
    m_sinceSpeak.start();
    QMetaObject::invokeMethod(
        m_worker,
        [w = m_worker, generation, parts, settings = m_settings, trace = m_tracePhonemes] {
            if (w) w->synthesise(generation, parts, settings, trace);
        },
        Qt::QueuedConnection);
}

void EspeakEngine::pieceMade(quint64 generation, const Pcm& pcm, bool last, const QList<SpokenRun>& said)
{
    if (generation != m_generation->load() || m_released || !m_speaking) return;
    m_lastSpoken += said;
    m_queue.push_back(pcm);
    m_lastMade = last;
    feed();
}

// Starts the next piece once the one playing has been heard; ends the speech after the last.
void EspeakEngine::feed()
{
    if (!m_speaking) return;
    if (m_playing && m_audio.remainingMs(m_alias) > 0) {
        if (!m_feedTimer.isActive()) m_feedTimer.start();
        return;
    }
    m_playing = false;
    if (m_queue.empty()) {
        if (m_lastMade) {
            silence();
            return;
        }
        m_feedTimer.stop(); // the next piece, when it comes, feeds again
        return;
    }
    m_audio.open(m_alias, std::move(m_queue.front()));
    m_queue.pop_front();
    m_audio.play(m_alias);
    m_playing = true;
    if (m_lastSoundDelayUs < 0) m_lastSoundDelayUs = m_sinceSpeak.nsecsElapsed() / 1000;
    m_feedTimer.start();
}

// Ends the current speech at once: abandons its synthesis, its pieces and its sound.
void EspeakEngine::silence()
{
    ++*m_generation;
    m_queue.clear();
    m_feedTimer.stop();
    if (m_playing || m_speaking) m_audio.close(m_alias);
    m_playing = false;
    m_speaking = false;
    m_lastMade = false;
}

void EspeakEngine::stop()
{
    silence();
}

qint32 EspeakEngine::status() const
{
    return m_speaking ? kStatusSpeaking : kStatusReady;
}

void EspeakEngine::setSettings(const SpeechSettings& settings)
{
    const QString voice = m_settings.voice;
    m_settings = settings;
    if (!usableVoice(m_settings.voice)) m_settings.voice = voice;
    m_settings.engine = QString::fromUtf16(kName);
    m_settings.rate = std::clamp(m_settings.rate, -1.0, 1.0);
    m_settings.pitch = std::clamp(m_settings.pitch, -1.0, 1.0);
    m_settings.volume = std::clamp(m_settings.volume, 0.0, 1.0);
}

void EspeakEngine::release()
{
    if (m_released) return;
    silence();
    m_released = true;
    m_up = false;
    m_ready = nullptr;
    // A synthesis in progress sees the new number at its next buffer and stops, so the thread
    // ends within milliseconds.
    speechthread::end(m_thread, m_worker, kReleaseWaitMs);
}
