#pragma once
// What applying options and the settings file push into (and read from) the display window,
// which implements it.

#include "settings/SettingsRecords.h"

#include <QtGlobal>

class FareDigit;
class StopNameSign;

// The display window DisplayBoardWindow as the options see it.
class IBoardTargets {
public:
    virtual ~IBoardTargets() = default;
    virtual FareDigit* fareDigit(int i) = 0; // fare windows 1..12
    virtual FareDigit* clockDigit(int j) = 0; // clock digits 0..1
    virtual StopNameSign* stopNameSign() = 0;
    // ticketLabel(1..12): visibility and text colour (0x00BBGGRR).
    virtual void setLabelsVisible(bool visible) = 0;
    virtual void setLabelColour(qint32 colour) = 0;
    virtual void numberTicketLabels(qint16 scheme, qint16 zeroPad) = 0;
    virtual void saveBoardPosition(BoardPosition& info) = 0;
    virtual void restoreBoardPosition(const BoardPosition& info) = 0;
};
