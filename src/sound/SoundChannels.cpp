#include "sound/SoundChannels.h"

#include "audio/AudioDecoder.h"
#include "audio/AudioOutput.h"
#include "platform/Wait.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <optional>

namespace {

// The sound's type from the last three characters of its name, in any case.
std::optional<SoundType> typeOf(const QString& file)
{
    const QString ending = file.right(3).trimmed().toUpper();
    if (ending == u"WAV") return SoundType::Wave;
    if (ending == u"MID") return SoundType::Midi;
    return std::nullopt;
}

} // namespace

SoundChannels::SoundChannels(IAudioOutput& output, ISoundDecoder& decoder, IWait& wait, QString baseName)
    : m_output(output)
    , m_decoder(decoder)
    , m_wait(wait)
    , m_baseName(std::move(baseName))
    , m_queue(m_immediate)
{
}

SoundChannels::SoundChannels(
    IAudioOutput& output, ISoundDecoder& decoder, IWait& wait, QString baseName, IDecodeQueue& queue)
    : m_output(output)
    , m_decoder(decoder)
    , m_wait(wait)
    , m_baseName(std::move(baseName))
    , m_queue(queue)
{
}

void SoundChannels::play(const QString& file, SoundChannel soundChannel, Playback playback)
{
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QString channel = aliasOf(soundChannel);
    // Whatever is still being decoded for this channel will not be played.
    const quint64 request = ++m_requests[channel];
    m_output.close(channel);
    const auto type = typeOf(file);
    if (!type) return;
    if (playback == Playback::Asynchronous) {
        m_queue.decode(m_decoder, file, *type,
            [this, channel, request, alive = std::weak_ptr<int>(m_lifetime)](std::optional<Pcm> pcm) {
                if (alive.expired() || m_requests[channel] != request) return;
                playDecoded(channel, std::move(pcm));
            });
        return;
    }
    auto pcm = decodeAndWait(file, *type);
    // A damaged file opens nothing and plays nothing, silently; a sound asked for on this
    // channel while this one was decoded has taken its place.
    if (!pcm || m_requests[channel] != request) return;
    m_output.open(channel, std::move(*pcm));
    m_output.play(channel);
    waitUntilEnded(channel);
}

void SoundChannels::stop(SoundChannel soundChannel)
{
    const QString channel = aliasOf(soundChannel);
    ++m_requests[channel];
    m_output.close(channel);
}

void SoundChannels::playDecoded(const QString& channel, std::optional<Pcm> pcm)
{
    if (!pcm) return; // a damaged file opens nothing and plays nothing, silently
    m_output.open(channel, std::move(*pcm));
    m_output.stop(channel);
    m_output.play(channel);
}

std::optional<Pcm> SoundChannels::decodeAndWait(const QString& file, SoundType type)
{
    // The decode is bounded by the decoder's frame budget, so this wait ends.
    struct Result {
        bool finished = false;
        std::optional<Pcm> pcm;
    };
    auto result = std::make_shared<Result>();
    m_queue.decode(m_decoder, file, type, [result](std::optional<Pcm> pcm) {
        result->pcm = std::move(pcm);
        result->finished = true;
    });
    while (!result->finished)
        m_wait.sleep(kDecodePollMs);
    return std::move(result->pcm);
}

void SoundChannels::waitUntilEnded(const QString& alias)
{
    // The output tells how long is left; the wait repaints meanwhile but takes no input. The
    // total is bounded in case the device stalls.
    qint64 remaining = m_output.remainingMs(alias);
    qint64 budget = remaining + kSyncGraceMs;
    while (remaining > 0 && budget > 0) {
        const int slice = int(qMin<qint64>(remaining, 20));
        m_wait.sleep(slice);
        budget -= slice;
        remaining = m_output.remainingMs(alias);
    }
}

void SoundChannels::closeAll()
{
    for (const auto channel : {SoundChannel::Operation, SoundChannel::Stepping, SoundChannel::Announcement,
             SoundChannel::RecordedVoice}) {
        const QString alias = aliasOf(channel);
        ++m_requests[alias]; // a sound still being decoded stays closed
        m_output.close(alias);
    }
}
