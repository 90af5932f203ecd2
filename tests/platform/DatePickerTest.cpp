// The date picker driven as an operator would: pick a day and confirm, or cancel.

#include "platform/DatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Once the picker is up, runs act on its dialog.
template <typename Act> void whenShown(Act act)
{
    // A zero timer fires only once an event loop runs, here the one the modal picker starts, so
    // the dialog exists by then; act is copied because whenShown has already returned.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

} // namespace

TEST(DatePicker, ReturnsTheChosenDayInTheRecordLayout)
{
    // Armed before pickDate, which blocks until the dialog closes.
    whenShown([](QDialog* dialog) {
        auto* calendar = dialog->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        calendar->setSelectedDate(QDate(2009, 4, 5));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    DateRecord date {};
    EXPECT_NE(pickDate(nullptr, date), 0);
    EXPECT_EQ(date.year, 2009);
    EXPECT_EQ(date.month, 4);
    EXPECT_EQ(date.day, 5);
    // Sunday counts as 0 here, whereas QDate::dayOfWeek() gives 7.
    EXPECT_EQ(date.dayOfWeek, 0); // a Sunday
    EXPECT_EQ(date.hour, 0);
}

TEST(DatePicker, CancelReturnsZeroAndLeavesTheRecord)
{
    whenShown([](QDialog* dialog) {
        // A day is picked before cancelling, so the zeros checked below show that the selection
        // was not copied into the record.
        dialog->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2001, 2, 3));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    DateRecord date {};
    EXPECT_EQ(pickDate(nullptr, date), 0);
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.day, 0);
}

TEST(DatePicker, StartsOnTheRecordsDateWhenItHoldsOne)
{
    QDate shown;
    // Capturing by reference works because the callback runs inside pickDate, while shown is still
    // in scope.
    whenShown([&shown](QDialog* dialog) {
        shown = dialog->findChild<QCalendarWidget*>()->selectedDate();
        dialog->reject();
    });
    DateRecord date {};
    date.year = 2012;
    date.month = 2;
    // 29 February is valid only with a leap year, so the year must reach the calendar too.
    date.day = 29;
    pickDate(nullptr, date);
    EXPECT_EQ(shown, QDate(2012, 2, 29));
}
