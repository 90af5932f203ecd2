#pragma once
// What the console window drives outside itself, wired by the composition root. Each entry is a
// plain call into another part of the program (fare operation, display window, sign, sound,
// announcements, options, settings file); the console never owns those parts.
// An entry left empty is a part that is not wired: the console then skips that call.

#include <QString>
#include <functional>

struct ConsoleLinks {
    // Fare operation: route setting with the entered texts, a step (0 back, 1 forward), the
    // display of the current row (showRow(DataPos + 1)) and the current row's stop name.
    std::function<void(const QString& routeText, const QString& sectionText)> routeSetting;
    std::function<void(int direction)> step;
    std::function<void()> showCurrentRow;
    std::function<QString()> currentChimei;

    // Keypad and lists of route entry: a key press (index 0..11) with the current display texts,
    // which it edits in place; a list selection (route list or section list) plays its sound.
    std::function<void(int index, QString& routeText, QString& sectionText)> keypadKey;
    std::function<void(bool routeList)> listSelected;

    // Display window: clean-up hook at close, the clock stopped with both clock digits blanked,
    // the clock restarted when its digits are visible, the backlight state applied (0..2).
    std::function<void()> deleteRgn;
    std::function<void()> stopClock;
    std::function<void()> restartClockIfVisible;
    std::function<void(int index)> applyBacklight;

    // Sign: scroll speed and pause before scrolling, both handed over together.
    std::function<void(int speed, int startWait)> setScroll;

    // Announcements.
    std::function<void()> initTape;
    std::function<void()> tapeNext;
    std::function<void()> tapeBack;
    std::function<void()> stopTape;
    std::function<void()> adjustVoice;
    std::function<void()> releaseTape;
    std::function<int()> tapePos;
    std::function<int(int row)> stepFlag;
    std::function<bool()> ttsReady;

    // Sound channels closed at shutdown.
    std::function<void()> closeAllSnd;

    // Options dialog shown modally; settings file written at shutdown.
    std::function<void()> showOptions;
    std::function<void()> saveSettings;

    // The end of the program after a confirmed close.
    std::function<void()> endProgram;
};
