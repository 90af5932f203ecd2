#include "FareboardApp.h"

#include "AudioDecoder.h"
#include "AudioSinkOutput.h"
#include "StopNameSign.h"
#include "Clock.h"
#include "DigitFonts.h"
#include "FareOperation.h"
#include "FareTable.h"
#include "Fonts.h"
#include "DisplayBoardWindow.h"
#include "SettingsStorage.h"
#include "OptionStore.h"
#include "BoardArtwork.h"
#include "BoardBacklight.h"
#include "ProgramInfo.h"
#include "FareDigit.h"
#include "QtSpeechEngine.h"
#include "RouteEntry.h"
#include "RouteState.h"
#include "VoiceDialog.h"
#include "Wait.h"
#include "ConsoleWindow.h"
#include "OptionsDialog.h"
#include "PluginCache.h"
#include "BoardSetup.h"
#include "Announcer.h"
#include "SoundChannels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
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

} // namespace

struct FareboardApp::Parts {
    AppConfig config;
    OptionStore store;
    FareTable table;
    RouteState route;
    EventLoopWait wait;
    SystemClock clock;
    AudioSinkOutput audio;
    FileSoundDecoder decoder;
    SoundChannels sound {audio, decoder, wait, programinfo::baseName()};
    std::unique_ptr<ISpeechEngine> speech;
    DisplayBoardWindow form1;
    // Parsed ticket plug-ins, shared by the options page and the console's preview.
    ticket::PluginCache ticketPlugins;
    RefuseClose refuseClose;
    std::unique_ptr<BoardBacklight> backlight;
    std::unique_ptr<ConsoleWindow> console;
    std::unique_ptr<Announcer> tape;
    std::unique_ptr<RouteEntry> entry;
    std::unique_ptr<FareOperation> fare;
    std::unique_ptr<OptionsDialog> options;

    explicit Parts(AppConfig c)
        : config(std::move(c))
    {
    }

    SettingsStorageLinks iniLinks() { return SettingsStorageLinks {store, *options, *console, form1, {}, config.settingsPath}; }

    OptionsDialog& ensureOptions()
    {
        if (!options)
            options = std::make_unique<OptionsDialog>(
                store, form1, *console, *console, ticketPlugins, nullptr, &clock);
        return *options;
    }

    ConsoleLinks consoleLinks()
    {
        ConsoleLinks l;
        l.routeSetting = [this](const QString& r, const QString& s) { fare->routeSetting(r, s); };
        l.step = [this](int i) { fare->step(i); };
        l.showCurrentRow = [this] { fare->showRow(static_cast<qint16>(route.DataPos + 1)); };
        l.currentChimei = [this] { return table.row(route.DataPos + 1).Chimei; };
        l.keypadKey = [this](int i, QString& r, QString& s) { entry->pressKey(i, r, s); };
        l.listSelected = [this](bool routeList) { entry->playListSound(routeList); };
        l.deleteRgn = [this] { form1.releaseRegion(); };
        l.stopClock = [this] {
            form1.clockTimer()->stop();
            for (int j = 0; j < 2; ++j) {
                if (FareDigit* d = form1.clockDigit(j)) d->setValue(QString());
            }
        };
        l.restartClockIfVisible = [this] {
            if (FareDigit* d = form1.clockDigit(0); d && !d->isHidden()) form1.clockTimer()->start();
        };
        l.applyBacklight = [this](int i) { backlight->selectBacklight(static_cast<qint16>(i)); };
        l.setScroll = [this](int speed, int startWait) {
            if (StopNameSign* sign = form1.stopNameSign()) {
                sign->setSpeed(static_cast<qint16>(speed));
                sign->setScrollStartWait(startWait);
            }
        };
        l.initTape = [this] { tape->startSpeech(); };
        l.tapeNext = [this] { tape->announceNext(); };
        l.tapeBack = [this] { tape->announceBack(); };
        l.stopTape = [this] { tape->stopAnnouncement(); };
        l.adjustVoice = [this] { tape->adjustVoice(console.get()); };
        l.releaseTape = [this] { tape->release(); };
        l.tapePos = [this] { return static_cast<int>(tape->GetTapePos()); };
        l.stepFlag = [this](int row) { return static_cast<int>(tape->GetStepFlag(row)); };
        l.ttsReady = [this] { return tape->speechReady(); };
        l.closeAllSnd = [this] { sound.closeAll(); };
        l.showOptions = [this] {
            // The dialog belongs to the console (no task-bar entry of its own, placed over it)
            // without being its child widget, which the console's disabling would reach.
            OptionsDialog& dialog = ensureOptions();
            dialog.winId();
            if (QWindow* w = dialog.windowHandle()) w->setTransientParent(console->windowHandle());
            dialog.exec();
        };
        l.saveSettings = [this] { saveSettingsFile(iniLinks()); };
        l.endProgram = [this] {
            if (config.endProgram)
                config.endProgram();
            else
                QCoreApplication::exit(0);
        };
        return l;
    }
};

FareboardApp::FareboardApp(AppConfig config)
    : d(std::make_unique<Parts>(std::move(config)))
{
    if (d->config.speech)
        d->speech = std::make_unique<QtSpeechEngine>();
    else
        d->speech = std::make_unique<NoSpeech>();
    d->form1.installEventFilter(&d->refuseClose);
    d->backlight = std::make_unique<BoardBacklight>(d->store, d->form1);
    d->console
        = std::make_unique<ConsoleWindow>(d->store, d->form1, &d->form1, d->ticketPlugins, d->consoleLinks());
    d->form1.setConsoleEnabler([this](bool on) { d->console->setEnabled(on); });
    d->tape = std::make_unique<Announcer>(d->store, d->sound, *d->speech, *d->console);
    d->tape->setVoiceDialog([](QWidget* owner, ISpeechEngine& engine, const QString& title) {
        showVoiceDialog(owner, engine, title);
    });
    d->entry = std::make_unique<RouteEntry>(d->store, d->sound);
    d->fare = std::make_unique<FareOperation>(d->table, d->route, d->store, d->form1, *d->console,
        *d->console, d->sound, *d->tape, *d->console, d->wait, d->clock);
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
    DisplayBoardWindow& form1 = d->form1;
    ConsoleWindow& console = *d->console;
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(panelIcon(64))));

    clearFareWindows(form1);
    applyBoardDefaults(d->store, form1, [this] { d->ensureOptions().applyOptions(); });
    d->ensureOptions();

    console.load();
    console.show();
    console.raise();

    // The available area of the screen (without panels and docks) is the "screen" here.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    form1.move(area.topLeft());
    const QSize consoleSize = console.frameGeometry().size();
    console.move(area.right() + 1 - consoleSize.width(), area.bottom() + 1 - consoleSize.height());

    form1.applyRoundedRegion();
    form1.show();
    form1.repaint();

    loadSettingsFile(d->iniLinks());
}

DisplayBoardWindow& FareboardApp::displayWindow()
{
    return d->form1;
}
ConsoleWindow& FareboardApp::console()
{
    return *d->console;
}
OptionsDialog& FareboardApp::options()
{
    return d->ensureOptions();
}
const RouteState& FareboardApp::route() const
{
    return d->route;
}
FareOperation& FareboardApp::fareOperation()
{
    return *d->fare;
}
Announcer& FareboardApp::tape()
{
    return *d->tape;
}
OptionStore& FareboardApp::store()
{
    return d->store;
}
