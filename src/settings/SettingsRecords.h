#pragma once
// Records of the settings file that windows outside the options dialog exchange with it.

#include <QtGlobal>

// The console's state (22 bytes in the file, fields in file order).
struct ConsoleState {
    qint16 HiddenFrame = 0; // input frame sent to the back: 0 lists, 1 keypad
    qint32 HScroll0 = 0;    // ConsoleWindow.HScroll1(0): scroll speed
    qint32 HScroll1 = 0;    // ConsoleWindow.HScroll1(1): scroll interval
    qint16 Check2 = 0;      // late-night fare
    qint16 Check4 = 0;      // ticket preview drawer open
    qint32 Left = 0;        // console position, twips
    qint32 Top = 0;
};

// The display window's position (8 bytes in the file), twips.
struct BoardPosition {
    qint32 Left = 0;
    qint32 Top = 0;
};

// The console as the settings file sees it (ConsoleWindow.saveConsoleState / restoreConsoleState).
class IConsoleStateExchange {
public:
    virtual ~IConsoleStateExchange() = default;
    virtual void saveConsoleState(ConsoleState& info) = 0;
    // Restores position, sliders (narrowed to 16 bits), HiddenFrame, Check4, Check2, then
    // replays the input-frame switch; the sliders' and Check4's change reactions run.
    virtual void restoreConsoleState(const ConsoleState& info) = 0;
};
