#pragma once
// The values of every option setting, grouped by what they are for; OptionStore is the live
// copy that the options dialog edits and the rest of the program reads.
//
// Values keep the form the settings file stores them in, so a file round-trips unchanged:
// a check box 0 unchecked / 1 checked / 2 greyed, an option button kSelected (-1) or
// kNotSelected (0), a list's selected index (-1 none, else 0-based), a colour 0x00BBGGRR.
// The buttons of an option group (the two of a PictureChoice, useFixed and useByColumn, ...)
// hold exactly one kSelected after an edit in the dialog; a short settings file may leave a
// group with none. The ticket date is the one group held as an enum.

#include <QString>
#include <array>

struct OptionValues {
    static constexpr qint16 kSelected = -1;
    static constexpr qint16 kNotSelected = 0;
    static bool isSelected(qint16 option) { return option != 0; }

    struct Folders {
        QString fares; // the *.hy3 fare-data files
        QString announcements; // the *Tp.csv announcement data
        bool operator==(const Folders&) const = default;
    };

    // The row of ticket-number labels above the fare windows.
    struct TicketNumbers {
        qint16 shown = 1; // check box
        qint16 scheme = 0; // list index: how the twelve labels are numbered
        qint16 zeroPadded = 0; // check box: one-digit numbers with a leading 0
        // Label text colour by backlight state OFF, ON1, ON2.
        std::array<qint32, 3> colours {0x0080FF80, 0x0080FF80, 0x0080FF80};
        bool operator==(const TicketNumbers&) const = default;
    };

    // The board's picture for one backlight state: built in, or a user's picture file.
    struct PictureChoice {
        qint16 builtIn = kSelected;
        qint16 userFile = kNotSelected;
        bool operator==(const PictureChoice&) const = default;
    };

    struct BoardPictures {
        // One group: the built-in pictures for every state, or a choice per state.
        qint16 builtInForAll = kSelected;
        qint16 perState = kNotSelected;
        std::array<PictureChoice, 3> byState; // by backlight state OFF, ON1, ON2
        std::array<QString, 3> files; // user picture files by backlight state OFF, ON1, ON2
        bool operator==(const BoardPictures&) const = default;
    };

    // Colours of every seven-segment digit on the board, the clock's included.
    struct DigitColours {
        qint32 back = 0x00808080;
        qint32 unlit = 0x00969696; // segments that are off
        qint32 lit = 0x0072D2F8;
        bool operator==(const DigitColours&) const = default;
    };

    // A number shown in one of the twelve fare windows instead of its fare.
    struct InfoDigit {
        qint16 shown = 0; // check box
        qint16 slot = 0; // list index: fare window 1..12 is 0..11
        bool operator==(const InfoDigit&) const = default;
    };

    struct InfoDigits {
        InfoDigit stopOrder; // the current stop's position in the route
        InfoDigit ticketNumber; // the current stop's ticket number
        InfoDigit route; // the route number
        InfoDigit column; // the current stop's value in dataColumn
        qint16 countFromZero = 0; // check box: stopOrder counts the first stop as 0
        qint16 dataColumn = 0; // list index: fare-data column 1..150 is 0..149
        bool operator==(const InfoDigits&) const = default;
    };

    // The stop-name sign and the "次は" ("next is") prefix before the name.
    struct StopName {
        qint32 backColour = 0x00808080;
        qint32 nameColour = 0x0000FFFF;
        qint16 font = -1; // list index: the sign's font mode
        qint16 bold = 0; // check box
        qint16 prefixMode = -1; // list index: whether and how the prefix is shown
        qint32 prefixColour = 0x0000FFFF;
        qint16 prefixFont = -1; // list index: the prefix's font mode
        qint16 prefixBold = 0; // check box
        bool operator==(const StopName&) const = default;
    };

    // The sound when the board steps to the next or previous stop.
    struct SteppingSounds {
        // One group: always `fixed`, or chosen by the stop's value in `column` (1..3).
        qint16 useFixed = kSelected;
        qint16 useByColumn = kNotSelected;
        QString fixed;
        std::array<QString, 3> byColumn; // for the values 1, 2, 3
        qint16 column = 0; // list index: fare-data column 1..150 is 0..149
        // One group: the fares change after the sound has played, or while it plays.
        qint16 synchronous = kNotSelected;
        qint16 asynchronous = kSelected;
        bool operator==(const SteppingSounds&) const = default;
    };

    // The sound before a spoken announcement.
    struct PreAnnouncementSounds {
        // One group: always `fixed`, or chosen by the announcement's flag (1..3).
        qint16 useFixed = kSelected;
        qint16 useByFlag = kNotSelected;
        QString fixed;
        std::array<QString, 3> byFlag; // for the flags 1, 2, 3
        // One group: the announcement starts after the sound has played, or while it plays.
        qint16 synchronous = kSelected;
        qint16 asynchronous = kNotSelected;
        bool operator==(const PreAnnouncementSounds&) const = default;
    };

    // Sound files; an empty path plays nothing.
    struct Sounds {
        QString routeSetting; // at route setting and from the section lists
        QString keys; // the keypad's keys and the route lists (captioned as the reset sound)
        SteppingSounds stepping;
        PreAnnouncementSounds preAnnouncement;
        bool operator==(const Sounds&) const = default;
    };

    // Which date a previewed ticket carries: one option group of three buttons.
    enum class TicketDateMode {
        NoneSelected = -1, // only a short or damaged settings file leaves the group so
        SystemDateAtEachPrint = 0,
        SystemDateAtRouteSetting = 1,
        FixedDate = 2,
    };

    struct TicketPreview {
        qint16 enabled = 0; // check box
        QString pluginPath; // the ticket plug-in file
        TicketDateMode dateMode = TicketDateMode::SystemDateAtEachPrint;
        QString fixedDate; // "yyyy/mm/dd"; the options dialog puts today's date here
        bool operator==(const TicketPreview&) const = default;
    };

    Folders folders;
    TicketNumbers ticketNumbers;
    BoardPictures boardPictures;
    DigitColours digitColours;
    InfoDigits infoDigits;
    StopName stopName;
    Sounds sounds;
    TicketPreview ticketPreview;
    // The colour picker's custom colours, kept across runs.
    std::array<qint32, 17> customColours {};

    bool operator==(const OptionValues&) const = default;
};
