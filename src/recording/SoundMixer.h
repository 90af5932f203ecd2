#pragma once
// The recording's sound track: hears what the program's sound output starts and stops (through
// RecordingAudioTap) and mixes it, sample by sample on the recording's own time line, into
// 48 kHz stereo. A sound of another rate is resampled, a mono sound goes to both sides, the sum
// is clipped to [-1, 1].

#include "audio/SoundTapListener.h"

#include <QString>
#include <memory>
#include <vector>

class SoundMixer final : public ISoundTapListener {
public:
    explicit SoundMixer(int sampleRate = 48000);

    // The time line's origin: sample 0 is originUs on the tap's clock. Forgets every sound.
    void begin(qint64 originUs);
    // The output sample (frame) a moment on the tap's clock falls on.
    qint64 sampleAt(qint64 atUs) const;

    void soundStarted(const QString& alias, std::shared_ptr<const Pcm> pcm, qint64 atUs) override;
    void soundStopped(const QString& alias, qint64 atUs) override;

    // Mixes frames stereo frames from sample fromFrame on, interleaved (2 * frames floats).
    // Calls must go forward in time: sounds that ended before fromFrame are forgotten.
    std::vector<float> mix(qint64 fromFrame, int frames);
    int sampleRate() const { return m_rate; }
    // Sounds that still play or may play at the last mix.
    std::size_t voiceCount() const { return m_voices.size(); }

private:
    struct Voice {
        QString alias;
        std::shared_ptr<const Pcm> pcm;
        qint64 start = 0;
        qint64 stop = 0; // first output frame no longer heard
    };
    qint64 endOf(const Voice& voice) const;

    int m_rate;
    qint64 m_originUs = 0;
    std::vector<Voice> m_voices;
};
