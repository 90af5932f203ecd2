#pragma once
// The program's sound output. The real one (AudioSinkOutput, over Qt Multimedia and the sound
// server's client library) lives in the module fareboard-audio, which is loaded on a thread of
// its own when this output is made, so neither loading those libraries nor asking the sound
// server holds the windows back. Until the module's output is up, channels play silently and
// take their sound's time, as the output without a device does; a sound still playing when it
// comes up is played there from its start. A module that cannot be loaded leaves the output
// silent for the run, with the reason in failure().

#include "audio/AudioModule.h"
#include "audio/AudioOutput.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>

class ModuleAudioOutput final : public QObject, public IAudioOutput {
    Q_OBJECT
public:
    explicit ModuleAudioOutput(
        QObject* parent = nullptr, QString module = QString::fromLatin1(audiomodule::kModule));
    ~ModuleAudioOutput() override;
    ModuleAudioOutput(const ModuleAudioOutput&) = delete;
    ModuleAudioOutput& operator=(const ModuleAudioOutput&) = delete;

    void open(const QString& alias, Pcm pcm) override;
    void play(const QString& alias) override;
    void stop(const QString& alias) override;
    void close(const QString& alias) override;
    qint64 remainingMs(const QString& alias) const override;
    bool hasDevice() const override;

    // True once the module's output is up.
    bool isUp() const { return m_output != nullptr; }
    // Why the module's output could not be made (Japanese); empty while loading and once it is up.
    QString failure() const { return m_failure; }

signals:
    // As AudioSinkOutput::deviceKnown: the device query has answered (or its bound passed); also
    // emitted with false when the module could not be loaded.
    void deviceKnown(bool hasDevice);

private:
    struct Load;
    struct Pending;
    void startLoading(const QString& module);
    void loaded(audiomodule::NewOutput make, const QString& why);
    static void known(void* context, bool hasDevice);
    std::shared_ptr<Load> m_load;
    std::unique_ptr<IAudioOutput> m_output;
    std::map<QString, std::unique_ptr<Pending>> m_pending;
    QString m_failure;
};
