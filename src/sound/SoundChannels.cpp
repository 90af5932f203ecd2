#include "SoundChannels.h"

#include "AudioDecoder.h"
#include "AudioOutput.h"
#include "Wait.h"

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
{
}

void SoundChannels::play(const QString& file, const QString& alias, qint16 sync, qint16 wait)
{
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QString channel = aliasOf(alias);
    m_output.close(channel);
    const auto type = typeOf(file);
    if (!type) return;
    auto pcm = m_decoder.decode(file, *type);
    if (!pcm) return; // a damaged file opens nothing and plays nothing, silently
    m_output.open(channel, std::move(*pcm));
    if (sync != 0) {
        m_output.play(channel);
        waitUntilEnded(channel);
        // A negative wait would be an endless sleep; it is taken as none.
        if (wait > 0) m_wait.sleep(wait);
    } else {
        m_output.stop(channel);
        m_output.play(channel);
    }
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
    for (const auto channel : {u"S1", u"S2", u"S3", u"S4"})
        m_output.close(aliasOf(QString::fromUtf16(channel)));
}
