#pragma once
// The speech engine the announcements use: the built-in voice (EspeakEngine) or one of the
// system's engines through Qt TextToSpeech (in the speech module), whichever the voice settings
// file chose, with every engine's settings kept in that file (VoiceSettingsFile). With no choice
// stored it takes the system's own engine where that reads kanji (Windows, macOS, a
// speech-dispatcher with a kanji reader), else the built-in voice. Only the engine in use is made.

#include "audio/AudioOutput.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeechModule.h"
#include "speech/SystemSpeechEngines.h"
#include "speech/VoiceSettingsFile.h"

#include <functional>
#include <memory>

class SpeechEngineChoice final : public ISpeechEngine {
public:
    // The system's engines as the choice sees them (the real ones: systemEngines()).
    using SystemEngines = SystemSpeechEngines;
    // The system's engines from the speech module of that name, loaded at the first call. A
    // module that cannot be loaded gives none, as a system without engines (said once on
    // standard error, in Japanese): the built-in voice is then the only engine.
    static SystemEngines systemEngines(const QString& module = QString::fromLatin1(speechmodule::kModule));

    // The built-in voice plays through audio. voiceFile: the voice settings file.
    SpeechEngineChoice(IAudioOutput& audio, QString voiceFile, SystemEngines system = systemEngines());
    ~SpeechEngineChoice() override;
    SpeechEngineChoice(const SpeechEngineChoice&) = delete;
    SpeechEngineChoice& operator=(const SpeechEngineChoice&) = delete;

    // Starts the chosen engine. A system engine that does not come up gives way to the built-in
    // voice for this run (the stored choice stays), so announcements are still spoken.
    void create(std::function<void(bool ok)> ready) override;
    void speak(const QString& text) override;
    void stop() override;
    qint32 status() const override;
    // Whether the engine in use reads kanji (the built-in voice does not).
    bool readsKanji() const override;
    void release() override;

    // The built-in voice first, then the system's engines.
    QStringList engineNames() const override;
    QStringList voiceNames() const override;
    SpeechSettings settings() const override;
    // Applies the settings to their engine (starting it in place of the one in use when it is
    // another, with the same fall-back) and writes the voice settings file.
    void setSettings(const SpeechSettings& settings) override;

    // The engine chosen when the file names none (or one that is not there).
    static QString defaultEngine(const SystemEngines& system);
    // The engine in use now (after a fall-back, the built-in voice).
    QString engineInUse() const { return m_inUse; }

private:
    std::unique_ptr<ISpeechEngine> make(const QString& name);
    // Starts the engine in use; one of the system's that does not come up gives way to the
    // built-in voice.
    void bringUp(std::function<void(bool ok)> ready);
    SpeechSettings stored(const QString& name) const;
    void save();

    IAudioOutput& m_audio;
    QString m_voiceFile;
    SystemEngines m_system;
    VoiceSettings m_file;
    QString m_inUse;
    std::unique_ptr<ISpeechEngine> m_engine;
    quint64 m_made = 0; // engines made so far: tells a late ready call of a replaced one
    bool m_released = false;
    // The engine's ready call may come after this object is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
