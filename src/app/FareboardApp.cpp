#include "FareboardApp.h"

#include "Announcer.h"
#include "AudioDecoder.h"
#include "AudioSinkOutput.h"
#include "BackgroundDecodeQueue.h"
#include "BacklightState.h"
#include "BoardArtwork.h"
#include "BoardBacklight.h"
#include "BoardSetup.h"
#include "Clock.h"
#include "ConsoleWindow.h"
#include "Cp932.h"
#include "DigitFonts.h"
#include "DisplayBoardWindow.h"
#include "FareOperation.h"
#include "FareTable.h"
#include "Fonts.h"
#include "ImmediateDecodeQueue.h"
#include "OptionStore.h"
#include "OptionsApplier.h"
#include "OptionsDialog.h"
#include "PluginCache.h"
#include "ProgramInfo.h"
#include "RouteEntry.h"
#include "RouteState.h"
#include "SettingsStorage.h"
#include "SoundChannels.h"
#include "SpeechEngineChoice.h"
#include "StopNameSign.h"
#include "Version.h"
#include "VersionBox.h"
#include "VersionText.h"
#include "VoiceDialog.h"
#include "Wait.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace {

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
// that never comes up.
ISpeechEngine& configuredSpeech(
    const AppConfig& config, IAudioOutput& audio, std::unique_ptr<ISpeechEngine>& own)
{
    if (config.speechEngine) return *config.speechEngine;
    if (config.speech)
        own = std::make_unique<SpeechEngineChoice>(audio, voicesettings::pathBeside(config.settingsPath));
    else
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

} // namespace

// The parts in the order they are built; they are torn down in the reverse order, the options
// dialog (which points at the console and the display window) first.
struct FareboardApp::Parts {
    AppConfig config;
    OptionStore store;
    FareTable table;
    RouteState route;
    SystemClock clock;
    std::unique_ptr<EventLoopWait> systemWait;
    IWait& wait;
    std::unique_ptr<AudioSinkOutput> systemAudio;
    IAudioOutput& audio;
    FileSoundDecoder decoder;
    std::unique_ptr<IDecodeQueue> ownDecodeQueue;
    IDecodeQueue& decodeQueue;
    SoundChannels sound;
    std::unique_ptr<ISpeechEngine> systemSpeechEngine;
    ISpeechEngine& speech;
    BacklightState backlight;
    DisplayBoardWindow board;
    // Parsed ticket plug-ins, shared by the options page and the console's preview.
    ticket::PluginCache ticketPlugins;
    RefuseClose refuseClose;
    BoardBacklight boardBacklight;
    ConsoleWindow console;
    Announcer announcer;
    RouteEntry entry;
    FareOperation fare;
    // Applies the display options to the board: at start-up, after the settings file is read
    // and at the options dialog's OK.
    OptionsApplier applier;
    std::unique_ptr<OptionsDialog> options;

    explicit Parts(AppConfig c)
        : config(withSettingsPath(std::move(c)))
        , wait(configuredOr(config.wait, systemWait))
        , audio(configuredOr(config.audioOutput, systemAudio))
        , decodeQueue(configuredDecodeQueue(config, ownDecodeQueue))
        , sound(audio, decoder, wait, programinfo::baseName(), decodeQueue)
        , speech(configuredSpeech(config, audio, systemSpeechEngine))
        , boardBacklight(backlight, store, board)
        , console(backlight, ticketPlugins)
        , announcer(store, sound, speech, console)
        , entry(store, sound)
        , fare(table, route, store, board, console, console, sound, announcer, console, wait, clock)
        , applier(store, board, backlight)
    {
        board.installEventFilter(&refuseClose);
        announcer.setVoiceDialog([](QWidget* owner, ISpeechEngine& engine, const QString& title) {
            showVoiceDialog(owner, engine, title);
        });
        connectConsole();
        connectBoard();
    }

    SettingsStorageLinks storageLinks()
    {
        return SettingsStorageLinks {
            store, ensureOptions(), applier, console, board, {}, config.settingsPath};
    }

    OptionsDialog& ensureOptions()
    {
        if (!options)
            options = std::make_unique<OptionsDialog>(
                store, applier, backlight, console, ticketPlugins, nullptr, &clock);
        return *options;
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
            c, &ConsoleWindow::stepRequested, c, [this](int direction) { fare.step(direction); });
        QObject::connect(c, &ConsoleWindow::displayClearToggled, c, [this](bool cleared) {
            if (cleared)
                board.clearDisplay();
            else
                restoreDisplay();
        });
        QObject::connect(c, &ConsoleWindow::announceNextRequested, c, [this] {
            announcer.announceNext();
            stepWithAnnouncement(1);
        });
        QObject::connect(c, &ConsoleWindow::announceBackRequested, c, [this] {
            announcer.announceBack();
            stepWithAnnouncement(0);
        });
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
    }

    void connectBoard()
    {
        // The console is not usable while a fare digit's settings dialog is open.
        QObject::connect(
            &board, &DisplayBoardWindow::digitDialogOpened, &console, [this] { console.setEnabled(false); });
        QObject::connect(
            &board, &DisplayBoardWindow::digitDialogClosed, &console, [this] { console.setEnabled(true); });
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
    void stepWithAnnouncement(int direction)
    {
        if (announcer.stepFlag(announcer.position()) == 1) fare.step(direction);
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
    }

    void showVersionBox()
    {
        const QString text = versionBoxText(programinfo::baseName(), kFareboardVersionMajor,
            kFareboardVersionMinor, kFareboardVersionPatch, QDate::currentDate().year());
        board.setEnabled(false);
        ::showVersionBox(&console, cp932::encodeLossy(text));
        board.setEnabled(true);
    }

    // The console's close: asked first; on Yes everything is put away in this order, the
    // settings written last, and the program ends.
    void closeProgram()
    {
        const auto answer = QMessageBox::question(&console, QStringLiteral("ミモザの終了確認"),
            QStringLiteral("ミモザを終了しますか？"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) return;
        board.setStopName(QString());
        board.releaseRegion();
        console.releaseKeypadShapes();
        sound.closeAll();
        announcer.release();
        saveSettingsFile(storageLinks());
        console.allowClose();
        if (config.endProgram)
            config.endProgram();
        else
            QCoreApplication::exit(0);
    }
};

FareboardApp::FareboardApp(AppConfig config)
    : d(std::make_unique<Parts>(std::move(config)))
{
}

FareboardApp::~FareboardApp()
{
    // The options dialog points at the console and the display window: it goes first.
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
    DisplayBoardWindow& board = d->board;
    ConsoleWindow& console = d->console;
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(panelIcon(64))));

    clearFareWindows(board);
    applyBoardDefaults(d->store, board, [this] {
        d->ensureOptions();
        d->applier.apply();
    });
    d->ensureOptions();

    // The console's own start: the display window's caption (seen only on its task-bar button,
    // the window has no frame), the keypad keys' rounded shape, the speech engine.
    board.setWindowTitle(QStringLiteral("ミモザ - 型番:") + programinfo::baseName());
    console.shapeKeypadKeys();
    d->announcer.startSpeech();
    console.show();
    console.raise();

    // The available area of the screen (without panels and docks) is the "screen" here.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    board.move(area.topLeft());
    const QSize consoleSize = console.frameGeometry().size();
    console.move(area.right() + 1 - consoleSize.width(), area.bottom() + 1 - consoleSize.height());

    board.applyRoundedRegion();
    board.show();
    board.repaint();

    loadSettingsFile(d->storageLinks());

    // A console left under the display window (a settings file cut short restores both at
    // (0, 0), and the display window is shown last) could not be reached: it goes beside it.
    const QScreen* screen = board.screen() ? board.screen() : QGuiApplication::primaryScreen();
    const QPoint at
        = consoleBesideBoard(console.frameGeometry(), board.frameGeometry(), screen->availableGeometry());
    if (at != console.frameGeometry().topLeft()) console.move(at);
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
Announcer& FareboardApp::announcer()
{
    return d->announcer;
}
OptionStore& FareboardApp::store()
{
    return d->store;
}
