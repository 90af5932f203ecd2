/*
 * Copies the option store's values into the board's label, digit and sign setters each time the
 * store signals a change. One pass sets everything without comparing old and new values, and it
 * ends with the backlight, whose level also picks the label colour.
 */
#include "board/BoardOptions.h"

#include "board/BacklightState.h"
#include "board/DisplayBoardWindow.h"
#include "digits/FareDigit.h"
#include "settings/OptionStore.h"
#include "stopname/StopNameSign.h"

BoardOptions::BoardOptions(const OptionStore& store, DisplayBoardWindow& board, BacklightState& backlight)
    : m_store(store)
    , m_board(board)
    , m_backlight(backlight)
{
    // Connecting applies nothing by itself: the widgets keep their own values until the first
    // changed() or a direct call of apply().
    connect(&store, &OptionStore::changed, this, &BoardOptions::apply);
}

void BoardOptions::apply()
{
    // Labels: shown or hidden, numbered and coloured either way, so showing them again later
    // shows them right at once.
    const auto& numbers = m_store.ticketNumbers;
    m_board.setLabelsVisible(OptionValues::isChecked(numbers.shown));
    m_board.numberTicketLabels(static_cast<qint16>(numbers.scheme), static_cast<qint16>(numbers.zeroPadded));
    // One colour is stored per backlight level, so index() has to be a valid index into colours
    // here.
    m_board.setLabelColour(numbers.colours[m_backlight.index()]);

    auto colourDigit = [&colours = m_store.digitColours](FareDigit* digit) {
        digit->setBackColour(colours.back);
        digit->setUnlitColour(colours.unlit);
        digit->setLitColour(colours.lit);
    };
    // Fare windows count from 1 and clock digits from 0; all fourteen share one set of three
    // colours.
    for (int i = 1; i <= 12; ++i)
        colourDigit(m_board.fareDigit(i));
    colourDigit(m_board.clockDigit(0));
    colourDigit(m_board.clockDigit(1));

    StopNameSign* sign = m_board.stopNameSign();
    const auto& stopName = m_store.stopName;
    sign->setBackColour(stopName.backColour);
    sign->setForeColour(stopName.nameColour);
    sign->setFontMode(static_cast<qint16>(stopName.font));
    sign->setFontBold(stopName.bold == OptionValues::Check::Checked);
    sign->setPrefixMode(static_cast<qint16>(stopName.prefixMode));
    sign->setPrefixColour(stopName.prefixColour);
    sign->setPrefixFontMode(static_cast<qint16>(stopName.prefixFont));
    sign->setPrefixBold(stopName.prefixBold == OptionValues::Check::Checked);

    m_backlight.reapply();
}
