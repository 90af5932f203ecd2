#pragma once
// The values of every option setting, grouped by what they are for, with their defaults;
// OptionStore is the live copy that the options dialog edits and the rest of the program
// reads. The settings schema (SettingsSchema.cpp) lists where each field is stored in the
// settings file and converts it to and from its stored number there, and nowhere else.
//
// Values are typed: a check box is a Check, an option group one enum of its choices (with
// NoneSelected: a short settings file may leave a group with no button selected), a list whose
// items mean something an enum of its items (NoneSelected: the list's index -1), a fare window
// or fare-data column a 0-based index, a colour 0x00BBGGRR. The enums' numbers are the file's
// numbers where the file stores one (the check box's 0/1/2, the list's index), so a value the
// program does not take (a list index a file holds beyond the items) is kept as the file holds it.

#include <QString>
#include <array>

struct OptionValues {
    // A check box. Greyed (a third state a settings file may hold; the box then shows it and
    // cycles through it) counts as checked where the program asks isChecked, and is not
    // Checked where it asks for exactly that (the sign's bold settings).
    enum class Check : qint16 { Unchecked = 0, Checked = 1, Greyed = 2 };
    static constexpr bool isChecked(Check c) { return c != Check::Unchecked; }
    static constexpr Check checkOf(bool checked) { return checked ? Check::Checked : Check::Unchecked; }

    struct Folders {
        QString fares; // the *.hy3 fare-data files
        QString announcements; // the *Tp.csv announcement data
        bool operator==(const Folders&) const = default;
    };

    // How the twelve labels are numbered (the list's items in order): from 1 or 0, or the
    // first label a "no ticket" word (なし, 無券, 券なし, 券無し) or blank and the rest from 1 or 2.
    enum class TicketNumbering : qint16 {
        NoneSelected = -1,
        FromOne = 0, // the default
        FromZero,
        NashiThenOne,
        NashiThenTwo,
        MukenThenOne,
        MukenThenTwo,
        KenNashiThenOne,
        KenNashiThenTwo,
        KenNashiKanjiThenOne,
        KenNashiKanjiThenTwo,
        BlankThenOne,
        BlankThenTwo,
    };
    // The row of ticket-number labels above the fare windows.
    struct TicketNumbers {
        Check shown = Check::Checked;
        TicketNumbering scheme = TicketNumbering::FromOne;
        Check zeroPadded = Check::Unchecked; // one-digit numbers with a leading 0
        // Label text colour by backlight state OFF, ON1, ON2.
        std::array<qint32, 3> colours {0x0080FF80, 0x0080FF80, 0x0080FF80};
        bool operator==(const TicketNumbers&) const = default;
    };

    // The board's picture for one backlight state: built in, or a user's picture file.
    enum class PictureChoice : qint16 { NoneSelected = -1, BuiltIn, UserFile };
    // The built-in pictures for every state, or a choice per state.
    enum class PictureSource : qint16 { NoneSelected = -1, BuiltInForAll, PerState };

    struct BoardPictures {
        PictureSource source = PictureSource::BuiltInForAll;
        // by backlight state OFF, ON1, ON2
        std::array<PictureChoice, 3> byState {
            PictureChoice::BuiltIn, PictureChoice::BuiltIn, PictureChoice::BuiltIn};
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
        Check shown = Check::Unchecked;
        qint16 slot = 0; // fare window 1..12 is 0..11 (-1 none)
        bool operator==(const InfoDigit&) const = default;
    };

    struct InfoDigits {
        InfoDigit stopOrder; // the current stop's position in the route
        InfoDigit ticketNumber; // the current stop's ticket number
        InfoDigit route; // the route number
        InfoDigit column; // the current stop's value in dataColumn
        Check countFromZero = Check::Unchecked; // stopOrder counts the first stop as 0
        qint16 dataColumn = 0; // fare-data column 1..150 is 0..149 (-1 none)
        bool operator==(const InfoDigits&) const = default;
    };

    // The sign's font mode: Gothic or Mincho, or one for kanji and the other for the rest, or
    // Gothic for letters and figures and Mincho for the rest. Its number is the sign's font mode.
    enum class SignFont : qint16 {
        NoneSelected = -1,
        Gothic = 0,
        Mincho,
        KanjiGothicRestMincho,
        KanjiMinchoRestGothic,
        AlphanumericGothicRestMincho,
    };
    // Whether and how the "次は" prefix is shown; its number is the sign's prefix mode.
    enum class PrefixMode : qint16 { NoneSelected = -1, Hidden = 0, SmallHa, SameSize };
    // The prefix's font mode: all Gothic, only "は" Mincho, all Mincho, only "は" Gothic.
    enum class PrefixFont : qint16 { NoneSelected = -1, AllGothic = 0, HaMincho, AllMincho, HaGothic };

    // The stop-name sign and the "次は" ("next is") prefix before the name.
    struct StopName {
        qint32 backColour = 0x00808080;
        qint32 nameColour = 0x0000FFFF;
        SignFont font = SignFont::NoneSelected;
        Check bold = Check::Unchecked;
        PrefixMode prefixMode = PrefixMode::NoneSelected;
        qint32 prefixColour = 0x0000FFFF;
        PrefixFont prefixFont = PrefixFont::NoneSelected;
        Check prefixBold = Check::Unchecked;
        bool operator==(const StopName&) const = default;
    };

    // Which sound plays: always the fixed one, or one chosen by a value (1..3) of the data.
    enum class SoundChoice : qint16 { NoneSelected = -1, Fixed, ByValue };
    // Whether what follows the sound waits until it has played, or starts while it plays.
    enum class Playback : qint16 { NoneSelected = -1, Synchronous, Asynchronous };

    // The sound when the board steps to the next or previous stop.
    struct SteppingSounds {
        // always `fixed`, or chosen by the stop's value in `column` (1..3)
        SoundChoice choice = SoundChoice::Fixed;
        QString fixed;
        std::array<QString, 3> byColumn; // for the values 1, 2, 3
        qint16 column = 0; // fare-data column 1..150 is 0..149 (-1 none)
        // the fares change after the sound has played, or while it plays
        Playback playback = Playback::Asynchronous;
        bool operator==(const SteppingSounds&) const = default;
    };

    // The sound before a spoken announcement.
    struct PreAnnouncementSounds {
        // always `fixed`, or chosen by the announcement's flag (1..3)
        SoundChoice choice = SoundChoice::Fixed;
        QString fixed;
        std::array<QString, 3> byFlag; // for the flags 1, 2, 3
        // the announcement starts after the sound has played, or while it plays
        Playback playback = Playback::Synchronous;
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
        Check enabled = Check::Unchecked;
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
