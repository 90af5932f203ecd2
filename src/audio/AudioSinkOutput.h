#pragma once
// The real sound output: one QAudioSink per channel on the default output device. Without an
// output device (no sound server) a channel plays silently but still takes the sound's real
// duration, so synchronous play waits as it would with sound.
//
// The output device is looked for on a thread of its own: Qt Multimedia's first query connects
// to the sound server and waits for its answer, which a server that accepts and never answers
// holds back for half a minute. Until the answer (or kDeviceBoundMs) the output is silent;
// deviceKnown() says when the answer is there, and again when a late one finds a device.

#include "audio/AudioOutput.h"

#include <QAudioDevice>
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

    // True once a real output device has been found (false until the query has answered).
    bool hasDevice() const override { return m_hasDevice; }
    // True once the device query has answered, or its bound has passed without an answer.
    bool deviceQueryAnswered() const { return m_answered; }
    // Waits (running the events) until the device query has answered or its bound has passed;
    // returns hasDevice(). For tests and tools that play at once; the program never waits.
    bool waitForDevice();
    // How long the device query may take before the output is taken to have no device (a later
    // answer that finds one still brings the sound in).
    static constexpr int kDeviceBoundMs = 3000;
    // Microseconds of the channel's sound handed to the device so far (0 for the null output).
    qint64 processedUSecs(const QString& alias) const;

signals:
    // The device query has answered (or its bound passed): hasDevice() says what it found.
    void deviceKnown(bool hasDevice);

private:
    struct Channel;
    struct Query;
    void warmUp();
    void deviceFound(const QAudioDevice& device);
    void queryBoundPassed();
    bool m_hasDevice = false;
    bool m_answered = false;
    std::shared_ptr<Query> m_query;
    std::map<QString, std::unique_ptr<Channel>> m_channels;
    std::unique_ptr<Channel> m_warmUp;
};
