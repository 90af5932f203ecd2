#pragma once
// A text-to-speech engine as the announcements use it: created in the background, speaks
// without blocking, stops at once, and keeps its own voice settings.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

struct SpeechSettings {
    QString engine; // engine (plug-in) name, e.g. "speechd"
    QString voice; // voice name; empty = the engine's choice (Japanese preferred)
    double rate = 0.0; // -1 .. 1
    double pitch = 0.0; // -1 .. 1
    double volume = 0.8; // 0 .. 1
    bool operator==(const SpeechSettings&) const = default;
};

// Why an engine did not come up, as the operator is told.
enum class SpeechFailure {
    None, // up, not tried yet, or no reason known
    NoService, // no speech service on the system (no plug-in, no server to connect to)
    NoJapaneseVoice, // the service answers but has no voice for Japanese
    NotAnswering, // the service did not answer in time, or stopped answering
};

class ISpeechEngine {
public:
    // Status values; kStatusError is the only negative one and only an engine error gives it.
    static constexpr qint32 kStatusReady = 0;
    static constexpr qint32 kStatusSpeaking = 1;
    static constexpr qint32 kStatusError = -1;

    virtual ~ISpeechEngine() = default;
    // Starts creating the engine without blocking the caller. ready is called once, on the
    // caller's thread, with true when the engine came up and false when it failed or timed out.
    virtual void create(std::function<void(bool ok)> ready) = 0;
    // Starts speaking text and returns at once.
    virtual void speak(const QString& text) = 0;
    // Ends any speech at once; harmless when silent.
    virtual void stop() = 0;
    virtual qint32 status() const = 0;
    // True when the engine says kanji text right itself; otherwise the announcements hand it
    // spoken kana.
    virtual bool readsKanji() const { return false; }
    // Why the last create() reported false; None otherwise. An engine that cannot tell keeps
    // this default.
    virtual SpeechFailure failure() const { return SpeechFailure::None; }
    // Frees the engine; later calls do nothing. Returns within a short time (tens of
    // milliseconds) whatever state the engine is in: an engine that does not stop promptly is
    // left to end on its own or with the process.
    virtual void release() = 0;

    // For the voice-settings dialog.
    virtual QStringList engineNames() const = 0;
    virtual QStringList voiceNames() const = 0;
    virtual SpeechSettings settings() const = 0;
    // Applies and stores the settings (the engine's own store, not the program's settings file).
    virtual void setSettings(const SpeechSettings& settings) = 0;
};
