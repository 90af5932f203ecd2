/*
 * Forwards each call to the wrapped output and tells the listener, if one is set, what started or
 * stopped and when. m_sounds mirrors the channels that hold a sound, so channels without one are
 * not reported; it is filled without a listener too, so one set later still receives the sound on
 * play().
 */
#include "audio/RecordingAudioTap.h"

RecordingAudioTap::RecordingAudioTap(IAudioOutput& output, MicroClock clock)
    : m_output(output)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        m_elapsed.start();
        m_clock = [this] { return m_elapsed.nsecsElapsed() / 1000; };
    }
}

void RecordingAudioTap::open(const QString& alias, Pcm pcm)
{
    // Opening replaces what the channel held: a sound still playing there ends now.
    if (m_listener && m_sounds.count(alias) != 0) m_listener->soundStopped(alias, m_clock());
    // Copied for the listener before pcm is moved on to the output.
    m_sounds[alias] = std::make_shared<const Pcm>(pcm);
    m_output.open(alias, std::move(pcm));
}

void RecordingAudioTap::play(const QString& alias)
{
    m_output.play(alias);
    const auto it = m_sounds.find(alias);
    if (it == m_sounds.end() || !m_listener) return;
    m_listener->soundStarted(alias, it->second, m_clock());
}

void RecordingAudioTap::stop(const QString& alias)
{
    m_output.stop(alias);
    if (m_listener && m_sounds.count(alias) != 0) m_listener->soundStopped(alias, m_clock());
}

void RecordingAudioTap::close(const QString& alias)
{
    m_output.close(alias);
    // erase() returns 0 for a channel that holds nothing, so a second close reports no stop.
    if (m_sounds.erase(alias) != 0 && m_listener) m_listener->soundStopped(alias, m_clock());
}

qint64 RecordingAudioTap::remainingMs(const QString& alias) const
{
    return m_output.remainingMs(alias);
}
