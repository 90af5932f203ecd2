#pragma once
// Records of the settings file that are not options, which the windows exchange with it as
// values: the console's state, the display window's position and the fare digits' modes.

#include "settings/OptionValues.h"

#include <QtGlobal>
#include <array>

// The console's state.
struct ConsoleState {
    qint16 hiddenFrame = 0; // input frame sent to the back: 0 the lists, 1 the keypad
    qint32 scrollSpeed = 0; // the stop-name sign's speed slider
    qint32 scrollInterval = 0; // the sign's interval slider
    qint16 lateNight = 0; // check box: late-night fares
    qint16 ticketPreviewOpen = 0; // check box: the ticket preview drawer open
    qint32 left = 0; // console position, twips
    qint32 top = 0;
    bool operator==(const ConsoleState&) const = default;
};

// The display window's position, twips.
struct BoardPosition {
    qint32 left = 0;
    qint32 top = 0;
    bool operator==(const BoardPosition&) const = default;
};

// One fare digit's modes.
struct DigitModeEntry {
    qint16 shift = 0;
    qint16 zeroMode = 0;
    qint16 fillZero = 0;
    bool operator==(const DigitModeEntry&) const = default;
};
// Entries for DisplayBoardWindow.fareDigit(1) .. fareDigit(12) at indexes 0 .. 11.
using DigitModes = std::array<DigitModeEntry, 12>;

// The display window as the settings file sees it (DisplayBoardWindow implements it): its place
// and the fare windows' modes, given and taken as values.
class IBoardRecordPort {
public:
    virtual ~IBoardRecordPort() = default;
    virtual void saveBoardPosition(BoardPosition& info) = 0; // left/top in twips
    virtual void restoreBoardPosition(const BoardPosition& info) = 0;
    virtual DigitModes digitModes() const = 0;
    // Sets the modes of fareDigit(1..12) and blanks them (value " "); shows at once what the
    // file holds, unchecked, for the digits' colours (fare windows and clock) and for the sign's
    // colours and prefix. This comes before the options are restored, and stays when a value
    // stops the restore; a complete restore ends with the board's own options applied.
    virtual void restoreDigits(const DigitModes& modes, const OptionValues& asStored) = 0;
};

// The console as the settings file sees it (ConsoleWindow.saveConsoleState / restoreConsoleState).
class IConsoleRecordPort {
public:
    virtual ~IConsoleRecordPort() = default;
    virtual void saveConsoleState(ConsoleState& info) = 0;
    // Restores position, sliders (narrowed to 16 bits), hiddenFrame, ticketPreviewOpen and
    // lateNight, then replays the input-frame switch; the sliders' and the drawer's change
    // reactions run.
    virtual void restoreConsoleState(const ConsoleState& info) = 0;
};
