/*
 * Puts one speech engine, built-in or from the system, behind the ISpeechEngine interface and
 * swaps it when the settings change or a system engine fails to start. The constructor picks the
 * engine from the voice settings file and make() builds it; create() starts it through bringUp(),
 * which falls back to the built-in voice. Other calls are passed to m_engine, which is never null
 * after construction. Because a ready call can arrive late, m_alive tells whether this object
 * still exists and m_made whether the engine is still the same.
 */
#include "speech/SpeechEngineChoice.h"

#include "platform/PluginLoad.h"
#include "speech/EspeakEngine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <mutex>

namespace {

QString builtIn()
{
    return QString::fromUtf16(EspeakEngine::kName);
}

// The voice settings file at path; what in it was not taken as written goes to standard error
// (the program goes on with the defaults for it).
VoiceSettings readVoiceFile(const QString& path)
{
    QStringList notes;
    VoiceSettings settings = voicesettings::read(path, &notes);
    for (const QString& note : std::as_const(notes))
        qWarning().noquote() << note;
    return settings;
}

} // namespace

SpeechEngineChoice::SystemEngines SpeechEngineChoice::systemEngines(const QString& module)
{
    QString why;
    const auto fill = reinterpret_cast<speechmodule::SystemEngines>(
        pluginload::resolve(module, speechmodule::kFactory, &why));
    SystemEngines system;
    if (fill && fill(speechmodule::kInterface, &system)) return system;
    // Here the function was found but turned the interface number down, so the reason is worded
    // here.
    if (fill) why = QStringLiteral("%1 の版が合いません").arg(module);
    // Said once for each module: the choice is made again whenever the engine is opened.
    static std::mutex mutex;
    static QSet<QString> told;
    const std::lock_guard lock(mutex);
    if (!told.contains(module)) {
        told.insert(module);
        qWarning().noquote()
            << QStringLiteral("システムの音声合成を使えません（内蔵の音声で話します）: %1").arg(why);
    }
    return {};
}

QString SpeechEngineChoice::defaultEngine(const SystemEngines& system)
{
    // readsKanji is tested first because a module that did not load leaves it empty, and calling
    // an empty std::function throws.
    if (!system.platformEngine.isEmpty() && system.readsKanji && system.readsKanji(system.platformEngine))
        return system.platformEngine;
    return builtIn();
}

SpeechEngineChoice::SpeechEngineChoice(IAudioOutput& audio, QString voiceFile, SystemEngines system)
    : m_audio(audio)
    , m_voiceFile(std::move(voiceFile))
    , m_system(std::move(system))
    , m_file(readVoiceFile(m_voiceFile))
{
    m_inUse = m_file.engine;
    // Only m_inUse changes; m_file.engine keeps the name as read, so an engine missing in this run
    // stays the stored choice until setSettings().
    if (m_inUse != builtIn() && !m_system.names.contains(m_inUse)) m_inUse = defaultEngine(m_system);
    m_engine = make(m_inUse);
}

// m_alive is cleared before release(), so a ready call arriving from then on finds the object
// gone.
SpeechEngineChoice::~SpeechEngineChoice()
{
    *m_alive = false;
    release();
}

// An engine without an entry in the file gets the default settings under its own name.
SpeechSettings SpeechEngineChoice::stored(const QString& name) const
{
    const auto it = m_file.byEngine.find(name);
    SpeechSettings settings = it != m_file.byEngine.end() ? it->second : SpeechSettings {};
    settings.engine = name;
    return settings;
}

// Raising m_made voids the ready calls of the engine made before.
std::unique_ptr<ISpeechEngine> SpeechEngineChoice::make(const QString& name)
{
    ++m_made;
    if (name == builtIn() || !m_system.make)
        return std::make_unique<EspeakEngine>(m_audio, stored(builtIn()));
    return m_system.make(stored(name));
}

void SpeechEngineChoice::create(std::function<void(bool ok)> ready)
{
    if (m_released) {
        if (ready) ready(false);
        return;
    }
    bringUp(std::move(ready));
}

// The constructor's engine has number 1. If it is a system engine and fails, make() raises the
// number to 2 and bringUp() runs again for the built-in voice. That second round reports its
// result whether good or bad, so the fall-back cannot loop.
void SpeechEngineChoice::bringUp(std::function<void(bool ok)> ready)
{
    std::weak_ptr<bool> alive = m_alive;
    const quint64 made = m_made;
    m_engine->create([this, alive, made, ready = std::move(ready)](bool ok) mutable {
        if (const auto a = alive.lock(); !a || !*a) return;
        if (made != m_made) return; // that engine was replaced meanwhile
        if (ok || m_inUse == builtIn() || m_released) {
            if (ready) ready(ok);
            return;
        }
        // The system's engine did not come up (no speech service, or one that hangs). It is
        // replaced from the event loop, not from inside its own call.
        QMetaObject::invokeMethod(
            qApp,
            [this, alive, made, ready = std::move(ready)]() mutable {
                // Checked again, since the engine may have been replaced or released while this
                // call waited in the queue. The context is qApp, so the call is not cancelled when
                // this object goes.
                if (const auto a = alive.lock(); !a || !*a || made != m_made || m_released) return;
                m_engine->release();
                m_inUse = builtIn();
                m_engine = make(m_inUse);
                bringUp(std::move(ready));
            },
            Qt::QueuedConnection);
    });
}

void SpeechEngineChoice::speak(const QString& text)
{
    m_engine->speak(text);
}

void SpeechEngineChoice::stop()
{
    m_engine->stop();
}

qint32 SpeechEngineChoice::status() const
{
    return m_engine->status();
}

bool SpeechEngineChoice::readsKanji() const
{
    return m_engine->readsKanji();
}

void SpeechEngineChoice::release()
{
    if (m_released) return;
    m_released = true;
    m_engine->release();
}

QStringList SpeechEngineChoice::engineNames() const
{
    return QStringList {builtIn()} + m_system.names;
}

QStringList SpeechEngineChoice::voiceNames() const
{
    return m_engine->voiceNames();
}

SpeechSettings SpeechEngineChoice::settings() const
{
    SpeechSettings settings = m_engine->settings();
    settings.engine = m_inUse;
    return settings;
}

// An unknown engine name is replaced by the one in use: with speechd running and an unlisted
// "sapi" asked for, the voice and rate go to speechd.
void SpeechEngineChoice::setSettings(const SpeechSettings& settings)
{
    SpeechSettings kept = settings;
    if (kept.engine != builtIn() && !m_system.names.contains(kept.engine)) kept.engine = m_inUse;
    if (kept.engine == m_inUse) {
        m_engine->setSettings(kept);
    } else {
        // Another engine: the one in use goes, the new one comes up in the background.
        m_engine->release();
        m_inUse = kept.engine;
        // Stored before make(), which reads the entry back through stored().
        m_file.byEngine[m_inUse] = kept;
        m_engine = make(m_inUse);
        // After release() the new engine is made but not started, so its settings can still be
        // read and saved.
        if (!m_released) bringUp({});
    }
    m_file.engine = m_inUse;
    // Read back from the engine, so the file gets what the engine now holds.
    m_file.byEngine[m_inUse] = this->settings();
    save();
}

void SpeechEngineChoice::save()
{
    // Without a file name the settings last only as long as this object.
    if (m_voiceFile.isEmpty()) return;
    voicesettings::write(m_voiceFile, m_file);
}
