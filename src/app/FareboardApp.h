#pragma once
// The composition root: creates the services and the three windows, connects the console's and
// the display window's signals to the parts that act on them, and runs the program's start-up
// and shutdown in their fixed order. main() makes one; the end-to-end tests make one with their
// own settings file, end-of-program hook and platform services.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class Announcer;
class AutoRide;
class BacklightState;
class ConsoleWindow;
class DisplayBoardWindow;
class FareOperation;
class IAudioOutput;
class IDecodeQueue;
class IDialogs;
class IRideTimer;
class ISpeechEngine;
class StopCall;
class StopRequest;
class IWait;
class OptionStore;
class OptionsDialog;
class RecordingControls;
class RouteEditorWindow;
class TicketPluginSelection;
struct RouteState;

struct AppConfig {
    // The settings file; empty: the program's own (settingsFilePath(): beside the executable
    // when a settings file is there or the folder can be written, else the user's configuration
    // folder), decided once when the program is made and used for both reading and writing.
    QString settingsPath;
    // Called after a confirmed close has saved everything; empty: quit the event loop.
    std::function<void()> endProgram;
    // Ends the process at once when a confirmed close has not ended it kCloseBudget after the
    // answer (a part that does not let go), once the settings are on disk; it is called on a
    // thread of its own and may come after the program is gone. Empty: CloseDeadline's
    // endProcessNow, or no bound at all when endProgram is set (a test's own end).
    std::function<void()> endAtOnce;
    static constexpr std::chrono::milliseconds kCloseBudget {150};
    // Where the program's message boxes go instead (title, text), a scripted run's standard
    // error; empty: message boxes. The operator's own windows and questions (options, the close
    // question, the route editor, the import window) stay on the screen.
    std::function<void(const QString& title, const QString& text)> messages;
    // Run the speech engine (off in tests that must not wait for speech-dispatcher).
    bool speech = true;
    // Platform services a test replaces to see what the program asks of them (not owned; they
    // must outlive the program). nullptr: the system's sound output, speech engine (as speech
    // says) and event-loop wait.
    IAudioOutput* audioOutput = nullptr;
    ISpeechEngine* speechEngine = nullptr;
    IWait* wait = nullptr;
    // Where sounds are decoded (not owned). nullptr: on a worker thread of the program's with
    // the event-loop wait, at once on the calling thread with a configured wait (a test's wait
    // runs no event loop to hand the decodes back).
    IDecodeQueue* decodeQueue = nullptr;
    // The automatic ride's timer (not owned); nullptr: one on the event loop. A test's timer
    // calls autoRide().timeout() itself.
    IRideTimer* rideTimer = nullptr;
    // The stop button's timer that puts its spoken line after its chime (not owned); nullptr: one
    // on the event loop. A test's timer calls its StopCall's timeout() itself (stopCall()).
    IRideTimer* stopCallTimer = nullptr;
    // The boxes, questions and pickers shown on the screen (not owned): a test's, which answers
    // them. nullptr: the system's. A scripted run's messages go to messages all the same.
    IDialogs* dialogs = nullptr;
};

class FareboardApp {
public:
    explicit FareboardApp(AppConfig config = {});
    ~FareboardApp();
    FareboardApp(const FareboardApp&) = delete;
    FareboardApp& operator=(const FareboardApp&) = delete;

    // Start-up: fare windows to 0, the options' start values and the panel defaults applied, the
    // display window's caption, the keypad's shape and the speech engine, the
    // console shown, both windows placed, the panel's rounded shape, repaint, then the settings
    // file.
    void start();
    // The route editor alone (fareboard --edit N): the settings file read, the board and the
    // console not shown until the editor's "この系統で走る" starts them; closing the editor
    // before that ends the program.
    void startEditorOnly(int routeNumber);

    // The route editor window, made on first use, shown with routeNumber opened (-1: the route
    // set on the console, else the one it shows). modal: over the options dialog.
    void openRouteEditor(int routeNumber = -1, bool modal = false);
    RouteEditorWindow& routeEditor();

    // The console's close without its question: everything put away in the same order, the
    // settings written, the program ended (a scripted run that has finished).
    void quit();

    DisplayBoardWindow& displayWindow();
    OptionStore& store();
    ConsoleWindow& console();
    OptionsDialog& options();
    BacklightState& backlight();
    const RouteState& route() const;
    FareOperation& fareOperation();
    Announcer& announcer();
    // The ticket plug-in selected (the options page chooses it, the settings file restores it).
    TicketPluginSelection& ticketPlugin();
    // The board's recording: its menu entries, start and stop.
    RecordingControls& recording();
    // The automatic ride (start, pause, stop, dwellMs; finished() when it ends at the last
    // stop), as the board's menu and keys drive it.
    AutoRide& autoRide();

    // The passengers' stop button: the press of key B, the board's menu and a click on its lamp
    // (nothing while the button is out of use or its lamp is lit), for any other part that
    // presses it. Its request (the lamp) and its call (the chime, then the line).
    void pressStopButton();
    StopRequest& stopRequest();
    StopCall& stopCall();

    // The GTFS-JP import window, run modal over the display window (the board's menu calls it;
    // the options' data page opens it over the dialog).
    void openGtfsImport();

    // Registers the digit, panel and Japanese face substitutes; before any window exists.
    static void registerFonts();

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
