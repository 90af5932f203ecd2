#pragma once
// The real sound output: one QAudioSink per channel on the default output device. Without an
// output device (no sound server) a channel plays silently but still takes the sound's real
// duration, so synchronous play waits as it would with sound.

#include "audio/AudioOutput.h"

#include <QObject>
#include <map>
#include <memory>

class AudioSinkOutput final : public QObject, public IAudioOutput {
    Q_OBJECT
public:
    // useDevice false: always the silent output (for tests and for running without sound).
    explicit AudioSinkOutput(QObject* parent = nullptr, bool useDevice = true);
    ~AudioSinkOutput() override;

    void open(const QString& alias, Pcm pcm) override;
    void play(const QString& alias) override;
    void stop(const QString& alias) override;
    void close(const QString& alias) override;
    qint64 remainingMs(const QString& alias) const override;

    // True when a real output device was found at construction.
    bool hasDevice() const override { return m_hasDevice; }
    // Microseconds of the channel's sound handed to the device so far (0 for the null output).
    qint64 processedUSecs(const QString& alias) const;

private:
    struct Channel;
    void warmUp();
    bool m_hasDevice = false;
    std::map<QString, std::unique_ptr<Channel>> m_channels;
    std::unique_ptr<Channel> m_warmUp;
};
