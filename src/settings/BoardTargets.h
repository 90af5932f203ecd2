#pragma once
// What applying options and the settings file push into (and read from) the display window and
// the console's backlight switch. The display window and the console implement these.

#include "SettingsRecords.h"

#include <QtGlobal>

class FareDigit;
class StopNameSign;

// The display window DisplayBoardWindow as the options see it.
class IBoardTargets {
public:
    virtual ~IBoardTargets() = default;
    virtual FareDigit* fareDigit(int i) = 0;     // fare windows 1..12
    virtual FareDigit* clockDigit(int j) = 0; // clock digits 0..1
    virtual StopNameSign* stopNameSign() = 0;
    // ticketLabel(1..12): visibility and text colour (0x00BBGGRR).
    virtual void setLabelsVisible(bool visible) = 0;
    virtual void setLabelColour(qint32 colour) = 0;
    virtual void numberTicketLabels(qint16 scheme, qint16 zeroPad) = 0;
    virtual void saveBoardPosition(BoardPosition& info) = 0;
    virtual void restoreBoardPosition(const BoardPosition& info) = 0;
};

// The console's backlight buttons ConsoleWindow.Option4(0..2) ("OFF", "ON1", "ON2").
class IBacklightSwitch {
public:
    virtual ~IBacklightSwitch() = default;
    virtual bool isBacklightSelected(int index) const = 0;
    // The console's backlight selection: picture and label colour of state index (0..2).
    virtual void selectBacklight(qint16 index) = 0;
};
