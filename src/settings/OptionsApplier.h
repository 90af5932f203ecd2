#pragma once
// Applies the display options: pushes the ticket-number labels' settings, the digit colours and
// the stop-name sign's settings from the option store into the board, then applies the
// lit backlight level again so the label colour and the board picture follow them.
//
// These settings are properties of the board's widgets, which read nothing at the moment of
// use, so they are pushed: when the options dialog closes, at start-up after the defaults and
// after the settings file has been read.

class OptionStore;
class IBoardTargets;
class BacklightState;

class OptionsApplier {
public:
    // None is owned.
    OptionsApplier(const OptionStore& store, IBoardTargets& board, BacklightState& backlight);

    // One pass over every property; list indexes go on unchanged, -1 included. Applying twice
    // is applying once, apart from the backlight selection running twice.
    void apply();

private:
    const OptionStore& m_store;
    IBoardTargets& m_board;
    BacklightState& m_backlight;
};
