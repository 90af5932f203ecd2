#pragma once
// Sound output by named channel: each alias holds at most one opened sound (PCM), which can be
// played from its start, stopped and closed. Used by the sound player SoundChannels.

#include <QString>
#include <QtGlobal>
#include <vector>

// Decoded sound: interleaved float samples in [-1, 1].
struct Pcm {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    qint64 durationMs() const { return sampleRate > 0 ? frames() * 1000 / sampleRate : 0; }
};

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Opens pcm on the channel alias, closing what the channel held before.
    virtual void open(const QString& alias, Pcm pcm) = 0;
    // Plays the channel's sound from its start and returns at once. No effect on a closed channel.
    virtual void play(const QString& alias) = 0;
    virtual void stop(const QString& alias) = 0;
    // Stops and forgets the channel's sound. No effect on a closed channel.
    virtual void close(const QString& alias) = 0;
    // Milliseconds until the channel's sound has been heard to its end; 0 when it is not playing.
    virtual qint64 remainingMs(const QString& alias) const = 0;
    // False when sounds only take their time and nobody hears them: there is no output device
    // (no sound server).
    virtual bool hasDevice() const { return true; }
};
