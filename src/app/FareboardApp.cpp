#include "app/FareboardApp.h"

#include "Version.h"
#include "app/CloseDeadline.h"
#include "app/FirstPaintWatch.h"
#include "app/FirstStart.h"
#include "app/ScriptedDialogs.h"
#include "audio/AudioDecoder.h"
#include "audio/BackgroundDecodeQueue.h"
#include "audio/ImmediateDecodeQueue.h"
#include "audio/ModuleAudioOutput.h"
#include "audio/RecordingAudioTap.h"
#include "board/BacklightState.h"
#include "board/BoardArtwork.h"
#include "board/BoardBacklight.h"
#include "board/BoardOptions.h"
#include "board/BoardSetup.h"
#include "board/DisplayBoardWindow.h"
#include "board/StopLamp.h"
#include "console/ConsoleKeys.h"
#include "console/ConsoleWindow.h"
#include "console/RouteListButton.h"
#include "console/VersionText.h"
#include "digits/DigitFonts.h"
#include "editor/BoardMenuEntry.h"
#include "editor/RouteEditorWindow.h"
#include "fare/FareOperation.h"
#include "fare/FareTable.h"
#include "fare/RouteEntry.h"
#include "fare/RouteState.h"
#include "importer/GtfsImportWindow.h"
#include "options/DataFoldersPage.h"
#include "options/OptionsDialog.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Fonts.h"
#include "platform/ProgramInfo.h"
#include "platform/SystemDialogs.h"
#include "platform/Wait.h"
#include "platform/WindowPlacement.h"
#include "reading/ReadingStage.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingJournal.h"
#include "remote/ConsoleRemote.h"
#include "remote/RemoteControls.h"
#include "remote/RemotePorts.h"
#include "ride/AutoRide.h"
#include "ride/ExhibitSettings.h"
#include "ride/QtRideTimer.h"
#include "ride/RideActions.h"
#include "ride/StopButtonActions.h"
#include "ride/StopCall.h"
#include "ride/StopRequest.h"
#include "settings/OptionStore.h"
#include "settings/SettingsStorage.h"
#include "sound/Announcer.h"
#include "sound/SoundChannels.h"
#include "sound/VoiceDialog.h"
#include "speech/LaterSpeechEngine.h"
#include "speech/SpeechEngineChoice.h"
#include "stopname/StopNameSign.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketConsole.h"
#include "ticket/TicketPluginSelection.h"
#include "widgets/StylePictures.h"
#include "widgets/VersionBox.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace {

// The longest the sound output and the speech engine wait for both windows' first paint.
constexpr int kFirstPaintBoundMs = 2000;

// Only the console ends the program: a close request to the display window is refused.
class RefuseClose final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A speech engine that never comes up, for runs without speech: the frame then says
// "音合使用不可", exactly as when the system has no engine.
class NoSpeech final : public ISpeechEngine {
public:
    void create(std::function<void(bool ok)> ready) override
    {
        if (ready) ready(false);
    }
    void speak(const QString&) override { }
    void stop() override { }
    qint32 status() const override { return kStatusReady; }
    void release() override { }
    QStringList engineNames() const override { return {}; }
    QStringList voiceNames() const override { return {}; }
    SpeechSettings settings() const override { return {}; }
    void setSettings(const SpeechSettings&) override { }
};

// Where the route stands for the automatic ride, read from the parts the console's buttons use.
class RideState final : public IRidePort {
public:
    RideState(const RouteState& route, const Announcer& announcer, const IAudioOutput& audio,
        const SoundChannels& sound, const ISpeechEngine& speech, const ConsoleWindow& console,
        const QWidget& board)
        : m_route(route)
        , m_announcer(announcer)
        , m_audio(audio)
        , m_sound(sound)
        , m_speech(speech)
        , m_console(console)
        , m_consoleStatus(console)
        , m_board(board)
    {
    }
    bool routeSet() const override { return m_route.rowCount > 0; }
    bool faresAtLastStop() const override { return m_route.rowIndex + 1 >= m_route.rowCount; }
    bool announcementsOn() const override
    {
        // Exactly when the operator could press 送り in the announcement frame.
        return m_announcer.speechReady() && m_announcer.lineCount() > 0
            && m_consoleStatus.announceForwardUsable();
    }
    bool announcementsLeft() const override { return m_announcer.position() < m_announcer.lineCount(); }
    bool soundBusy() const override
    {
        // The stepping sounds, the sound before an announcement, then the speech.
        return m_audio.remainingMs(m_sound.aliasOf(SoundChannel::Stepping)) > 0
            || m_audio.remainingMs(m_sound.aliasOf(SoundChannel::Announcement)) > 0
            || m_speech.status() == ISpeechEngine::kStatusSpeaking;
    }
    bool operatorBusy() const override
    {
        // A dialog open, or the display cleared (表示消去 disables the console's stepping).
        return !m_console.isEnabled() || !m_board.isEnabled() || QApplication::activeModalWidget()
            || m_consoleStatus.displayCleared();
    }

private:
    const RouteState& m_route;
    const Announcer& m_announcer;
    const IAudioOutput& m_audio;
    const SoundChannels& m_sound;
    const ISpeechEngine& m_speech;
    const QWidget& m_console;
    const IConsoleStatus& m_consoleStatus;
    const QWidget& m_board;
};

// The stop button's chime and line through the announcements' channel and speech: the chime on
// the channel of the sound before an announcement, the line through the Announcer.
class StopCallSounds final : public IStopCallPort {
public:
    StopCallSounds(ISoundPlayer& player, const SoundChannels& sound, const IAudioOutput& audio,
        const ISpeechEngine& speech, Announcer& announcer, const ExhibitSettings& settings)
        : m_player(player)
        , m_sound(sound)
        , m_audio(audio)
        , m_speech(speech)
        , m_announcer(announcer)
        , m_settings(settings)
    {
    }
    void playChime() override
    {
        m_player.play(chimeFile(), SoundChannel::Announcement, Playback::Asynchronous);
    }
    bool chimeHeard() const override
    {
        return m_audio.remainingMs(m_sound.aliasOf(SoundChannel::Announcement)) > 0;
    }
    bool sayLine() override { return m_announcer.sayLine(m_settings.stopLineOrDefault()); }
    bool lineHeard() const override { return m_speech.status() == ISpeechEngine::kStatusSpeaking; }

    // The operator's chime, else the demo's (empty without the demo data: no chime).
    QString chimeFile() const
    {
        if (!m_settings.stopChime.isEmpty()) return m_settings.stopChime;
        const QString samples = firststart::findSamples(programinfo::folder());
        return samples.isEmpty() ? QString() : samples + QStringLiteral("/sounds/stop.wav");
    }

private:
    ISoundPlayer& m_player;
    const SoundChannels& m_sound;
    const IAudioOutput& m_audio;
    const ISpeechEngine& m_speech;
    Announcer& m_announcer;
    const ExhibitSettings& m_settings;
};

// The console as a phone drives it: the console's own controls pressed by name, the board's
// picture, and the console's title saying that a phone is connected.
class PhonePorts final : public remote::IRemotePorts {
public:
    PhonePorts(ConsoleWindow& console, QWidget& board, std::function<QImage(QSize)> picture,
        std::function<void()> pressStop)
        : m_console(console)
        , m_board(board)
        , m_picture(std::move(picture))
        , m_pressStop(std::move(pressStop))
        , m_controls(console, *console.routeListButton())
    {
    }
    bool press(const QString& command) override { return m_controls.press(command); }
    QStringList routes() override { return m_controls.routes(); }
    bool pickRoute(int index) override { return m_controls.pickRoute(index); }
    // The passengers' stop button pressed on a phone: the same press as key B.
    void pressStopButton() override { m_pressStop(); }
    QWidget* board() override { return &m_board; }
    QImage boardPicture(QSize size) override { return m_picture(size); }
    void phonesConnected(int count) override
    {
        static const QString kConnected = QStringLiteral("（スマートフォン接続中）");
        QString title = m_console.windowTitle();
        if (title.endsWith(kConnected)) title.chop(kConnected.size());
        m_console.setWindowTitle(count > 0 ? title + kConnected : title);
    }

private:
    ConsoleWindow& m_console;
    QWidget& m_board;
    std::function<QImage(QSize)> m_picture;
    std::function<void()> m_pressStop;
    remote::ConsoleRemote m_controls;
};

// The service the configuration names, else one of the program's own, kept in own.
template <class Service, class Own, class... Args>
Service& configuredOr(Service* configured, std::unique_ptr<Own>& own, Args&&... args)
{
    if (configured) return *configured;
    own = std::make_unique<Own>(std::forward<Args>(args)...);
    return *own;
}

// The configured decode queue, else the worker thread with the system's wait, else decoding at
// once.
IDecodeQueue& configuredDecodeQueue(const AppConfig& config, std::unique_ptr<IDecodeQueue>& own)
{
    if (config.decodeQueue) return *config.decodeQueue;
    if (config.wait)
        own = std::make_unique<ImmediateDecodeQueue>();
    else
        own = std::make_unique<BackgroundDecodeQueue>();
    return *own;
}

// The configured speech engine, else the chosen one (the built-in voice through audio or a system
// engine, with the voice settings file beside the settings file) when speech is on, else one
// that never comes up. The chosen one is made once the windows have been painted (later).
ISpeechEngine& configuredSpeech(const AppConfig& config, IAudioOutput& audio,
    std::unique_ptr<ISpeechEngine>& own, LaterSpeechEngine*& later)
{
    if (config.speechEngine) return *config.speechEngine;
    if (config.speech) {
        auto chosen = std::make_unique<LaterSpeechEngine>(
            [&audio, file = voicesettings::pathBeside(config.settingsPath)] {
                return std::make_unique<SpeechEngineChoice>(audio, file);
            });
        later = chosen.get();
        own = std::move(chosen);
    } else
        own = std::make_unique<NoSpeech>();
    return *own;
}

// The configuration with its settings path decided: the one place it is chosen, so reading at
// start-up and writing at close use the same file.
AppConfig withSettingsPath(AppConfig config)
{
    if (config.settingsPath.isEmpty()) config.settingsPath = settingsFilePath();
    return config;
}

// The boxes on the screen, or a scripted run's (none shown, the messages where the
// configuration sends them: standard error).
IDialogs& configuredDialogs(const AppConfig& config, IDialogs& screen, std::unique_ptr<IDialogs>& own)
{
    if (!config.messages) return screen;
    own = std::make_unique<ScriptedDialogs>(config.messages);
    return *own;
}

} // namespace

// The parts in the order they are built; they are torn down in the reverse order, the options
// dialog (which points at the store and the plug-in selection) first.
struct FareboardApp::Parts {
    FareboardApp* owner;
    AppConfig config;
    OptionStore store;
    FareTable table;
    RouteState route;
    SystemClock clock;
    std::unique_ptr<EventLoopWait> systemWait;
    IWait& wait;
    std::unique_ptr<ModuleAudioOutput> systemAudio;
    IAudioOutput& audio;
    // Every sound goes out through the tap, which lets a recording hear the program's own mix.
    RecordingAudioTap audioTap;
    FileSoundDecoder decoder;
    std::unique_ptr<IDecodeQueue> ownDecodeQueue;
    IDecodeQueue& decodeQueue;
    SoundChannels sound;
    std::unique_ptr<ISpeechEngine> systemSpeechEngine;
    LaterSpeechEngine* laterSpeech = nullptr;
    ISpeechEngine& speech;
    BacklightState backlight;
    DisplayBoardWindow board;
    // Parsed ticket plug-ins, shared by the options page and the console's preview.
    ticket::PluginCache ticketPlugins;
    RefuseClose refuseClose;
    BoardBacklight boardBacklight;
    ConsoleWindow console;
    // The system's boxes and pickers; a box asked for without an owner is over the console.
    SystemDialogs systemDialogs;
    // The boxes the operator answers on the screen, in a scripted run too: the route editor's,
    // the import window's and the close question (the system's, or a test's).
    IDialogs& screenDialogs;
    std::unique_ptr<IDialogs> scriptedDialogs;
    // Every other part's boxes, questions and pickers (a scripted run's show nothing).
    IDialogs& dialogs;
    // The settings file's message on the screen: a box without an owner, its text's CR LF line
    // ends shown as LF. A scripted run's message and a test's dialogs take it as they take the
    // others' (settingsDialogs).
    SystemDialogs settingsFileBoxes {nullptr, SystemDialogs::LineEnds::CrLfAsLf};
    IDialogs& settingsDialogs;
    // The ticket plug-in selected, which the console's company list and preview size follow.
    TicketPluginSelection ticketPlugin;
    Announcer announcer;
    RouteEntry entry;
    FareOperation fare;
    // The board's options applied to it whenever the store changes as a whole: at start-up,
    // after the settings file is read and at the options dialog's OK.
    BoardOptions boardOptions;
    // The automatic ride, its menu entries on the board, and the file beside the settings file
    // that keeps the board's size, full screen and the ride's dwell.
    RideState rideState;
    std::unique_ptr<QtRideTimer> systemRideTimer;
    IRideTimer& rideTimer;
    AutoRide ride;
    RideActions rideActions;
    // "録画…" in the board's menu (after the ride's entries), the recording mark, the recording.
    RecordingControls recording;
    // The stop button: its lamp's request, its chime and line, its menu entries; the chime and
    // the line are the .view file's (exhibitSettings, as read at start-up).
    ExhibitSettings exhibitSettings;
    StopRequest stopRequest;
    StopCallSounds stopCallSounds;
    std::unique_ptr<QtRideTimer> systemStopCallTimer;
    IRideTimer& stopCallTimer;
    StopCall stopCall;
    // The chime and line are chosen by the operator: their picker and prompt are on the screen
    // even in a scripted run.
    StopButtonActions stopActions;
    // "スマートフォンで操作…" in the board's menu (after the recording's), the console on a phone.
    PhonePorts phonePorts;
    remote::RemoteControls remote;
    QString exhibitPath;
    bool exhibitWriteFailed = false;
    std::unique_ptr<OptionsDialog> options;
    // The route editor, made on first use; it points at the store and the screen's dialogs.
    std::unique_ptr<RouteEditorWindow> editor;
    // The readings the editor shows beside its announcement lines.
    ReadingStage editorReading;
    bool started = false;
    // A route that the editor's "この系統で走る" asked for while the options dialog was open.
    int pendingRun = -1;
    // Started at a confirmed close: bounds the time to the end of the process.
    std::unique_ptr<CloseDeadline> closeDeadline;
    // The GTFS-JP import window, made on first use, with the screen's pickers and question.
    std::unique_ptr<GtfsImportWindow> gtfsImport;
    // Watches both windows' first paint, after which the rest of the start runs (afterFirstPaint).
    std::unique_ptr<FirstPaintWatch> firstPaint;

    Parts(FareboardApp* app, AppConfig c)
        : owner(app)
        , config(withSettingsPath(std::move(c)))
        , wait(configuredOr(config.wait, systemWait))
        , audio(configuredOr(config.audioOutput, systemAudio))
        , audioTap(audio)
        , decodeQueue(configuredDecodeQueue(config, ownDecodeQueue))
        , sound(audioTap, decoder, wait, programinfo::baseName(), decodeQueue)
        , speech(configuredSpeech(config, audioTap, systemSpeechEngine, laterSpeech))
        , boardBacklight(backlight, store, board)
        , console(backlight, ticketPlugins)
        , systemDialogs(&console)
        , screenDialogs(config.dialogs ? *config.dialogs : systemDialogs)
        , dialogs(configuredDialogs(config, screenDialogs, scriptedDialogs))
        , settingsDialogs(config.messages || config.dialogs ? dialogs : settingsFileBoxes)
        , ticketPlugin(ticketPlugins)
        , announcer(store, sound, speech, console)
        , entry(store, sound)
        , fare(table, route, store, {board, console, console, sound, announcer, dialogs, wait, clock})
        , boardOptions(store, board, backlight)
        , rideState(route, announcer, audio, sound, speech, console, board)
        , rideTimer(configuredOr(config.rideTimer, systemRideTimer, [this] { ride.timeout(); }))
        , ride(rideState, rideTimer)
        , rideActions(ride, board)
        , recording(board, audioTap, [this](QSize size) { return boardPicture(size); })
        , stopCallSounds(sound, sound, audio, speech, announcer, exhibitSettings)
        , stopCallTimer(
              configuredOr(config.stopCallTimer, systemStopCallTimer, [this] { stopCall.timeout(); }))
        , stopCall(stopCallSounds, stopCallTimer)
        , stopActions(stopRequest, board, screenDialogs, exhibitSettings)
        , phonePorts(
              console, board, [this](QSize size) { return boardPicture(size); },
              [this] { pressStopButton(); })
        , remote(board, phonePorts)
        , exhibitPath(exhibit::settingsPathBeside(config.settingsPath))
    {
        // Before any window is painted: the console's frames then need no image plug-in.
        stylepictures::preload();
        board.installEventFilter(&refuseClose);
        ticket::followSelection(ticketPlugin, console);
        // What reaches the console during a blocking wait without being input is refused there.
        console.respectWait(wait);
        announcer.setVoiceDialog([](QWidget* owner, ISpeechEngine& engine, const QString& title) {
            showVoiceDialog(owner, engine, title);
        });
        // Without a sound server everything plays silently: the announcement frame says so. The
        // system's output looks for its device off this thread and says when it knows.
        if (systemAudio)
            QObject::connect(
                systemAudio.get(), &ModuleAudioOutput::deviceKnown, &console, [this](bool hasDevice) {
                    announcer.setSoundDeviceMissing(!hasDevice, systemAudio->failure());
                });
        else
            announcer.setSoundDeviceMissing(!audio.hasDevice());
        connectConsole();
        connectBoard();
        connectStopButton();
        board.setDialogs(dialogs);
        recording.setDialogs(dialogs);
        // The recording dialog is opened only by the operator: its picker and warning on the screen.
        recording.setScreenDialogs(screenDialogs);
        rideActions.setDialogs(dialogs);
        board.addAction(remote.openAction());
        remote.setDialogs(dialogs);
        // The routes' own entries, after the view, the ride and the recording.
        auto* routesGroup = new QAction(&board);
        routesGroup->setSeparator(true);
        board.addAction(routesGroup);
        addRouteEditorEntry(board, [this] { openRouteEditor(-1, false); });
        auto* importAction = new QAction(QStringLiteral("GTFS-JP から取り込む…"), &board);
        importAction->setObjectName(QStringLiteral("gtfsImportAction"));
        QObject::connect(importAction, &QAction::triggered, &board, [this] { openGtfsImport(&board); });
        board.addAction(importAction);
    }

    // What the first picture does not need, started once both windows have been painted: a
    // library loaded while the windows start would hold the dynamic loader's lock (and a core)
    // that their own start needs for Qt's plug-ins. Sounds asked for before play silently and
    // are carried over; the announcement frame follows the engine when it is up.
    void afterFirstPaint()
    {
        if (systemAudio) systemAudio->load();
        if (laterSpeech) laterSpeech->open();
    }

    SettingsStoragePorts storagePorts()
    {
        return SettingsStoragePorts {
            store, backlight, ticketPlugin, console, board, settingsDialogs, config.settingsPath};
    }

    // The values before the settings file is read: the options pages' (today's date as the fixed
    // ticket date) and the board's first-run defaults; then the store has changed as a whole.
    void setStartValues()
    {
        OptionsDialog::setStartValues(store, clock);
        applyBoardDefaults(store, board, [this] { emit store.changed(); });
    }

    // The options dialog is made when it is first opened (or asked for by a test).
    OptionsDialog& ensureOptions()
    {
        if (!options) {
            options = std::make_unique<OptionsDialog>(store, ticketPlugin);
            QObject::connect(options->dataFoldersPage(), &DataFoldersPage::routeEditorRequested,
                options.get(), [this] { openRouteEditor(-1, true); });
            QObject::connect(options->dataFoldersPage(), &DataFoldersPage::gtfsImportRequested, options.get(),
                [this] { openGtfsImport(options.get()); });
        }
        return *options;
    }

    // The import window, modal over the window it was asked from. A route written closes it and
    // opens in the route editor (modal too when the options dialog asked).
    void openGtfsImport(QWidget* over)
    {
        if (!gtfsImport) gtfsImport = std::make_unique<GtfsImportWindow>(store, screenDialogs);
        gtfsImport->winId();
        if (QWindow* w = gtfsImport->windowHandle(); w && over) w->setTransientParent(over->windowHandle());
        int imported = -1;
        const QMetaObject::Connection written = QObject::connect(gtfsImport.get(),
            &GtfsImportWindow::routeImported, gtfsImport.get(), [this, &imported](const ImportedRoute& r) {
                imported = FareOperation::enteredNumber(r.number);
                gtfsImport->accept();
            });
        gtfsImport->exec();
        QObject::disconnect(written);
        if (imported >= 0) openRouteEditor(imported, over != nullptr && over == options.get());
    }

    // Every signal of the console has its receiver here; a test checks that none is left out.
    void connectConsole()
    {
        ConsoleWindow* c = &console;
        QObject::connect(c, &ConsoleWindow::routeSettingRequested, c,
            [this](const QString& routeText, const QString& sectionText) {
                fare.routeSetting(routeText, sectionText);
            });
        QObject::connect(
            c, &ConsoleWindow::keypadKeyPressed, c, [this](int key, QString routeText, QString sectionText) {
                entry.pressKey(key, routeText, sectionText);
                console.showKeypadEntry(routeText, sectionText);
            });
        QObject::connect(c, &ConsoleWindow::entryListPicked, c,
            [this](bool routeList) { entry.playListSound(routeList); });
        QObject::connect(
            c, &ConsoleWindow::stepRequested, c, [this](StepDirection direction) { stepFares(direction); });
        QObject::connect(c, &ConsoleWindow::displayClearToggled, c, [this](bool cleared) {
            if (cleared)
                board.clearDisplay();
            else
                restoreDisplay();
        });
        QObject::connect(c, &ConsoleWindow::announceNextRequested, c, [this] { announceForward(); });
        QObject::connect(c, &ConsoleWindow::announceBackRequested, c, [this] { announceBackward(); });
        QObject::connect(
            c, &ConsoleWindow::announcementStopRequested, c, [this] { announcer.stopAnnouncement(); });
        QObject::connect(
            c, &ConsoleWindow::voiceSettingsRequested, c, [this] { announcer.adjustVoice(&console); });
        QObject::connect(c, &ConsoleWindow::scrollChanged, c, [this](int speed, int startWait) {
            StopNameSign* sign = board.stopNameSign();
            sign->setScrollSpeed(static_cast<qint16>(speed));
            sign->setScrollStartWait(startWait);
        });
        QObject::connect(c, &ConsoleWindow::optionsRequested, c, [this] { openOptions(); });
        QObject::connect(c, &ConsoleWindow::versionRequested, c, [this] { showVersionBox(); });
        QObject::connect(c, &ConsoleWindow::closeRequested, c, [this] { closeProgram(); });
        // The route list reads the fare folder the options hold when it opens.
        console.routeListButton()->setFolderSource([this] { return store.folders.fares; });
    }

    // The console's データ送り / データ戻し and 案内送り, also asked for by the automatic ride.
    // Each step of the route (the bus at the next stop) puts the stop button's lamp out.
    void stepFares(StepDirection direction)
    {
        if (fare.step(direction)) stopRequest.clear();
    }
    void announceForward()
    {
        const qint32 before = announcer.position();
        announcer.announceNext();
        if (announcer.position() != before) stopRequest.clear();
        stepWithAnnouncement(StepDirection::Forward);
    }
    void announceBackward()
    {
        const qint32 before = announcer.position();
        announcer.announceBack();
        if (announcer.position() != before) stopRequest.clear();
        stepWithAnnouncement(StepDirection::Back);
    }

    // Key B, the board's menu, a click on the lamp: one press; the lamp lit, its chime and line
    // follow (pressed()).
    void pressStopButton() { stopRequest.press(); }

    void connectStopButton()
    {
        QObject::connect(
            &stopRequest, &StopRequest::changed, &board, [this](bool lit) { board.setStopLampLit(lit); });
        QObject::connect(
            &stopRequest, &StopRequest::onChanged, &board, [this](bool on) { board.setStopLampShown(on); });
        QObject::connect(&stopRequest, &StopRequest::pressed, &board, [this] { stopCall.start(); });
        QObject::connect(&board, &DisplayBoardWindow::stopLampClicked, &board, [this] { pressStopButton(); });
        QObject::connect(
            &stopActions, &StopButtonActions::pressRequested, &board, [this] { pressStopButton(); });
        QObject::connect(&stopActions, &StopButtonActions::useChosen, &board, [this](bool on) {
            if (on) keepConsoleClearOfTheLamp();
            saveExhibitSettings();
        });
        QObject::connect(
            &stopActions, &StopButtonActions::callChosen, &board, [this] { saveExhibitSettings(); });
        // The ride keeps the bus at a requested stop until the call has been heard.
        ride.setStopRequest(&stopRequest);
        QObject::connect(&stopCall, &StopCall::started, &board, [this] { ride.stopCallStarted(); });
        QObject::connect(&stopCall, &StopCall::ended, &board, [this] { ride.stopCallEnded(); });
        // A key of the whole program, as the console's: both windows take it.
        consolekeys::bindKey(&console, QKeySequence(Qt::Key_B), [this] { pressStopButton(); });
    }

    // The lamp's strip turned on grows the board down: a console that lay just below it would
    // cover the lamp, so it moves down clear of it where the screen has room.
    void keepConsoleClearOfTheLamp()
    {
        if (board.isBoardFullScreen() || !console.isVisible()) return;
        const QRect grown = board.frameGeometry();
        const QRect before = grown.adjusted(0, 0, 0, -board.stripRect().height());
        const QRect frame = console.frameGeometry();
        if (const auto at = windowplacement::clearedBelow(
                frame, before, grown, windowplacement::availableAreaFor(frame, console)))
            windowplacement::place(console, *at);
    }

    void connectBoard()
    {
        // The automatic ride takes the same paths as the console's buttons.
        QObject::connect(&ride, &AutoRide::stepRequested, &board,
            [this](StepDirection direction) { stepFares(direction); });
        QObject::connect(&ride, &AutoRide::announceNextRequested, &board, [this] { announceForward(); });
        QObject::connect(&board, &DisplayBoardWindow::viewChanged, &board, [this] { saveExhibitSettings(); });
        QObject::connect(&rideActions, &RideActions::dwellChosen, &board, [this] { saveExhibitSettings(); });
        // One click records a whole route: the recording can start the ride and end with it.
        recording.setRide([this] { return ride.start() ? QString() : RideActions::refusalText(); },
            [this] { ride.stop(); });
        QObject::connect(&ride, &AutoRide::finished, &board, [this] { recording.rideEnded(); });
        // The console is not usable while a fare digit's settings dialog is open.
        QObject::connect(
            &board, &DisplayBoardWindow::digitDialogOpened, &console, [this] { console.setEnabled(false); });
        QObject::connect(
            &board, &DisplayBoardWindow::digitDialogClosed, &console, [this] { console.setEnabled(true); });
    }

    // The board as it shows now, drawn at the picture's size (sharp at any size) and centred on
    // black; the recording mark, a child widget, is not part of it.
    QImage boardPicture(QSize size) const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        board.renderBoard(painter, QRect(QPoint(), size));
        return picture;
    }

    // Display clear switched off: the clock runs again where it is shown, the announcement frame
    // opens when speech is available, and the current stop comes back.
    void restoreDisplay()
    {
        board.restartClockIfShown();
        console.setAnnouncementFrameEnabled(announcer.speechReady());
        fare.showRow(static_cast<qint16>(route.rowIndex + 1));
    }

    // An announcement row flagged for it moves the fare data along with the announcement.
    void stepWithAnnouncement(StepDirection direction)
    {
        if (announcer.stepFlag(announcer.position()) == 1) fare.step(direction);
    }

    void saveExhibitSettings()
    {
        ExhibitSettings settings = exhibitSettings;
        settings.stopButton = stopRequest.isOn();
        settings.scale = board.boardScale();
        settings.fullScreen = board.isBoardFullScreen();
        settings.dwellMs = ride.dwellMs();
        const QString why = exhibit::write(exhibitPath, settings);
        // Said once, not at every later change while the fault lasts.
        if (!why.isEmpty() && !exhibitWriteFailed) {
            qWarning("%s", qUtf8Printable(QStringLiteral("%1: %2").arg(exhibitPath, why)));
            dialogs.message(&console,
                QStringLiteral("表示の設定 %1 を保存できません: %2\n元のファイルはそのままです。")
                    .arg(exhibitPath, why));
        }
        exhibitWriteFailed = !why.isEmpty();
    }

    // The board's size and full screen as the operator left them; a size that no longer fits
    // the screen gives the largest whole scale that does.
    void restoreExhibitSettings()
    {
        QString note;
        const ExhibitSettings settings = exhibit::read(exhibitPath, &note);
        if (!note.isEmpty()) qWarning("%s", qUtf8Printable(note));
        exhibitSettings = settings;
        stopRequest.setOn(settings.stopButton);
        ride.setDwellMs(settings.dwellMs);
        rideActions.showDwell(ride.dwellMs());
        qreal scale = settings.scale;
        while (scale > 1 && !board.scaleFits(scale))
            scale = std::ceil(scale) - 1;
        if (scale != board.boardScale()) board.setBoardScale(scale);
        if (settings.fullScreen) board.setBoardFullScreen(true);
    }

    void openOptions()
    {
        board.setEnabled(false);
        console.setEnabled(false);
        // The dialog belongs to the console (no task-bar entry of its own, placed over it)
        // without being its child widget, which the console's disabling would reach.
        OptionsDialog& dialog = ensureOptions();
        dialog.winId();
        if (QWindow* w = dialog.windowHandle()) w->setTransientParent(console.windowHandle());
        dialog.exec();
        board.setEnabled(true);
        console.setEnabled(true);
        // The current stop again, drawn under the "次は" mode the options may have changed.
        board.setStopName(QString());
        board.setStopName(table.row(route.rowIndex + 1).stopName);
        // "この系統で走る" asked in the editor while the dialog was open.
        if (const int run = std::exchange(pendingRun, -1); run >= 0) runRoute(run);
    }

    RouteEditorWindow& ensureEditor()
    {
        if (editor) return *editor;
        editor = std::make_unique<RouteEditorWindow>(store, screenDialogs);
        RouteEditorPorts ports;
        // What the speech will be given for a line: the text itself for an engine that reads
        // kanji, its spoken kana (with the announcement folder's reading dictionary) otherwise.
        ports.reading = [this](const QString& text) {
            if (speech.readsKanji()) return text;
            editorReading.setDictionaryFolder(store.folders.announcements);
            return editorReading.read(text).kana;
        };
        ports.listen = [this, spoken = ports.reading](const QString& text) {
            if (announcer.speechReady()) speech.speak(spoken(text));
        };
        ports.run = [this](int routeNumber) { runRoute(routeNumber); };
        editor->setPorts(std::move(ports));
        // Closed before the board was ever started (fareboard --edit): the program ends.
        QObject::connect(editor.get(), &RouteEditorWindow::closed, editor.get(), [this] {
            if (started) return;
            if (config.endProgram)
                config.endProgram();
            else
                QCoreApplication::exit(0);
        });
        return *editor;
    }

    void openRouteEditor(int routeNumber, bool modal)
    {
        const bool fresh = !editor;
        RouteEditorWindow& window = ensureEditor();
        if (routeNumber < 0 && fresh)
            routeNumber = route.routeNumber.isEmpty() ? 1 : FareOperation::enteredNumber(route.routeNumber);
        // A route that cannot be opened has been reported; the editor then shows what it had (an
        // empty route when fresh), never an empty route under that number, whose saving would
        // overwrite the file.
        if (routeNumber >= 0) window.openRoute(routeNumber);
        // Over the modal options dialog the editor must be modal too, or it could not be used;
        // it belongs to the dialog then, so the window manager keeps it above it.
        const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (window.windowModality() != modality) {
            window.hide();
            window.setWindowModality(modality);
        }
        window.winId();
        if (QWindow* w = window.windowHandle())
            w->setTransientParent(modal && options ? options->windowHandle() : nullptr);
        window.show();
        window.raise();
        window.activateWindow();
    }

    // "この系統で走る": the route typed on the console's keypad and its reset pressed, as the
    // operator would (the board started first when the editor was started alone).
    void runRoute(int routeNumber)
    {
        // The options dialog open (the editor came from its data page): the board and the
        // console are the dialog's until it closes, so the route is set once it is closed.
        if (options && options->isVisible()) {
            pendingRun = routeNumber;
            dialogs.message(editor.get(), IDialogs::Icon::Information,
                QString::fromUtf16(IDialogs::kDefaultTitle),
                QStringLiteral("設定画面が開いています。\n設定画面を OK で閉じると、この系統で走ります。"));
            return;
        }
        if (!started) owner->start();
        const QString routeText = QString::number(routeNumber);
        console.showKeypadEntry(routeText, QString());
        fare.routeSetting(routeText, QString());
    }

    void showVersionBox()
    {
        const QString text = versionBoxText(programinfo::baseName(), kFareboardVersionMajor,
            kFareboardVersionMinor, kFareboardVersionPatch, QDate::currentDate().year());
        board.setEnabled(false);
        ::showVersionBox(&console, cp932::encodeLossy(text));
        board.setEnabled(true);
    }

    // From the answer on, the process ends within kCloseBudget: a sound output or speech engine
    // that does not let go cannot hold it. The deadline is given the settings as they are now
    // (the steps of the close do not change them), to write when a step has not come back.
    void startCloseDeadline()
    {
        CloseDeadline::End end = config.endAtOnce;
        if (!end && !config.endProgram) end = [] { CloseDeadline::endProcessNow(); };
        if (!end || closeDeadline) return;
        closeDeadline = std::make_unique<CloseDeadline>(AppConfig::kCloseBudget, std::move(end));
        closeDeadline->start([path = config.settingsPath, bytes = settingsFileBytes(storagePorts())] {
            return writeSettingsBytes(path, bytes).isEmpty();
        });
    }

    // The settings written last, unless the deadline has written them meanwhile.
    void saveAtClose()
    {
        if (closeDeadline && !closeDeadline->beginSave()) return;
        saveSettingsFile(storagePorts());
        if (closeDeadline) closeDeadline->finishSave();
    }

    // The console's close: asked first; on Yes everything is put away in this order, the
    // settings written last, and the program ends.
    void closeProgram()
    {
        // Asked on the screen in a scripted run too: only the operator closes the console.
        if (!screenDialogs.ask(
                &console, QStringLiteral("ミモザの終了確認"), QStringLiteral("ミモザを終了しますか？"), true))
            return;
        shutDown();
    }

    // The close order after the question (or without it, when a scripted run ends).
    void shutDown()
    {
        ride.stop();
        // No phone drives the console from here on.
        remote.stop();
        // A recording running is ended first, so its file is complete and plays; the bound on
        // the rest of the close starts after it.
        recording.stopRecording();
        startCloseDeadline();
        board.setStopName(QString());
        console.releaseKeypadShapes();
        sound.closeAll();
        announcer.release();
        saveAtClose();
        console.allowClose();
        if (config.endProgram)
            config.endProgram();
        else
            QCoreApplication::exit(0);
    }
};

FareboardApp::FareboardApp(AppConfig config)
    : d(std::make_unique<Parts>(this, std::move(config)))
{
}

FareboardApp::~FareboardApp()
{
    // The options dialog points at the store and the plug-in selection: it goes first, after
    // the route editor.
    d->editor.reset();
    d->options.reset();
}

void FareboardApp::registerFonts()
{
    registerFontSubstitutes();
    registerDigitFonts();
    registerPanelFonts();
}

void FareboardApp::start()
{
    d->started = true;
    DisplayBoardWindow& board = d->board;
    ConsoleWindow& console = d->console;
    d->firstPaint = std::make_unique<FirstPaintWatch>(
        std::vector<QWidget*> {&board, &console}, kFirstPaintBoundMs, [this] { d->afterFirstPaint(); });
    // The board holds the built-in picture until the settings file is read: the icon is made
    // from it rather than drawn once more.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(panelIcon(64, board.artwork(0)))));

    clearFareWindows(board);
    d->setStartValues();

    // The console's own start: the display window's caption (seen only on its task-bar button,
    // the window has no frame), the keypad keys' rounded shape, the speech engine.
    board.setWindowTitle(QStringLiteral("ミモザ - 型番:") + programinfo::baseName());
    console.shapeKeypadKeys();
    d->announcer.startSpeech();
    console.show();
    console.raise();

    // The available area of the screen (without panels and docks) is the "screen" here. Places
    // are the windows' outer frames, as the settings file keeps them.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    windowplacement::place(board, area.topLeft());
    windowplacement::place(console, [area](const QSize& frame) {
        return QPoint(area.right() + 1 - frame.width(), area.bottom() + 1 - frame.height());
    });

    // Painted from the event loop, once the settings file below has set what it shows.
    board.applyRoundedRegion();
    board.show();

    loadSettingsFile(d->storagePorts());
    d->restoreExhibitSettings();
    // A recording the last run did not finish keeps what it has, under its own name.
    d->recording.setJournal(RecordingJournal::pathBeside(d->config.settingsPath));
    d->recording.recoverLeftovers();

    // A console left under the display window (a settings file cut short restores both at
    // (0, 0), and the display window is shown last) could not be reached: it goes beside it.
    const QPoint wanted = windowplacement::frameCorner(console);
    windowplacement::place(console, [&board, wanted](const QSize& frame) {
        const QScreen* screen = board.screen() ? board.screen() : QGuiApplication::primaryScreen();
        return consoleBesideBoard(QRect(wanted, frame), board.frameGeometry(), screen->availableGeometry());
    });
    // The operator works from the console: it has the focus, not the display window shown last.
    console.takeFocus();
}

DisplayBoardWindow& FareboardApp::displayWindow()
{
    return d->board;
}
ConsoleWindow& FareboardApp::console()
{
    return d->console;
}
OptionsDialog& FareboardApp::options()
{
    return d->ensureOptions();
}
void FareboardApp::openGtfsImport()
{
    d->openGtfsImport(&d->board);
}
BacklightState& FareboardApp::backlight()
{
    return d->backlight;
}
const RouteState& FareboardApp::route() const
{
    return d->route;
}
FareOperation& FareboardApp::fareOperation()
{
    return d->fare;
}
void FareboardApp::quit()
{
    d->shutDown();
}
RecordingControls& FareboardApp::recording()
{
    return d->recording;
}
Announcer& FareboardApp::announcer()
{
    return d->announcer;
}
TicketPluginSelection& FareboardApp::ticketPlugin()
{
    return d->ticketPlugin;
}
AutoRide& FareboardApp::autoRide()
{
    return d->ride;
}
void FareboardApp::pressStopButton()
{
    d->pressStopButton();
}
StopRequest& FareboardApp::stopRequest()
{
    return d->stopRequest;
}
StopCall& FareboardApp::stopCall()
{
    return d->stopCall;
}
OptionStore& FareboardApp::store()
{
    return d->store;
}

void FareboardApp::startEditorOnly(int routeNumber)
{
    // No board and console to wait for: the sound output loads once the event loop runs.
    if (d->systemAudio) QTimer::singleShot(0, d->systemAudio.get(), &ModuleAudioOutput::load);
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(panelIcon(64))));
    d->setStartValues();
    loadSettingsFile(d->storagePorts());
    d->openRouteEditor(routeNumber, false);
}

void FareboardApp::openRouteEditor(int routeNumber, bool modal)
{
    d->openRouteEditor(routeNumber, modal);
}

RouteEditorWindow& FareboardApp::routeEditor()
{
    return d->ensureEditor();
}
