#pragma once
// The composition root: creates the services and the three windows, wires them, and runs the
// program's start-up and shutdown in their fixed order. main() makes one; the end-to-end test
// makes one with its own settings file and end-of-program hook.

#include <QString>
#include <functional>
#include <memory>

class DisplayBoardWindow;
class ConsoleWindow;
class OptionsDialog;
class FareOperation;
class RouteEntry;
class Announcer;
class OptionStore;
struct RouteState;

struct AppConfig {
    // The settings file; empty: the program's own (beside the executable, or the user's
    // configuration folder when that cannot be written).
    QString settingsPath;
    // Called after a confirmed close has saved everything; empty: quit the event loop.
    std::function<void()> endProgram;
    // Run the speech engine (off in tests that must not wait for speech-dispatcher).
    bool speech = true;
};

class FareboardApp {
public:
    explicit FareboardApp(AppConfig config = {});
    ~FareboardApp();
    FareboardApp(const FareboardApp&) = delete;
    FareboardApp& operator=(const FareboardApp&) = delete;

    // Start-up: fare windows to 0, panel defaults and the options (creating the hidden options
    // dialog), the console shown and loaded, both windows placed, the panel's rounded shape,
    // repaint, then the settings file.
    void start();

    DisplayBoardWindow& displayWindow();
    OptionStore& store();
    ConsoleWindow& console();
    OptionsDialog& options();
    const RouteState& route() const;
    FareOperation& fareOperation();
    Announcer& tape();

    // Registers the digit, panel and Japanese face substitutes; before any window exists.
    static void registerFonts();

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
