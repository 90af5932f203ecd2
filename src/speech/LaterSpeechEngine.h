#pragma once
// A speech engine made and started only when its owner opens it (the program does once its
// windows have been painted): making the system's choice lists the system's engines, which
// loads the speech module with Qt TextToSpeech and its plug-ins, and the first picture does not
// wait for that. Until
// then it is silent and ready, has no engines or voices, and a create() asked for is carried out
// at open(). A release before open() means the engine is never made.

#include "speech/SpeechEngine.h"

#include <functional>
#include <memory>

class LaterSpeechEngine final : public ISpeechEngine {
public:
    explicit LaterSpeechEngine(std::function<std::unique_ptr<ISpeechEngine>()> make);
    ~LaterSpeechEngine() override;
    LaterSpeechEngine(const LaterSpeechEngine&) = delete;
    LaterSpeechEngine& operator=(const LaterSpeechEngine&) = delete;

    // Makes the engine (the first call only) and starts it when create() was asked for.
    void open();
    bool isOpen() const { return m_engine != nullptr; }

    void create(std::function<void(bool ok)> ready) override;
    void speak(const QString& text) override;
    void stop() override;
    qint32 status() const override;
    bool readsKanji() const override;
    SpeechFailure failure() const override;
    void release() override;
    QStringList engineNames() const override;
    QStringList voiceNames() const override;
    SpeechSettings settings() const override;
    void setSettings(const SpeechSettings& settings) override;

private:
    std::function<std::unique_ptr<ISpeechEngine>()> m_make;
    std::unique_ptr<ISpeechEngine> m_engine;
    std::function<void(bool ok)> m_ready;
    bool m_createAsked = false;
    bool m_released = false;
};
