#pragma once
// The program's sound output. The real one (AudioSinkOutput, over Qt Multimedia and the sound
// server's client library) lives in the module fareboard-audio, which is loaded on a thread of
// its own when the owner calls load() (the program does once its windows have been painted), so
// neither loading those libraries nor asking the sound server holds the windows back: a library
// loaded meanwhile would hold the dynamic loader's lock that the windows' own start takes for
// Qt's plug-ins and lazily bound functions. Until the module's output is up, channels play silently and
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

    // Starts loading the module off this thread (the first call only); the output is up, or
    // failure() says why not, when deviceKnown is emitted.
    void load();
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
    void loaded(audiomodule::NewOutput make, const QString& why);
    static void known(void* context, bool hasDevice);
    QString m_module;
    bool m_loading = false;
    std::shared_ptr<Load> m_load;
    std::unique_ptr<IAudioOutput> m_output;
    std::map<QString, std::unique_ptr<Pending>> m_pending;
    QString m_failure;
};
