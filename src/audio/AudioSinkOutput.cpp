#include "audio/AudioSinkOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// How long a stream may still drain after the sound's own duration before we call it ended
// (the device's latency); bounded, so a stalled stream cannot hold a synchronous play.
constexpr qint64 kDrainMs = 250;

QByteArray toInt16(const Pcm& pcm)
{
    QByteArray bytes(qsizetype(pcm.samples.size() * sizeof(qint16)), Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(bytes.data());
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const float s = std::clamp(pcm.samples[i], -1.0f, 1.0f);
        out[i] = qint16(std::lrint(s * 32767.0f));
    }
    return bytes;
}

} // namespace

struct AudioSinkOutput::Channel {
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink; // null: the silent output that only takes the time
    qint64 durationMs = 0;
    QElapsedTimer started;
    bool playing = false;
};

// Shared by the output and its query thread; the output lets go of it when it is destroyed, so
// an answer that comes later goes nowhere.
struct AudioSinkOutput::Query {
    std::mutex mutex;
    AudioSinkOutput* output = nullptr;
};

AudioSinkOutput::AudioSinkOutput(QObject* parent, bool useDevice)
    : QObject(parent)
{
    if (!useDevice) {
        m_answered = true;
        return;
    }
    m_query = std::make_shared<Query>();
    m_query->output = this;
    // The thread is not waited for: a server that never answers keeps it in Qt Multimedia until
    // its own time-out, and neither the start nor the close of the program waits for that. It is
    // a QThread because Qt Multimedia makes its device list there (the first query makes it),
    // an object with timers of its own.
    QThread* thread = QThread::create([query = m_query] {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        const std::lock_guard lock(query->mutex);
        if (query->output)
            QMetaObject::invokeMethod(
                query->output, [output = query->output, device] { output->deviceFound(device); },
                Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    QTimer::singleShot(kDeviceBoundMs, this, &AudioSinkOutput::queryBoundPassed);
}

void AudioSinkOutput::deviceFound(const QAudioDevice& device)
{
    const bool wasAnswered = m_answered;
    m_answered = true;
    m_hasDevice = !device.isNull();
    if (m_hasDevice) warmUp();
    // After the bound, only a device found late is news.
    if (!wasAnswered || m_hasDevice) emit deviceKnown(m_hasDevice);
}

void AudioSinkOutput::queryBoundPassed()
{
    if (m_answered) return;
    m_answered = true;
    emit deviceKnown(false);
}

bool AudioSinkOutput::waitForDevice()
{
    if (!m_answered) {
        QEventLoop loop;
        connect(this, &AudioSinkOutput::deviceKnown, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_hasDevice;
}

AudioSinkOutput::~AudioSinkOutput()
{
    if (m_query) {
        const std::lock_guard lock(m_query->mutex);
        m_query->output = nullptr;
    }
    for (auto& [alias, channel] : m_channels) {
        if (channel->sink) channel->sink->stop();
    }
    if (m_warmUp && m_warmUp->sink) m_warmUp->sink->stop();
}

// A fresh sound server holds back the first stream for a while; a short silent stream at start
// takes that delay before the first real sound.
void AudioSinkOutput::warmUp()
{
    Pcm silence;
    silence.sampleRate = 44100;
    silence.channels = 2;
    silence.samples.assign(std::size_t(44100 / 5) * 2, 0.0f);
    open(QStringLiteral("\x01warm-up"), std::move(silence));
    auto it = m_channels.find(QStringLiteral("\x01warm-up"));
    m_warmUp = std::move(it->second);
    m_channels.erase(it);
    if (m_warmUp->sink) {
        m_warmUp->buffer.open(QIODevice::ReadOnly);
        m_warmUp->sink->start(&m_warmUp->buffer);
    }
}

void AudioSinkOutput::open(const QString& alias, Pcm pcm)
{
    close(alias);
    if (pcm.channels < 1 || pcm.sampleRate <= 0) return;
    auto channel = std::make_unique<Channel>();
    channel->durationMs = pcm.durationMs();
    channel->data = toInt16(pcm);
    channel->buffer.setBuffer(&channel->data);
    // Asked only once the server has answered the first query: then it answers at once.
    const QAudioDevice device = m_hasDevice ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (!device.isNull()) {
        QAudioFormat format;
        format.setSampleRate(pcm.sampleRate);
        format.setChannelCount(pcm.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        // The sink keeps its own buffer size: with a smaller one set, Qt 6.4's PulseAudio
        // backend never fills the stream's start threshold and the stream stalls for good.
        channel->sink = std::make_unique<QAudioSink>(device, format);
    }
    m_channels[alias] = std::move(channel);
}

void AudioSinkOutput::play(const QString& alias)
{
    auto it = m_channels.find(alias);
    if (it == m_channels.end()) return;
    Channel& c = *it->second;
    if (c.sink) c.sink->stop();
    c.buffer.close();
    c.buffer.open(QIODevice::ReadOnly);
    c.buffer.seek(0);
    if (c.sink) c.sink->start(&c.buffer);
    c.started.start();
    c.playing = true;
}

void AudioSinkOutput::stop(const QString& alias)
{
    auto it = m_channels.find(alias);
    if (it == m_channels.end()) return;
    if (it->second->sink) it->second->sink->stop();
    it->second->playing = false;
}

void AudioSinkOutput::close(const QString& alias)
{
    auto it = m_channels.find(alias);
    if (it == m_channels.end()) return;
    if (it->second->sink) it->second->sink->stop();
    m_channels.erase(it);
}

qint64 AudioSinkOutput::remainingMs(const QString& alias) const
{
    auto it = m_channels.find(alias);
    if (it == m_channels.end() || !it->second->playing) return 0;
    const Channel& c = *it->second;
    const qint64 elapsed = c.started.elapsed();
    if (elapsed < c.durationMs) return c.durationMs - elapsed;
    // Past its duration: still ending while the device plays out what it was given.
    if (c.sink && c.sink->state() == QAudio::ActiveState && elapsed < c.durationMs + kDrainMs) return 1;
    return 0;
}

qint64 AudioSinkOutput::processedUSecs(const QString& alias) const
{
    auto it = m_channels.find(alias);
    if (it == m_channels.end() || !it->second->sink) return 0;
    return it->second->sink->processedUSecs();
}
