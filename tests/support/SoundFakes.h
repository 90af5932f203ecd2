#pragma once
// Fakes of the sound output, the wait, the sound player, the speech engine and the frame that
// record what they were asked to do.

#include "audio/AudioOutput.h"
#include "sound/SoundPorts.h"
#include "speech/SpeechEngine.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeWait.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

// Nothing fires when a sound ends: the end is worked out from the clock each time remainingMs() is
// asked.
class FakeAudioOutput final : public IAudioOutput {
public:
    explicit FakeAudioOutput(ManualTime& clock)
        : m_clock(clock)
    {
    }

    void open(const QString& alias, Pcm pcm) override
    {
        log << QStringLiteral("open %1 %2ms").arg(alias).arg(pcm.durationMs());
        // Opening an alias again replaces its channel, which is then not started; opened keeps
        // both sounds.
        channels[alias] = Channel {pcm.durationMs(), -1};
        // Moves the samples away, so the duration has to be read before this.
        opened.emplace_back(alias, std::move(pcm));
    }
    void play(const QString& alias) override
    {
        auto it = channels.find(alias);
        // An alias that is not open leaves no log line, so "play x" in the log proves that x was
        // open.
        if (it == channels.end()) return;
        log << QStringLiteral("play ") + alias;
        it->second.startedAt = m_clock.now;
    }
    void stop(const QString& alias) override
    {
        auto it = channels.find(alias);
        if (it == channels.end()) return;
        log << QStringLiteral("stop ") + alias;
        it->second.startedAt = -1;
    }
    void close(const QString& alias) override
    {
        // Unlike play and stop, this is logged even for an alias that is not open.
        log << QStringLiteral("close ") + alias;
        channels.erase(alias);
    }
    qint64 remainingMs(const QString& alias) const override
    {
        auto it = channels.find(alias);
        if (it == channels.end() || it->second.startedAt < 0) return 0;
        // A started sound then stays at 1000 however far the clock moves, until stop() or close().
        if (neverEnds) return 1000;
        // A 500 ms sound started at 1000 has 300 left at 1200; at 1600 the sum is -100 and qMax
        // makes it 0.
        return qMax<qint64>(0, it->second.startedAt + it->second.durationMs - m_clock.now);
    }
    bool isPlaying(const QString& alias) const { return remainingMs(alias) > 0; }

    struct Channel {
        qint64 durationMs = 0;
        // Negative means not started, since 0 can be a real time on the clock.
        qint64 startedAt = -1;
    };
    std::map<QString, Channel> channels;
    QStringList log;
    std::vector<std::pair<QString, Pcm>> opened; // every sound opened, in order
    bool neverEnds = false;

private:
    // Held by reference, so the clock must outlive this object.
    ManualTime& m_clock;
};

// Records every call in calls; with a call log, also there in the log's order.
class FakeSoundPlayer final : public ISoundPlayer {
public:
    FakeSoundPlayer() = default;
    explicit FakeSoundPlayer(CallLog& log)
        : m_log(&log)
    {
    }
    // Calls read "file S2 sync": the channel by its short name, "sync" or "async".
    void play(const QString& file, SoundChannel channel, Playback playback) override
    {
        const QString call
            = QStringLiteral("%1 %2 %3")
                  .arg(file, nameOf(channel),
                      playback == Playback::Synchronous ? QStringLiteral("sync") : QStringLiteral("async"));
        calls << call;
        if (events) *events << QStringLiteral("sound ") + file;
        if (m_log) m_log->add(QStringLiteral("play ") + call);
    }
    void closeAll() override
    {
        calls << QStringLiteral("close all");
        if (m_log) m_log->add(QStringLiteral("close all"));
    }
    void stop(SoundChannel channel) override
    {
        const QString call = QStringLiteral("stop ") + nameOf(channel);
        calls << call;
        if (events) *events << call;
        if (m_log) m_log->add(call);
    }
    // "S1" to "S4", "VOICE": the channel's name at the output without the program's name.
    static QString nameOf(SoundChannel channel) { return outputAlias(channel, QString()); }
    QStringList calls;
    QStringList* events = nullptr; // shared order of sounds and speech

private:
    CallLog* m_log = nullptr;
};

class FakeSpeech final : public ISpeechEngine {
public:
    void create(std::function<void(bool)> ready) override
    {
        ++creates;
        // Stored before finishCreate(), which takes the callback from here.
        pendingReady = std::move(ready);
        if (autoReady) finishCreate(true);
    }
    void finishCreate(bool ok)
    {
        // The member is emptied before the call, so ready runs once per create() and may itself
        // call create() without losing the new callback.
        if (auto r = std::exchange(pendingReady, nullptr)) r(ok);
    }
    void speak(const QString& text) override
    {
        log << QStringLiteral("speak ") + text;
        if (events) *events << QStringLiteral("speak ") + text;
    }
    void stop() override { log << QStringLiteral("stop"); }
    qint32 status() const override { return statusValue; }
    SpeechFailure failure() const override { return failureValue; }
    bool readsKanji() const override { return kanji; }
    void release() override { log << QStringLiteral("release"); }
    QStringList engineNames() const override { return {QStringLiteral("fake"), QStringLiteral("other")}; }
    QStringList voiceNames() const override { return {QStringLiteral("ja-1"), QStringLiteral("ja-2")}; }
    SpeechSettings settings() const override { return current; }
    void setSettings(const SpeechSettings& s) override
    {
        current = s;
        log << QStringLiteral("settings ") + s.voice;
    }

    bool autoReady = true;
    // Reads whatever it is given (the tests' texts are not kana); false sends texts through the
    // reading stage, as for espeak-ng.
    bool kanji = true;
    int creates = 0;
    // Speaking and stopping do not change this; a test sets it to act out a busy engine.
    qint32 statusValue = kStatusReady;
    SpeechFailure failureValue = SpeechFailure::None;
    std::function<void(bool)> pendingReady;
    SpeechSettings current {QStringLiteral("fake"), QStringLiteral("ja-1"), 0.0, 0.0, 0.8};
    QStringList log;
    QStringList* events = nullptr;
};

class FakeFrame final : public IAnnouncementFrame {
public:
    void setAnnouncementFrameCaption(const QString& c) override { caption = c; }
    void setAnnouncementFrameEnabled(bool e) override { frameEnabled = e; }
    void setAnnouncementButtonsEnabled(bool e) override { buttonsEnabled = e; }
    void setFrameToolTip(const QString& t) override
    {
        toolTip = t;
        // Keeps the earlier texts too, where toolTip has just the last one.
        toolTips << t;
    }
    QStringList toolTips;
    QString caption = QStringLiteral("音合使用不可"); // as the console designs it
    QString toolTip;
    bool frameEnabled = false;
    bool buttonsEnabled = false;
};
