#pragma once
// Route setting, stepping from stop to stop and showRow: what the console's reset and stepping
// buttons do. Acts on the rest of the program only through the interfaces it is given, so every
// rule runs without a window. Owns routeSettingDate and savedPrefixMode; the table and the route state are
// the caller's (they live for the whole run).

#include "fare/FareFile.h"
#include "fare/FareTable.h"
#include "fare/RouteState.h"
#include "fare/StepDirection.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class OptionStore;
class IFareBoard;
class IConsolePort;
class ITicketPort;
class IDialogs;
class ISoundPlayer;
class IAnnouncementLoader;
class IWait;
class IClock;

class FareOperation {
public:
    static constexpr int kSlots = 12; // fare windows DisplayBoardWindow.fareDigit(1..12)
    static constexpr int kLampTestMs = 3000; // pause of route setting with every segment lit
    static constexpr int kMaxSection = 300;

    // What route setting, stepping and showRow act on besides the table, the route and the
    // options (none owned; all live for the whole run).
    struct Ports {
        IFareBoard& panel;
        IConsolePort& console;
        ITicketPort& ticket;
        ISoundPlayer& sound;
        IAnnouncementLoader& announcements;
        IDialogs& dialogs;
        IWait& wait;
        IClock& clock;
    };

    FareOperation(FareTable& table, RouteState& route, const OptionStore& options, const Ports& ports);

    // The reset button after the console collected the entry (routeText, sectionText). Plays
    // the route-setting sound, loads the announcements and the fare file; on Loaded commits the
    // route and runs the lamp test, the 3000 ms pause and the display of the section's row.
    // Shows a message on any other outcome and leaves everything as it was. Returns whether
    // the route was committed (an error after the commit is shown, the route stays set).
    bool routeSetting(const QString& routeText, const QString& sectionText);

    // Command2(0) back, Command2(1) forward. Returns false when the step was not possible
    // (nothing happened: no sound, no redraw).
    bool step(StepDirection direction);

    // Shows row n (1..301) of the table on the panel. A row outside that range shows nothing.
    void showRow(qint16 n);

    const QString& routeSettingDate() const { return m_routeSettingDate; }
    qint16 savedPrefixMode() const { return m_savedPrefixMode; }
    void setSavedPrefixMode(qint16 mode) { m_savedPrefixMode = mode; }

    // --- the rules, for the console, the tools and the tests ---

    // A folder text that is not empty and does not end in '/' or '\\' gets the platform's
    // separator appended.
    static QString withSeparator(const QString& folder);
    // The section number of the entered text: its number (empty = 0), 0 -> 1, above 300 -> 300.
    static qint16 sectionNumber(const QString& sectionText);
    // The route name: the number of the entered text without leading zeros ("0" when empty).
    static QString routeName(const QString& routeText);
    // The numeric value of an entered text: leading digits after optional blanks, 0 when none,
    // saturating at the largest 32-bit value.
    static qint32 enteredNumber(const QString& text);
    // A fare under the late-night rule: doubled, -1 stays -1, clamped to -32768..32767.
    static qint16 lateNightFare(qint16 fare);
    // Date texts of the ticket: "mm-dd-yyyy"; time "hh:mm:ss".
    static QString ticketDate(const QDateTime& now);
    static QString ticketTime(const QDateTime& now);

private:
    void afterCommit();
    void playChime(int row);
    QString dateText(const QDateTime& now) const;

    FareTable& m_table;
    RouteState& m_route;
    const OptionStore& m_options;
    IFareBoard& m_panel;
    IConsolePort& m_console;
    ITicketPort& m_ticket;
    ISoundPlayer& m_sound;
    IAnnouncementLoader& m_announcements;
    IDialogs& m_dialogs;
    IWait& m_wait;
    IClock& m_clock;

    QString m_routeSettingDate;
    qint16 m_savedPrefixMode = 0;
};
