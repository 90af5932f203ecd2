// The board's options applied to it: labels, digits, sign and the backlight replay, on a real
// display window and with no dialog; and the options dialog's OK, after which the board follows
// the store's change.
#include "tests/support/OptionsFixtures.h"

#include "board/BoardOptions.h"
#include "board/BoardSetup.h"
#include "options/BoardPage.h"
#include "options/OptionsDialog.h"
#include "settings/OptionStore.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketPluginSelection.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The label texts a numbering scheme gives the board's twelve labels, from the labels as they
// were made (a label the scheme leaves keeps its text).
QStringList numbered(qint16 scheme, qint16 zeroPad)
{
    const DisplayBoardWindow fresh;
    const TicketLabelPlan plan = ticketLabelPlan(scheme, zeroPad);
    QStringList texts;
    for (int k = 1; k <= 12; ++k)
        texts << plan.text[std::size_t(k)].value_or(fresh.ticketLabel(k)->text());
    return texts;
}

struct ApplyOptionsFixture : ::testing::Test {
    OptionStore store;
    FakeBoard panel;
    FakeBacklight backlight;
    BoardOptions applier {store, panel.window, backlight.state};
    // The options dialog over the same store, board and backlight, for what its OK does.
    FakeTicketConsole console;
    ticket::PluginCache plugins;
    TicketPluginSelection plugin {plugins};
    std::unique_ptr<OptionsDialog> makeDialog() { return std::make_unique<OptionsDialog>(store, plugin); }
};

TEST_F(ApplyOptionsFixture, HiddenLabelsAreStillNumberedAndColoured)
{
    store.ticketNumbers = {.shown = OptionValues::Check::Unchecked,
        .scheme = OptionValues::TicketNumbering::NashiThenTwo,
        .zeroPadded = OptionValues::Check::Checked,
        .colours = {0x000000FF, 0x0000FF00, 0x00FF0000}};
    backlight.preselect(1);
    applier.apply();
    EXPECT_FALSE(panel.labelsVisible());
    EXPECT_EQ(panel.labelTexts(), numbered(3, 1));
    EXPECT_EQ(panel.labelColour(), 0x0000FF00);

    // Shown again: at once with the same numbering.
    store.ticketNumbers.shown = OptionValues::Check::Checked;
    applier.apply();
    EXPECT_TRUE(panel.labelsVisible());
    EXPECT_EQ(panel.labelTexts(), numbered(3, 1));
}

TEST_F(ApplyOptionsFixture, HiddenLabelsCheckedAgainAndOkAreShownAtOnceWithTheirNumbering)
{
    const auto dlg = makeDialog(); // at start-up, before the settings are read
    store.ticketNumbers = {.shown = OptionValues::Check::Unchecked,
        .scheme = OptionValues::TicketNumbering::NashiThenTwo,
        .zeroPadded = OptionValues::Check::Checked,
        .colours = {0x000000FF, 0x0000FF00, 0x00FF0000}};
    emit store.changed();
    EXPECT_FALSE(panel.labelsVisible());

    dlg->boardPage()->labelsShownCheck()->click();
    EXPECT_FALSE(panel.labelsVisible()); // not before OK
    dlg->okButton()->click();
    EXPECT_TRUE(panel.labelsVisible());
    EXPECT_EQ(panel.labelTexts(), numbered(3, 1));
}

TEST_F(ApplyOptionsFixture, LabelColourAndBacklightReplayFollowTheConsoleState)
{
    store.ticketNumbers.colours = {0x00000011, 0x00000022, 0x00000033};
    struct Case {
        int selected;
        qint32 colour;
        qint16 replay;
    };
    const Case cases[] = {{0, 0x11, 0}, {1, 0x22, 1}, {2, 0x33, 2}};
    for (const Case& c : cases) {
        backlight.preselect(c.selected);
        applier.apply();
        EXPECT_EQ(panel.labelColour(), c.colour) << c.selected;
        EXPECT_EQ(backlight.clicks, std::vector<qint16> {c.replay}) << c.selected;
    }
}

TEST_F(ApplyOptionsFixture, DigitColoursGoToTheTwelveFareWindowsAndBothClockDigits)
{
    store.digitColours = {.back = 0x00010101, .unlit = 0x00020202, .lit = 0x00030303};
    // Taken before the apply, because the last check needs the colour as it was.
    const qint32 hiddenBefore = panel.fareDigits[0]->litColour();
    applier.apply();
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(panel.fareDigits[i]->backColour(), 0x00010101) << i;
        EXPECT_EQ(panel.fareDigits[i]->unlitColour(), 0x00020202) << i;
        EXPECT_EQ(panel.fareDigits[i]->litColour(), 0x00030303) << i;
    }
    for (auto* t : panel.clockDigits) {
        EXPECT_EQ(t->backColour(), 0x00010101);
        EXPECT_EQ(t->litColour(), 0x00030303);
    }
    EXPECT_EQ(panel.fareDigits[0]->litColour(), hiddenBefore); // the hidden fareDigit(0) is not one of them
}

TEST_F(ApplyOptionsFixture, SignTakesColoursFontsAndPrefixWithUnselectedListsHandedOn)
{
    auto& sign = store.stopName;
    sign.backColour = 0x00101010;
    sign.nameColour = 0x00202020;
    sign.prefixColour = 0x00303030;
    sign.bold = OptionValues::Check::Greyed; // greyed is not "1": not bold
    sign.prefixBold = OptionValues::Check::Checked;
    applier.apply();
    StopNameSign* c = panel.sign;
    EXPECT_EQ(c->backColour(), 0x00101010);
    EXPECT_EQ(c->foreColour(), 0x00202020);
    EXPECT_EQ(c->prefixColour(), 0x00303030);
    EXPECT_EQ(c->fontMode(), -1); // first start: no selection in Combo3
    EXPECT_EQ(c->prefixFontMode(), -1);
    EXPECT_FALSE(c->fontBold());
    EXPECT_TRUE(c->prefixBold());

    sign.font = OptionValues::SignFont::AlphanumericGothicRestMincho;
    sign.prefixFont = OptionValues::PrefixFont::HaGothic;
    sign.prefixMode = OptionValues::PrefixMode::SameSize;
    sign.bold = OptionValues::Check::Checked;
    applier.apply();
    EXPECT_EQ(c->fontMode(), 4);
    EXPECT_EQ(c->prefixFontMode(), 3);
    EXPECT_EQ(c->prefixMode(), 2);
    EXPECT_TRUE(c->fontBold());
}

TEST_F(ApplyOptionsFixture, OkAfterAnOn2ColourChangeRecolursTheLabels)
{
    const auto dlg = makeDialog();
    backlight.preselect(2);
    FakeDialogs pickers;
    pickers.colours = {0x00ABCDEF};
    dlg->setPickers(&pickers);
    dlg->boardPage()->labelColourButton(2)->click();
    EXPECT_NE(panel.labelColour(), 0x00ABCDEF); // not before OK
    dlg->okButton()->click();
    EXPECT_EQ(panel.labelColour(), 0x00ABCDEF);
}

} // namespace
