#pragma once
// The system's speech engine through Qt TextToSpeech ("speechd" on Linux, "sapi" on Windows,
// "darwin" on macOS). The QTextToSpeech object lives on its own thread: creating it can take
// seconds (speech-dispatcher starts on demand) or hang (no sound server), and the windows must
// not wait for that. Calls are queued to that thread; the state is mirrored back.
//
// Settings are kept in the engine's own store: QSettings "fareboard"/"speech", one group per
// engine name.

#include "speech/SpeechEngine.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

class QThread;
class QSettings;
class SpeechWorker;

class QtSpeechEngine final : public QObject, public ISpeechEngine {
    Q_OBJECT
public:
    // createTimeoutMs bounds the wait for the engine; settingsFile empty = the user's store.
    explicit QtSpeechEngine(
        int createTimeoutMs = 15000, QString settingsFile = {}, QObject* parent = nullptr);
    // Settings kept by the owner (the voice settings file): starts from settings, whose engine
    // names the Qt engine, and stores nothing itself.
    explicit QtSpeechEngine(
        const SpeechSettings& settings, int createTimeoutMs = 15000, QObject* parent = nullptr);
    ~QtSpeechEngine() override;

    void create(std::function<void(bool ok)> ready) override;
    void speak(const QString& text) override;
    void stop() override;
    qint32 status() const override { return m_status; }
    SpeechFailure failure() const override { return m_failure; }
    // The Windows and macOS engines' Japanese voices read kanji; speech-dispatcher's only
    // Japanese voice in Debian, espeak-ng, reads kana alone, unless a kanji reader was added to
    // it (engineReadsKanji).
    bool readsKanji() const override;
    void release() override;

    QStringList engineNames() const override;
    QStringList voiceNames() const override { return m_voices; }
    SpeechSettings settings() const override { return m_settings; }
    void setSettings(const SpeechSettings& settings) override;

    // The engine chosen when none is stored: the platform's own, named, never a random one.
    static QString defaultEngine();
    // Whether the Qt engine of that name reads Japanese kanji: the Windows and Apple engines
    // do; speech-dispatcher does when it has a kanji reader (its espeak-ng voice reads kana).
    static bool engineReadsKanji(const QString& engine, bool speechdHasKanjiReader);

private:
    void startWorker();
    void workerUp(bool ok, const QStringList& voices, const QString& voice);
    void saveSettings() const;

    int m_timeoutMs;
    QString m_settingsFile;
    bool m_keepsSettings = true;
    // readsKanji() for the engine named m_kanjiEngine, found once per engine.
    mutable QString m_kanjiEngine;
    mutable bool m_readsKanji = false;
    SpeechSettings m_settings;
    QStringList m_voices;
    qint32 m_status = kStatusReady;
    SpeechFailure m_failure = SpeechFailure::None;
    bool m_up = false;
    bool m_released = false;
    quint64 m_generation = 0;
    std::function<void(bool)> m_ready;
    QThread* m_thread = nullptr;
    QPointer<SpeechWorker> m_worker;
    std::shared_ptr<std::atomic_bool> m_workerStarted;
};
