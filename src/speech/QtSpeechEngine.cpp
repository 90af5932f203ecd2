/*
 * Brings a Qt TextToSpeech engine up on a thread of its own and relays calls to it. startWorker()
 * makes the thread and a SpeechWorker, whose init() creates the QTextToSpeech there and reports
 * through the up signal, while a timer on the owner's side runs against that report. Whichever
 * comes first raises m_generation, which voids the other, and hands the result to the ready
 * function. Speech, stops and new settings go the other way as queued calls. Apart from the shared
 * started flag, the worker reaches QtSpeechEngine by signals alone, so the members there need no
 * lock.
 */
#include "speech/QtSpeechEngine.h"

#include "speech/SpeechDispatcherModules.h"
#include "speech/WorkerThread.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>

#include <algorithm>
#include <atomic>

// Owns the QTextToSpeech object on the speech thread; everything it does runs there.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    SpeechWorker(SpeechSettings settings, std::shared_ptr<std::atomic_bool> started)
        : m_settings(std::move(settings))
        , m_started(std::move(started))
    {
    }

public slots:
    void init()
    {
        // The destructor of done sets the flag on every way out of init(), the early returns
        // included.
        struct Done {
            std::atomic_bool& flag;
            ~Done() { flag = true; }
        } done {*m_started};
        if (m_settings.engine.isEmpty()) {
            emit up(false, {}, {}, int(SpeechFailure::NoService));
            return;
        }
        // Created here because the constructor still runs on the owner's thread, which would have
        // to wait for the engine.
        m_tts = new QTextToSpeech(m_settings.engine, this);
        if (m_tts->engine().isEmpty() || m_tts->state() == QTextToSpeech::Error) {
            emit up(false, {}, {}, int(SpeechFailure::NoService));
            return;
        }
        connect(m_tts, &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { emit statusChanged(toStatus(state)); });
        // Announcements are Japanese: an engine without a Japanese locale would read them out
        // as noise, so it does not count as up.
        const QList<QLocale> locales = m_tts->availableLocales();
        const auto japanese = std::find_if(locales.cbegin(), locales.cend(),
            [](const QLocale& locale) { return locale.language() == QLocale::Japanese; });
        if (japanese == locales.cend()) {
            emit up(false, {}, {}, int(SpeechFailure::NoJapaneseVoice));
            return;
        }
        // The locale goes first: availableVoices() lists the voices of the current locale, so
        // applySettings() and voiceNames() then see the Japanese ones.
        m_tts->setLocale(*japanese);
        applySettings(m_settings);
        emit up(true, voiceNames(), m_tts->voice().name(), int(SpeechFailure::None));
        // stateChanged reports changes only, so the state reached by now is sent once by hand.
        emit statusChanged(toStatus(m_tts->state()));
    }

    void say(const QString& text)
    {
        if (m_tts) m_tts->say(text);
    }

    void stopNow()
    {
        if (m_tts) m_tts->stop(QTextToSpeech::BoundaryHint::Immediate);
    }

    // m_tts is null when no engine name was given and after shutdown(); the settings are then only
    // remembered. An empty voice name, or one the engine does not list, leaves the current voice
    // as it is.
    void applySettings(const SpeechSettings& settings)
    {
        m_settings = settings;
        if (!m_tts) return;
        if (!settings.voice.isEmpty()) {
            const QList<QVoice> voices = m_tts->availableVoices();
            for (const QVoice& voice : voices) {
                if (voice.name() == settings.voice) {
                    m_tts->setVoice(voice);
                    break;
                }
            }
        }
        // Values outside the range are clamped for the engine only: a rate of 1.7 is set as 1.0
        // and a volume of -0.2 as 0.0, while m_settings keeps them as given.
        m_tts->setRate(qBound(-1.0, settings.rate, 1.0));
        m_tts->setPitch(qBound(-1.0, settings.pitch, 1.0));
        m_tts->setVolume(qBound(0.0, settings.volume, 1.0));
    }

    // Must run on the speech thread: m_tts is deleted on the thread it lives on, and quit() ends
    // the event loop of the calling thread.
    void shutdown()
    {
        delete m_tts;
        m_tts = nullptr;
        QThread::currentThread()->quit();
    }

signals:
    void up(bool ok, const QStringList& voices, const QString& voice, int failure);
    void statusChanged(qint32 status);

private:
    // Paused has no named constant and is given as 2, which keeps kStatusError the only negative
    // value. A state not listed here counts as ready.
    static qint32 toStatus(QTextToSpeech::State state)
    {
        switch (state) {
        case QTextToSpeech::Ready:
            return ISpeechEngine::kStatusReady;
        case QTextToSpeech::Speaking:
            return ISpeechEngine::kStatusSpeaking;
        case QTextToSpeech::Paused:
            return 2;
        case QTextToSpeech::Error:
            return ISpeechEngine::kStatusError;
        }
        return ISpeechEngine::kStatusReady;
    }

    QStringList voiceNames() const
    {
        QStringList names;
        const QList<QVoice> voices = m_tts->availableVoices();
        for (const QVoice& voice : voices)
            names << voice.name();
        return names;
    }

    SpeechSettings m_settings;
    std::shared_ptr<std::atomic_bool> m_started; // set once init has returned
    QTextToSpeech* m_tts = nullptr;
};

namespace {

// How long release() waits for the speech thread to end.
constexpr unsigned long kReleaseWaitMs = 60;

std::unique_ptr<QSettings> openStore(const QString& file)
{
    if (file.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
            QStringLiteral("fareboard"), QStringLiteral("speech"));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace

// The answer is cached per engine name, because for speechd it means reading configuration files
// and folders. A kanji reader added while the same engine stays chosen is therefore not noticed.
bool QtSpeechEngine::readsKanji() const
{
    const QString& e = m_settings.engine;
    if (e != m_kanjiEngine) {
        m_kanjiEngine = e;
        m_readsKanji = engineReadsKanji(e, e == u"speechd" && speechdmodules::hasKanjiReader());
    }
    return m_readsKanji;
}

// Takes the first name in the list below that is available: with flite and speechd both present,
// speechd. Failing that, the alphabetically first engine other than "mock"; with none at all an
// empty string, which init() reports as NoService.
QString QtSpeechEngine::defaultEngine()
{
    const QStringList available = QTextToSpeech::availableEngines();
    // The platform's own engine by name: the list itself comes in no fixed order.
    for (const auto name : {u"speechd", u"sapi", u"winrt", u"darwin", u"macos", u"android", u"flite"}) {
        QString engine = QString::fromUtf16(name);
        if (available.contains(engine)) return engine;
    }
    QStringList others = available;
    others.removeAll(QStringLiteral("mock"));
    others.sort();
    return others.isEmpty() ? QString() : others.first();
}

QtSpeechEngine::QtSpeechEngine(int createTimeoutMs, QString settingsFile, QObject* parent)
    : QObject(parent)
    , m_timeoutMs(createTimeoutMs)
    , m_settingsFile(std::move(settingsFile))
{
    const auto store = openStore(m_settingsFile);
    QString engine = store->value(QStringLiteral("engine")).toString();
    if (engine.isEmpty() || !QTextToSpeech::availableEngines().contains(engine)) engine = defaultEngine();
    m_settings.engine = engine;
    // The group follows the engine really chosen, so when a stored engine is gone its voice and
    // rate are not carried over to the default one. The same "none" stands in for an empty name in
    // saveSettings().
    store->beginGroup(engine.isEmpty() ? QStringLiteral("none") : engine);
    m_settings.voice = store->value(QStringLiteral("voice")).toString();
    m_settings.rate = store->value(QStringLiteral("rate"), 0.0).toDouble();
    m_settings.pitch = store->value(QStringLiteral("pitch"), 0.0).toDouble();
    m_settings.volume = store->value(QStringLiteral("volume"), 0.8).toDouble();
    store->endGroup();
}

// With m_keepsSettings false, saveSettings() returns at once and the store is never opened.
QtSpeechEngine::QtSpeechEngine(const SpeechSettings& settings, int createTimeoutMs, QObject* parent)
    : QObject(parent)
    , m_timeoutMs(createTimeoutMs)
    , m_keepsSettings(false)
    , m_settings(settings)
{
}

bool QtSpeechEngine::engineReadsKanji(const QString& engine, bool speechdHasKanjiReader)
{
    if (engine == QStringLiteral("speechd")) return speechdHasKanjiReader;
    for (const auto name : {u"sapi", u"winrt", u"darwin", u"macos", u"android"})
        if (engine == QString::fromUtf16(name)) return true;
    return false;
}

QtSpeechEngine::~QtSpeechEngine()
{
    release();
}

QStringList QtSpeechEngine::engineNames() const
{
    QStringList names = QTextToSpeech::availableEngines();
    names.removeAll(QStringLiteral("mock"));
    names.sort();
    return names;
}

void QtSpeechEngine::create(std::function<void(bool ok)> ready)
{
    m_ready = std::move(ready);
    startWorker();
}

// Each start takes a new generation number, which its up handler and its timer remember. The first
// start gets 1; when up arrives the number becomes 2, so the timer, still holding 1, does nothing.
// If the timer fires first, a late up is ignored in the same way and the engine stays down.
void QtSpeechEngine::startWorker()
{
    if (m_released) return;
    const quint64 generation = ++m_generation;
    m_up = false;
    m_failure = SpeechFailure::None;
    // Has no parent, because release() may leave the thread running and a QThread must not be
    // destroyed while it runs.
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("speech"));
    m_workerStarted = std::make_shared<std::atomic_bool>(false);
    auto* worker = new SpeechWorker(m_settings, m_workerStarted);
    worker->moveToThread(m_thread);
    m_worker = worker;
    connect(m_thread, &QThread::started, worker, &SpeechWorker::init);
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    // With this as the context object, the handler runs on the owner's thread, and not at all once
    // the owner is destroyed.
    connect(worker, &SpeechWorker::up, this,
        [this, generation](bool ok, const QStringList& voices, const QString& voice, int failure) {
            if (generation != m_generation || m_released) return; // timed out or replaced meanwhile
            ++m_generation; // the timeout no longer applies
            m_up = ok;
            m_failure = static_cast<SpeechFailure>(failure);
            m_voices = voices;
            // With no voice chosen, the one the engine picked is taken over, so settings() can
            // name it.
            if (ok && m_settings.voice.isEmpty()) m_settings.voice = voice;
            // m_ready is emptied before the call, so the function runs once and may itself call
            // create() again.
            if (auto ready = std::exchange(m_ready, nullptr)) ready(ok);
        });
    // A status still queued from a replaced worker must not overwrite that of the new one.
    connect(worker, &SpeechWorker::statusChanged, this, [this, worker](qint32 status) {
        if (worker == m_worker) m_status = status;
    });
    m_thread->start();
    QTimer::singleShot(m_timeoutMs, this, [this, generation] {
        if (generation != m_generation || m_released) return;
        // The engine did not come up in time (a speech server that hangs): no speech this run.
        ++m_generation;
        m_up = false;
        m_failure = SpeechFailure::NotAnswering;
        if (auto ready = std::exchange(m_ready, nullptr)) ready(false);
    });
}

// Text that arrives before the engine is up, or after it failed, is dropped and not kept for
// later.
void QtSpeechEngine::speak(const QString& text)
{
    if (m_up && m_worker)
        QMetaObject::invokeMethod(
            m_worker,
            [w = m_worker, text] {
                if (w) w->say(text);
            },
            Qt::QueuedConnection);
}

// Uses the same queue as speak(), so it takes effect after texts handed over earlier and before
// those that follow.
void QtSpeechEngine::stop()
{
    if (m_up && m_worker)
        QMetaObject::invokeMethod(
            m_worker,
            [w = m_worker] {
                if (w) w->stopNow();
            },
            Qt::QueuedConnection);
}

// The settings are saved even after release(). Before create() there is no thread, so a changed
// engine is only noted and create() starts it.
void QtSpeechEngine::setSettings(const SpeechSettings& settings)
{
    const bool engineChanged = settings.engine != m_settings.engine;
    m_settings = settings;
    saveSettings();
    if (m_released) return;
    if (engineChanged && m_thread) {
        // Another engine: the old one goes, the new one comes up in the background.
        release();
        // release() has set the flag, and startWorker() would return at once if it stayed set.
        m_released = false;
        startWorker();
        return;
    }
    // Does not ask for m_up: the worker began with a copy of the older settings, and a call queued
    // during start-up is carried out after init().
    if (m_worker)
        QMetaObject::invokeMethod(
            m_worker,
            [w = m_worker, settings] {
                if (w) w->applySettings(settings);
            },
            Qt::QueuedConnection);
}

// The engine name is stored at the top level and the rest under the engine's group, such as
// speechd/rate, so each engine keeps its own values when another is chosen.
void QtSpeechEngine::saveSettings() const
{
    if (!m_keepsSettings) return;
    const auto store = openStore(m_settingsFile);
    store->setValue(QStringLiteral("engine"), m_settings.engine);
    store->beginGroup(m_settings.engine.isEmpty() ? QStringLiteral("none") : m_settings.engine);
    store->setValue(QStringLiteral("voice"), m_settings.voice);
    store->setValue(QStringLiteral("rate"), m_settings.rate);
    store->setValue(QStringLiteral("pitch"), m_settings.pitch);
    store->setValue(QStringLiteral("volume"), m_settings.volume);
    store->endGroup();
    store->sync();
}

// The flag and the raised generation make a late up signal or timer do nothing, and the ready
// function is dropped without being called. Calling it again has no effect, so the destructor may
// follow an explicit release().
void QtSpeechEngine::release()
{
    if (m_released) return;
    m_released = true;
    m_up = false;
    ++m_generation;
    m_ready = nullptr;
    // An engine stuck in its start-up or its shutdown (a speech server that does not answer)
    // cannot be waited for: after a short while its thread is left to finish on its own.
    speechthread::end(m_thread, m_worker, kReleaseWaitMs);
}

#include "QtSpeechEngine.moc"
