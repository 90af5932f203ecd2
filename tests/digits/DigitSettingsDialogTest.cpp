/*
 * Drives the digit settings dialog both directly and through showDigitSettingsDialog, which blocks
 * until the dialog closes. For the blocking calls, whenDialogShows queues a step beforehand that
 * finds the open dialog, makes choices and closes it. Zero mode, shift and fill go in and out by
 * reference, and the tests check that they change on acceptance and stay untouched on cancel.
 */
#include "digits/DigitSettingsDialog.h"
#include "digits/FareDigit.h"
#include "digits/PreviewDigit.h"
#include "tests/digits/SegmentProbe.h"

#include <QApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs step on the modal dialog once it is up.
void whenDialogShows(std::function<void(DigitSettingsDialog*)> step)
{
    // Must be called before the blocking call, whose event loop fires the timer. The step is
    // captured by value because this function has returned by then. A step has to accept or reject
    // the dialog, or the blocking call never comes back.
    QTimer::singleShot(0, [step] {
        auto* dlg = qobject_cast<DigitSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        step(dlg);
    });
}

// The arguments after the owner are digit count, zero mode, shift and fill. The spin boxes are
// told apart by their order among the children, shift first, so adding or reordering boxes in the
// dialog breaks these indexes.
TEST(DigitSettingsDialog, OffersTheRangesOfTheDigitCount)
{
    QWidget owner;
    DigitSettingsDialog dlg(&owner, 3, 2, 1, 3);
    EXPECT_EQ(dlg.parentWidget(), &owner);
    EXPECT_TRUE(dlg.isModal());
    auto spins = dlg.findChildren<QSpinBox*>();
    ASSERT_EQ(spins.size(), 2);
    EXPECT_EQ(spins[0]->maximum(), 2); // shift 0..digitCount-1
    EXPECT_EQ(spins[1]->maximum(), 3); // leading zeros 0..digitCount
    EXPECT_EQ(spins[0]->minimum(), 0);
    EXPECT_EQ(dlg.zeroMode(), 2);
    EXPECT_EQ(dlg.shift(), 1);
    EXPECT_EQ(dlg.fillZero(), 3);
    EXPECT_EQ(dlg.findChildren<QRadioButton*>().size(), 4);

    // A zero mode outside the four rules selects none and comes back unchanged.
    DigitSettingsDialog odd(&owner, 0, 6, 0, 0);
    EXPECT_EQ(odd.zeroMode(), 6);
    // With no digits, digit count minus one would be -1; the maximum stays at 0 so that the range
    // is not turned round.
    EXPECT_EQ(odd.findChildren<QSpinBox*>()[0]->maximum(), 0);
}

TEST(DigitSettingsDialog, PreviewFollowsTheChoices)
{
    // The three previews show 0, -1 and 5, which between them make the effect of each choice
    // visible.
    DigitSettingsDialog dlg(nullptr, 3, 0, 0, 0);
    PreviewDigit* zero = dlg.preview(0);
    PreviewDigit* minusOne = dlg.preview(1);
    PreviewDigit* five = dlg.preview(2);
    dlg.show();
    auto shown = [](PreviewDigit* d) { return d->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(checkPositions(*zero, shown(zero), QStringLiteral("___")), QString());
    EXPECT_EQ(checkPositions(*minusOne, shown(minusOne), QStringLiteral("_-1")), QString());
    // Mode 3 turns both 0 and -1 into a lit 0, where mode 0 left the first dark and showed the
    // second as it is.
    dlg.setZeroModeChoice(3);
    EXPECT_EQ(checkPositions(*zero, shown(zero), QStringLiteral("__0")), QString());
    EXPECT_EQ(checkPositions(*minusOne, shown(minusOne), QStringLiteral("__0")), QString());
    dlg.setFillZeroChoice(3);
    dlg.setShiftChoice(1);
    // 5 is filled to "005", the shift adds a blank at the right, and the last three positions of
    // "005 " are "05" and a dark one.
    EXPECT_EQ(checkPositions(*five, shown(five), QStringLiteral("05_")), QString());
}

TEST(ShowDigitSettingsDialog, OkReturnsTheEditedValues)
{
    QWidget owner;
    qint16 zeroMode = 0, shift = 0, fillZero = 0;
    whenDialogShows([](DigitSettingsDialog* dlg) {
        dlg->setZeroModeChoice(2);
        dlg->setShiftChoice(1);
        dlg->setFillZeroChoice(3);
        dlg->accept();
    });
    EXPECT_EQ(showDigitSettingsDialog(&owner, 3, zeroMode, shift, fillZero), 1);
    EXPECT_EQ(zeroMode, 2);
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(fillZero, 3);
}

TEST(ShowDigitSettingsDialog, CancelLeavesTheValuesAsTheyCame)
{
    // If cancel wrote back what the controls hold, these values would come back changed, as the
    // controls cannot hold a shift of 5 or a fill of -1 with 3 digits.
    qint16 zeroMode = 7, shift = 5, fillZero = -1; // outside what the dialog offers
    whenDialogShows([](DigitSettingsDialog* dlg) {
        dlg->setZeroModeChoice(1);
        dlg->setShiftChoice(0);
        dlg->reject();
    });
    EXPECT_EQ(showDigitSettingsDialog(nullptr, 3, zeroMode, shift, fillZero), 0);
    EXPECT_EQ(zeroMode, 7);
    EXPECT_EQ(shift, 5);
    EXPECT_EQ(fillZero, -1);
}

// Covers the path from a digit on a window: the dialog's owner is the digit's window, not the
// digit itself, and the accepted shift ends up in the digit.
TEST(ShowDigitSettingsDialog, TheDialogOpensOverTheDigitsWindowAndItsChoiceIsKept)
{
    QWidget window;
    // The window owns the digit as its parent and deletes it, so the raw pointer needs no cleanup.
    auto* d = new FareDigit(&window);
    d->setDigitCount(3);
    whenDialogShows([&window](DigitSettingsDialog* dlg) {
        EXPECT_EQ(dlg->parentWidget(), &window);
        dlg->setShiftChoice(2);
        dlg->accept();
    });
    EXPECT_EQ(d->showSettingsDialog(), 1);
    // 2 is the largest shift three digits allow, so it comes through unchanged.
    EXPECT_EQ(d->shift(), 2);
}

} // namespace
