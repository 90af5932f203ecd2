#pragma once
// Announcements: the route's announcement file, the position in it, the pre-announcement
// sounds and the speech engine behind the console frame grpQ_Tape. For an engine that reads
// kana only, each text goes through the reading stage first; a recorded voice beside the
// announcement file (12tp/3.wav for line 3 of 12tp.csv) plays instead of the text.

#include "reading/ReadingStage.h"
#include "sound/AnnouncementFile.h"
#include "sound/SoundPorts.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class OptionStore;
class ISpeechEngine;
class QWidget;

class Announcer final : public IAnnouncementLoader {
public:
    static constexpr auto kCaptionReady = u"音合使用可";
    static constexpr auto kCaptionNotReady = u"音合使用不可";
    static constexpr auto kVoiceDialogTitle = u"音声の調節";

    // Shows the engine's voice settings, owned by owner, with the given title. Supplied by the
    // console, because this library has no windows.
    using VoiceDialog = std::function<void(QWidget* owner, ISpeechEngine& engine, const QString& title)>;

    // reading: the stage texts go through for an engine that cannot read kanji; its reading
    // dictionary is taken from each announcement folder loaded.
    Announcer(const OptionStore& options, ISoundPlayer& sound, ISpeechEngine& engine,
        IAnnouncementFrame& frame, ReadingStage reading = ReadingStage());

    ~Announcer() override;
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void setVoiceDialog(VoiceDialog dialog) { m_voiceDialog = std::move(dialog); }
    // missing: the sound output has no device (no sound server), so nothing is heard, though
    // the frame reads "音合使用可"; the frame's tool tip says so, with why (when given) after it.
    void setSoundDeviceMissing(bool missing, const QString& why = QString());

    // Shows "音合使用不可" with the frame disabled and starts the engine in the background; when
    // it is up, speechReady() turns true and the frame (and, after a successful load, the
    // buttons) follow.
    void startSpeech();
    // Reads folder + routeName + "tp.csv" (the name in any case, see announcementFilePath). On failure the
    // frame is disabled and the rows stay as far as the load came; on success TapePos is 0 and,
    // with speech, frame and buttons enable.
    void loadAnnouncements(const QString& folder, const QString& routeName) override;
    // "送り" / "戻し": move, pre-announcement sound, speak. At an end of the list nothing sounds.
    // The caller then steps the fare data when stepFlag(position()) is 1.
    void announceNext();
    void announceBack();
    void speakRow(qint32 row);
    // Says a line of the program's own (the stop button's) as an announcement is said: through
    // the reading stage for a kana-only engine, cutting what is being said. False, and nothing
    // said, while speech is off.
    bool sayLine(const QString& text);
    void stopAnnouncement();
    void adjustVoice(QWidget* owner);
    void release();

    qint32 position() const { return m_pos; }
    qint32 lineCount() const { return m_count; }
    qint16 stepFlag(qint32 row) const;
    qint16 chimeFlag(qint32 row) const;
    QString speechText(qint32 row) const;
    // What the engine is given for the row: the text, or its spoken kana for an engine that
    // cannot read kanji.
    QString spokenText(qint32 row);
    // Longer texts than this are read on a worker when they are announced, and spoken when
    // their reading comes back through the event loop (unless another announcement or ■ came
    // first); shorter ones take well under a millisecond and are read at once.
    static constexpr qsizetype kLongestReadAtOnce = 1000;
    bool speechReady() const { return m_ttsReady; }

private:
    void engineCreated(bool ok);
    void showToolTip();
    void stopRecordedVoice();
    void warmUpReading();
    void readThenSpeak(const QString& text);
    QString reported(const ReadingStage::Result& r);
    QString flagSound(qint16 flag) const;

    const OptionStore& m_options;
    ISoundPlayer& m_sound;
    ISpeechEngine& m_engine;
    IAnnouncementFrame& m_frame;
    VoiceDialog m_voiceDialog;
    ReadingStage m_reading;
    QString m_filePath; // the announcement file last loaded
    // What the frame's tool tip is made of (empty: nothing to say), and what it shows.
    QString m_loadTip;
    QString m_speechTip;
    QString m_readingTip;
    QString m_soundTip;
    QString m_shownTip;
    bool m_recordedPlaying = false;
    bool m_unreadableReported = false;
    // Each announcement, ■ and the release start a new turn: a reading that comes back from
    // the worker is spoken only in its own turn.
    quint64 m_turn = 0;

    QList<AnnouncementRow> m_rows;
    qint32 m_count = 0;
    qint32 m_pos = 0;
    bool m_ttsReady = false;
    bool m_released = false;
    enum class LastLoad { None, Ok, Failed } m_lastLoad = LastLoad::None;
    bool m_anyLoadOk = false;
    // The engine's ready call may come after this object is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
