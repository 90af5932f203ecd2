#pragma once
// The board's options applied to its own widgets: the ticket-number labels (shown, numbering,
// colour), the digit colours of the fare windows and the clock, the stop-name sign's colours,
// faces and prefix, then the lit backlight level again so the label colour and the board
// picture follow them.
//
// These are properties of the board's widgets, which read nothing at the moment of use, so they
// are set whenever the option store changes as a whole (OptionStore::changed: the start-up
// defaults, a settings file read, the options dialog's OK); the dialog's live edits do not
// signal, so the board changes only then.

#include <QObject>

class OptionStore;
class DisplayBoardWindow;
class BacklightState;

class BoardOptions : public QObject {
    Q_OBJECT
public:
    // None is owned; follows store's changed() from now on.
    BoardOptions(const OptionStore& store, DisplayBoardWindow& board, BacklightState& backlight);

    // One pass over every property; list indexes go on unchanged, -1 included. Applying twice
    // is applying once, apart from the backlight selection running twice.
    void apply();

private:
    const OptionStore& m_store;
    DisplayBoardWindow& m_board;
    BacklightState& m_backlight;
};
