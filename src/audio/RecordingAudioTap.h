#pragma once
// A sound output in front of the real one: every call goes on to it unchanged, and a listener
// (a recorder) is told what started and stopped on which channel and when, with the sound
// itself, so it can mix the program's own sound whether or not a sound server exists.

#include "audio/AudioOutput.h"
#include "audio/SoundTapListener.h"

#include <QElapsedTimer>
#include <functional>
#include <map>
#include <memory>

class RecordingAudioTap final : public IAudioOutput {
public:
    // Microseconds on a monotonic clock; default: a QElapsedTimer started with the tap.
    using MicroClock = std::function<qint64()>;

    explicit RecordingAudioTap(IAudioOutput& output, MicroClock clock = {});

    // nullptr: nobody listens. Not owned; a listener set must stay until it is replaced.
    void setListener(ISoundTapListener* listener) { m_listener = listener; }
    ISoundTapListener* listener() const { return m_listener; }
    qint64 nowUs() const { return m_clock(); }

    void open(const QString& alias, Pcm pcm) override;
    void play(const QString& alias) override;
    void stop(const QString& alias) override;
    void close(const QString& alias) override;
    qint64 remainingMs(const QString& alias) const override;
    bool hasDevice() const override { return m_output.hasDevice(); }

private:
    IAudioOutput& m_output;
    QElapsedTimer m_elapsed;
    MicroClock m_clock;
    ISoundTapListener* m_listener = nullptr;
    // The sound each channel holds, kept for a listener that hears it played.
    std::map<QString, std::shared_ptr<const Pcm>> m_sounds;
};
