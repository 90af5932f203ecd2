/*
 * Times channels silently until a loaded module supplies an output, then forwards the channel
 * calls to it. load() resolves the factory on a detached thread, which queues loaded() back to
 * this object's thread; loaded() moves the sounds of m_pending into the new output. m_pending is
 * filled only while m_output is null, and only Load is shared between the threads.
 */
#include "audio/ModuleAudioOutput.h"

#include "platform/PluginLoad.h"

#include <QDebug>
#include <QElapsedTimer>
#include <mutex>
#include <thread>

// A channel opened before the module's output is up.
struct ModuleAudioOutput::Pending {
    Pcm pcm;
    bool playing = false;
    QElapsedTimer started;
    // Takes the time since play() off the sound's length: a 2000 ms sound has 1500 left after 500
    // ms, and 0, not -300, after 2300 ms.
    qint64 remainingMs() const
    {
        if (!playing) return 0;
        const qint64 left = pcm.durationMs() - started.elapsed();
        return left > 0 ? left : 0;
    }
};

// Shared by the output and the thread that loads the module; the output lets go of it when it
// is destroyed, so a load that ends later goes nowhere.
struct ModuleAudioOutput::Load {
    std::mutex mutex;
    ModuleAudioOutput* output = nullptr;
};

ModuleAudioOutput::ModuleAudioOutput(QObject* parent, QString module)
    : QObject(parent)
    , m_module(std::move(module))
    , m_load(std::make_shared<Load>())
{
    m_load->output = this;
}

void ModuleAudioOutput::load()
{
    // m_loading is never reset, so a failed load is not tried again.
    if (m_loading) return;
    m_loading = true;
    // The detached thread may outlive this object, so it captures copies of the shared Load and
    // the module name, not this.
    std::thread([load = m_load, module = m_module] {
        QString why;
        const auto make = reinterpret_cast<audiomodule::NewOutput>(
            pluginload::resolve(module, audiomodule::kFactory, &why));
        // Taken only after the slow resolve, so the destructor never waits for a load. Holding it
        // over the test and the post keeps the output alive for both; a call still queued when the
        // output is destroyed is dropped with it.
        const std::lock_guard lock(load->mutex);
        if (load->output)
            QMetaObject::invokeMethod(
                load->output, [output = load->output, make, why] { output->loaded(make, why); },
                Qt::QueuedConnection);
    }).detach();
}

ModuleAudioOutput::~ModuleAudioOutput()
{
    const std::lock_guard lock(m_load->mutex);
    m_load->output = nullptr;
}

void ModuleAudioOutput::known(void* context, bool hasDevice)
{
    emit static_cast<ModuleAudioOutput*>(context)->deviceKnown(hasDevice);
}

void ModuleAudioOutput::loaded(audiomodule::NewOutput make, const QString& why)
{
    IAudioOutput* output = make ? make(audiomodule::kInterface, &ModuleAudioOutput::known, this) : nullptr;
    // Null either because the factory was not resolved (why tells the reason) or because the
    // factory returned nothing for this interface. m_output then stays null, and the channels go
    // on being timed in m_pending.
    if (!output) {
        m_failure
            = QStringLiteral("音を出す部品を使えません: %1")
                  .arg(make ? QStringLiteral("%1 の版が合いません").arg(QLatin1String(audiomodule::kModule))
                            : why);
        qWarning().noquote() << m_failure;
        emit deviceKnown(false);
        return;
    }
    m_output.reset(output);
    for (auto& [alias, channel] : m_pending) {
        // Asked before the move below, since remainingMs() needs the sound's duration.
        const bool stillPlaying = channel->remainingMs() > 0;
        m_output->open(alias, std::move(channel->pcm));
        if (stillPlaying) m_output->play(alias);
    }
    m_pending.clear();
}

void ModuleAudioOutput::open(const QString& alias, Pcm pcm)
{
    if (m_output) return m_output->open(alias, std::move(pcm));
    // Closing first leaves the channel empty, not holding its former sound, when the new one is
    // rejected below.
    close(alias);
    if (pcm.channels < 1 || pcm.sampleRate <= 0) return;
    auto channel = std::make_unique<Pending>();
    channel->pcm = std::move(pcm);
    m_pending[alias] = std::move(channel);
}

void ModuleAudioOutput::play(const QString& alias)
{
    if (m_output) return m_output->play(alias);
    auto it = m_pending.find(alias);
    if (it == m_pending.end()) return;
    it->second->playing = true;
    it->second->started.start();
}

void ModuleAudioOutput::stop(const QString& alias)
{
    if (m_output) return m_output->stop(alias);
    auto it = m_pending.find(alias);
    // The sound is kept, so a later play() times it again from its full length.
    if (it != m_pending.end()) it->second->playing = false;
}

void ModuleAudioOutput::close(const QString& alias)
{
    if (m_output) return m_output->close(alias);
    m_pending.erase(alias);
}

qint64 ModuleAudioOutput::remainingMs(const QString& alias) const
{
    if (m_output) return m_output->remainingMs(alias);
    auto it = m_pending.find(alias);
    return it == m_pending.end() ? 0 : it->second->remainingMs();
}

bool ModuleAudioOutput::hasDevice() const
{
    return m_output && m_output->hasDevice();
}
